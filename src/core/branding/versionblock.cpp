/*
 * Parses a Windows version-resource block from its bytes. Each node is a little-endian header
 * (total length, value length, type), a zero-terminated UTF-16 key, then its value and its child
 * nodes, each starting on a four-byte boundary counted from the block start. ParseVersionBlock
 * reads the root, takes the fixed info from its value and walks the children with forEachChild,
 * collecting string tables and translation pairs. Lengths from the block are clamped to the
 * enclosing node, so a malformed node ends a walk instead of being read past.
 */
#include "core/branding/versionblock.h"

#include <QtEndian>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// wLength, wValueLength, wType.
constexpr qsizetype NodeHeaderSize = 6;
constexpr quint16 BinaryNode = 0;

// Node offsets are aligned relative to the start of the block, not to memory.
qsizetype align4(qsizetype offset)
{
    // Rounds up to a multiple of four: 13 becomes 16 and 16 stays 16.
    return (offset + 3) & ~qsizetype(3);
}

quint16 readU16(QByteArrayView block, qsizetype at)
{
    return qFromLittleEndian<quint16>(block.data() + at);
}

quint32 readU32(QByteArrayView block, qsizetype at)
{
    return qFromLittleEndian<quint32>(block.data() + at);
}

struct Node
{
    qsizetype End = 0;
    quint16 ValueLength = 0;
    quint16 Type = 0;
    QString Key;
    qsizetype ValueBegin = 0; // never past End

    // Bytes of the value that lie inside the node. A text value counts its length in 16-bit
    // units, a binary one in bytes.
    qsizetype valueBytes() const
    {
        // A text value of length 5 declares 10 bytes. Clamping to End means an overlong declared
        // length only shortens the value.
        const qsizetype declared = Type == BinaryNode ? ValueLength : qsizetype(ValueLength) * 2;
        return std::min(declared, End - ValueBegin);
    }
    qsizetype childrenBegin() const { return std::min(align4(ValueBegin + valueBytes()), End); }
};

// The node at `begin`, provided that it and its zero-terminated key fit before `limit`.
std::optional<Node> readNode(QByteArrayView block, qsizetype begin, qsizetype limit)
{
    // The six-byte header and the node's own length must both fit before the limit, so no child
    // reaches past its parent.
    if (begin < 0 || limit > block.size() || limit - begin < NodeHeaderSize)
        return std::nullopt;
    const quint16 length = readU16(block, begin);
    if (length < NodeHeaderSize || length > limit - begin)
        return std::nullopt;

    Node node;
    node.End = begin + length;
    node.ValueLength = readU16(block, begin + 2);
    node.Type = readU16(block, begin + 4);
    qsizetype at = begin + NodeHeaderSize;
    for (;;) {
        if (node.End - at < 2)
            return std::nullopt; // key without its terminator
        const char16_t c = readU16(block, at);
        at += 2;
        if (c == 0)
            break;
        node.Key.append(QChar(c));
    }
    // The value starts at the next four-byte boundary after the key, clamped to End for a node
    // holding only a key.
    node.ValueBegin = std::min(align4(at), node.End);
    return node;
}

template <typename Visit> void forEachChild(QByteArrayView block, const Node &parent, Visit visit)
{
    qsizetype at = parent.childrenBegin();
    // Fewer than six bytes left are padding. The first child that fails to read ends the walk, and
    // later children go unvisited.
    while (parent.End - at >= NodeHeaderSize) {
        const std::optional<Node> child = readNode(block, at, parent.End);
        if (!child)
            return;
        visit(*child);
        at = align4(child->End);
    }
}

QString readText(QByteArrayView block, const Node &node)
{
    QString text;
    // An odd byte count drops its last byte, so 7 value bytes give at most three characters. A
    // zero character ends the text early.
    const qsizetype end = node.ValueBegin + node.valueBytes() / 2 * 2;
    for (qsizetype at = node.ValueBegin; at < end; at += 2) {
        const char16_t c = readU16(block, at);
        if (c == 0)
            break;
        text.append(QChar(c));
    }
    return text;
}

std::optional<TFixedFileInfo> readFixedInfo(QByteArrayView block, const Node &root)
{
    if (root.Type != BinaryNode || root.valueBytes() < TFixedFileInfo::Size)
        return std::nullopt;
    const qsizetype at = root.ValueBegin;
    // The value must open with the fixed-info signature. The twelve fields after it are read in
    // array order, four bytes each.
    if (readU32(block, at) != TFixedFileInfo::Signature)
        return std::nullopt;
    TFixedFileInfo info;
    quint32 *fields[] = {&info.StrucVersion,     &info.FileVersionMS,    &info.FileVersionLS,
                         &info.ProductVersionMS, &info.ProductVersionLS, &info.FileFlagsMask,
                         &info.FileFlags,        &info.FileOS,           &info.FileType,
                         &info.FileSubtype,      &info.FileDateMS,       &info.FileDateLS};
    qsizetype offset = at + 4;
    for (quint32 *field : fields) {
        *field = readU32(block, offset);
        offset += 4;
    }
    return info;
}

void readStringFileInfo(QByteArrayView block, const Node &node, TVersionBlock &result)
{
    forEachChild(block, node, [&](const Node &table) {
        TStringTable parsed;
        parsed.Key = table.Key;
        forEachChild(block, table, [&](const Node &entry) {
            parsed.Entries.append({entry.Key, readText(block, entry)});
        });
        result.StringTables.append(std::move(parsed));
    });
}

void readVarFileInfo(QByteArrayView block, const Node &node, TVersionBlock &result)
{
    forEachChild(block, node, [&](const Node &var) {
        if (var.Key.compare(u"Translation"_s, Qt::CaseInsensitive) != 0)
            return;
        // Each translation is a 16-bit language then a 16-bit code page. A trailing partial pair
        // is ignored.
        const qsizetype end = var.ValueBegin + var.valueBytes() / 4 * 4;
        for (qsizetype at = var.ValueBegin; at < end; at += 4)
            result.Translations.append({readU16(block, at), readU16(block, at + 2)});
    });
}

} // namespace

QString TTranslation::TableKey() const
{
    // Language 0x12 and code page 0x34 give "00120034".
    return u"%1%2"_s.arg(Language, 4, 16, QChar(u'0')).arg(CodePage, 4, 16, QChar(u'0'));
}

const TStringTable *TVersionBlock::FirstTranslationTable() const
{
    if (Translations.isEmpty())
        return nullptr;
    const QString key = Translations.first().TableKey();
    for (const TStringTable &table : StringTables) {
        // Only the first translation chooses the table. Case is ignored so that hex digits of
        // either case match.
        if (table.Key.compare(key, Qt::CaseInsensitive) == 0)
            return &table;
    }
    return nullptr;
}

std::optional<QString> TVersionBlock::Value(QStringView key) const
{
    const TStringTable *table = FirstTranslationTable();
    if (!table)
        return std::nullopt;
    for (const auto &[name, value] : table->Entries) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

std::optional<TVersionBlock> ParseVersionBlock(QByteArrayView block)
{
    const std::optional<Node> root = readNode(block, 0, block.size());
    if (!root || root->Key != u"VS_VERSION_INFO"_s)
        return std::nullopt;

    TVersionBlock result;
    // A root whose value is too short or lacks the signature leaves FixedInfo empty but still
    // yields its tables and translations.
    result.FixedInfo = readFixedInfo(block, *root);
    forEachChild(block, *root, [&](const Node &child) {
        if (child.Key == u"StringFileInfo"_s)
            readStringFileInfo(block, child, result);
        else if (child.Key == u"VarFileInfo"_s)
            readVarFileInfo(block, child, result);
    });
    return result;
}
