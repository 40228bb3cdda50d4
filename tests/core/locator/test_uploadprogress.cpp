#include "core/locator/uploadprogress.h"

#include <gtest/gtest.h>

#include <QList>

namespace {

// Records every report as it would reach the window.
class TRecordedReports final : public ICommandReports
{
public:
    void DeliverAnswers(const TLockedAnswerList &) override {}
    void ReportProgress(const TDisplayProgress &progress) override { Reports.append(progress); }

    QList<TDisplayProgress> Reports;
};

QList<int> Percents(const QList<TDisplayProgress> &reports)
{
    QList<int> percents;
    for (const TDisplayProgress &p : reports)
        percents.append(p.Percent);
    return percents;
}

} // namespace

TEST(UploadProgress, ReportsEachChangeOfPercentOnceNotEveryBlock)
{
    TRecordedReports reports;
    TUploadProgress progress(reports);
    progress.SetText(QStringLiteral("dev.bin"));
    progress.WorkBegin(3000);
    for (qint64 sent = 0; sent <= 3000; sent += 10) // a call per block, as the clients make
        progress.Work(sent);
    EXPECT_EQ(reports.Reports.size(), 101);
    EXPECT_EQ(Percents(reports.Reports).first(), 0);
    EXPECT_EQ(Percents(reports.Reports).last(), 100);
    EXPECT_EQ(reports.Reports.last().Text, QStringLiteral("dev.bin"));
    EXPECT_FALSE(reports.Reports.last().Done);
    EXPECT_EQ(reports.Reports.last().WorkMax, 3000);

    // A new file starts again at 0 under its own name.
    progress.SetText(QStringLiteral("b.cfg"));
    progress.WorkBegin(10);
    progress.Work(0);
    EXPECT_EQ(reports.Reports.last().Text, QStringLiteral("b.cfg"));
    EXPECT_EQ(reports.Reports.last().Percent, 0);

    progress.SetDone();
    progress.Report();
    EXPECT_TRUE(reports.Reports.last().Done);
}

TEST(UploadProgress, PercentIn64BitsAndZeroForAnEmptyFile)
{
    TRecordedReports reports;
    TUploadProgress progress(reports);
    // 3 GiB: count x 100 overflows 32 bits, and the size does not fit the announced 32 bits.
    const qint64 size = 3LL << 30;
    progress.WorkBegin(size);
    progress.Work(size / 2);
    EXPECT_EQ(reports.Reports.last().Percent, 50);

    progress.WorkBegin(0);
    progress.Work(0);
    EXPECT_EQ(reports.Reports.last().Percent, 0);
}
