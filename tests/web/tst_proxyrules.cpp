#include "web/proxyaddress.h"
#include "web/proxyrules.h"

#include <QProcessEnvironment>
#include <QTest>
#include <QUrl>

namespace {

// "type host:port user password", "socks5h" for SOCKS5 that hands the proxy the names.
QString described(const QNetworkProxy &proxy)
{
    QString type;
    switch (proxy.type()) {
    case QNetworkProxy::NoProxy:
        return QStringLiteral("direct");
    case QNetworkProxy::HttpProxy:
        type = QStringLiteral("http");
        break;
    case QNetworkProxy::Socks5Proxy:
        type = proxy.capabilities().testFlag(QNetworkProxy::HostNameLookupCapability)
                   ? QStringLiteral("socks5h")
                   : QStringLiteral("socks5");
        break;
    default:
        return QStringLiteral("unusable");
    }
    QString text = type + u' ' + proxyShownName(proxy);
    if (!proxy.user().isEmpty() || !proxy.password().isEmpty())
        text += u' ' + proxy.user() + u' ' + proxy.password();
    return text;
}

// "NAME=value" pairs.
QProcessEnvironment environmentOf(const QStringList &variables)
{
    QProcessEnvironment environment;
    for (const QString &variable : variables) {
        const qsizetype equals = variable.indexOf(u'=');
        environment.insert(variable.left(equals), variable.mid(equals + 1));
    }
    return environment;
}

} // namespace

class TestProxyRules final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void proxyAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("proxy"); // empty: no address
        QTest::newRow("http") << "http://127.0.0.1:3128"
                              << "http 127.0.0.1:3128";
        QTest::newRow("no scheme is http") << "proxy.example:8080"
                                           << "http proxy.example:8080";
        QTest::newRow("no port is 1080") << "http://proxy.example/"
                                         << "http proxy.example:1080";
        QTest::newRow("socks5 resolves here") << "socks5://10.0.0.1:1080"
                                              << "socks5 10.0.0.1:1080";
        QTest::newRow("socks5h, scheme in capitals") << "SOCKS5H://10.0.0.1:9050"
                                                     << "socks5h 10.0.0.1:9050";
        QTest::newRow("login, percent-encoded") << "http://me:p%40ss%3Aword@10.0.0.1:8080"
                                                << "http 10.0.0.1:8080 me p@ss:word";
        QTest::newRow("IPv6") << "socks5h://[::1]:1080"
                              << "socks5h [::1]:1080";
        QTest::newRow("blanks around") << "  http://10.0.0.1:3128 "
                                       << "http 10.0.0.1:3128";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("socks4") << "socks4://10.0.0.1:1080"
                                << "";
        QTest::newRow("https proxy") << "https://10.0.0.1:443"
                                     << "";
        QTest::newRow("no host") << "http://:8080"
                                 << "";
        QTest::newRow("port too large") << "http://10.0.0.1:70000"
                                        << "";
        QTest::newRow("port zero") << "http://10.0.0.1:0"
                                   << "";
        QTest::newRow("a path") << "http://10.0.0.1:8080/proxy.pac"
                                << "";
    }
    void proxyAddresses()
    {
        QFETCH(QString, text);
        QFETCH(QString, proxy);
        const std::optional<QNetworkProxy> parsed = parseProxyAddress(text);
        QCOMPARE(parsed ? described(*parsed) : QString(), proxy);
    }

    void loginTakenOut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("with scheme") << "socks4://me:secret@h:1"
                                     << "socks4://h:1";
        QTest::newRow("without scheme") << "me:secret@h:1"
                                        << "h:1";
        QTest::newRow("@ in the password") << "http://me:se@cret@h:1"
                                           << "http://h:1";
        QTest::newRow("a scheme after the login") << "me:secret@x://h@y:1"
                                                  << "y:1";
        QTest::newRow("no login") << "ftp://h:1"
                                  << "ftp://h:1";
    }
    void loginTakenOut()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(withoutLogin(text), shown);
    }

    void environment_data()
    {
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("proxy");
        const QString page = QStringLiteral("http://comic.test/c/1.html");
        const QString securePage = QStringLiteral("https://comic.test/c/1.html");
        QTest::newRow("nothing set") << QStringList{} << page << "direct";
        QTest::newRow("http_proxy for http") << QStringList{"http_proxy=h:1"} << page << "http h:1";
        QTest::newRow("http_proxy not for https") << QStringList{"http_proxy=h:1"} << securePage << "direct";
        QTest::newRow("https_proxy for https")
            << QStringList{"http_proxy=h:1", "https_proxy=socks5h://s:2"} << securePage << "socks5h s:2";
        QTest::newRow("all_proxy when unset")
            << QStringList{"all_proxy=socks5://a:3"} << securePage << "socks5 a:3";
        QTest::newRow("own one over all_proxy")
            << QStringList{"all_proxy=a:3", "http_proxy=h:1"} << page << "http h:1";
        QTest::newRow("empty counts as unset")
            << QStringList{"http_proxy=", "ALL_PROXY=a:3"} << page << "http a:3";
        QTest::newRow("lower case first")
            << QStringList{"http_proxy=h:1", "HTTP_PROXY=up:9"} << page << "http h:1";
        QTest::newRow("upper case") << QStringList{"HTTPS_PROXY=up:9"} << securePage << "http up:9";
        QTest::newRow("login") << QStringList{"http_proxy=http://me:pw@h:1"} << page << "http h:1 me pw";
        QTest::newRow("no_proxy, the host")
            << QStringList{"http_proxy=h:1", "no_proxy=comic.test"} << page << "direct";
        QTest::newRow("no_proxy, a domain suffix")
            << QStringList{"http_proxy=h:1", "no_proxy=other.test,test"} << page << "direct";
        QTest::newRow("no_proxy, leading dot")
            << QStringList{"http_proxy=h:1", "no_proxy=.comic.test"} << "http://img.comic.test/1.jpg"
            << "direct";
        QTest::newRow("no_proxy, leading dot, the domain itself")
            << QStringList{"http_proxy=h:1", "no_proxy=.comic.test"} << page << "direct";
        QTest::newRow("no_proxy, only a like ending")
            << QStringList{"http_proxy=h:1", "no_proxy=mic.test"} << page << "http h:1";
        QTest::newRow("no_proxy with a port and blanks")
            << QStringList{"http_proxy=h:1", "no_proxy= a.test , comic.test:80"} << page << "direct";
        QTest::newRow("no_proxy case")
            << QStringList{"http_proxy=h:1", "NO_PROXY=COMIC.test"} << page << "direct";
        QTest::newRow("no_proxy *") << QStringList{"https_proxy=h:1", "no_proxy=*"} << securePage << "direct";
        QTest::newRow("no_proxy, IPv6")
            << QStringList{"http_proxy=h:1", "no_proxy=[::1]:80"} << "http://[::1]/"
            << "direct";
        QTest::newRow("unreadable: nothing goes out")
            << QStringList{"http_proxy=socks4://s:1"} << page << "unusable";
        QTest::newRow("unreadable, other scheme")
            << QStringList{"http_proxy=socks4://s:1", "https_proxy=h:1"} << securePage << "http h:1";
        QTest::newRow("unreadable, no_proxy host")
            << QStringList{"all_proxy=socks4://s:1", "no_proxy=comic.test"} << securePage << "direct";
    }
    void environment()
    {
        QFETCH(QStringList, variables);
        QFETCH(QString, address);
        QFETCH(QString, proxy);
        const ProxyRules rules = ProxyRules::fromEnvironment(environmentOf(variables));
        QCOMPARE(described(rules.proxyFor(QUrl(address))), proxy);
    }

    // The option's value over the environment: empty, the environment; "direct", none; an address
    // for every request, no_proxy or not.
    void option_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("proxy");
        QTest::addColumn<QStringList>("unreadable");
        QTest::newRow("empty") << ""
                               << "http env:1" << QStringList{};
        QTest::newRow("blank") << " "
                               << "http env:1" << QStringList{};
        QTest::newRow("direct") << "direct"
                                << "direct" << QStringList{};
        QTest::newRow("Direct") << "Direct"
                                << "direct" << QStringList{};
        QTest::newRow("an address") << "socks5h://s:2"
                                    << "socks5h s:2" << QStringList{};
        QTest::newRow("unreadable, said without login") << "socks4://me:secret@s:2"
                                                        << "unusable" << QStringList{"socks4://s:2"};
    }
    void option()
    {
        QFETCH(QString, value);
        QFETCH(QString, proxy);
        QFETCH(QStringList, unreadable);
        const ProxyRules rules = ProxyRules::fromOption(
            value,
            environmentOf({QStringLiteral("http_proxy=env:1"), QStringLiteral("no_proxy=comic.test,other")}));
        QCOMPARE(described(rules.proxyFor(QUrl(QStringLiteral("http://other/")))),
                 value.trimmed().isEmpty() ? QStringLiteral("direct") : proxy);
        QCOMPARE(described(rules.proxyFor(QUrl(QStringLiteral("http://site.test/")))), proxy);
        QCOMPARE(rules.unreadable(), unreadable);
    }
};

QTEST_GUILESS_MAIN(TestProxyRules)
#include "tst_proxyrules.moc"
