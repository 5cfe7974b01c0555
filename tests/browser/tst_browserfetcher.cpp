#include "app/modefile.h"
#include "browsersites.h"
#include "fixturesite.h"
#include "testfiles.h"
#include "processtree.h"
#include "testproxy.h"
#include "walkparts.h"
#include "web/browserhelper.h"
#include "web/browserpagefetcher.h"
#include "web/httppagefetcher.h"
#include "web/networkoptions.h"
#include "web/networksetup.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

// Made first and removed last: the browser writes its profile there until it has ended.
struct AppFolder
{
    QTemporaryDir app;
};

struct BrowserWalk : AppFolder, WalkParts<BrowserPageFetcher>
{
    BrowserWalk()
    {
        fetcher.setHelper(QStringLiteral(TAVRIN_BROWSER_HELPER));
        fetcher.setProfileFolder(browserProfileFolder(app.path()));
        WriteBrowserMode(app.path());
        if (!LoadMode(app.path(), QStringLiteral("Browser"), mode))
            qFatal("no Browser mode");
        settings.setReset(1);
    }

    qint16 index = -1;

    ImageWalk::Outcome walkFrom(const QString &address, QString &result)
    {
        index = board.addTask(QStringLiteral("chapter"), address);
        return walk.BuildImageList(address, index, result);
    }
};

} // namespace

Q_DECLARE_METATYPE(TestProxy::Kind)

class TestBrowserFetcher final : public QObject
{
    Q_OBJECT

private:
    LoopbackServer m_server;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(serveFixtureSite(m_server, QStringLiteral("browser-button")));
        serveCheckedChapter(m_server);
        servePictures(m_server);
        m_server.setResponse(QStringLiteral("/forever.html"), LoopbackResponse::stall());
        m_server.setResponse(QStringLiteral("/busy.html"),
                             LoopbackResponse::page("<html><body><img src=\"/bimg/h1.png\"><script>"
                                                    "setInterval(function () { fetch('/ping?' + Date.now()); }, 100);"
                                                    "</script></body></html>"));
        m_server.setResponse(QStringLiteral("/ping"), LoopbackResponse::page("pong", "text/plain"));
    }

    // A page that never loads, or whose network never goes quiet, fails after its limit; the walk
    // then ends failed instead of waiting for ever.
    void pageThatNeverSettlesFails_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("body never ends") << "/forever.html";
        QTest::newRow("requests never stop") << "/busy.html";
    }
    void pageThatNeverSettlesFails()
    {
        QFETCH(QString, path);
        BrowserWalk parts;
        parts.fetcher.setPageLimit(3s);
        QElapsedTimer clock;
        clock.start();
        QString result;
        QCOMPARE(parts.walkFrom(m_server.url(path), result), ImageWalk::Outcome::Failed);
        QVERIFY(result.isEmpty());
        // The page's limit, and the few seconds Chromium takes to start, but not the helper's
        // own margin: the page was given up, not the helper.
        QVERIFY2(clock.elapsed() < 3000 + 8000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(parts.board.task(parts.index).state, QStringLiteral("下载失败......"));
    }

    // Without the browser the mode says so at once, and tries no more.
    void missingBrowserSaysSo_data()
    {
        QTest::addColumn<QByteArray>("helper"); // a script in place of the helper; empty: none at all
        QTest::newRow("not installed") << QByteArray();
        QTest::newRow("a library missing")
            << QByteArray("#!/bin/sh\necho 'tavrin-browser: error while loading shared libraries: "
                          "libQt6WebEngineCore.so.6: cannot open shared object file' >&2\nexit 127\n");
        QTest::newRow("ends before it is ready") << QByteArray("#!/bin/sh\necho '{\"page\": {}}'\nexit 0\n");
    }
    void missingBrowserSaysSo()
    {
        QFETCH(QByteArray, helper);
        BrowserWalk parts;
        const QString path = parts.app.filePath(QStringLiteral("tavrin-browser"));
        if (!helper.isEmpty()) {
            QVERIFY(writeBytes(path, helper));
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        parts.fetcher.setHelper(path);
        QString result;
        const int before = m_server.requestCount(QStringLiteral("/bb/c/1/p1"));
        QCOMPARE(parts.walkFrom(m_server.url(QStringLiteral("/bb/c/1/p1")), result), ImageWalk::Outcome::Failed);
        QCOMPARE(parts.board.task(parts.index).state, QStringLiteral("浏览器模式不可用"));
        QVERIFY(parts.status.text().contains(QStringLiteral("浏览器模式不可用")));
        QCOMPARE(m_server.requestCount(QStringLiteral("/bb/c/1/p1")), before);
    }

    // Every process the browser started ends with the walk, and what it did (the check's cookie)
    // is kept in the profile for every mode's requests.
    void browserEndsWithTheWalkAndKeepsItsCookies()
    {
        BrowserWalk parts;
        QSet<qint64> browser;
        parts.board.onChangeState = [&](qint16, const QString &) {
            if (parts.fetcher.isRunning())
                browser += processTree(parts.fetcher.processId());
        };
        QString result;
        QCOMPARE(parts.walkFrom(m_server.url(QStringLiteral("/bk/ch1.html")), result), ImageWalk::Outcome::Finished);
        QCOMPARE(result.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts),
                 pictureAddresses(m_server, {QStringLiteral("k1"), QStringLiteral("k2"), QStringLiteral("k3")}));
        QVERIFY2(browser.size() > 1, "the browser's own processes were seen");
        QVERIFY(!parts.fetcher.isRunning());
        QTRY_VERIFY_WITH_TIMEOUT(!anyAlive(browser), 10000);

        const QString cookies = browserCookiesFile(parts.app.path());
        QVERIFY(readBytes(cookies).contains("\tpassed\t"));
        // A later run in any mode sends it.
        NetworkSetup network;
        HttpPageFetcher plain;
        network.configure(plain.network());
        Settings settings;
        startNetwork(network, settings, parts.app.path(), {}, QProcessEnvironment());
        m_server.clearRequests();
        QVERIFY(plain.FetchPage(m_server.url(QStringLiteral("/bk/ch1.html"))).contains(QStringLiteral("k1.png")));
    }

    // A fetch asked for while another waits in its event loop (the about window's check during a
    // walk) gets its own page, and the waiting fetch gets its own.
    void fetchWithinAFetchTakesItsOwnPage()
    {
        BrowserWalk parts;
        BrowserPageFetcher &fetcher = parts.fetcher;
        FetchedPage inner;
        m_server.setHandler(QStringLiteral("/slow.html"), [&](const LoopbackRequest &) {
            QTimer::singleShot(0, [&] { inner = fetcher.FetchPageAndAddress(m_server.url(QStringLiteral("/bb/c/1/p2"))); });
            LoopbackResponse slow = LoopbackResponse::page("<html><body><p>slow page</p></body></html>");
            slow.headerDelay = std::chrono::milliseconds(1000);
            return slow;
        });
        const FetchedPage outer = fetcher.FetchPageAndAddress(m_server.url(QStringLiteral("/slow.html")));
        QVERIFY2(outer.text.contains(QStringLiteral("slow page")), qPrintable(outer.text.left(200)));
        QCOMPARE(outer.address, m_server.url(QStringLiteral("/slow.html")));
        QVERIFY2(inner.text.contains(QStringLiteral("/bimg/b2.png")), qPrintable(inner.text.left(200)));
        QCOMPARE(inner.address, m_server.url(QStringLiteral("/bb/c/1/p2")));
    }

    // The browser takes the program's proxy, its login included: a made-up host name that only
    // the proxy can reach is read through it.
    void browserGoesThroughTheProgramsProxy_data()
    {
        QTest::addColumn<TestProxy::Kind>("kind");
        QTest::addColumn<bool>("login");
        QTest::newRow("http") << TestProxy::Kind::Http << false;
        QTest::newRow("http with a login") << TestProxy::Kind::Http << true;
        QTest::newRow("socks5") << TestProxy::Kind::Socks5 << false;
    }
    void browserGoesThroughTheProgramsProxy()
    {
        QFETCH(TestProxy::Kind, kind);
        QFETCH(bool, login);
        TestProxy proxy(kind);
        proxy.route(QStringLiteral("comic.test"), m_server.port());
        if (login)
            proxy.requireLogin(QStringLiteral("reader"), QStringLiteral("secret"));
        const QString address = login ? proxy.address(QStringLiteral("reader"), QStringLiteral("secret"))
                                      : proxy.address();
        BrowserWalk parts;
        parts.fetcher.proxyText = [address] { return address; };
        const QString first = QStringLiteral("http://comic.test:%1/bb/c/1/p1").arg(m_server.port());
        QString result;
        QCOMPARE(parts.walkFrom(first, result), ImageWalk::Outcome::Finished);
        QStringList expected;
        for (const char *name : {"b1", "b2", "b3"})
            expected.append(QStringLiteral("http://comic.test:%1/bimg/%2.png").arg(m_server.port()).arg(QLatin1String(name)));
        QCOMPARE(result.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts), expected);
        QVERIFY(proxy.requested().contains(QStringLiteral("comic.test:%1").arg(m_server.port())));
    }

    // A hostile page: dialogs, a pop-up, a file picture, permission requests. None of them holds
    // the page or gets anywhere; its one picture is read.
    void hostilePageIsReadSafely()
    {
        m_server.setResponse(
            QStringLiteral("/hostile.html"),
            LoopbackResponse::page("<html><body><img src=\"file:///etc/hostname\" width=\"500\" height=\"500\">"
                                   "<img src=\"/bimg/h1.png\"><script>"
                                   "alert('a'); confirm('b'); prompt('c');"
                                   "window.open('/popup.html');"
                                   "navigator.geolocation && navigator.geolocation.getCurrentPosition(function () {"
                                   "  fetch('/granted-location'); });"
                                   "Notification.requestPermission().then(function (p) {"
                                   "  if (p === 'granted') fetch('/granted-notifications'); });"
                                   "</script></body></html>"));
        BrowserWalk parts;
        QString result;
        QCOMPARE(parts.walkFrom(m_server.url(QStringLiteral("/hostile.html")), result), ImageWalk::Outcome::Finished);
        QCOMPARE(result.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts),
                 pictureAddresses(m_server, {QStringLiteral("h1")}));
        QCOMPARE(m_server.requestCount(QStringLiteral("/popup.html")), 0);
        QCOMPARE(m_server.requestCount(QStringLiteral("/granted-location")), 0);
        QCOMPARE(m_server.requestCount(QStringLiteral("/granted-notifications")), 0);
    }
};

QTEST_GUILESS_MAIN(TestBrowserFetcher)
#include "tst_browserfetcher.moc"
