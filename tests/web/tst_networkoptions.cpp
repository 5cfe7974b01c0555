#include "web/networkoptions.h"
#include "app/settings.h"
#include "testfiles.h"
#include "web/networksetup.h"

#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray siteCookie = "comic.test\tFALSE\t/\tFALSE\t0\tsid\tfrom-";

// An app folder, its settings and a network set up from them, with one manager to ask.
struct Start
{
    QTemporaryDir dir;
    Settings settings;
    NetworkSetup network;
    QNetworkAccessManager manager;
    QProcessEnvironment environment;

    Start()
    {
        network.configure(manager);
        environment.insert(QStringLiteral("http_proxy"), QStringLiteral("env.test:3128"));
    }
    QStringList start(const NetworkOverrides &overrides = {})
    {
        return startNetwork(network, settings, dir.path(), overrides, environment);
    }
    // Where a request for a page of the site goes: "direct" or the proxy's host.
    QString route() const
    {
        const QNetworkProxy proxy =
            network.proxyRules().proxyFor(QUrl(QStringLiteral("http://comic.test/1.html")));
        return proxy.type() == QNetworkProxy::NoProxy ? QStringLiteral("direct") : proxy.hostName();
    }
    QByteArray sessionCookie() const
    {
        const QList<QNetworkCookie> cookies =
            manager.cookieJar()->cookiesForUrl(QUrl(QStringLiteral("http://comic.test/1.html")));
        return cookies.isEmpty() ? QByteArray() : cookies.first().value();
    }
};

} // namespace

class TestNetworkOptions final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The window edits the proxy live: each edit counts for the next request.
    void proxyFollowsTheSettings()
    {
        Start s;
        QVERIFY(s.start().isEmpty());
        QCOMPARE(s.route(), QStringLiteral("env.test"));
        s.settings.setProxy(QStringLiteral("option.test:8080"));
        QCOMPARE(s.route(), QStringLiteral("option.test"));
        s.settings.setProxy(QStringLiteral("direct"));
        QCOMPARE(s.route(), QStringLiteral("direct"));
        s.settings.setProxy({});
        QCOMPARE(s.route(), QStringLiteral("env.test"));
    }

    // --proxy and --no-proxy hold for the whole run, whatever the settings say.
    void commandLineOverridesBoth_data()
    {
        QTest::addColumn<QString>("proxy");
        QTest::addColumn<QString>("route");
        QTest::newRow("--proxy") << QStringLiteral("socks5h://cli.test:1080") << QStringLiteral("cli.test");
        QTest::newRow("--no-proxy") << QStringLiteral("direct") << QStringLiteral("direct");
    }
    void commandLineOverridesBoth()
    {
        QFETCH(QString, proxy);
        QFETCH(QString, route);
        Start s;
        s.settings.setProxy(QStringLiteral("option.test:8080"));
        QVERIFY(s.start({proxy, {}}).isEmpty());
        QCOMPARE(s.route(), route);
        s.settings.setProxy(QStringLiteral("other.test:8080"));
        QCOMPARE(s.route(), route);
    }

    // Option.ini's path is taken from the app folder; --cookies replaces it.
    void cookiesFileChosen_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<bool>("override");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("none") << QString() << false << QByteArray();
        QTest::newRow("Option.ini, relative")
            << QStringLiteral("sub/option.txt") << false << QByteArray("from-option");
        QTest::newRow("--cookies over Option.ini")
            << QStringLiteral("sub/option.txt") << true << QByteArray("from-command");
    }
    void cookiesFileChosen()
    {
        QFETCH(QString, option);
        QFETCH(bool, override);
        QFETCH(QByteArray, sent);
        Start s;
        QVERIFY(writeBytes(s.dir.filePath(QStringLiteral("sub/option.txt")), siteCookie + "option\n"));
        QVERIFY(writeBytes(s.dir.filePath(QStringLiteral("command.txt")), siteCookie + "command\n"));
        s.settings.setCookiesFile(option);
        NetworkOverrides overrides;
        if (override)
            overrides.cookiesFile = s.dir.filePath(QStringLiteral("command.txt"));
        QVERIFY(s.start(overrides).isEmpty());
        QCOMPARE(s.sessionCookie(), sent);
    }

    // One warning each: skipped lines counted, a file that cannot be read, a proxy that cannot be
    // read (without its password); the good cookies still count.
    void warnings_data()
    {
        QTest::addColumn<QString>("proxy");
        QTest::addColumn<QByteArray>("cookies"); // empty: no file at all
        QTest::addColumn<QStringList>("warnings");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("two bad lines")
            << QString() << QByteArray("bad\n" + siteCookie + "file\r\nalso\tbad\n")
            << QStringList{QStringLiteral("Cookie文件 cookies.txt 有 2 行格式不对，已跳过")}
            << QByteArray("from-file");
        QTest::newRow("no such file")
            << QString() << QByteArray() << QStringList{QStringLiteral("无法读取Cookie文件 FILE：")}
            << QByteArray();
        QTest::newRow("unreadable proxy")
            << QStringLiteral("socks4://me:secret@p.test:1") << QByteArray(siteCookie + "x")
            << QStringList{QStringLiteral(
                   "无法识别的代理地址：socks4://p.test:1，该走这个代理的请求都不会发出")}
            << QByteArray("from-x");
    }
    void warnings()
    {
        QFETCH(QString, proxy);
        QFETCH(QByteArray, cookies);
        QFETCH(QStringList, warnings);
        QFETCH(QByteArray, sent);
        Start s;
        const QString file = s.dir.filePath(QStringLiteral("cookies.txt"));
        if (!cookies.isEmpty())
            QVERIFY(writeBytes(file, cookies));
        s.settings.setProxy(proxy);
        s.settings.setCookiesFile(QStringLiteral("cookies.txt"));
        const QStringList said = s.start();
        QCOMPARE(said.size(), warnings.size());
        for (qsizetype i = 0; i < said.size(); ++i) {
            const QString expected = QString(warnings.at(i)).replace(QStringLiteral("FILE"), file);
            QVERIFY2(said.at(i).startsWith(expected), qPrintable(said.at(i)));
        }
        QCOMPARE(s.sessionCookie(), sent);
    }
};

QTEST_GUILESS_MAIN(TestNetworkOptions)
#include "tst_networkoptions.moc"
