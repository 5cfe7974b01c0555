#include "fakepagefetcher.h"
#include "tasks/chapterchoice.h"
#include "tasks/followedseriescheck.h"
#include "testfiles.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

// An update reads every followed series' index once, waits between two reads from one host, and
// tells which chapters to fetch: those published since, and those never fetched whole.

namespace {

// An index page of `count` chapters, newest first as many sites list them.
QString indexPage(const QString &title, const QString &series, int count)
{
    QString items;
    for (int n = count; n >= 1; --n)
        items += QStringLiteral("<li><a href=\"%1c%2.html\">第%2话</a></li>").arg(series).arg(n);
    return QStringLiteral("<html><head><title>%1</title></head><body><h1>%1</h1><ul>%2</ul></body></html>")
        .arg(title, items);
}

QStringList titles(const SeriesUpdate &update)
{
    QStringList out;
    for (const qsizetype i : update.fresh)
        out.append(update.index.chapters.at(i).title);
    return out;
}

} // namespace

class TestFollowedSeriesCheck final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsEachSeriesOnceAndWaitsPerHost()
    {
        const QString sky = QStringLiteral("http://a.test/sky/");
        const QString sea = QStringLiteral("http://b.test/sea/");
        const QString star = QStringLiteral("http://a.test/star/");
        const QString gone = QStringLiteral("http://b.test/gone/");
        FakePageFetcher fetcher;
        QTemporaryDir folder;
        SeriesRecords records(SeriesRecords::fileIn(folder.path()));
        QVERIFY(records.open());
        for (const QString &series : {sky, sea, star, gone}) {
            fetcher.setPage(series, indexPage(QStringLiteral("漫画"), series, 3));
            ChapterIndex index = readChapterIndex(fetcher.FetchPage(series), series);
            // Chapter 2 of the sky was asked for when it was followed; the others stood there.
            QVERIFY(records.follow(
                series, index.title,
                chaptersToFollow(index, series == sky ? QList<qsizetype>{1} : QList<qsizetype>{})));
        }
        fetcher.fetched.clear();
        // Published since: one chapter of the sea, two of the star; the gone one's page is gone.
        fetcher.setPage(sea, indexPage(QStringLiteral("海"), sea, 4));
        fetcher.setPage(star, indexPage(QStringLiteral("星"), star, 5));
        fetcher.setPage(gone, QString());
        QElapsedTimer clock;
        clock.start();
        QHash<QString, qint64> readAt;
        fetcher.duringFetch = [&](const QString &address) { readAt.insert(address, clock.elapsed()); };

        FollowedSeriesCheck check(fetcher, records, 400ms);
        QSignalSpy finished(&check, &FollowedSeriesCheck::finished);
        QVERIFY(check.start());
        QVERIFY(finished.wait(10000));
        QCOMPARE(fetcher.fetched, (QStringList{sky, sea, star, gone}));
        QVERIFY2(readAt.value(star) - readAt.value(sky) >= 400, "the second read from a.test waited");
        QVERIFY2(readAt.value(gone) - readAt.value(sea) >= 400, "the second read from b.test waited");

        const QList<SeriesUpdate> &updates = check.updates();
        QCOMPARE(updates.size(), 4);
        QCOMPARE(titles(updates.at(0)), QStringList{"第2话"});
        QCOMPARE(titles(updates.at(1)), QStringList{"第4话"});
        QCOMPARE(titles(updates.at(2)), QStringList({"第4话", "第5话"}));
        QCOMPARE(updates.at(3).index.verdict, ChapterIndex::Verdict::FetchFailed);
        QVERIFY(updates.at(3).fresh.isEmpty());
        // What the sites show now is recorded, to be fetched.
        QCOMPARE(records.unfetched(star).chapters.size(), 2);
        QCOMPARE(records.followed().series.value(1).chapters, 4);
    }

    void unreadableRecordsReadNothing()
    {
        QTemporaryDir folder;
        const QString file = SeriesRecords::fileIn(folder.path());
        QVERIFY(writeBytes(file, QByteArray(4096, '\x5a')));
        FakePageFetcher fetcher;
        SeriesRecords records(file);
        FollowedSeriesCheck check(fetcher, records, 0ms);
        QCOMPARE(check.start().status, RecordsOutcome::Status::NotADatabase);
        QVERIFY(!check.isRunning());
        QVERIFY(fetcher.fetched.isEmpty());
        QCOMPARE(readBytes(file), QByteArray(4096, '\x5a'));
    }
};

QTEST_GUILESS_MAIN(TestFollowedSeriesCheck)
#include "tst_followedseriescheck.moc"
