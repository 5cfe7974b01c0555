/*
 * Checks SeriesRecords, a store of followed series and their chapters kept in a SQLite file that
 * is opened through Qt SQL. Each test opens records on a file in a temporary folder, then calls
 * follow, addChapters, markFetched, unfollow and the read calls. It checks each RecordsOutcome's
 * status, count and detail, along with the lists returned. When open reports an unreadable or
 * foreign file, every later call returns that same status and the file's bytes stay unchanged.
 * runSql changes the file through a connection of the test's own, outside the records.
 */
#include "tasks/seriesrecords.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <tuple>

using Status = RecordsOutcome::Status;

namespace {

const QString starAddress = QStringLiteral("http://comic.test/manhua/1024/");
const QString tideAddress = QStringLiteral("http://comic.test/series/55/");

// The chapter address is the series address plus cN.html, and the title comes from the number; the
// order given is kept.
QList<RecordedChapter> chapters(const QString &series, const QList<int> &numbers)
{
    QList<RecordedChapter> list;
    for (const int n : numbers)
        list.append({series + QStringLiteral("c%1.html").arg(n), QStringLiteral("第%1话").arg(n)});
    return list;
}

QStringList titles(const QList<RecordedChapter> &list)
{
    QStringList out;
    // A check mark is added to the title of each fetched chapter, so the fetch state is compared
    // along with the title.
    for (const RecordedChapter &chapter : list)
        out.append(chapter.title + (chapter.fetched ? QStringLiteral(" ✓") : QString()));
    return out;
}

QStringList summary(const QList<FollowedSeries> &series)
{
    QStringList out;
    for (const FollowedSeries &one : series)
        out.append(QStringLiteral("%1 %2 %3/%4").arg(one.title, one.address).arg(one.fetched).arg(one.chapters));
    return out;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file reads as empty, which the caller's isEmpty check catches.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs statements on the file through a connection of the test's own.
void runSql(const QString &path, const QStringList &statements)
{
    // A fixed connection name. removeDatabase runs after the inner block, once no QSqlDatabase
    // copy is left alive, as Qt requires.
    const QString name = QStringLiteral("test-own-connection");
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(path);
        QVERIFY(database.open());
        QSqlQuery query(database);
        for (const QString &statement : statements)
            QVERIFY2(query.exec(statement), qPrintable(statement));
        database.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

class TestSeriesRecords final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void followMarkUnfollowAcrossReopen()
    {
        QTemporaryDir folder;
        const QString file = SeriesRecords::fileIn(folder.path());
        // The records file is Series.db in the given folder.
        QCOMPARE(file, folder.filePath(QStringLiteral("Series.db")));
        {
            // This object is scoped so that its connection closes before the file is opened again,
            // which shows the data outlives it.
            SeriesRecords records(file);
            QVERIFY(records.open());
            const RecordsOutcome followed = records.follow(starAddress, QStringLiteral("星之旅人"),
                                                           chapters(starAddress, {1, 2, 3}));
            QVERIFY(followed);
            QCOMPARE(followed.count, 3);
            QCOMPARE(records.follow(tideAddress, QStringLiteral("潮汐之间"), chapters(tideAddress, {1, 2})).count, 2);
            // The arguments are the series address and the chapter address; a count of 1 means one
            // chapter was marked.
            QCOMPARE(records.markFetched(starAddress, starAddress + QStringLiteral("c2.html")).count, 1);
        }
        SeriesRecords records(file);
        QVERIFY(records.open());
        // A second instance on the same file at once: each has a connection of its own.
        SeriesRecords reader(file);
        QVERIFY(reader.open());
        // Star has one of three fetched and tide none of two, in the order they were followed.
        QCOMPARE(summary(reader.followed().series),
                 QStringList({QStringLiteral("星之旅人 %1 1/3").arg(starAddress),
                              QStringLiteral("潮汐之间 %1 0/2").arg(tideAddress)}));
        // The chapter marked fetched, c2, is left out.
        QCOMPARE(titles(records.unfetched(starAddress).chapters), QStringList({"第1话", "第3话"}));

        // The list as the site shows it now: a chapter between two others, one at the end.
        QCOMPARE(records.addChapters(starAddress, chapters(starAddress, {1, 2, 25, 3, 4})).count, 2);
        // Of 1, 2, 25, 3 and 4, only 25 and 4 were new, hence the count of 2. The stored order
        // follows the list given, and c2 keeps its mark.
        QCOMPARE(titles(records.chapters(starAddress).chapters),
                 QStringList({"第1话", "第2话 ✓", "第25话", "第3话", "第4话"}));
        // Following again keeps what was fetched and takes the new title.
        QCOMPARE(records.follow(starAddress, QStringLiteral("星之旅人 新版"), chapters(starAddress, {1, 2})).count, 0);
        // Following again with chapters 1 and 2 adds none and removes none, so every unfetched
        // chapter remains.
        QCOMPARE(titles(records.unfetched(starAddress).chapters), QStringList({"第1话", "第25话", "第3话", "第4话"}));

        // Each of these reports NotFollowed: a chapter the series does not have, a series that is
        // not followed, and a title nobody follows.
        QCOMPARE(records.markFetched(starAddress, starAddress + QStringLiteral("c99.html")).status, Status::NotFollowed);
        QCOMPARE(records.markFetched(QStringLiteral("http://comic.test/other/"), starAddress).status, Status::NotFollowed);
        QCOMPARE(records.unfetched(QStringLiteral("http://comic.test/other/")).outcome.status, Status::NotFollowed);
        QCOMPARE(records.unfollow(QStringLiteral("无此漫画")).status, Status::NotFollowed);

        // unfollow accepts a title as well as an address.
        QVERIFY(records.unfollow(QStringLiteral("潮汐之间")));
        // Another spelling of the same address.
        QVERIFY(records.unfollow(QStringLiteral("http://comic.test/manhua/x/../1024/#top")));
        // The chapters go with the series, so chapters() now reports NotFollowed.
        QVERIFY(records.followed().series.isEmpty());
        QCOMPARE(records.chapters(starAddress).outcome.status, Status::NotFollowed);

        // The removals are still there after a fresh open.
        SeriesRecords reopened(file);
        QVERIFY(reopened.open());
        QVERIFY(reopened.followed().series.isEmpty());
    }

    // Chapters listed when a series was followed and not asked for wait for no update; those asked
    // for do until they are fetched whole, and so do chapters recorded later.
    void passedOverChaptersWaitForNoUpdate()
    {
        QTemporaryDir folder;
        SeriesRecords records(SeriesRecords::fileIn(folder.path()));
        QVERIFY(records.open());
        QList<RecordedChapter> listed = chapters(starAddress, {1, 2, 3, 4});
        // Indices 0, 1 and 3 are chapters 1, 2 and 4, so only chapter 3 was asked for.
        for (const int passed : {0, 1, 3})
            listed[passed].passedOver = true;
        QCOMPARE(records.follow(starAddress, QStringLiteral("星之旅人"), listed).count, 4);
        QCOMPARE(titles(records.unfetched(starAddress).chapters), QStringList{"第3话"});
        // Chapter 5 is new, so the count is 1, and because it was recorded later it waits too.
        QCOMPARE(records.addChapters(starAddress, chapters(starAddress, {1, 2, 3, 4, 5})).count, 1);
        QCOMPARE(titles(records.unfetched(starAddress).chapters), QStringList({"第3话", "第5话"}));
        QVERIFY(records.markFetched(starAddress, starAddress + QStringLiteral("c3.html")));
        // Fetched after all: a chapter passed over counts as fetched once it is.
        QVERIFY(records.markFetched(starAddress, starAddress + QStringLiteral("c1.html")));

        // In these states, + means fetched, - means passed over and ? means waiting. Chapter 1
        // turned + once it was marked; 2 and 4 stay -.
        const QList<RecordedChapter> all = records.chapters(starAddress).chapters;
        QStringList states;
        for (const RecordedChapter &chapter : all)
            states.append(chapter.title + (chapter.fetched ? u'+' : chapter.passedOver ? u'-' : u'?'));
        QCOMPARE(states, QStringList({"第1话+", "第2话-", "第3话+", "第4话-", "第5话?"}));
        const FollowedSeries counted = records.followed().series.value(0);
        // Five chapters, two fetched (1 and 3) and one to fetch (5); chapters passed over count as
        // neither fetched nor to fetch.
        QCOMPARE(std::tuple(counted.chapters, counted.fetched, counted.toFetch), std::tuple(5, 2, 1));
    }

    void titleSharedBySeveralNamesNone()
    {
        QTemporaryDir folder;
        SeriesRecords records(SeriesRecords::fileIn(folder.path()));
        QVERIFY(records.open());
        // Following with an empty chapter list is accepted.
        QVERIFY(records.follow(starAddress, QStringLiteral("同名"), {}));
        QVERIFY(records.follow(tideAddress, QStringLiteral("同名"), {}));
        // Both series share the title, so unfollowing by title reports Ambiguous with the number
        // of matches and removes neither; the address still works.
        const RecordsOutcome outcome = records.unfollow(QStringLiteral("同名"));
        QCOMPARE(outcome.status, Status::Ambiguous);
        QCOMPARE(outcome.count, 2);
        QCOMPARE(records.followed().series.size(), 2);
        QVERIFY(records.unfollow(tideAddress));
        QCOMPARE(records.followed().series.size(), 1);
    }

    // A page without a title, links without text: recorded with empty titles all the same.
    void untitledSeriesAndChapters()
    {
        QTemporaryDir folder;
        SeriesRecords records(SeriesRecords::fileIn(folder.path()));
        QVERIFY(records.open());
        // The series title and the single chapter's title are both empty.
        const RecordsOutcome followed =
            records.follow(starAddress, QString(), {{starAddress + QStringLiteral("c1.html"), QString()}});
        QVERIFY2(followed, qPrintable(followed.detail));
        QCOMPARE(records.chapters(starAddress).chapters.value(0).title, QString());
        QCOMPARE(records.followed().series.value(0).title, QString());
    }

    void emptyFileBecomesTheRecords()
    {
        QTemporaryDir folder;
        // A zero-byte file at the records' path opens as new records rather than being reported as
        // unreadable.
        const QString file = folder.filePath(QStringLiteral("Series.db"));
        QFile empty(file);
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        SeriesRecords records(file);
        QVERIFY(records.open());
        QVERIFY(records.follow(starAddress, QStringLiteral("星之旅人"), chapters(starAddress, {1})));
    }

    void unreadableFileIsReportedAndKept_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Status>("status");
        // The first two rows are not SQLite at all; the rest are SQLite files that are not records
        // this code can read.
        QTest::newRow("garbage bytes") << "garbage" << Status::NotADatabase;
        QTest::newRow("a text file") << "text" << Status::NotADatabase;
        QTest::newRow("another program's database") << "foreign" << Status::ForeignSchema;
        QTest::newRow("another program's empty database") << "foreign-empty" << Status::ForeignSchema;
        QTest::newRow("marked as the records, tables missing") << "marked" << Status::ForeignSchema;
        QTest::newRow("a newer version of the records") << "newer" << Status::ForeignSchema;
    }
    void unreadableFileIsReportedAndKept()
    {
        QFETCH(QString, kind);
        QFETCH(Status, status);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("Series.db"));
        if (kind == u"garbage" || kind == u"text") {
            QByteArray bytes = kind == u"text" ? QByteArray("followed: 星之旅人\r\n").repeated(300) : QByteArray(8192, '\0');
            if (kind == u"garbage")
                QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        } else if (kind == u"foreign") {
            // A SQLite file holding another table and a row of its own.
            runSql(file, {QStringLiteral("CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT)"),
                          QStringLiteral("INSERT INTO notes (text) VALUES ('keep me')")});
        } else if (kind == u"foreign-empty") {
            // An empty database with a different application_id.
            runSql(file, {QStringLiteral("PRAGMA application_id = 42")});
        } else if (kind == u"marked") {
            runSql(file, {QStringLiteral("PRAGMA application_id = 1415673458"), QStringLiteral("PRAGMA user_version = 1")});
        } else {
            // Real records are made first, then user_version is raised to 2.
            SeriesRecords made(file);
            QVERIFY(made.open());
            QVERIFY(made.follow(starAddress, QStringLiteral("星之旅人"), {}));
            runSql(file, {QStringLiteral("PRAGMA user_version = 2")});
        }
        // The bytes before opening, kept to show that nothing below writes to the file.
        const QByteArray before = fileBytes(file);
        QVERIFY(!before.isEmpty());

        SeriesRecords records(file);
        const RecordsOutcome opened = records.open();
        QCOMPARE(opened.status, status);
        QVERIFY(!opened.detail.isEmpty());
        // Every later call repeats the open status without touching the file.
        QCOMPARE(records.follow(tideAddress, QStringLiteral("潮汐之间"), chapters(tideAddress, {1})).status, status);
        QCOMPARE(records.followed().outcome.status, status);
        QCOMPARE(records.markFetched(starAddress, starAddress + QStringLiteral("c1.html")).status, status);
        QCOMPARE(fileBytes(file), before);
        // No side file, such as a journal, appears in the folder either.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("Series.db")});
    }

    void failedWriteLeavesTheOldRecords()
    {
        QTemporaryDir folder;
        const QString file = SeriesRecords::fileIn(folder.path());
        {
            SeriesRecords records(file);
            QVERIFY(records.open());
            QVERIFY(records.follow(starAddress, QStringLiteral("星之旅人"), chapters(starAddress, {1, 2})));
        }
        // A write that fails halfway, as a full disk would make it fail.
        runSql(file, {QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON chapters WHEN NEW.title = '毒' "
                                     "BEGIN SELECT RAISE(ABORT, 'refused'); END")});
        // The trigger aborts any insert of a chapter with the refused title, so each write fails
        // partway through its list.
        SeriesRecords records(file);
        QVERIFY(records.open());
        QList<RecordedChapter> poisoned = chapters(tideAddress, {1, 2});
        poisoned.append({tideAddress + QStringLiteral("c3.html"), QStringLiteral("毒")});
        const RecordsOutcome failed = records.follow(tideAddress, QStringLiteral("潮汐之间"), poisoned);
        // follow reports Failed, with SQLite's message in the detail; the summary below shows
        // nothing of tide was kept.
        QCOMPARE(failed.status, Status::Failed);
        QVERIFY(failed.detail.contains(QStringLiteral("refused")));

        QList<RecordedChapter> more = chapters(starAddress, {1, 2, 3});
        more.append({starAddress + QStringLiteral("c4.html"), QStringLiteral("毒")});
        // addChapters fails in the same way; chapter 3, listed before the refused one, is not kept
        // either.
        QCOMPARE(records.addChapters(starAddress, more).status, Status::Failed);

        // Star is still there with its two chapters and nothing fetched, just as before the failed
        // writes.
        QCOMPARE(summary(records.followed().series), QStringList{QStringLiteral("星之旅人 %1 0/2").arg(starAddress)});
        QCOMPARE(titles(records.chapters(starAddress).chapters), QStringList({"第1话", "第2话"}));
        // The records go on working after a failed write.
        QCOMPARE(records.addChapters(starAddress, chapters(starAddress, {1, 2, 3})).count, 1);
    }
};

// A core application is enough for Qt SQL; no GUI is created.
QTEST_GUILESS_MAIN(TestSeriesRecords)
#include "tst_seriesrecords.moc"
