#include "app/mode.h"
#include "app/modefile.h"
#include "app/runflags.h"
#include "app/settings.h"
#include "browsersites.h"
#include "controls/button/pexbutton.h"
#include "controls/downbar/zanvodownbar.h"
#include "controls/tasklist/zanvolist.h"
#include "recordinglauncher.h"
#include "scriptedinputbox.h"
#include "scriptedmessagebox.h"
#include "tasks/downloadengine.h"
#include "testfiles.h"
#include "web/browserhelper.h"
#include "web/browserpagefetcher.h"
#include "web/httppagefetcher.h"
#include "web/modepagefetcher.h"
#include "web/networkoptions.h"
#include "web/networksetup.h"
#include "windows/mainwindow.h"
#include "windows/newtaskpanel.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

// The window in the Browser mode, wired as main() wires it: a chapter behind a script check is
// added and started as a user does, read in the browser, and downloaded whole by the engine with
// the browser's cookie, while the window goes on answering.
class TestBrowserWindow final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checkedChapterDownloadsWhole()
    {
        LoopbackServer server;
        serveCheckedChapter(server);
        servePictures(server);

        QTemporaryDir app;
        QDir(app.path()).mkpath(QStringLiteral("Download"));
        Settings settings;
        Mode mode;
        WriteBrowserMode(app.path());
        QVERIFY(LoadMode(app.path(), QStringLiteral("Browser"), mode));
        mode.setDownMode(true);
        RunFlags flags;
        NetworkSetup network;
        HttpPageFetcher http;
        BrowserPageFetcher browser;
        ModePageFetcher fetcher(mode, http, browser);
        network.configure(http.network());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TAVRIN_BROWSER"), QStringLiteral(TAVRIN_BROWSER_HELPER));
        startBrowser(browser, network, settings, app.path(), {}, environment);
        ScriptedMessageBox messages;
        ScriptedInputBox input;
        RecordingLauncher launcher;
        MainWindow window({app.path(), settings, mode, flags, fetcher, messages, input, launcher,
                           [&](TaskBoard &board, StatusLine &status) {
                               auto engine = std::make_unique<DownloadEngine>(board, status, launcher, settings, flags);
                               network.configure(engine->network());
                               return engine;
                           }});
        QString clipboard = server.url(QStringLiteral("/bk/ch1.html"));
        window.clipboardText = [&] { return clipboard; };
        window.show();

        auto click = [](QWidget *owner, const char *name) {
            QTest::mouseClick(owner->findChild<pexbutton *>(QLatin1String(name), Qt::FindDirectChildrenOnly),
                              Qt::LeftButton, {}, QPoint(5, 5));
        };
        click(&window, "Command1");
        click(&window.newTaskPanel(), "pexbutton1");
        const qint16 index = qint16(window.taskList().lastIndex());
        QTest::mouseClick(window.taskList().Down(index), Qt::LeftButton, {}, QPoint(5, 5));
        click(&window, "Command2");
        QTRY_COMPARE_WITH_TIMEOUT(window.taskList().Down(index)->Tagged(), QStringLiteral("下载完成!"), 60000);

        const QString folder = app.filePath(QStringLiteral("Download/第1话"));
        const QStringList names{QStringLiteral("k1"), QStringLiteral("k2"), QStringLiteral("k3")};
        QCOMPARE(QString::fromUtf8(readBytes(folder + QStringLiteral("/Down.lst"))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts),
                 pictureAddresses(server, names));
        for (int k = 0; k < names.size(); ++k)
            QCOMPARE(readBytes(folder + QStringLiteral("/%1.png").arg(k + 1)), pictureBytes(names.at(k)));
        QTRY_VERIFY_WITH_TIMEOUT(!browser.isRunning(), 5000);
    }
};

QTEST_MAIN(TestBrowserWindow)
#include "tst_browserwindow.moc"
