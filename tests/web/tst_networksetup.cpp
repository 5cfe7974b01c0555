#include "loopbackserver.h"
#include "testproxy.h"
#include "web/cookiefile.h"
#include "web/httppagefetcher.h"
#include "web/networksetup.h"
#include "web/proxyaddress.h"
#include "transferrun.h"
#include "web/transfer.h"

#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(TestProxy::Kind)

namespace {

const QByteArray chapterPage = "<html><head><meta charset=\"utf-8\"><title>chapter one</title></head>"
                               "<body><img src=\"/c/img/1.jpg\"></body></html>";
const QByteArray imageBody = QByteArray("IMAGE-BYTES-").repeated(300);

// What one image request through the Transfer gave.
struct Download
{
    int state = 0; // 0 when no state came at all
    int status = 0;
    QByteArray body;
    QString failure;
};
constexpr int requestFailed = 11;
constexpr int responseArrived = 12;

// A page fetcher and an image transfer, set up as the program sets them up.
struct Client
{
    NetworkSetup network;
    HttpPageFetcher fetcher;
    QNetworkAccessManager imageNetwork;
    Transfer transfer{imageNetwork};
    QSignalSpy proxyFailures{&network, &NetworkSetup::proxyFailed};

    Client()
    {
        network.configure(fetcher.network());
        network.configure(imageNetwork);
        fetcher.setTimeLimit(5s);
        transfer.setIdleLimit(5s);
    }
    void useProxy(const QString &address)
    {
        network.setProxyRules(ProxyRules::through(*parseProxyAddress(address)));
    }
    Download download(const QString &address)
    {
        const TransferRun run = runTransfer(transfer, {address});
        Download result;
        if (run.end == TransferRun::End::None)
            return result;
        if (run.end == TransferRun::End::RequestFailed) {
            result.state = requestFailed;
            result.failure = run.failureText;
            return result;
        }
        result.state = responseArrived;
        result.status = run.status;
        result.body = run.body;
        return result;
    }
    QStringList failureTexts() const
    {
        QStringList texts;
        for (const QList<QVariant> &signal : proxyFailures)
            texts.append(signal.first().toString());
        return texts;
    }
};

void serveChapter(LoopbackServer &server)
{
    server.setResponse(QStringLiteral("/c/1.html"), LoopbackResponse::page(chapterPage));
    server.setResponse(QStringLiteral("/c/img/1.jpg"), LoopbackResponse::page(imageBody, "image/jpeg"));
    server.setResponse(QStringLiteral("/x.jpg"), LoopbackResponse::page(imageBody, "image/jpeg"));
}

// The names of the cookies a request carried.
QStringList cookieNames(const LoopbackRequest &request)
{
    QStringList names;
    for (const QByteArray &pair : request.header("Cookie").split(';')) {
        const QByteArray name = pair.trimmed().split('=').first();
        if (!name.isEmpty())
            names.append(QString::fromLatin1(name));
    }
    names.sort();
    return names;
}

QString proxyName(const TestProxy &proxy)
{
    return QStringLiteral("127.0.0.1:") + QString::number(proxy.port());
}

} // namespace

class TestNetworkSetup final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chapterThroughEachProxy_data();
    void chapterThroughEachProxy();
    void httpsThroughEachProxy_data();
    void httpsThroughEachProxy();
    void proxyLogin_data();
    void proxyLogin();
    void proxyDownIsAFailureNamingIt_data();
    void proxyDownIsAFailureNamingIt();
    void unreadableAddressSendsNothing();
    void noProxyHostsGoDirect_data();
    void noProxyHostsGoDirect();
    void newRulesCountFromTheNextRequest();
    void cookiesGoWhereTheyBelong_data();
    void cookiesGoWhereTheyBelong();
    void secureCookieOnlyOverHttps();
    void cookieSetByAPageGoesWithTheImages();
};

// The made-up host resolves nowhere: only the proxy can reach it, and SOCKS5 gets it by name.
void TestNetworkSetup::chapterThroughEachProxy_data()
{
    QTest::addColumn<TestProxy::Kind>("kind");
    QTest::newRow("http proxy") << TestProxy::Kind::Http;
    QTest::newRow("socks5 proxy resolving names") << TestProxy::Kind::Socks5;
}

void TestNetworkSetup::chapterThroughEachProxy()
{
    QFETCH(TestProxy::Kind, kind);
    LoopbackServer server;
    serveChapter(server);
    TestProxy proxy(kind);
    proxy.route(QStringLiteral("comic.test"), server.port());
    Client client;
    client.useProxy(proxy.address());

    QVERIFY(client.fetcher.FetchPage(QStringLiteral("http://comic.test/c/1.html")).contains(u"chapter one"));
    const Download image = client.download(QStringLiteral("http://comic.test/c/img/1.jpg"));
    QCOMPARE(image.state, responseArrived);
    QCOMPARE(image.status, 200);
    QCOMPARE(image.body, imageBody);

    QVERIFY(!proxy.requested().isEmpty());
    for (const QString &asked : proxy.requested())
        QCOMPARE(asked, QStringLiteral("comic.test:80"));
    QCOMPARE(server.requestCount(QStringLiteral("/c/1.html")), 1);
    QCOMPARE(server.requestCount(QStringLiteral("/c/img/1.jpg")), 1);
    QCOMPARE(server.requests().first().header("Host"), QByteArray("comic.test"));
    QVERIFY(client.failureTexts().isEmpty());
}

void TestNetworkSetup::httpsThroughEachProxy_data()
{
    chapterThroughEachProxy_data();
}

// A tunnel to the site, whose certificate is checked as on a direct connection.
void TestNetworkSetup::httpsThroughEachProxy()
{
    QFETCH(TestProxy::Kind, kind);
    LoopbackServer server(LoopbackServer::Scheme::Https);
    serveChapter(server);
    TestProxy proxy(kind);
    proxy.route(QStringLiteral("127.0.0.1"), server.port());
    Client client;
    client.useProxy(proxy.address());
    client.fetcher.trustCertificate(LoopbackServer::certificate());
    client.transfer.setTrustedCertificates({LoopbackServer::certificate()});

    QVERIFY(client.fetcher.FetchPage(server.url(QStringLiteral("/c/1.html"))).contains(u"chapter one"));
    QCOMPARE(client.download(server.url(QStringLiteral("/c/img/1.jpg"))).body, imageBody);
    QVERIFY(!proxy.requested().isEmpty());
    for (const QString &asked : proxy.requested())
        QCOMPARE(asked, QStringLiteral("127.0.0.1:") + QString::number(server.port()));
    QCOMPARE(server.requests().size(), 2);
}

void TestNetworkSetup::proxyLogin_data()
{
    QTest::addColumn<TestProxy::Kind>("kind");
    QTest::addColumn<QString>("password"); // given in the address; empty: no login given
    QTest::addColumn<bool>("served");
    for (const auto &[kind, name] :
         {std::pair{TestProxy::Kind::Http, "http"}, {TestProxy::Kind::Socks5, "socks5"}}) {
        QTest::addRow("%s, right password", name) << kind << QStringLiteral("open-sesame") << true;
        QTest::addRow("%s, no login (407)", name) << kind << QString() << false;
        QTest::addRow("%s, wrong password", name) << kind << QStringLiteral("wrong-sesame") << false;
    }
}

// A refusing proxy is a failed fetch that names it; its password is never in any text.
void TestNetworkSetup::proxyLogin()
{
    QFETCH(TestProxy::Kind, kind);
    QFETCH(QString, password);
    QFETCH(bool, served);
    LoopbackServer server;
    serveChapter(server);
    TestProxy proxy(kind);
    proxy.route(QStringLiteral("comic.test"), server.port());
    proxy.requireLogin(QStringLiteral("reader"), QStringLiteral("open-sesame"));
    Client client;
    client.useProxy(password.isEmpty() ? proxy.address() : proxy.address(QStringLiteral("reader"), password));

    const QString page = client.fetcher.FetchPage(QStringLiteral("http://comic.test/c/1.html"));
    const Download image = client.download(QStringLiteral("http://comic.test/c/img/1.jpg"));
    if (served) {
        QVERIFY(page.contains(u"chapter one"));
        QCOMPARE(image.body, imageBody);
        QVERIFY(client.failureTexts().isEmpty());
        return;
    }
    // The proxy's own answer is no page of the site.
    QVERIFY2(page.isEmpty(), qPrintable(page));
    QCOMPARE(image.state, requestFailed);
    QVERIFY2(image.failure.contains(proxyName(proxy)), qPrintable(image.failure));
    QVERIFY(!client.failureTexts().isEmpty());
    for (const QString &text : client.failureTexts() + QStringList{image.failure}) {
        QVERIFY2(text.contains(proxyName(proxy)), qPrintable(text));
        QVERIFY2(!text.contains(u"sesame"), qPrintable(text));
    }
    QCOMPARE(server.requests().size(), 0);
}

void TestNetworkSetup::proxyDownIsAFailureNamingIt_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::newRow("http") << QStringLiteral("http://");
    QTest::newRow("socks5h") << QStringLiteral("socks5h://");
}

void TestNetworkSetup::proxyDownIsAFailureNamingIt()
{
    QFETCH(QString, scheme);
    const quint16 port = TestProxy::unusedPort();
    const QString name = QStringLiteral("127.0.0.1:") + QString::number(port);
    Client client;
    client.useProxy(scheme + QStringLiteral("reader:open-sesame@") + name);

    QVERIFY(client.fetcher.FetchPage(QStringLiteral("http://comic.test/c/1.html")).isEmpty());
    const Download image = client.download(QStringLiteral("http://comic.test/c/img/1.jpg"));
    QCOMPARE(image.state, requestFailed);
    QCOMPARE(client.failureTexts().size(), 2);
    for (const QString &text : client.failureTexts() + QStringList{image.failure}) {
        QVERIFY2(text.contains(name), qPrintable(text));
        QVERIFY2(!text.contains(u"sesame"), qPrintable(text));
    }
}

// A proxy address that cannot be read sends nothing at all rather than going direct.
void TestNetworkSetup::unreadableAddressSendsNothing()
{
    LoopbackServer server;
    serveChapter(server);
    Client client;
    client.network.setProxyRules(
        ProxyRules::fromOption(QStringLiteral("socks4://reader:open-sesame@127.0.0.1:1080"), {}));

    QVERIFY(client.fetcher.FetchPage(server.url(QStringLiteral("/c/1.html"))).isEmpty());
    const Download image = client.download(server.url(QStringLiteral("/c/img/1.jpg")));
    QCOMPARE(image.state, requestFailed);
    QCOMPARE(server.requests().size(), 0);
    for (const QString &text : client.failureTexts() + QStringList{image.failure}) {
        QVERIFY2(text.contains(QStringLiteral("socks4://127.0.0.1:1080")), qPrintable(text));
        QVERIFY2(!text.contains(u"sesame"), qPrintable(text));
    }
}

// The loopback server's own address, sent through the proxy unless no_proxy names it.
void TestNetworkSetup::noProxyHostsGoDirect_data()
{
    QTest::addColumn<QString>("noProxy");
    QTest::addColumn<bool>("direct");
    QTest::newRow("no no_proxy") << QString() << false;
    QTest::newRow("the host") << QStringLiteral("127.0.0.1") << true;
    QTest::newRow("among others, with blanks") << QStringLiteral("comic.test, 127.0.0.1 ,.example") << true;
    QTest::newRow("every host") << QStringLiteral("*") << true;
    QTest::newRow("another host") << QStringLiteral("127.0.0.2,localhost") << false;
}

void TestNetworkSetup::noProxyHostsGoDirect()
{
    QFETCH(QString, noProxy);
    QFETCH(bool, direct);
    LoopbackServer server;
    serveChapter(server);
    TestProxy proxy(TestProxy::Kind::Http);
    proxy.route(QStringLiteral("127.0.0.1"), server.port());
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("http_proxy"), proxy.address());
    environment.insert(QStringLiteral("no_proxy"), noProxy);
    Client client;
    client.network.setProxyRules(ProxyRules::fromEnvironment(environment));

    QVERIFY(client.fetcher.FetchPage(server.url(QStringLiteral("/c/1.html"))).contains(u"chapter one"));
    QCOMPARE(client.download(server.url(QStringLiteral("/c/img/1.jpg"))).body, imageBody);
    QCOMPARE(proxy.requested().isEmpty(), direct);
}

// The same fetcher and transfer follow the rules in force when each request starts.
void TestNetworkSetup::newRulesCountFromTheNextRequest()
{
    LoopbackServer server;
    serveChapter(server);
    TestProxy http(TestProxy::Kind::Http);
    TestProxy socks(TestProxy::Kind::Socks5);
    http.route(QStringLiteral("comic.test"), server.port());
    socks.route(QStringLiteral("comic.test"), server.port());
    Client client;

    client.useProxy(http.address());
    QVERIFY(!client.fetcher.FetchPage(QStringLiteral("http://comic.test/c/1.html")).isEmpty());
    client.useProxy(socks.address());
    QVERIFY(!client.fetcher.FetchPage(QStringLiteral("http://comic.test/c/1.html")).isEmpty());
    QCOMPARE(client.download(QStringLiteral("http://comic.test/c/img/1.jpg")).body, imageBody);
    QCOMPARE(http.requested().size(), 1);
    QCOMPARE(socks.requested().size(), 2);
}

void TestNetworkSetup::cookiesGoWhereTheyBelong_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("sent");
    QTest::newRow("the site, inside the path")
        << QStringLiteral("http://comic.test/c/1.html") << QStringList{"chapter", "domain", "host", "member"};
    QTest::newRow("the site, outside the path")
        << QStringLiteral("http://comic.test/x.jpg") << QStringList{"domain", "host", "member"};
    QTest::newRow("a subdomain") << QStringLiteral("http://img.comic.test/x.jpg") << QStringList{"domain"};
    QTest::newRow("another site") << QStringLiteral("http://other.test/x.jpg") << QStringList{"other"};
    QTest::newRow("a site ending alike") << QStringLiteral("http://notcomic.test/x.jpg") << QStringList{};
}

// As a browser sends them: host (with or without subdomains), path, secure flag, expiry.
void TestNetworkSetup::cookiesGoWhereTheyBelong()
{
    QFETCH(QString, address);
    QFETCH(QStringList, sent);
    LoopbackServer server;
    serveChapter(server);
    TestProxy proxy(TestProxy::Kind::Http);
    for (const char *host : {"comic.test", "img.comic.test", "other.test", "notcomic.test"})
        proxy.route(QString::fromLatin1(host), server.port());
    Client client;
    client.useProxy(proxy.address());
    const CookieFileContents file =
        readCookies("comic.test\tFALSE\t/\tFALSE\t0\thost\tyes\n"
                    ".comic.test\tTRUE\t/\tFALSE\t0\tdomain\tyes\n"
                    "comic.test\tFALSE\t/c/\tFALSE\t0\tchapter\tyes\n"
                    "other.test\tFALSE\t/\tFALSE\t0\tother\tyes\n"
                    "comic.test\tFALSE\t/\tFALSE\t1000\texpired\tno\n"
                    "comic.test\tFALSE\t/\tTRUE\t0\tsecure\tno\n"
                    "#HttpOnly_comic.test\tFALSE\t/\tFALSE\t4102444800\tmember\tyes\n",
                    QDateTime::currentDateTimeUtc());
    client.network.addCookies(file.cookies);

    client.fetcher.FetchPage(address);
    client.download(address);
    QCOMPARE(server.requests().size(), 2);
    for (const LoopbackRequest &request : server.requests())
        QCOMPARE(cookieNames(request), sent);
}

void TestNetworkSetup::secureCookieOnlyOverHttps()
{
    LoopbackServer http;
    LoopbackServer https(LoopbackServer::Scheme::Https);
    serveChapter(http);
    serveChapter(https);
    Client client;
    client.fetcher.trustCertificate(LoopbackServer::certificate());
    client.transfer.setTrustedCertificates({LoopbackServer::certificate()});
    client.network.addCookies(
        readCookies("127.0.0.1\tFALSE\t/\tTRUE\t0\tsecure\tyes\n", QDateTime::currentDateTimeUtc()).cookies);

    for (LoopbackServer *server : {&http, &https}) {
        client.fetcher.FetchPage(server->url(QStringLiteral("/c/1.html")));
        client.download(server->url(QStringLiteral("/c/img/1.jpg")));
    }
    QCOMPARE(http.requests().size(), 2);
    QCOMPARE(https.requests().size(), 2);
    for (const LoopbackRequest &request : http.requests())
        QVERIFY(!request.hasHeader("Cookie"));
    for (const LoopbackRequest &request : https.requests())
        QCOMPARE(cookieNames(request), QStringList{"secure"});
}

// One jar for pages and images: the session a page opens holds for the images it shows.
void TestNetworkSetup::cookieSetByAPageGoesWithTheImages()
{
    LoopbackServer server;
    serveChapter(server);
    LoopbackResponse page = LoopbackResponse::page(chapterPage);
    page.headers = {{"Set-Cookie", "sid=abc123; Path=/; HttpOnly"},
                    {"Set-Cookie", "elsewhere=1; Domain=other.test; Path=/"}};
    server.setResponse(QStringLiteral("/c/1.html"), page);
    Client client;

    QVERIFY(!client.fetcher.FetchPage(server.url(QStringLiteral("/c/1.html"))).isEmpty());
    QCOMPARE(client.download(server.url(QStringLiteral("/c/img/1.jpg"))).body, imageBody);
    QCOMPARE(server.requests().size(), 2);
    QCOMPARE(server.requests().at(1).header("Cookie"), QByteArray("sid=abc123"));
}

QTEST_GUILESS_MAIN(TestNetworkSetup)
#include "tst_networksetup.moc"
