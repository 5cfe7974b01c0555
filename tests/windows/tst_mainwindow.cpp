/*
 * Tests the frameless main window through WindowRig. The rig supplies a fake fetcher and
 * downloader, a recording launcher, scripted boxes, a settable clipboard and run flags, and it
 * clicks controls by name. The tests cover where each control sits and how the window starts, and
 * the add-task panel with its clipboard pickup. They also cover fetching a title while input is
 * locked, building a list only for a selected bar, and delete needing a fresh selection. The
 * remaining tests cover child windows being made once, the pause and shutdown switches, and the
 * exit question asked from either the button or the desktop close.
 */
#include "app/mode.h"
#include "app/runflags.h"
#include "app/settings.h"
#include "controls/button/pexbutton.h"
#include "controls/downbar/zanvodownbar.h"
#include "controls/tasklist/zanvolist.h"
#include "fakedownloader.h"
#include "fakepagefetcher.h"
#include "recordinglauncher.h"
#include "scriptedinputbox.h"
#include "scriptedmessagebox.h"
#include "tasks/taskcore.h"
#include "testfiles.h"
#include "windowrig.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/form4.h"
#include "windows/inputlock.h"
#include "windows/mainwindow.h"
#include "windows/newtaskpanel.h"
#include "windows/statuslabel.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

class TestMainWindow final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void controlsInPlace_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<bool>("inPanel"); // placed in the panel (the bars have labels of the same names)
        QTest::newRow("title strip") << "Label5" << QRect(0, 0, 313, 33) << false;
        QTest::newRow("minimise") << "pexbutton7" << QRect(312, 0, 73, 32) << false;
        QTest::newRow("exit") << "pexbutton6" << QRect(384, 0, 77, 32) << false;
        QTest::newRow("task list") << "ZanvoList1" << QRect(0, 40, 460, 384) << false;
        QTest::newRow("panel") << "Downs" << QRect(48, 144, 369, 170) << false;
        QTest::newRow("add task") << "Command1" << QRect(24, 448, 105, 25) << false;
        QTest::newRow("start") << "Command2" << QRect(168, 448, 113, 25) << false;
        QTest::newRow("pause") << "Command4" << QRect(320, 448, 113, 25) << false;
        QTest::newRow("delete") << "pexbutton3" << QRect(24, 496, 105, 25) << false;
        QTest::newRow("settings") << "Command3" << QRect(168, 496, 113, 25) << false;
        QTest::newRow("help") << "pexbutton4" << QRect(320, 496, 113, 25) << false;
        // Panel rows give positions relative to the Downs panel, not to the window.
        QTest::newRow("notice") << "Label3" << QRect(24, 16, 321, 33) << true;
        QTest::newRow("prompt") << "Label1" << QRect(24, 56, 289, 17) << true;
        QTest::newRow("panel add") << "pexbutton1" << QRect(24, 112, 89, 33) << true;
        QTest::newRow("panel cancel") << "pexbutton2" << QRect(136, 112, 89, 33) << true;
        QTest::newRow("panel open list") << "pexbutton5" << QRect(248, 112, 89, 33) << true;
        QTest::newRow("hidden list box") << "Text1" << QRect(16, 600, 681, 145) << false;
    }
    void controlsInPlace()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QFETCH(bool, inPanel);
        WindowRig rig;
        const QWidget *owner = inPanel ? static_cast<QWidget *>(&rig.panel()) : rig.window.get();
        // Searching direct children only keeps the lookup from landing on a same-named label
        // inside a task bar.
        QWidget *control = owner->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
        QVERIFY(control);
        QCOMPARE(control->geometry(), place);
    }

    void startsReady()
    {
        WindowRig rig;
        QCOMPARE(rig.window->size(), QSize(461, 562));
        QVERIFY(rig.window->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(rig.window->windowTitle(), QStringLiteral("Tavrin下载器"));
        QVERIFY(rig.panel().isHidden());
        QCOMPARE(rig.window->statusLabel().text(), QStringLiteral("就绪"));
        QCOMPARE(rig.window->statusLabel().pos(), QPoint(8, 536));
        QCOMPARE(rig.panel().address(), QStringLiteral("http://"));
        QCOMPARE(rig.window->shutdownBox().text(), QStringLiteral("任务完成后关闭计算机"));
    }

    void panelPicksUpTheClipboard()
    {
        WindowRig rig;
        rig.clipboard = QStringLiteral("http://comic.example/1.html");
        rig.click(QStringLiteral("Command1"));
        // The check passes if the panel is either visible or at least no longer hidden.
        QVERIFY(rig.panel().isVisible() || !rig.panel().isHidden());
        QCOMPARE(rig.panel().address(), rig.clipboard);
        // The whole pasted address is selected, so typing replaces it.
        QCOMPARE(rig.panel().addressBox().selectedText(), rig.clipboard);
        // Another address in the box stays on activation.
        rig.clipboard = QStringLiteral("http://other.example/");
        // When the box already holds an address other than the default, a later clipboard pickup
        // leaves it unchanged.
        rig.window->pickUpClipboard();
        QCOMPARE(rig.panel().address(), QStringLiteral("http://comic.example/1.html"));
    }

    void addFetchesTitleWithTheWindowLocked()
    {
        WindowRig rig;
        rig.fetcher.setPage(QStringLiteral("http://comic.example/1.html"), QStringLiteral("<title>第1话</title>"));
        bool lockedDuringFetch = false;
        bool lookUnchanged = false;
        // The hook runs inside the title fetch, so what it records is the window's state while the
        // lock is held.
        rig.fetcher.duringFetch = [&](const QString &) {
            lockedDuringFetch = rig.window->inputLock().isLocked();
            // A click meanwhile reaches nothing, and the buttons look as they did.
            rig.click(QStringLiteral("Command4"));
            lookUnchanged = rig.button(QStringLiteral("Command4")).Enabled();
        };
        rig.click(QStringLiteral("Command1"));
        rig.panel().setAddress(QStringLiteral("comic.example/1.html"));
        rig.click(QStringLiteral("pexbutton1"));
        QVERIFY(lockedDuringFetch);
        QVERIFY(!rig.flags.pauseFlag);
        QVERIFY(lookUnchanged);
        QVERIFY(!rig.window->inputLock().isLocked());
        QVERIFY(rig.panel().isHidden());
        QCOMPARE(rig.panel().address(), QStringLiteral("http://comic.example/1.html"));
        QCOMPARE(rig.window->taskList().Count(), 1);
        QCOMPARE(rig.window->taskList().GetTitle(0), QStringLiteral("第1话"));
        QCOMPARE(rig.window->statusLabel().text(), QStringLiteral("就绪"));
        rig.click(QStringLiteral("Command1"));
        rig.click(QStringLiteral("pexbutton2"));
        QCOMPARE(rig.panel().address(), QStringLiteral("http://"));
        QVERIFY(rig.panel().isHidden());
    }

    void startListOnlyFromTheButtons()
    {
        WindowRig rig;
        rig.mode.setBlockUrl(QStringLiteral("javascript,void,download,class=,src="));
        rig.fetcher.setPage(QStringLiteral("http://c.example/1"),
                            QStringLiteral("<p><a href=\"http://c.example/2\"><img src=\"http://c.example/1.jpg\"></a>"));
        rig.fetcher.setPage(QStringLiteral("http://c.example/2"),
                            QStringLiteral("<p><a href=\"http://c.example/1\"><img src=\"http://c.example/2.jpg\"></a>"));
        qint16 index = 0;
        // Add reports the new task's index through its last argument. Later calls use that index
        // to reach the bar.
        rig.window->board().Add(QStringLiteral("章节"), QStringLiteral("http://c.example/1"), index);
        // With no bar selected, Start fetches nothing at all.
        rig.click(QStringLiteral("Command2")); // nothing picked: nothing starts
        QVERIFY(rig.fetcher.fetched.isEmpty());
        rig.clickBar(index);
        rig.click(QStringLiteral("Command2"));
        const QString list = QStringLiteral("http://c.example/1.jpg\r\nhttp://c.example/2.jpg\r\n");
        // The two pages link to each other, yet each picture appears once. Down.lst holds the list
        // plus one more CRLF, while the list box shows the same entries with LF endings.
        QCOMPARE(readBytes(rig.appFolder.filePath(QStringLiteral("Download/章节/Down.lst"))), (list + "\r\n").toLatin1());
        QCOMPARE(rig.window->listBox().toPlainText(), QStringLiteral("http://c.example/1.jpg\nhttp://c.example/2.jpg\n"));
        QCOMPARE(rig.window->taskList().Down(index)->Tagged(), QStringLiteral("列表获取完毕"));
        QCOMPARE(rig.launcher.calls.size(), 1);
    }

    void deleteNeedsAClickEachTime()
    {
        WindowRig rig;
        qint16 first = 0;
        qint16 second = 0;
        rig.window->board().Add(QStringLiteral("a"), QStringLiteral("http://a/"), first);
        rig.window->board().Add(QStringLiteral("b"), QStringLiteral("http://b/"), second);
        rig.clickBar(second);
        // The first delete removes the selected bar. The second click, with no new selection,
        // removes nothing, so task c remains.
        rig.click(QStringLiteral("pexbutton3"));
        QCOMPARE(rig.window->taskList().Count(), 1);
        qint16 third = 0;
        rig.window->board().Add(QStringLiteral("c"), QStringLiteral("http://c/"), third);
        rig.click(QStringLiteral("pexbutton3"));
        QCOMPARE(rig.window->taskList().Count(), 2);
        QCOMPARE(rig.window->taskList().GetTitle(third), QStringLiteral("c"));
    }

    void otherWindowsAreMadeOnceAndShownAgain()
    {
        WindowRig rig;
        // The settings window exists from the start. The about and load-list windows stay null
        // until they are first asked for.
        QWidget *settings = static_cast<QWidget *>(&rig.window->settingsWindow());
        QVERIFY(!rig.window->aboutWindow());
        QVERIFY(!rig.window->loadListWindow());
        // Each window is opened twice. The same instances come back, exactly one Form2 and one
        // Form4 exist, and opening the load list from the panel leaves the panel hidden.
        for (int i = 0; i < 2; ++i) {
            rig.click(QStringLiteral("Command3"));
            rig.click(QStringLiteral("pexbutton4"));
            rig.click(QStringLiteral("Command1"));
            rig.click(QStringLiteral("pexbutton5"));
        }
        QCOMPARE(static_cast<QWidget *>(&rig.window->settingsWindow()), settings);
        QVERIFY(settings->isVisible());
        QVERIFY(static_cast<QWidget *>(rig.window->aboutWindow())->isVisible());
        QVERIFY(static_cast<QWidget *>(rig.window->loadListWindow())->isVisible());
        QVERIFY(rig.panel().isHidden());
        QCOMPARE(rig.window->findChildren<Form2 *>().size(), 1);
        QCOMPARE(rig.window->findChildren<Form4 *>().size(), 1);
    }

    void pauseAndShutdownBox()
    {
        WindowRig rig;
        rig.click(QStringLiteral("Command4"));
        QVERIFY(rig.flags.pauseFlag);
        // The box writes shutdownWhenDone directly. Only unchecking it calls the launcher, which
        // records exactly one cancel-shutdown call.
        rig.window->shutdownBox().setChecked(true);
        QVERIFY(rig.flags.shutdownWhenDone);
        rig.window->shutdownBox().setChecked(false);
        QCOMPARE(rig.launcher.calls, QStringList{QStringLiteral("cancel-shutdown")});
    }

    void exitQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("quits");
        // The answers travel as int because they pass through QTest's data columns, and the test
        // casts them back to MessageBox::Answer.
        QTest::newRow("no") << int(MessageBox::Answer::No) << 0;
        QTest::newRow("yes") << int(MessageBox::Answer::Yes) << 1;
    }
    void exitQuestion()
    {
        QFETCH(int, answer);
        QFETCH(int, quits);
        WindowRig rig;
        rig.messages.answers = {MessageBox::Answer(answer)};
        rig.click(QStringLiteral("pexbutton6"));
        QCOMPARE(rig.messages.shown.size(), 1);
        QCOMPARE(rig.messages.shown.first().text, QStringLiteral("确定要退出程序吗?\r\n任务进度将会丢失!"));
        // Only Yes quits, and only then is the downloader aborted. Both counts are 0 for No.
        QCOMPARE(rig.quits, quits);
        QCOMPARE(rig.downloader->aborts, quits);
    }

    void desktopCloseAsksToo()
    {
        WindowRig rig;
        rig.window->show();
        rig.messages.answers = {MessageBox::Answer::No};
        // With No, close() returns false and the window stays, after the same single question.
        QVERIFY(!rig.window->close());
        QCOMPARE(rig.messages.shown.size(), 1);
        QCOMPARE(rig.quits, 0);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
