/*
 * Tests UpdateCheck, which fetches the download page, takes the version that follows a heading
 * marker and the notes between a notes marker and the next <hr />, then shows exactly one message
 * box. The box says the version is the latest, offers the new version and opens the page on
 * request, or reports a failure. The checks use a real HttpPageFetcher against a LoopbackServer,
 * once through a SOCKS5 test proxy, while ScriptedMessageBox and RecordingLauncher record what
 * would have been shown or opened. openDownloadPage is checked with FakePageFetcher to show it
 * opens the page with no fetch and no message.
 */
#include "app/programversion.h"
#include "web/updatecheck.h"
#include "fakepagefetcher.h"
#include "loopbackserver.h"
#include "platform/narrowcodepage.h"
#include "recordinglauncher.h"
#include "scriptedmessagebox.h"
#include "testproxy.h"
#include "web/httppagefetcher.h"
#include "web/networksetup.h"
#include "web/proxyaddress.h"

#include <memory>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// The exact texts UpdateCheck shows on failure and when the version is the latest. The centred
// paragraph opener is used by one notes row.
const QString Failure = QStringLiteral("获取失败！可能是网络环境问题或服务器正忙，请稍后重试。");
const QString Latest = QStringLiteral("当前版本为最新版本。");
const QString Centred = QStringLiteral("<p style=\"text-align: center;\">");

// The download page as the maker publishes it: the version in a heading, then the notes.
QString downloadPage(const QString &heading, const QString &notes)
{
    return QStringLiteral("<html><head><meta charset=\"utf-8\"><title>下载</title></head><body>"
                          "<h1>Tavrin漫画下载器现已更新到版本") +
           heading + QStringLiteral("</h1>\n<p>更新内容：</p>") + notes +
           QStringLiteral("<hr />\n<p>历史版本</p><hr /></body></html>");
}

// The offer's text: the version, CRLF, the notes, then the closing sentence with nothing between
// the notes and it.
QString offer(const QString &version, const QString &notes)
{
    return QStringLiteral("有更新:版本号:") + version + QStringLiteral("\r\n更新内容:") + notes +
           QStringLiteral("点击确定打开下载页。");
}

} // namespace

class TestUpdateCheck final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The running version is fixed at 0.1.4, and every row below is built around it.
    void runningVersion() { QCOMPARE(versionText(), QStringLiteral("0.1.4")); }

    void pageOverHttp_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("opensPage");
        const QString notes = QStringLiteral("修复了一些问题");
        const auto utf8 = [](const QString &text) { return text.toUtf8(); };

        // The one character after the marker is skipped. " 0.1.4" then reads as 0.1.4, equal to
        // the running version.
        QTest::newRow("same version")
            << utf8(downloadPage(QStringLiteral(" 0.1.4"), notes)) << Latest << false;
        // The notes are missing, yet the answer is Latest. The version check settles it before the
        // notes are looked for.
        QTest::newRow("same version, notes missing")
            << encodeNarrow(QStringLiteral("<h1>Tavrin漫画下载器现已更新到版本 0.1.4</h1>")) << Latest
            << false;
        // Versions are compared as text, not by order. An older version is still offered, and so
        // are "0.1.04" and "0.1.4 ".
        QTest::newRow("older version is offered") << utf8(downloadPage(QStringLiteral(" 0.1.3"), notes))
                                                  << offer(QStringLiteral("0.1.3"), notes) << true;
        QTest::newRow("0.1.04 is not 0.1.4") << utf8(downloadPage(QStringLiteral(" 0.1.04"), notes))
                                             << offer(QStringLiteral("0.1.04"), notes) << true;
        QTest::newRow("trailing blank is not 0.1.4") << utf8(downloadPage(QStringLiteral(" 0.1.4 "), notes))
                                                     << offer(QStringLiteral("0.1.4 "), notes) << true;
        // Whatever the one skipped character is, it is dropped. "：0.2.0" yields 0.2.0, and "0.2.0"
        // with no separator loses its "0", leaving ".2.0".
        QTest::newRow("any separator is skipped") << utf8(downloadPage(QStringLiteral("：0.2.0"), notes))
                                                  << offer(QStringLiteral("0.2.0"), notes) << true;
        QTest::newRow("no separator loses the first character")
            << utf8(downloadPage(QStringLiteral("0.2.0"), notes)) << offer(QStringLiteral(".2.0"), notes)
            << true;
        // The <p> tags, with or without attributes, are removed, so the two paragraphs read as one
        // line.
        QTest::newRow("two paragraphs run together")
            << utf8(downloadPage(QStringLiteral(" 0.2.0"),
                                 Centred + QStringLiteral("新增批量下载</p><p>修复崩溃</p>")))
            << offer(QStringLiteral("0.2.0"), QStringLiteral("新增批量下载修复崩溃")) << true;
        // Only the paragraph tags go. "\n<p>一<br />二</p>\n<b>三</b>" keeps its line breaks, <br />
        // and <b>, giving "\n一<br />二\n<b>三</b>".
        QTest::newRow("other markup and line breaks stay")
            << utf8(downloadPage(QStringLiteral(" 0.2.0"), QStringLiteral("\n<p>一<br />二</p>\n<b>三</b>")))
            << offer(QStringLiteral("0.2.0"), QStringLiteral("\n一<br />二\n<b>三</b>")) << true;
        // The bytes are in the narrow code page with no charset declared, and must still decode.
        // The version may be as short as "0.3".
        QTest::newRow("GBK page without a declaration")
            << encodeNarrow(
                   QStringLiteral("<h1>Tavrin漫画下载器现已更新到版本 0.3</h1><p>更新内容：</p>更快<hr />"))
            << offer(QStringLiteral("0.3"), QStringLiteral("更快")) << true;

        // Each row below lacks a marker or boundary the parse needs, so each must end in the
        // failure message with no page opened.
        QTest::newRow("empty page") << QByteArray() << Failure << false;
        QTest::newRow("error page without markers") << QByteArray("<h1>Not Found</h1>") << Failure << false;
        QTest::newRow("no version marker")
            << utf8(QStringLiteral("<h1>版本 0.2.0</h1><p>更新内容：</p>x<hr />")) << Failure << false;
        // The </h1> must come after the version; the one before the marker does not count.
        QTest::newRow("no </h1> after the version")
            << utf8(QStringLiteral("<h1>x</h1>Tavrin漫画下载器现已更新到版本 0.2.0<p>更新内容：</p>x<hr />"))
            << Failure << false;
        QTest::newRow("marker ends the page")
            << utf8(QStringLiteral("Tavrin漫画下载器现已更新到版本")) << Failure << false;
        QTest::newRow("update without notes marker")
            << utf8(QStringLiteral("<h1>Tavrin漫画下载器现已更新到版本 0.2.0</h1><hr />")) << Failure
            << false;
        // The <hr /> must follow the notes; the one before the heading is not used.
        QTest::newRow("update without <hr /> after the notes")
            << utf8(QStringLiteral("<hr /><h1>Tavrin漫画下载器现已更新到版本 0.2.0</h1><p>更新内容：</p>x"))
            << Failure << false;
    }
    void pageOverHttp()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QFETCH(bool, opensPage);
        LoopbackServer server;
        QVERIFY(server.isListening());
        // Each row has its own server, and the page must be fetched exactly once.
        server.setResponse(QStringLiteral("/down"), LoopbackResponse::page(body));
        const QString address = server.url(QStringLiteral("/down"));
        HttpPageFetcher fetcher;
        fetcher.setTimeLimit(5s);
        ScriptedMessageBox messages;
        RecordingLauncher launcher;
        UpdateCheck check(fetcher, messages, launcher, address, versionText());

        check.run();
        QCOMPARE(server.requestCount(QStringLiteral("/down")), 1);
        // Exactly one box: always the same title, an Ok button only, and the information icon,
        // whatever the outcome.
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].text, message);
        QCOMPARE(messages.shown[0].title, QStringLiteral("Tavrin漫画下载器"));
        QCOMPARE(messages.shown[0].buttons, MessageBox::Buttons::Ok);
        QCOMPARE(messages.shown[0].icon, MessageBox::Icon::Information);
        // The launcher records "web:" plus the address, and only when an update was offered.
        QCOMPARE(launcher.calls, opensPage ? QStringList{QStringLiteral("web:") + address} : QStringList{});
    }

    // The maker's site reached only through the proxy the program is set up with.
    void throughTheProxy()
    {
        LoopbackServer server;
        server.setResponse(QStringLiteral("/down"),
                           LoopbackResponse::page(downloadPage(QStringLiteral(" 0.1.4"), {}).toUtf8()));
        TestProxy proxy(TestProxy::Kind::Socks5);
        // maker.test is not a real host. It reaches the loopback server only because the proxy
        // maps it there, so the Latest answer shows that the fetch went through the proxy.
        proxy.route(QStringLiteral("maker.test"), server.port());
        NetworkSetup network;
        HttpPageFetcher fetcher;
        network.configure(fetcher.network());
        network.setProxyRules(ProxyRules::through(*parseProxyAddress(proxy.address())));
        fetcher.setTimeLimit(5s);
        ScriptedMessageBox messages;
        RecordingLauncher launcher;
        UpdateCheck(fetcher, messages, launcher, QStringLiteral("http://maker.test/down"), versionText()).run();
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].text, Latest);
        // The proxy was asked for the host name itself, on port 80, rather than an address looked
        // up beforehand.
        QCOMPARE(proxy.requested(), QStringList{QStringLiteral("maker.test:80")});
    }

    void noServer()
    {
        // The server is destroyed at the end of this block, leaving an address where nothing
        // listens.
        QString address;
        {
            LoopbackServer gone;
            address = gone.url(QStringLiteral("/down"));
        }
        HttpPageFetcher fetcher;
        fetcher.setTimeLimit(5s);
        ScriptedMessageBox messages;
        RecordingLauncher launcher;
        UpdateCheck check(fetcher, messages, launcher, address, versionText());
        check.run();
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].text, Failure);
        QVERIFY(launcher.calls.isEmpty());
    }

    void serverThatNeverAnswers()
    {
        LoopbackServer server;
        server.setResponse(QStringLiteral("/down"), LoopbackResponse::stall());
        HttpPageFetcher fetcher;
        // A 300ms limit against a server that never answers must end in the failure message, not a
        // wait.
        fetcher.setTimeLimit(300ms);
        ScriptedMessageBox messages;
        RecordingLauncher launcher;
        UpdateCheck check(fetcher, messages, launcher, server.url(QStringLiteral("/down")), versionText());
        check.run();
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].text, Failure);
        QVERIFY(launcher.calls.isEmpty());
    }

    void openDownloadPage()
    {
        FakePageFetcher fetcher;
        ScriptedMessageBox messages;
        RecordingLauncher launcher;
        // This address is never fetched. The fake fetcher's empty record proves that opening the
        // page does no fetch and shows no message.
        UpdateCheck check(fetcher, messages, launcher, QStringLiteral("http://127.0.0.1:9/down"),
                          versionText());
        check.openDownloadPage();
        QCOMPARE(launcher.calls, QStringList{QStringLiteral("web:http://127.0.0.1:9/down")});
        QVERIFY(messages.shown.isEmpty());
        QVERIFY(fetcher.fetched.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
