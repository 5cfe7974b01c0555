#include "fakepagefetcher.h"
#include "taskparts.h"
#include "tasks/chapterchoice.h"
#include "testfiles.h"

#include <QSignalSpy>
#include <QTest>

// A series' chosen chapters become tasks in reading order, each in Download/<series>/<chapter>/;
// a chapter counts as fetched only when its task ended whole.

namespace {

const QString seriesAddress = QStringLiteral("http://comic.test/manhua/1024/");

QString chapterAddress(int n)
{
    return QStringLiteral("http://comic.test/manhua/1024/%1.html").arg(88000 + n);
}

// Chapters 1 to `count`; chapter 4 has the title of chapter 3, as sites title a redone chapter.
ChapterIndex seriesOf(int count)
{
    ChapterIndex index;
    index.verdict = ChapterIndex::Verdict::Found;
    index.title = QStringLiteral("星之旅人: 全集?");
    for (int n = 1; n <= count; ++n) {
        const QString title = n == 4 ? QStringLiteral("第3话 雨夜") : QStringLiteral("第%1话 雨夜").arg(n);
        index.chapters.append({title, double(n), chapterAddress(n)});
    }
    return index;
}

// Each chapter a page of one picture.
void serveChapters(FakePageFetcher &fetcher, int count)
{
    for (int n = 1; n <= count; ++n)
        fetcher.setPage(chapterAddress(n),
                        QStringLiteral("<img src=\"http://comic.test/img/%1.jpg\">").arg(n));
}

struct SeriesRig : TaskParts<FakePageFetcher>
{
    SeriesTasks &tasks = core.seriesTasks;
    QString series() const { return download() + QStringLiteral("/星之旅人 全集-"); }
    // The download of the running task ends as the engine reports it.
    void endDownload(qint16 task, DownloadReport::End end)
    {
        DownloadReport report;
        report.end = end;
        report.images = 1;
        report.saved = end == DownloadReport::End::Completed ? 1 : 0;
        Q_EMIT downloader.taskReported(task, report);
        downloader.end();
    }
};

QStringList titlesOf(const FakeBoard &board, const QList<qint16> &tasks)
{
    QStringList titles;
    for (const qint16 task : tasks)
        titles.append(board.task(task).title);
    return titles;
}

} // namespace

class TestSeriesTasks final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // List-only: one folder and one list per chapter, in the series' folder; the chapter that
    // shares a title goes beside the other, never over it.
    void rangeMakesOneFolderAndListPerChapter()
    {
        SeriesRig rig;
        serveChapters(rig.fetcher, 5);
        const QList<qint16> tasks = rig.tasks.add(seriesAddress, seriesOf(5), {3, 0, 2, 3, 9});
        QCOMPARE(titlesOf(rig.board, tasks), QStringList({"第1话 雨夜", "第3话 雨夜", "第3话 雨夜"}));
        for (const qint16 task : tasks) {
            QCOMPARE(rig.board.task(task).state, QStringLiteral("就绪"));
            rig.runner.start(task);
        }
        QVERIFY(rig.runner.isIdle());
        const QStringList folders{QStringLiteral("/第1话 雨夜"), QStringLiteral("/第3话 雨夜"),
                                  QStringLiteral("/第3话 雨夜 (2)")};
        for (int i = 0; i < 3; ++i) {
            const QString folder = rig.series() + folders.at(i);
            QCOMPARE(rig.start.folderOf(tasks.at(i)), folder);
            const int n = i == 0 ? 1 : i + 2;
            QCOMPARE(readBytes(folder + QStringLiteral("/Down.lst")),
                     QStringLiteral("http://comic.test/img/%1.jpg\r\n\r\n").arg(n).toLatin1());
        }
        QCOMPARE(QDir(rig.series()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 3);
        QCOMPARE(rig.tasks.chapterOf(tasks.at(1))->chapter.address, chapterAddress(3));
    }

    void onlyAWholeChapterIsMarkedFetched_data()
    {
        QTest::addColumn<bool>("listOnly");
        QTest::addColumn<int>("end"); // DownloadReport::End, when downloading
        QTest::addColumn<bool>("whole");
        QTest::newRow("every image arrived") << false << int(DownloadReport::End::Completed) << true;
        QTest::newRow("an image failed") << false << int(DownloadReport::End::WithFailures) << false;
        QTest::newRow("no answer: stopped there")
            << false << int(DownloadReport::End::RequestFailed) << false;
        QTest::newRow("the program quit mid-chapter") << false << int(DownloadReport::End::Stopped) << false;
        QTest::newRow("list-only, its list saved") << true << 0 << true;
    }
    void onlyAWholeChapterIsMarkedFetched()
    {
        QFETCH(bool, listOnly);
        QFETCH(int, end);
        QFETCH(bool, whole);
        SeriesRig rig;
        rig.mode.setDownMode(!listOnly);
        serveChapters(rig.fetcher, 2);
        QVERIFY(rig.core.records.open());
        QVERIFY(rig.core.records.follow(seriesAddress, QStringLiteral("星之旅人"),
                                        chaptersToFollow(seriesOf(2), {1})));
        QSignalSpy ended(&rig.tasks, &SeriesTasks::chapterEnded);
        const QList<qint16> tasks = rig.tasks.add(seriesAddress, seriesOf(2), {1});
        rig.runner.start(tasks.first());
        if (!listOnly)
            rig.endDownload(tasks.first(), DownloadReport::End(end));
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended.first().at(1).toBool(), whole);
        const QList<RecordedChapter> unfetched = rig.core.records.unfetched(seriesAddress).chapters;
        QCOMPARE(unfetched.isEmpty(), whole);
    }

    // A removed chapter's index may come back for a task of another kind: it goes to its own folder.
    void removedTaskLeavesNoFolderBehind()
    {
        SeriesRig rig;
        const QList<qint16> tasks = rig.tasks.add(seriesAddress, seriesOf(3), {0, 1, 2});
        rig.runner.remove(tasks.last());
        QVERIFY(!rig.tasks.chapterOf(tasks.last()));
        const qint16 plain =
            rig.addTask(QStringLiteral("别的漫画"), QStringLiteral("http://other.test/1.html"));
        QCOMPARE(plain, tasks.last());
        QCOMPARE(rig.start.folderOf(plain), rig.download() + QStringLiteral("/别的漫画"));
    }

    // The window's way: offer with the new chapters marked, add what was chosen, follow or not.
    void offerAddFollowAndUnfollow()
    {
        SeriesRig rig;
        SeriesAdding &adding = rig.core.seriesAdding;
        RecordsOutcome read;
        SeriesOffer offer = adding.offer(seriesAddress, seriesOf(4), read);
        QVERIFY(read);
        QVERIFY(!offer.followed);
        QCOMPARE(offer.fresh, (QList<qsizetype>{0, 1, 2, 3}));
        QCOMPARE(offer.shown, offer.fresh);

        SeriesAdding::Added added = adding.add(offer, {2, 3}, true, false);
        QVERIFY(added.records);
        QCOMPARE(titlesOf(rig.board, added.tasks), QStringList({"第3话 雨夜", "第3话 雨夜"}));
        QVERIFY(rig.runner.isIdle());
        // Chapters 1 and 2 stood there when it was followed; 3 and 4 wait until fetched whole.
        ChapterIndex grown = seriesOf(5);
        offer = adding.offer(seriesAddress, grown, read);
        QVERIFY(offer.followed);
        QCOMPARE(offer.fresh, (QList<qsizetype>{2, 3, 4}));
        QCOMPARE(rig.core.records.followed().series.value(0).title, QStringLiteral("星之旅人: 全集?"));

        // Started at once: they wait in line behind the first.
        rig.mode.setDownMode(true);
        serveChapters(rig.fetcher, 5);
        added = adding.add(offer, {4}, true, true);
        QCOMPARE(rig.runner.activeTask(), std::optional<qint16>(added.tasks.first()));
        QCOMPARE(rig.core.records.chapters(seriesAddress).chapters.size(), 5);

        offer = adding.offer(seriesAddress, grown, read);
        added = adding.add(offer, {}, false, false);
        QVERIFY(added.records);
        QVERIFY(rig.core.records.followed().series.isEmpty());
    }

    // Records that cannot be read are told, never replaced; the chapters are still offered and added.
    void unreadableRecordsAreToldAndKept()
    {
        SeriesRig rig;
        const QString file = SeriesRecords::fileIn(rig.appFolder.path());
        QVERIFY(writeBytes(file, QByteArray("no database here\n").repeated(100)));
        RecordsOutcome read;
        const SeriesOffer offer = rig.core.seriesAdding.offer(seriesAddress, seriesOf(2), read);
        QCOMPARE(read.status, RecordsOutcome::Status::NotADatabase);
        QVERIFY(!offer.followed);
        const SeriesAdding::Added added = rig.core.seriesAdding.add(offer, {0}, true, false);
        QCOMPARE(added.records.status, RecordsOutcome::Status::NotADatabase);
        QCOMPARE(added.tasks.size(), 1);
        QCOMPARE(readBytes(file), QByteArray("no database here\n").repeated(100));
    }
};

QTEST_GUILESS_MAIN(TestSeriesTasks)
#include "tst_seriestasks.moc"
