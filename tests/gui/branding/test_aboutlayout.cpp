#include "gui/branding/aboutlayout.h"

#include <QTest>

#include <optional>

using Height = std::optional<int>;

Q_DECLARE_METATYPE(Height)

class TestAboutLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void width_data();
    void width();
    void layout_data();
    void layout();
};

void TestAboutLayout::width_data()
{
    QTest::addColumn<int>("ppi");
    QTest::addColumn<int>("width");
    QTest::newRow("ok_96") << 96 << 410;
    QTest::newRow("ok_120") << 120 << 520;
    QTest::newRow("ok_144") << 144 << 630;
    // Truncated before the 30 come off: 100 / 96 * 440 = 458.3.
    QTest::newRow("ok_100_truncates") << 100 << 428;
}

void TestAboutLayout::width()
{
    QFETCH(int, ppi);
    QFETCH(int, width);
    TAboutLayoutInput input;
    input.PixelsPerInch = ppi;
    input.Version = 16;
    input.Button = {75, 25};
    const TAboutLayout layout = LayoutAbout(input);
    QCOMPARE(layout.ClientWidth, width);
    QCOMPARE(layout.Version.width(), width - 70);
    QCOMPARE(layout.Separator.width(), width - 70);
    QCOMPARE(layout.Button.right() + 1, width - 6);
}

// Every row gives the label heights and where the layout must put the version line, the
// separator and the button, and the client height.
void TestAboutLayout::layout_data()
{
    QTest::addColumn<Height>("title");
    QTest::addColumn<Height>("description");
    QTest::addColumn<Height>("link");
    QTest::addColumn<Height>("mail");
    QTest::addColumn<int>("versionTop");
    QTest::addColumn<int>("separatorTop");
    QTest::addColumn<int>("buttonTop");
    QTest::addColumn<int>("clientHeight");

    // Title 12..49, raised to 66; version 66+16+4, description +16+24, copyright +16+6,
    // links +16+6 each, separator +5, button +9, height +25+6.
    QTest::newRow("ok_all_texts") << Height(37) << Height(16) << Height(16) << Height(16) << 66
                                  << 197 << 206 << 237;
    // Both links empty: the separator is 6 + 5 below the copyright line (126 + 16).
    QTest::newRow("ok_no_links") << Height(37) << Height(16) << Height() << Height() << 66 << 153
                                 << 162 << 193;
    QTest::newRow("ok_second_link_only")
        << Height(37) << Height(16) << Height() << Height(16) << 66 << 175 << 184 << 215;
    // A tall title pushes the version line below 66: 12 + 60 + 10.
    QTest::newRow("ok_tall_title")
        << Height(60) << Height(16) << Height() << Height() << 82 << 169 << 178 << 209;
    QTest::newRow("ok_empty_title")
        << Height() << Height(16) << Height() << Height() << 66 << 153 << 162 << 193;
    // A description wrapped over ten lines pushes everything below it down.
    QTest::newRow("ok_long_description")
        << Height(37) << Height(160) << Height(16) << Height(16) << 66 << 341 << 350 << 381;
    QTest::newRow("ok_empty_description")
        << Height(37) << Height() << Height() << Height() << 66 << 113 << 122 << 153;
}

void TestAboutLayout::layout()
{
    QFETCH(Height, title);
    QFETCH(Height, description);
    QFETCH(Height, link);
    QFETCH(Height, mail);

    TAboutLayoutInput input;
    input.Title = title;
    input.Version = 16;
    input.Description = description;
    input.Copyright = 16;
    input.Link = link;
    input.Mail = mail;
    input.Button = {75, 25};
    const TAboutLayout layout = LayoutAbout(input);

    QTEST(layout.Version.top(), "versionTop");
    QTEST(layout.Separator.top(), "separatorTop");
    QCOMPARE(layout.Separator.height(), 2);
    QTEST(layout.Button.top(), "buttonTop");
    QCOMPARE(layout.Button.size(), QSize(75, 25));
    QTEST(layout.ClientHeight, "clientHeight");

    // The texts follow one another in order, none above the title's top of 12, and an empty
    // text takes no place at all.
    QCOMPARE(layout.Title.isNull(), !title);
    if (title)
        QCOMPARE(layout.Title, QRect(60, 12, 340, *title));
    QCOMPARE(layout.Description.isNull(), !description);
    QCOMPARE(layout.Link.isNull(), !link);
    QCOMPARE(layout.Mail.isNull(), !mail);
    QCOMPARE(layout.Copyright.top(),
             description ? layout.Description.bottom() + 1 + 24 : layout.Version.bottom() + 1 + 4);
}

QTEST_APPLESS_MAIN(TestAboutLayout)

#include "test_aboutlayout.moc"
