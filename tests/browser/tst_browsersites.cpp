/*
 * Starts the program's folder and one loopback server for all slots: initTestCase serves every
 * fixture site, the checked chapter and the pictures once, and init empties the folder before each
 * slot, so chapterFolder sees only that slot's download and the cookie file exists only if that
 * slot wrote it. The same rows from sites_data drive both the Browser run, which runs the real
 * program with its helper named in the environment, and the Reader walk, which runs in this
 * process. Requests the server recorded are read back afterwards to check headers and counts.
 */
#include "app/modefile.h"
#include "browsersites.h"
#include "fixturesite.h"
#include "processtree.h"
#include "programrun.h"
#include "testfiles.h"
#include "walkparts.h"
#include "web/httppagefetcher.h"

#include <csignal>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

// Chapter 1 of each fixture site that needs a browser, taken by the program itself in the preset
// Browser mode, off screen: exactly its pictures in order, each downloaded whole. The Reader mode,
// which reads pages as data, is walked over the same sites to show that they do need a browser.


class TestBrowserSites final : public QObject
{
    Q_OBJECT

private:
    LoopbackServer m_server;
    // The program's own folder: Download and Browser/cookies.txt are made under it, and init wipes
    // it between slots.
    QTemporaryDir m_app;

    void serveAll()
    {
        for (const char *site : {"browser-xhr", "browser-cipher", "browser-lazy", "browser-button", "browser-background"})
            QVERIFY2(serveFixtureSite(m_server, QString::fromLatin1(site)), site);
        serveCheckedChapter(m_server);
        servePictures(m_server);
    }

    // Searches newest first, so a page asked for twice (the check page, then the page with the
    // cookie) gives its latest request; with no match a default request is returned and the header
    // comparisons fail.
    LoopbackRequest lastRequest(const QString &target) const
    {
        const QList<LoopbackRequest> requests = m_server.requests();
        for (auto at = requests.crbegin(); at != requests.crend(); ++at) {
            if (QString::fromLatin1(at->target) == target)
                return *at;
        }
        return {};
    }

    // The one chapter folder the run made.
    QString chapterFolder() const
    {
        const QDir download(m_app.filePath(QStringLiteral("Download")));
        const QStringList folders = download.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // Zero or several folders give an empty string, which the caller reports as a failure.
        return folders.size() == 1 ? download.filePath(folders.first()) : QString();
    }

    // Not a slot itself; each data slot calls it. An empty reader list means the Reader mode finds
    // nothing there; on the button site it finds only b1, the first page's picture.
    void sites_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QStringList>("pictures"); // what the Browser mode takes, in order
        QTest::addColumn<QStringList>("reader");   // what the Reader mode finds in the same chapter

        QTest::newRow("list from a JSON interface") << "/bx/ch1/" << QStringList{"x1", "x2", "x3"} << QStringList{};
        QTest::newRow("list deciphered by the page") << "/bc/read/1" << QStringList{"c1", "c2", "c3", "c4"}
                                                     << QStringList{};
        QTest::newRow("pictures made when scrolled into view")
            << "/bl/ep/1/" << QStringList{"l1", "l2", "l3", "l4", "l5"} << QStringList{};
        QTest::newRow("next page only a script's button") << "/bb/c/1/p1" << QStringList{"b1", "b2", "b3"}
                                                         << QStringList{"b1"};
        QTest::newRow("behind a script check") << "/bk/ch1.html" << QStringList{"k1", "k2", "k3"} << QStringList{};
        QTest::newRow("pages drawn as backgrounds by a script") << "/bg/r/1" << QStringList{"g1", "g2"}
                                                                << QStringList{};
    }

private Q_SLOTS:
    void initTestCase() { serveAll(); }
    // Removing and remaking the folder gives each slot no download folder and no cookies, which
    // chapterFolder and the cookie checks rely on.
    void init() { QVERIFY(QDir(m_app.path()).removeRecursively() && QDir().mkpath(m_app.path())); }

    void browserTakesChapterOne_data() { sites_data(); }
    void browserTakesChapterOne()
    {
        QFETCH(QString, first);
        QFETCH(QStringList, pictures);
        // TAVRIN_BROWSER points the program at the helper built for the tests.
        Program program(m_app.path(), environmentWith({QStringLiteral("TAVRIN_BROWSER=" TAVRIN_BROWSER_HELPER)}));
        const Run run = program.run({QStringLiteral("get"), QStringLiteral("--mode"), QStringLiteral("Browser"),
                                     QStringLiteral("--download"), m_server.url(first)});
        QVERIFY2(run.status == 0, run.out + run.err);

        const QString folder = chapterFolder();
        QVERIFY2(!folder.isEmpty(), run.out);
        // Down.lst holds one address per line, separated by CRLF; empty parts are dropped.
        const QStringList listed =
            QString::fromUtf8(readBytes(folder + QStringLiteral("/Down.lst"))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(listed, pictureAddresses(m_server, pictures));
        // Files are numbered from 1 in list order: for row x1, x2, x3, 1.png must equal
        // pictureBytes("x1") and 3.png pictureBytes("x3"); each picture has its own colour, so a
        // swap or a cut-off file fails.
        for (qsizetype i = 0; i < pictures.size(); ++i) {
            const QString file = folder + QStringLiteral("/%1.png").arg(i + 1);
            QVERIFY2(readBytes(file) == pictureBytes(pictures.at(i)), qPrintable(file));
        }
        // The pictures were asked for as the browser asks for pages: its User-Agent, the page as Referer.
        const LoopbackRequest page = lastRequest(first);
        const LoopbackRequest picture = lastRequest(QStringLiteral("/bimg/%1.png").arg(pictures.first()));
        QVERIFY(!page.header("User-Agent").isEmpty());
        QCOMPARE(picture.header("User-Agent"), page.header("User-Agent"));
        // The Referer must be the chapter's full address, compared as Latin-1 bytes as the header
        // is stored.
        QCOMPARE(picture.header("Referer"), m_server.url(first).toLatin1());
    }

    // The login window, on the profile every walk uses: what the page did there (its check's
    // cookie) is kept once the window ends, for every mode.
    void loginKeepsWhatWasDone()
    {
        // A display is named so the login command does not refuse as in the "no display" row.
        Program program(m_app.path(), environmentWith({QStringLiteral("TAVRIN_BROWSER=" TAVRIN_BROWSER_HELPER),
                                                       QStringLiteral("DISPLAY=:tavrin-test")}));
        const int before = m_server.requestCount(QStringLiteral("/bk/ch1.html"));
        program.start({QStringLiteral("login"), m_server.url(QStringLiteral("/bk/ch1.html"))});
        // The check's script ran and the page was asked for again with its cookie.
        QTRY_VERIFY_WITH_TIMEOUT(m_server.requestCount(QStringLiteral("/bk/ch1.html")) >= before + 2, 30000);
        // Waits until k3, the checked chapter's last picture, has been asked for, so the page with
        // the cookie was loaded.
        QTRY_VERIFY_WITH_TIMEOUT(m_server.requestCount(QStringLiteral("/bimg/k3.png")) > 0, 10000);
        // The user closes the window (here: the helper is told to end, as by Ctrl-C).
        const QList<qint64> helpers = childProcesses(program.process().processId());
        // Exactly one child is expected, the helper; the signal goes to it, not to the program,
        // which then ends by itself.
        QCOMPARE(helpers.size(), 1);
        ::kill(pid_t(helpers.first()), SIGTERM);
        const Run run = program.finish();
        QVERIFY2(run.status == 0, run.err);
        // A login ended this way still exits 0 and reports on standard error that the login was
        // saved.
        QVERIFY(run.err.contains("登录信息已保存"));
        QVERIFY(readBytes(m_app.filePath(QStringLiteral("Browser/cookies.txt"))).contains("\tpassed\t"));
    }

    void loginRefusals_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("said");
        // Rows: no display or no browser end with status 1, an address that is not http or https
        // with status 2; each checks part of the error text.
        const QString helper = QStringLiteral("TAVRIN_BROWSER=" TAVRIN_BROWSER_HELPER);
        QTest::newRow("no display") << QStringList{helper, QStringLiteral("DISPLAY="), QStringLiteral("WAYLAND_DISPLAY=")}
                                    << "http://comic.test/" << 1 << QByteArray("needs a display");
        QTest::newRow("not a web address") << QStringList{helper, QStringLiteral("DISPLAY=:1")} << "file:///etc/passwd" << 2
                                           << QByteArray("http or https");
        QTest::newRow("no browser") << QStringList{QStringLiteral("TAVRIN_BROWSER=/nonexistent/tavrin-browser"),
                                                   QStringLiteral("DISPLAY=:1")}
                                    << "http://comic.test/" << 1 << QByteArray("浏览器模式不可用");
    }
    void loginRefusals()
    {
        QFETCH(QStringList, environment);
        QFETCH(QString, address);
        QFETCH(int, status);
        QFETCH(QByteArray, said);
        const Run run = Program(m_app.path(), environmentWith(environment)).run({QStringLiteral("login"), address});
        QCOMPARE(run.status, status);
        QVERIFY2(run.err.contains(said), run.err);
        // A refused login writes no cookie file; init's wipe makes this check meaningful.
        QVERIFY(!QFileInfo::exists(m_app.filePath(QStringLiteral("Browser/cookies.txt"))));
    }

    void readerModeCannotReadThem_data() { sites_data(); }
    void readerModeCannotReadThem()
    {
        QFETCH(QString, first);
        QFETCH(QStringList, reader);
        WalkParts<HttpPageFetcher> parts;
        // Bounds each Reader fetch at five seconds, so a row ends quickly whatever the site does.
        parts.fetcher.setTimeLimit(5s);
        QTemporaryDir modes;
        WriteReaderMode(modes.path());
        QVERIFY(LoadMode(modes.path(), QStringLiteral("Reader"), parts.mode));
        QString result;
        const QString address = m_server.url(first);
        // The walk's outcome is not checked; only the addresses it listed are compared.
        parts.walk.BuildImageList(address, parts.board.addTask(QStringLiteral("chapter"), address), result);
        QCOMPARE(result.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts), pictureAddresses(m_server, reader));
    }
};

// Runs the slots under a QCoreApplication, so the test process itself opens no window.
QTEST_GUILESS_MAIN(TestBrowserSites)
#include "tst_browsersites.moc"
