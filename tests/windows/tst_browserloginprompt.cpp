/*
 * Drives BrowserLoginPrompt against a real BrowserLogin whose browser path names a file the test
 * never creates, so any login that does start fails without opening a window. Each data row
 * scripts the single answer to the input box, sets whether DISPLAY is present, and gives the
 * status text expected once BrowserLogin::finished fires. An empty expectation means the prompt
 * must neither start a login nor write to the status line.
 */
#include "recordingstatusline.h"
#include "scriptedinputbox.h"
#include "web/browserlogin.h"
#include "web/networksetup.h"
#include "windows/browserloginprompt.h"

#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// "浏览器登录": the address asked for goes to the core's login, and how it ended is said on the
// status line. Here the browser cannot start, so no window ever opens.
class TestBrowserLoginPrompt final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loginAskedAndTold_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("display");
        QTest::addColumn<QString>("told"); // empty: nothing started, nothing said
        QTest::newRow("cancelled") << QStringList{} << true << QString();
        QTest::newRow("left as offered") << QStringList{QStringLiteral("https://")} << true << QString();
        QTest::newRow("not a web address") << QStringList{QStringLiteral("ftp://comic.test/")} << true
                                           << QStringLiteral("请输入以 http:// 或 https:// 开头的网址");
        QTest::newRow("no screen") << QStringList{QStringLiteral("https://comic.test/login")} << false
                                   << QStringLiteral("没有可以显示浏览器窗口的屏幕");
        // This row has no scheme, yet it is expected to pass the web-address check and fail only
        // because no browser component is found.
        QTest::newRow("no browser") << QStringList{QStringLiteral("comic.test/login")} << true
                                    << QStringLiteral("浏览器模式不可用：没有找到可用的浏览器组件（Qt WebEngine）");
    }
    void loginAskedAndTold()
    {
        QFETCH(QStringList, answers);
        QFETCH(bool, display);
        QFETCH(QString, told);
        QTemporaryDir app;
        QProcessEnvironment environment;
        // This path lies inside the fresh temporary directory and nothing is ever written there,
        // so the browser lookup cannot succeed.
        environment.insert(QStringLiteral("TAVRIN_BROWSER"), app.filePath(QStringLiteral("no-browser")));
        if (display)
            environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":1"));
        NetworkSetup network;
        BrowserLogin login(network, app.path(), environment);
        ScriptedInputBox input;
        input.answers = answers;
        RecordingStatusLine status;
        BrowserLoginPrompt prompt(login, input, status);
        QSignalSpy ended(&login, &BrowserLogin::finished);

        prompt.ask();
        QCOMPARE(input.asked.size(), 1);
        QCOMPARE(input.asked.first().title, QStringLiteral("浏览器登录"));
        if (told.isEmpty()) {
            // This 200 ms wait must time out, which is how the test shows that no login started.
            // The 5000 ms wait below only bounds how long a real ending may take.
            QVERIFY(!ended.wait(200));
            QVERIFY(status.texts.isEmpty());
            return;
        }
        QVERIFY(ended.wait(5000));
        QCOMPARE(status.text(), told);
    }
};

QTEST_MAIN(TestBrowserLoginPrompt)
#include "tst_browserloginprompt.moc"
