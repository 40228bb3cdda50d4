/*
 * Tests the site list of remembered devices and its JSON file. A TSite is filled from scan answers
 * with Record or from a list with Remember, and it keeps a note per MAC. SaveSiteFile writes the
 * site and returns an error text or nothing. LoadSiteFile returns the site together with an
 * optional error. Files that are foreign, from a later version or damaged are refused with a
 * reason, and a save onto such a file is refused too, so the file keeps its bytes.
 */
#include "core/site/sitefile.h"
#include "core/text/mactext.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Builds one scan answer with a MAC, a device address and a local address, plus the name, type,
// firmware and device-type options that Record turns into a site device.
TInfo Answered(const QString &name, const QString &ip, quint64 mac, const QString &firmware)
{
    TInfo d;
    d.MAC = mac;
    d.IPAddress = ip;
    d.LocalIP = u"10.77.0.1"_s;
    d.Options[OptionSlot::DeviceName] = TOptionValue::fromText(name);
    d.Options[OptionSlot::TypeName] = TOptionValue::fromText(u"RS-Link 200"_s);
    d.Options[OptionSlot::FirmwareVersion] = TOptionValue::fromText(firmware);
    d.Options[OptionSlot::DeviceType] = TOptionValue::fromU32(0x08050200);
    return d;
}

// Returns an empty array when the file cannot be opened, so an unreadable file and an empty one
// compare alike.
QByteArray Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Counts a short write as a failure, so a test that asserts on it never goes on with half a file.
bool Write(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Monday carries milliseconds, so RoundTrip's comparison of the whole site also covers times that
// are not whole seconds.
const QDateTime Monday = QDateTime::fromString(u"2026-12-14T08:00:00.250Z"_s, Qt::ISODateWithMs);
const QDateTime Friday = QDateTime::fromString(u"2026-12-18T16:30:00Z"_s, Qt::ISODate);

} // namespace

// A second visit keeps the first sighting and the note, and takes the device's new address.
TEST(Site, RecordKeepsFirstSightingAndNote)
{
    // The third argument pairs a local address with an adapter name; answers whose LocalIP matches
    // it get that adapter, which RoundTrip checks as eth0.
    TSite site;
    site.Record({Answered(u"Press"_s, u"10.0.0.5"_s, 0x0050C27A1011, u"2.4"_s),
                 Answered(u"No MAC"_s, u"10.0.0.6"_s, 0, u"1.0"_s)},
                Monday, {{u"10.77.0.1"_s, u"eth0"_s}});
    ASSERT_EQ(site.size(), 1); // a device without a MAC cannot be told apart later
    ASSERT_TRUE(site.SetNote(0x0050C27A1011, u"left of the door"_s));
    // No adapter map this time; the device changes its address and firmware.
    site.Record({Answered(u"Press"_s, u"10.0.0.9"_s, 0x0050C27A1011, u"2.5"_s)}, Friday);

    const TSiteDevice *device = site.Find(0x0050C27A1011);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->IP, u"10.0.0.9"_s);
    EXPECT_EQ(device->Firmware, u"2.5"_s);
    EXPECT_EQ(device->FirstSeen, Monday);
    EXPECT_EQ(device->LastSeen, Friday);
    EXPECT_EQ(device->Note, u"left of the door"_s);
    // A note for a MAC the site does not hold is refused and reported as false.
    EXPECT_FALSE(site.SetNote(0x1, u"x"_s));
}

TEST(SiteFile, RoundTrip)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The subfolder does not exist yet, so the save must create it.
    const QString path = dir.filePath(u"sub/customer.json"_s);

    TSite site;
    // A quote and a line break in a name, non-ASCII text, an empty firmware and the largest 48-bit
    // MAC all have to survive escaping and encoding.
    site.Record({Answered(u"Press \"A\"\n"_s, u"10.0.0.5"_s, 0x0050C27A1011, u"2.4"_s),
                 Answered(u"Tür Süd"_s, u"10.0.0.6"_s, 0xFFFFFFFFFFFF, {})},
                Monday, {{u"10.77.0.1"_s, u"eth0"_s}});
    site.SetNote(0xFFFFFFFFFFFF, u"Schlüssel beim Hausmeister"_s);
    TSiteDevice listed; // read from a list: no times
    listed.MAC = 0x000000000001;
    listed.IP = u"10.0.0.7"_s;
    // Remember adds devices without recording a sighting, so their empty times must also come back
    // equal.
    site.Remember({listed});

    // Nothing returned means the site was saved.
    ASSERT_EQ(SaveSiteFile(path, site), std::nullopt);
    const TSiteLoad load = LoadSiteFile(path);
    ASSERT_EQ(load.Error, std::nullopt);
    EXPECT_EQ(load.Site, site);
    EXPECT_EQ(load.Site.Find(0x0050C27A1011)->Adapter, u"eth0"_s);
    // MACs are stored as upper-case, colon-separated text.
    EXPECT_TRUE(Read(path).contains("\"00:50:C2:7A:10:11\""));
    // The output is indented JSON with a format marker, and that marker is what the load checks
    // first.
    EXPECT_TRUE(Read(path).contains("\"format\": \"marivolen-site\""));
}

// Only a file that does not exist counts as an empty site; a file that exists and cannot be read
// is refused instead.
TEST(SiteFile, MissingFileIsAnEmptySite)
{
    QTemporaryDir dir;
    const TSiteLoad load = LoadSiteFile(dir.filePath(u"none.json"_s));
    EXPECT_EQ(load.Error, std::nullopt);
    EXPECT_TRUE(load.Site.isEmpty());
}

// One refused file: the test name, the bytes written, and two pieces of text the error must
// contain.
struct TForeignCase
{
    const char *name;
    const char *content;
    const char *verdict; // what the file is said to be
    const char *reason;  // and where or why
};

class ForeignSiteTest : public testing::TestWithParam<TForeignCase>
{
};

// One rule decides whether a file opens and whether a save may replace it: a file that does not
// open is refused with its reason, and neither reading nor saving over it changes a byte. A
// file of ours that is damaged says so, and where.
TEST_P(ForeignSiteTest, RefusedAndLeftAlone)
{
    const TForeignCase &c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(u"site.json"_s);
    const QByteArray content(c.content);
    ASSERT_TRUE(Write(path, content));

    // Loading must fail, and the error must name the verdict, the reason and the path in native
    // form.
    const TSiteLoad load = LoadSiteFile(path);
    ASSERT_TRUE(load.Error.has_value());
    EXPECT_TRUE(load.Error->contains(QString::fromUtf8(c.verdict))) << load.Error->toStdString();
    EXPECT_TRUE(load.Error->contains(QString::fromUtf8(c.reason))) << load.Error->toStdString();
    EXPECT_TRUE(load.Error->contains(QDir::toNativeSeparators(path)));
    EXPECT_TRUE(load.Site.isEmpty());

    // Saving a real site over the refused file must fail with the same verdict and leave every
    // byte in place.
    TSite site;
    site.Record({Answered(u"Press"_s, u"10.0.0.5"_s, 0x0050C27A1011, u"2.4"_s)}, Monday);
    const auto saved = SaveSiteFile(path, site);
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(saved->contains(QString::fromUtf8(c.verdict))) << saved->toStdString();
    EXPECT_EQ(Read(path), content);
}

INSTANTIATE_TEST_SUITE_P(
    SiteFile, ForeignSiteTest,
    testing::Values(
        TForeignCase{"foreign_not_json", "name,ip\n", "not a Marivolen site file", ""},
        TForeignCase{"foreign_other_program", R"({"devices": {}, "version": 1})",
                     "not a Marivolen site file", ""},
        TForeignCase{"foreign_other_marker", R"({"format": "other", "version": 1, "devices": {}})",
                     "not a Marivolen site file", ""},
        TForeignCase{"later_version",
                     R"({"format": "marivolen-site", "version": 4, "devices": {}})",
                     "later version of Marivolen (site format 4)", ""},
        TForeignCase{"damaged_cut",
                     "{\n  \"format\": \"marivolen-site\",\n  \"version\": 1,\n  \"devices\": {\n"
                     "    \"00:50:C2:7A:10:11\": {\"name\": \"Pre",
                     "is damaged", "line 5, column"},
        TForeignCase{"damaged_no_version", R"({"format": "marivolen-site", "devices": {}})",
                     "is damaged", "no usable version"},
        TForeignCase{"damaged_version_text",
                     R"({"format": "marivolen-site", "version": "2", "devices": {}})", "is damaged",
                     "no usable version"},
        TForeignCase{"damaged_version_fraction",
                     R"({"format": "marivolen-site", "version": 2.5, "devices": {}})", "is damaged",
                     "no usable version"},
        TForeignCase{"damaged_version_zero",
                     R"({"format": "marivolen-site", "version": 0, "devices": {}})", "is damaged",
                     "no usable version"},
        TForeignCase{"damaged_version_huge",
                     R"({"format": "marivolen-site", "version": 4294967296, "devices": {}})",
                     "is damaged", "no usable version"},
        TForeignCase{"damaged_mac_key",
                     R"({"format": "marivolen-site", "version": 1, "devices": {"zz": {}}})",
                     "is damaged", "\"zz\" is not a MAC address"},
        TForeignCase{"damaged_time",
                     R"({"format": "marivolen-site", "version": 1, "devices":
                         {"00:50:C2:7A:10:11": {"lastSeen": "Tuesday"}}})",
                     "is damaged", "\"lastSeen\" is not a time"},
        TForeignCase{"damaged_events_not_list",
                     R"({"format": "marivolen-site", "version": 3, "devices": {}, "events": {}})",
                     "is damaged", "\"events\" are not a list"},
        TForeignCase{"damaged_event_kind",
                     R"({"format": "marivolen-site", "version": 3, "devices": {}, "events":
                         [{"kind": "upgrade"}, {"kind": "reboot"}]})",
                     "is damaged", "event 2: \"kind\" is no kind of event: \"reboot\""},
        TForeignCase{"damaged_event_not_object",
                     R"({"format": "marivolen-site", "version": 3, "devices": {}, "events": [1]})",
                     "is damaged", "event 1 is not an object"},
        TForeignCase{"damaged_event_mac",
                     R"({"format": "marivolen-site", "version": 3, "devices": {}, "events":
                         [{"kind": "new", "mac": "nobody"}]})",
                     "is damaged", "event 1: \"mac\" is not a MAC address"},
        TForeignCase{"damaged_event_changes",
                     R"({"format": "marivolen-site", "version": 3, "devices": {}, "events":
                         [{"kind": "settings", "changes": [{"setting": 1}]}]})",
                     "is damaged", "event 1: \"setting\" is not a text"},
        TForeignCase{"damaged_event_time",
                     R"({"format": "marivolen-site", "version": 3, "devices": {}, "events":
                         [{"kind": "new", "time": "today"}]})",
                     "is damaged", "event 1: \"time\" is not a time"},
        TForeignCase{"damaged_field_type",
                     R"({"format": "marivolen-site", "version": 1, "devices":
                         {"00:50:C2:7A:10:11": {"name": 5}}})",
                     "is damaged", "\"name\" is not a text"}),
    [](const testing::TestParamInfo<TForeignCase> &param) {
        // Test names come from the case names, which must be unique identifiers.
        return std::string(param.param.name);
    });

TEST(SiteFile, UnwritableFolderSaysWhy)
{
    QTemporaryDir dir;
    // A plain file named like the target folder means the save cannot create its folder and must
    // fail.
    const QString blocker = dir.filePath(u"file"_s);
    ASSERT_TRUE(Write(blocker, "x"));
    const auto error = SaveSiteFile(blocker + u"/site.json"_s, TSite());
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->startsWith(u"The site was not saved to"_s)) << error->toStdString();
}
