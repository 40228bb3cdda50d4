/*
 * Serializes TVersionBlockContents as a tree of nodes, each a header of three little-endian 16-bit
 * fields (total length, value length, type), a zero-terminated UTF-16 key, then its value and
 * children, each started on a 4-byte boundary. EncodeVersionBlock builds the tree: a root carrying
 * the fixed info as thirteen 32-bit values, an optional StringFileInfo holding one string table,
 * and an optional VarFileInfo holding the translation pairs. encode then writes it depth first,
 * patching each header once its size is known, and any length above 0xFFFF yields nullopt.
 */
#include "versionblockwriter.h"

#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

constexpr quint16 BinaryNode = 0;
constexpr quint16 TextNode = 1;

struct Node
{
    QString Key;
    quint16 Type = TextNode;
    QByteArray Value;
    quint16 ValueLength = 0; // bytes for binary nodes, 16-bit units for text ones
    QList<Node> Children;
};

// Alignment is measured from the start of the whole buffer, which encode's output begins at offset
// 0.
void pad4(QByteArray &out)
{
    while (out.size() % 4)
        out.append('\0');
}

void appendU16(QByteArray &out, quint16 v)
{
    char bytes[2];
    qToLittleEndian(v, bytes);
    out.append(bytes, 2);
}

void appendU32(QByteArray &out, quint32 v)
{
    char bytes[4];
    qToLittleEndian(v, bytes);
    out.append(bytes, 4);
}

// Writes each UTF-16 unit and then a zero unit, so "ab" takes 6 bytes.
void appendText(QByteArray &out, const QString &text)
{
    for (QChar c : text)
        appendU16(out, c.unicode());
    appendU16(out, 0);
}

// A node's length covers the padding between its parts but not the padding after its end.
bool encode(const Node &node, QByteArray &out)
{
    const qsizetype begin = out.size();
    // The header is reserved as zeros and filled in last, because the length is known only after
    // all children are written.
    out.append(6, '\0');
    appendText(out, node.Key);
    if (!node.Value.isEmpty()) {
        pad4(out);
        out.append(node.Value);
    }
    for (const Node &child : node.Children) {
        pad4(out);
        if (!encode(child, out))
            return false;
    }
    const qsizetype length = out.size() - begin;
    if (length > 0xFFFF)
        return false;
    qToLittleEndian(quint16(length), out.data() + begin);
    qToLittleEndian(node.ValueLength, out.data() + begin + 2);
    qToLittleEndian(node.Type, out.data() + begin + 4);
    return true;
}

QByteArray fixedInfoBytes(const TFixedFileInfo &f)
{
    QByteArray out;
    for (quint32 v : {TFixedFileInfo::Signature, f.StrucVersion, f.FileVersionMS, f.FileVersionLS,
                      f.ProductVersionMS, f.ProductVersionLS, f.FileFlagsMask, f.FileFlags,
                      f.FileOS, f.FileType, f.FileSubtype, f.FileDateMS, f.FileDateLS})
        appendU32(out, v);
    return out;
}

} // namespace

std::optional<QByteArray> EncodeVersionBlock(const TVersionBlockContents &contents)
{
    Node root{u"VS_VERSION_INFO"_s,
              BinaryNode,
              fixedInfoBytes(contents.FixedInfo),
              quint16(TFixedFileInfo::Size),
              {}};
    if (!contents.TableKey.isEmpty()) {
        Node table{contents.TableKey, TextNode, {}, 0, {}};
        for (const auto &[key, value] : contents.Strings) {
            QByteArray text;
            appendText(text, value);
            if (value.size() >= 0xFFFF)
                return std::nullopt;
            table.Children.append({key, TextNode, text, quint16(value.size() + 1), {}});
        }
        root.Children.append({u"StringFileInfo"_s, TextNode, {}, 0, {table}});
    }
    if (!contents.Translations.isEmpty()) {
        QByteArray pairs;
        for (const TTranslation &t : contents.Translations) {
            appendU16(pairs, t.Language);
            appendU16(pairs, t.CodePage);
        }
        // Each pair takes 4 bytes, so at most 16383 translations fit.
        if (pairs.size() > 0xFFFF)
            return std::nullopt;
        const Node var{u"Translation"_s, BinaryNode, pairs, quint16(pairs.size()), {}};
        root.Children.append({u"VarFileInfo"_s, TextNode, {}, 0, {var}});
    }
    QByteArray out;
    if (!encode(root, out))
        return std::nullopt;
    return out;
}
