/*
 * Runs the command-line program as a child process against a LoopbackServer that serves series
 * indexes, chapter pages and images. Each test then checks the program's exit status, its stdout
 * and stderr, the files left in the app folder, and which paths the server was asked for.
 * serveStar loads a fixture index and its twelve chapters. publishTide writes a generated index
 * that can be republished with more chapters between runs. Within one test the runs happen in
 * order, because later runs read the Series.db records that earlier runs left behind.
 */
#include "closedport.h"
#include "fixturesite.h"
#include "loopbackserver.h"
#include "programrun.h"
#include "testfiles.h"
#include "zipentries.h"

#include <csignal>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

// A series' chapters from the command line: listing them, fetching a range, following a series
// and fetching what it publishes, on the loopback server.

namespace {

// Titles the fixture index must list, in reading order: index 0 is chapter 1. The listing,
// folder-name and archive checks all compare against these.
const QStringList starTitles{"第1话 启程", "第2话 港口",    "第3话 雨夜",  "第4话 灯塔",
                             "第5话 旧友", "第6话 风暴",    "第7话 沉船",  "第8话 海图",
                             "第9话 岛屿", "第10话 守夜人", "第11话 约定", "第12话 归途"};

// Gives each picture different bytes. The seed is chapter*10+k, so chapter 3 picture 2 gets seed
// 32, and no two pictures of chapters 1 to 12 with k in 1..2 share a seed. size is passed on to
// imageBytes; the interrupted-update test asks for 400000.
QByteArray chapterImage(int chapter, int k, int size = 3000)
{
    return imageBytes(chapter * 10 + k, size);
}

// Chapter n of a series at `path`: one page of two pictures.
void serveSeriesChapter(LoopbackServer &server, const QString &path, int n)
{
    // Pictures are named by absolute path /img/n/k.jpg, so chapter n of any series served here
    // uses the same image paths. Serving a chapter again sets those image paths again.
    server.setResponse(
        path, LoopbackResponse::page(QStringLiteral("<html><head><meta charset=\"utf-8\">"
                                                    "<title>第%1话</title></head><body>"
                                                    "<img src=\"/img/%1/1.jpg\"><img src=\"/img/%1/2.jpg\">"
                                                    "</body></html>")
                                         .arg(n)
                                         .toUtf8()));
    // Both pictures the page names are served. A test that wants one to fail overrides that path
    // afterwards, as followWithARange does with /img/3/2.jpg.
    for (const int k : {1, 2})
        server.setResponse(QStringLiteral("/img/%1/%2.jpg").arg(n).arg(k),
                           LoopbackResponse::page(chapterImage(n, k), "image/jpeg"));
}

// The index fixture of 星之旅人 (newest first, with buttons and other series beside it), its twelve chapters
// served.
void serveStar(LoopbackServer &server)
{
    // If the fixture fails to load, QVERIFY returns from this helper only, so no chapters are
    // served. The test is already marked failed at that point.
    QVERIFY(serveFixtureSite(server, QStringLiteral("index-newest")));
    // Chapter n is served at /manhua/1024/(88000+n).html, so chapter 12 is at 88012.html.
    // chaptersInReadingOrder expects the fixture index to link to exactly these addresses.
    for (int n = 1; n <= 12; ++n)
        serveSeriesChapter(server, QStringLiteral("/manhua/1024/%1.html").arg(88000 + n), n);
}

// The index of 潮汐 at /tide/ as it stands with `count` chapters, newest first.
void publishTide(LoopbackServer &server, int count)
{
    QByteArray items;
    // Links are written from count down to 1, so the index lists the newest chapter first and the
    // program has to reverse it into reading order.
    for (int n = count; n >= 1; --n)
        items += QStringLiteral("<li><a href=\"/tide/c%1.html\">第%1话</a></li>").arg(n).toUtf8();
    // Calling this again with a larger count replaces the /tide/ response, which is how a test
    // publishes a new chapter between runs. Chapter pages that were already served are set again
    // unchanged.
    server.setResponse(
        QStringLiteral("/tide/"),
        LoopbackResponse::page("<html><head><meta charset=\"utf-8\"><title>潮汐 - 漫画站</title>"
                               "</head><body><h1>潮汐</h1><ul>" +
                               items + "</ul></body></html>"));
    for (int n = 1; n <= count; ++n)
        serveSeriesChapter(server, QStringLiteral("/tide/c%1.html").arg(n), n);
}

// Counts only requests for chapter n's page; the default prefix gives /tide/c4.html for n=4. Image
// requests are not counted, so this shows which chapters the program opened.
int chapterRequests(const LoopbackServer &server, int n, const QString &series = QStringLiteral("/tide/c"))
{
    return server.requestCount(series + QStringLiteral("%1.html").arg(n));
}

// What the program makes on every start in an app folder that has none of it.
const QStringList startFiles{"Mode/Browser.tdm", "Mode/Normal.tdm", "Mode/Reader.tdm", "Option.ini"};

// Every file under the folder, relative to it, sorted.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    // QDir::Hidden is needed so dot-files such as the per-chapter marker are listed. Only files
    // are collected, so empty folders never show up.
    QDirIterator found(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (found.hasNext())
        files.append(QDir(folder).relativeFilePath(found.next()));
    // Sorting keeps the comparisons independent of directory iteration order.
    files.sort();
    return files;
}

} // namespace

class TestSeriesCommands final : public QObject
{
    Q_OBJECT

private:
    // One folder shared by every slot. init empties and recreates it, so it holds only the current
    // test's state.
    QTemporaryDir m_app;
    // download(QString()) yields the Download/ folder itself, which is what filesUnder is given to
    // list everything downloaded.
    QString download(const QString &name) const { return m_app.filePath(QStringLiteral("Download/") + name); }
    QString records() const { return m_app.filePath(QStringLiteral("Series.db")); }
    // Each call starts a new process on the same app folder. The returned Run carries status, out
    // and err, as checked below.
    Run run(const QStringList &arguments) { return Program(m_app.path()).run(arguments); }

private Q_SLOTS:
    void init()
    {
        // Removing and recreating the folder clears records and downloads that an earlier test
        // left.
        QVERIFY(QDir(m_app.path()).removeRecursively() && QDir().mkpath(m_app.path()));
        // Option.ini also appears in startFiles, so tests that look for stray files count it as
        // expected.
        QVERIFY(writeBytes(m_app.filePath(QStringLiteral("Option.ini")),
                           "Reset=1\r\nAutoOpen=0\r\nUsingMode=Normal\r\n"));
    }

    void chaptersInReadingOrder_data()
    {
        QTest::addColumn<bool>("json");
        QTest::newRow("lines") << false;
        QTest::newRow("json") << true;
    }
    // Both output forms must yield the same titles and addresses.
    void chaptersInReadingOrder()
    {
        QFETCH(bool, json);
        LoopbackServer server;
        serveStar(server);
        const QString series = server.url(QStringLiteral("/manhua/1024/"));
        const Run listed = run(QStringList{QStringLiteral("chapters"), series} +
                               (json ? QStringList{QStringLiteral("--json")} : QStringList{}));
        QVERIFY2(listed.status == 0, listed.err.constData());
        QStringList titles;
        QStringList addresses;
        if (json) {
            // In JSON, the series title is under "title" and the chapters are an array of objects.
            // keys() returns the keys sorted, hence the order address, title.
            const QJsonObject read = QJsonDocument::fromJson(listed.out).object();
            QCOMPARE(read.value(QStringLiteral("title")).toString(), QStringLiteral("星之旅人"));
            for (const QJsonValue chapter : read.value(QStringLiteral("chapters")).toArray()) {
                QCOMPARE(chapter.toObject().keys(), (QStringList{"address", "title"}));
                titles.append(chapter[QStringLiteral("title")].toString());
                addresses.append(chapter[QStringLiteral("address")].toString());
            }
            // The JSON output must end with a newline after its closing brace.
            QVERIFY(listed.out.endsWith("}\n"));
        } else {
            // Each line is number, title and address separated by tabs, and the number must count
            // up from 1 in line order.
            const QStringList lines = QString::fromUtf8(listed.out).split(u'\n', Qt::SkipEmptyParts);
            for (qsizetype i = 0; i < lines.size(); ++i) {
                const QStringList fields = lines.at(i).split(u'\t');
                QCOMPARE(fields.size(), 3);
                QCOMPARE(fields.at(0), QString::number(i + 1));
                titles.append(fields.at(1));
                addresses.append(fields.at(2));
            }
        }
        QCOMPARE(titles, starTitles);
        for (int n = 1; n <= 12; ++n)
            QCOMPARE(addresses.at(n - 1), server.url(QStringLiteral("/manhua/1024/%1.html").arg(88000 + n)));
        // Listing fetches the index alone.
        QCOMPARE(server.requests().size(), 1);
    }

    // The pager's three pages are read, each once.
    void chaptersOverThePager()
    {
        LoopbackServer server;
        // The index-paged fixture spreads twelve chapters over a pager. Three requests in all
        // means each pager page was read once and no chapter page was read.
        QVERIFY(serveFixtureSite(server, QStringLiteral("index-paged")));
        const Run listed = run({QStringLiteral("chapters"), server.url(QStringLiteral("/series/55/"))});
        QVERIFY2(listed.status == 0, listed.err.constData());
        const QStringList lines = QString::fromUtf8(listed.out).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 12);
        QCOMPARE(lines.first(),
                 QStringLiteral("1\t第1话\t") + server.url(QStringLiteral("/series/55/c/1001.html")));
        QCOMPARE(lines.last(),
                 QStringLiteral("12\t第12话\t") + server.url(QStringLiteral("/series/55/c/1012.html")));
        QCOMPARE(server.requests().size(), 3);
    }

    // A range gives one task per chapter, in reading order, each in its own folder of the series'
    // folder, its list and images there; --cbz packs each with its series and number.
    void rangeMakesOneFolderAndListPerChapter_data()
    {
        QTest::addColumn<bool>("downloading");
        QTest::newRow("list-only") << false;
        QTest::newRow("download, packed") << true;
    }
    void rangeMakesOneFolderAndListPerChapter()
    {
        QFETCH(bool, downloading);
        LoopbackServer server;
        serveStar(server);
        const QStringList options = downloading
                                        ? QStringList{QStringLiteral("--download"), QStringLiteral("--cbz")}
                                        : QStringList{QStringLiteral("--list-only")};
        // The range 12,2-3 is given out of order. chosen holds the chapters expected, sorted.
        const Run got =
            run(QStringList{QStringLiteral("get"), QStringLiteral("--chapters"), QStringLiteral("12,2-3")} +
                options + QStringList{server.url(QStringLiteral("/manhua/1024/"))});
        QVERIFY2(got.status == 0, got.err.constData());
        const QList<int> chosen{2, 3, 12};
        QStringList expected;
        for (const int n : chosen) {
            // A chapter's folder is the series title, then the chapter title; for n=2 that is
            // 星之旅人/第2话 港口.
            const QString folder = QStringLiteral("星之旅人/") + starTitles.at(n - 1);
            // Down.lst holds each image address followed by CRLF, and ends with an extra blank
            // CRLF line.
            const QByteArray list = (server.url(QStringLiteral("/img/%1/1.jpg").arg(n)) + "\r\n" +
                                     server.url(QStringLiteral("/img/%1/2.jpg").arg(n)) + "\r\n\r\n")
                                        .toUtf8();
            QCOMPARE(readBytes(download(folder + QStringLiteral("/Down.lst"))), list);
            // Every chosen chapter folder gets the marker file and Down.lst in both modes.
            expected << folder + QStringLiteral("/.tavrin-chapter") << folder + QStringLiteral("/Down.lst");
            if (downloading) {
                expected << folder + QStringLiteral("/1.jpg") << folder + QStringLiteral("/2.jpg")
                         << folder + QStringLiteral(".cbz");
                // The archive must hold three entries. The second is picture 2 and the third is a
                // metadata document carrying the title, series and number.
                const QList<std::pair<QString, QByteArray>> entries =
                    zipEntries(download(folder + QStringLiteral(".cbz")));
                QCOMPARE(entries.size(), 3);
                QCOMPARE(entries.at(1).second, chapterImage(n, 2));
                const QByteArray info = entries.at(2).second;
                QVERIFY(info.contains("<Title>" + starTitles.at(n - 1).toUtf8() + "</Title>"));
                QVERIFY(info.contains("<Series>星之旅人</Series>"));
                QVERIFY(info.contains("<Number>" + QByteArray::number(n) + "</Number>"));
            }
        }
        expected.sort();
        // The comparison is exact, so any extra file anywhere under Download/ fails it.
        QCOMPARE(filesUnder(download(QString())), expected);
        // Walked in reading order, whatever order the range gave.
        QList<int> walked;
        for (const LoopbackRequest &request : server.requests()) {
            const QString target = QString::fromUtf8(request.target);
            // mid(13, 5) takes the five digits after the 13 characters of /manhua/1024/; 88003
            // gives chapter 3.
            if (target.startsWith(u"/manhua/1024/88"))
                walked.append(target.mid(13, 5).toInt() - 88000);
        }
        QCOMPARE(walked, chosen);
        // Per-chapter progress goes to stderr, and chapter 2's line must come before chapter 12's.
        const qsizetype second = got.err.indexOf("星之旅人 / 第2话 港口: ");
        QVERIFY2(second >= 0 && got.err.indexOf("星之旅人 / 第12话 归途: ") > second, got.err.constData());
        // get never records anything, so no Series.db may exist.
        QVERIFY(!QFile::exists(records()));
    }

    // Input that names nothing there is said so, and nothing is written: no folder, no records.
    void badInputWritesNothing_data()
    {
        QTest::addColumn<QStringList>("arguments"); // "%S" the series' page, "%C" a chapter's
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("said");
        const QByteArray noList = "没有找到章节列表";
        // Status 1 means a page gave no chapter list or could not be fetched. Status 2 means a
        // range or argument was rejected, including a range past the 12 chapters.
        QTest::newRow("chapters of a chapter's page") << QStringList{"chapters", "%C"} << 1 << noList;
        QTest::newRow("get a range of a chapter's page")
            << QStringList{"get", "--chapters", "1", "%C"} << 1 << noList;
        QTest::newRow("follow a chapter's page") << QStringList{"follow", "%C"} << 1 << noList;
        const QByteArray exist = "星之旅人 has chapters 1 to 12 only";
        QTest::newRow("a chapter beyond the list")
            << QStringList{"get", "--chapters", "3,13", "%S"} << 2 << exist;
        // Chapter 0 counts as outside 1 to 12.
        QTest::newRow("chapter 0") << QStringList{"get", "--chapters", "0-2", "%S"} << 2 << exist;
        QTest::newRow("follow a range beyond the list")
            << QStringList{"follow", "--chapters", "11-14", "%S"} << 2 << exist;
        const QByteArray form = "--chapters takes a range like 1-5,8,12- or all";
        QTest::newRow("a range backwards") << QStringList{"get", "--chapters", "5-1", "%S"} << 2 << form;
        QTest::newRow("no range") << QStringList{"get", "--chapters", "first", "%S"} << 2 << form;
        QTest::newRow("two series") << QStringList{"get", "--chapters", "1", "%S", "%S"} << 2
                                    << QByteArray("one series' page");
        QTest::newRow("a range for download") << QStringList{"download", "--chapters", "1", "x"} << 2
                                              << QByteArray("--chapters goes with get and follow");
        // %D becomes an address on a closed local port, so the fetch itself fails.
        QTest::newRow("a page that cannot be had")
            << QStringList{"chapters", "%D"} << 1 << QByteArray("could not be fetched");
    }
    void badInputWritesNothing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QByteArray, said);
        LoopbackServer server;
        serveStar(server);
        arguments.replaceInStrings(QStringLiteral("%S"), server.url(QStringLiteral("/manhua/1024/")));
        arguments.replaceInStrings(QStringLiteral("%C"),
                                   server.url(QStringLiteral("/manhua/1024/88003.html")));
        arguments.replaceInStrings(QStringLiteral("%D"),
                                   QStringLiteral("http://127.0.0.1:%1/x/").arg(closedPort()));
        const Run refused = run(arguments);
        QCOMPARE(refused.status, status);
        QVERIFY2(refused.err.contains(said), refused.err.constData());
        // Only the files every start creates may remain. Anything else means the refused command
        // wrote something.
        QStringList written = filesUnder(m_app.path());
        written.removeIf([](const QString &file) { return startFiles.contains(file); });
        QCOMPARE(written, QStringList{});
    }

    // Followed as it stands, the series waits; a chapter published since is all that update fetches,
    // once; a second update finds nothing new.
    void followThenUpdateFetchesOnlyWhatIsNew()
    {
        LoopbackServer server;
        publishTide(server, 3);
        const QString tide = server.url(QStringLiteral("/tide/"));
        // follow records all 3 current chapters as seen and fetches none of them.
        Run step = run({QStringLiteral("follow"), tide});
        QVERIFY2(step.status == 0, step.err.constData());
        QVERIFY2(step.err.contains("潮汐: followed, 3 chapters recorded, 0 of them to fetch"),
                 step.err.constData());
        for (int n = 1; n <= 3; ++n)
            QCOMPARE(chapterRequests(server, n), 0);
        step = run({QStringLiteral("following")});
        // The following listing is title, a tab, the counts, a tab, and the address.
        QCOMPARE(step.out, ("潮汐\t3 chapters, 0 fetched, 0 to fetch\t" + tide + "\n").toUtf8());

        // Publishes chapter 4 between runs.
        publishTide(server, 4);
        step = run({QStringLiteral("update"), QStringLiteral("--download")});
        QVERIFY2(step.status == 0, step.err.constData());
        QVERIFY2(step.err.contains("潮汐: 1 chapters to fetch"), step.err.constData());
        for (int n = 1; n <= 3; ++n)
            QCOMPARE(chapterRequests(server, n), 0);
        QCOMPARE(chapterRequests(server, 4), 1);
        QCOMPARE(readBytes(download(QStringLiteral("潮汐/第4话/2.jpg"))), chapterImage(4, 2));
        QVERIFY2(step.err.contains("潮汐 / 第4话: 2 images saved, 0 failed"), step.err.constData());

        step = run({QStringLiteral("update"), QStringLiteral("--download")});
        QVERIFY2(step.status == 0, step.err.constData());
        QVERIFY2(step.err.contains("潮汐: nothing new"), step.err.constData());
        QCOMPARE(chapterRequests(server, 4), 1);
        // /tide/ is read three times: once by follow and once by each update.
        QCOMPARE(server.requestCount(QStringLiteral("/tide/")), 3);
        step = run({QStringLiteral("following")});
        QCOMPARE(step.out, ("潮汐\t4 chapters, 1 fetched, 0 to fetch\t" + tide + "\n").toUtf8());

        step = run({QStringLiteral("unfollow"), QStringLiteral("潮汐")});
        QVERIFY2(step.status == 0, step.err.constData());
        QCOMPARE(run({QStringLiteral("following")}).out, QByteArray());
        step = run({QStringLiteral("unfollow"), tide});
        QCOMPARE(step.status, 1);
        QVERIFY2(step.err.contains("no followed series"), step.err.constData());
    }

    // follow --chapters fetches those now; one that does not arrive whole waits for the update.
    void followWithARange()
    {
        LoopbackServer server;
        publishTide(server, 3);
        // Chapter 3's second picture answers 404, so chapter 3 cannot arrive whole.
        server.setResponse(QStringLiteral("/img/3/2.jpg"), LoopbackResponse::withStatus(404, "gone"));
        Run step = run({QStringLiteral("follow"), QStringLiteral("--download"), QStringLiteral("--chapters"),
                        QStringLiteral("2-"), server.url(QStringLiteral("/tide/"))});
        // Status 1 comes from the failed picture. The range 2- runs from chapter 2 to the last
        // chapter, so chapter 1 is never opened.
        QCOMPARE(step.status, 1);
        QCOMPARE(chapterRequests(server, 1), 0);
        QCOMPARE(chapterRequests(server, 2), 1);
        QCOMPARE(chapterRequests(server, 3), 1);
        step = run({QStringLiteral("following")});
        // Chapter 2 counts as fetched; chapter 3 is still waiting.
        QVERIFY2(step.out.contains("\t3 chapters, 1 fetched, 1 to fetch\t"), step.out.constData());

        // Serving chapter 3 again replaces its 404 picture with the normal one.
        serveSeriesChapter(server, QStringLiteral("/tide/c3.html"), 3);
        step = run({QStringLiteral("update"), QStringLiteral("--download")});
        QVERIFY2(step.status == 0, step.err.constData());
        QCOMPARE(chapterRequests(server, 2), 1);
        // The update opens only chapter 3 again.
        QCOMPARE(chapterRequests(server, 3), 2);
    }

    // A chapter whose update broke off is not marked fetched: the next update fetches it again.
    void interruptedUpdateFetchesTheChapterAgain_data()
    {
        QTest::addColumn<bool>("killed"); // the process is killed mid-image; else the server drops the image
        QTest::newRow("the server drops an image") << false;
        QTest::newRow("the process is killed") << true;
    }
    void interruptedUpdateFetchesTheChapterAgain()
    {
        QFETCH(bool, killed);
        LoopbackServer server;
        publishTide(server, 2);
        QCOMPARE(run({QStringLiteral("follow"), server.url(QStringLiteral("/tide/"))}).status, 0);
        publishTide(server, 3);
        // 400000 bytes, so the transfer is still under way when it is interrupted.
        const QByteArray big = chapterImage(3, 2, 400000);
        LoopbackResponse broken = LoopbackResponse::page(big, "image/jpeg");
        if (killed) {
            // At 20000 bytes per 50 ms tick, the 400000-byte image takes about 20 ticks, around a
            // second. That leaves time to see the .part file pass 40000 bytes before the kill.
            broken.bytesPerTick = 20000;
            broken.tick = 50ms;
        } else {
            // The server breaks off this response partway instead of slowing it.
            broken.dropAfter = 1000;
        }
        server.setResponse(QStringLiteral("/img/3/2.jpg"), broken);

        Program program(m_app.path());
        // start does not wait for the process, so the test can watch the partial file while it
        // grows.
        program.start({QStringLiteral("update"), QStringLiteral("--download")});
        if (killed) {
            // Waits up to 20000 ms for the partial file to pass 40000 bytes, so the kill lands in
            // the middle of the image.
            QTRY_VERIFY_WITH_TIMEOUT(
                QFileInfo(download(QStringLiteral("潮汐/第3话/2.jpg.part"))).size() > 40000, 20000);
            ::kill(pid_t(program.process().processId()), SIGKILL);
            program.finish();
        } else {
            const Run dropped = program.finish();
            QCOMPARE(dropped.status, 1);
            QVERIFY2(dropped.err.contains("潮汐 / 第3话: 1 images saved, 1 failed"), dropped.err.constData());
        }
        // In both cases the broken run opened chapter 3 exactly once.
        QCOMPARE(chapterRequests(server, 3), 1);
        // No finished 2.jpg may exist, only the partial file at most.
        QVERIFY(!QFile::exists(download(QStringLiteral("潮汐/第3话/2.jpg"))));

        // Serves the full image again so the next update can complete chapter 3.
        server.setResponse(QStringLiteral("/img/3/2.jpg"), LoopbackResponse::page(big, "image/jpeg"));
        const Run again = run({QStringLiteral("update"), QStringLiteral("--download")});
        QVERIFY2(again.status == 0, again.err.constData());
        QVERIFY2(again.err.contains("潮汐: 1 chapters to fetch"), again.err.constData());
        // Chapter 3 is opened a second time. Chapters 1 and 2 are never opened, because follow
        // recorded them as seen.
        QCOMPARE(chapterRequests(server, 3), 2);
        QCOMPARE(readBytes(download(QStringLiteral("潮汐/第3话/2.jpg"))), big);
        QCOMPARE(chapterRequests(server, 1) + chapterRequests(server, 2), 0);
        // A further update finds nothing new, which shows chapter 3 was marked once it arrived
        // whole.
        QVERIFY2(run({QStringLiteral("update")}).err.contains("潮汐: nothing new"), "marked once whole");
    }

    // Records that cannot be read are reported with a failure status and left exactly as they are.
    void unreadableDatabaseIsReportedAndKept_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("following") << QStringList{"following"};
        QTest::newRow("update") << QStringList{"update", "--download"};
        QTest::newRow("follow") << QStringList{"follow", "%S"};
        QTest::newRow("follow a range") << QStringList{"follow", "--chapters", "1", "%S"};
        QTest::newRow("unfollow") << QStringList{"unfollow", "潮汐"};
    }
    void unreadableDatabaseIsReportedAndKept()
    {
        QFETCH(QStringList, arguments);
        LoopbackServer server;
        publishTide(server, 2);
        // 400 repeats of a text line, which the program cannot read as records.
        const QByteArray garbage = QByteArray("followed: 潮汐\r\n").repeated(400);
        QVERIFY(writeBytes(records(), garbage));
        const Run refused =
            run(arguments.replaceInStrings(QStringLiteral("%S"), server.url(QStringLiteral("/tide/"))));
        QCOMPARE(refused.status, 1);
        QVERIFY2(refused.err.contains("Series.db cannot be read"), refused.err.constData());
        // The unreadable file must be left byte for byte as it was.
        QCOMPARE(readBytes(records()), garbage);
        // Only the startup files and Series.db may exist.
        QCOMPARE(filesUnder(m_app.path()), startFiles + QStringList{"Series.db"});
        // No chapter is fetched, even by follow, once the records cannot be read.
        QCOMPARE(chapterRequests(server, 1), 0);
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestSeriesCommands)
#include "tst_seriescommands.moc"
