/*
 * Tests the settings window Form3 on a real app folder, which LoadSettings fills inside a
 * temporary directory. Scripted message and input boxes and a recording launcher stand in for
 * dialogs and outside programs. The SettingsWindow helper owns or borrows the live Settings and
 * Mode, builds the form only after the folder is loaded, and finds controls by object name. The
 * tests check layout and colours. They check that edits reach Settings and Mode at once while
 * files change only through the save and update buttons. They also check that mode files, the file
 * list and the fields stay in step across save as, delete, refresh and load.
 */
#include "app/mode.h"
#include "app/modefile.h"
#include "app/optionfile.h"
#include "app/settings.h"
#include "controls/button/pexbutton.h"
#include "fakepagefetcher.h"
#include "layoutcheck.h"
#include "recordinglauncher.h"
#include "scriptedinputbox.h"
#include "scriptedmessagebox.h"
#include "testfiles.h"
#include "walkparts.h"
#include "web/networkoptions.h"
#include "web/networksetup.h"
#include "windows/filelist.h"
#include "windows/form3.h"

#include <memory>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcessEnvironment>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

// An app folder after its first start, and the settings window on its live records.
struct SettingsWindow
{
    QTemporaryDir dir;
    // Used only by the default constructor. When a test passes its own records, these two stay
    // untouched and the references below point at the caller's objects.
    Settings ownSettings;
    Mode ownMode;
    Settings &settings;
    Mode &mode;
    ScriptedMessageBox messages;
    ScriptedInputBox input;
    RecordingLauncher launcher;
    // Declared last, so it is destroyed first, while the records and boxes passed to its
    // constructor still exist.
    std::unique_ptr<Form3> form;

    // The default constructor binds the window to its own records. The second constructor lets a
    // test pass in the Settings and Mode that another part (a page walk) also reads.
    SettingsWindow() : SettingsWindow(ownSettings, ownMode) {}
    SettingsWindow(Settings &liveSettings, Mode &liveMode) : settings(liveSettings), mode(liveMode)
    {
        // First-start messages go to a throwaway box, so messages.shown holds only what the window
        // itself shows. Several tests compare its size to 1.
        ScriptedMessageBox startMessages;
        LoadSettings(dir.path(), settings, mode, startMessages);
        // The form is built after LoadSettings has filled the folder and records, so it opens on
        // them: mode Normal and three .tdm files, as the window test expects.
        form = std::make_unique<Form3>(dir.path(), settings, mode, messages, input, launcher);
    }
    template <typename T> T *field(const char *name) const
    {
        // On a missing name, qFatal aborts the whole run instead of failing one check, and it
        // reports the name that was not found.
        T *found = form->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no field %s", name);
        return found;
    }
    void press(const char *button) const { QTest::mouseClick(field<pexbutton>(button), Qt::LeftButton); }
    QStringList listed() const
    {
        QStringList entries;
        // Reads the FileList rows in display order. The tests rely on that order being sorted by
        // name.
        const auto *list = field<FileList>("File1");
        for (int row = 0; row < list->count(); ++row)
            entries.append(list->item(row)->text());
        return entries;
    }
};

} // namespace

class TestForm3 final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void window()
    {
        SettingsWindow w;
        QCOMPARE(w.form->windowTitle(), QStringLiteral("设置"));
        QVERIFY(w.form->windowFlags().testFlag(Qt::Tool));
        QCOMPARE(w.form->size(), QSize(495, 576));
        QCOMPARE(w.form->palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(w.field<QLabel>("NM")->text(), QStringLiteral("Normal"));
        QCOMPARE(w.listed(), (QStringList{QStringLiteral("Browser.tdm"), QStringLiteral("Normal.tdm"), QStringLiteral("Reader.tdm")}));
        for (const char *name : {"pexbutton1", "pexbutton2", "pexbutton3", "pexbutton4", "pexbutton5",
                                 "pexbutton6", "pexbutton7", "pexbutton8"}) {
            const auto *button = w.field<pexbutton>(name);
            // The value packs 33, 112 and 228 into the low, middle and high bytes, giving
            // 14970913. Each of the eight buttons must carry it, with 0xFFFFFF as the text colour.
            QCOMPARE(button->BackColor(), quint32(33 + 112 * 256 + 228 * 65536));
            QCOMPARE(button->ForeColor(), quint32(0xFFFFFF));
        }
    }

    // Every text whole, nothing covering anything else, at the designed places.
    void layoutKeepsTextsWhole()
    {
        SettingsWindow w;
        checkLayout(w.form.get());
    }

    // The proxy box, the reader's switches and the check of the followed series have rows of their
    // own below the designed window: nothing designed moved for them.
    void proxyBoxInARowBelowTheDesign()
    {
        SettingsWindow w;
        // Integer division gives 492. Added controls must start at or below this line, and
        // designed ones must end above it.
        const int designedHeight = 7380 / 15;
        const auto *label = w.field<QLabel>("Label10");
        QCOMPARE(label->text(), QStringLiteral("代理:"));
        const QList<const QWidget *> added = {
            w.field<QLineEdit>("Proxy"),      label,
            w.field<QLabel>("Label11"),       w.field<QSpinBox>("Connections"),
            w.field<QCheckBox>("ReaderPage"), w.field<QCheckBox>("ScriptImg"),
            w.field<QCheckBox>("ChapterEnd"), w.field<QLabel>("Label12"),
            w.field<pexbutton>("pexbutton8"), w.field<QCheckBox>("BrowserPage"),
            w.field<pexbutton>("pexbutton9")};
        for (const QWidget *element : added) {
            QVERIFY2(element->y() >= designedHeight, qPrintable(element->objectName()));
            // Each added control must also lie wholly inside the form's rectangle, so the window
            // is tall enough to show them.
            QVERIFY2(w.form->rect().contains(element->geometry()), qPrintable(element->objectName()));
        }
        for (const QWidget *element : elementsOf(w.form.get())) {
            // Every other element that elementsOf returns must end above the line. QRect::bottom()
            // is top + height - 1, so a control ending exactly at 492 fails.
            if (!added.contains(element))
                QVERIFY2(element->geometry().bottom() < designedHeight, qPrintable(element->objectName()));
        }
    }

    // "检查更新" only asks: the main window checks the followed series.
    void checkOfTheFollowedSeriesIsForwarded()
    {
        SettingsWindow w;
        QSignalSpy asked(w.form.get(), &Form3::checkFollowedClicked);
        auto *check = w.field<pexbutton>("pexbutton8");
        QCOMPARE(check->Caption(), QStringLiteral("检查更新"));
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(asked.size(), 1);
    }

    // Once typed (Enter or leaving the box), the proxy is in force for the next request, never half
    // typed; one that cannot be read is told and the one in force stays; saved, it is there at the
    // next start.
    void proxyBoxBoundLive()
    {
        SettingsWindow w;
        NetworkSetup network;
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("http_proxy"), QStringLiteral("http://127.0.0.1:3128"));
        // An empty error string from startNetwork means the network came up. The environment proxy
        // is supplied so the test can see when the box's value takes over from it.
        QVERIFY(startNetwork(network, w.settings, w.dir.path(), {}, environment).isEmpty());
        // Reports the proxy chosen for a plain http address as "host:port", or "direct" when the
        // rules return NoProxy.
        const auto proxyFor = [&network] {
            const QNetworkProxy proxy = network.proxyRules().proxyFor(QUrl(QStringLiteral("http://comic.test/")));
            return proxy.type() == QNetworkProxy::NoProxy ? QStringLiteral("direct")
                                                          : proxy.hostName() + u':' + QString::number(proxy.port());
        };
        auto *box = w.field<QLineEdit>("Proxy");
        QCOMPARE(box->text(), QString());
        // With the box empty, the environment proxy stays in force.
        QCOMPARE(proxyFor(), QStringLiteral("127.0.0.1:3128"));

        // Typing alone changes neither the setting nor the proxy in force. Only Return (or leaving
        // the box, or saving) commits the text.
        QTest::keyClicks(box, QStringLiteral("socks5h://127.0.0.1:1080"));
        QCOMPARE(w.settings.proxy(), QString());
        QCOMPARE(proxyFor(), QStringLiteral("127.0.0.1:3128"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(w.settings.proxy(), QStringLiteral("socks5h://127.0.0.1:1080"));
        QCOMPARE(proxyFor(), QStringLiteral("127.0.0.1:1080"));
        // The binding also runs the other way: a setting changed in code appears in the box, and
        // "direct" yields NoProxy.
        w.settings.setProxy(QStringLiteral("direct"));
        QCOMPARE(box->text(), QStringLiteral("direct"));
        QCOMPARE(proxyFor(), QStringLiteral("direct"));

        box->selectAll();
        // The socks4 scheme is rejected here, while socks5h was accepted above. The rejection
        // shows exactly one warning and leaves both the setting and the proxy in force unchanged.
        QTest::keyClicks(box, QStringLiteral("socks4://127.0.0.1:1080"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(w.messages.shown.size(), 1);
        QCOMPARE(w.messages.shown.first().icon, MessageBox::Icon::Warning);
        QCOMPARE(w.settings.proxy(), QStringLiteral("direct"));
        QCOMPARE(proxyFor(), QStringLiteral("direct"));

        // Saved without Enter: the box's text goes into force and into the file.
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("http://user:pw@10.0.0.1:8080"));
        // Saving while the typed text is still uncommitted commits it. The file then ends with the
        // UsingMode line followed by the Proxy line, each ended by CRLF.
        w.press("pexbutton1");
        QVERIFY(readBytes(w.dir.filePath(QStringLiteral("Option.ini")))
                    .endsWith("UsingMode=Normal\r\nProxy=http://user:pw@10.0.0.1:8080\r\n"));
        // A fresh set of records, boxes and a new Form3 loaded from the same folder stands for the
        // next start of the program.
        Settings next;
        Mode nextMode;
        ScriptedMessageBox nextMessages;
        ScriptedInputBox nextInput;
        RecordingLauncher nextLauncher;
        LoadSettings(w.dir.path(), next, nextMode, nextMessages);
        Form3 again(w.dir.path(), next, nextMode, nextMessages, nextInput, nextLauncher);
        QCOMPARE(again.findChild<QLineEdit *>(QStringLiteral("Proxy"))->text(),
                 QStringLiteral("http://user:pw@10.0.0.1:8080"));
    }

    // Keywords typed and not saved count for the next walk at once.
    // The reader's switches show the mode in force, and a click counts for the next walk at once.
    void readerSwitchesBoundLive()
    {
        SettingsWindow w;
        auto *readerPage = w.field<QCheckBox>("ReaderPage");
        auto *scriptImg = w.field<QCheckBox>("ScriptImg");
        auto *chapterEnd = w.field<QCheckBox>("ChapterEnd");
        // The Normal mode from the first start has all three reader switches off.
        QVERIFY(!readerPage->isChecked() && !scriptImg->isChecked() && !chapterEnd->isChecked());
        // Loading Reader mode outside the window ticks all three boxes, with no click involved.
        QVERIFY(LoadMode(w.dir.path(), QStringLiteral("Reader"), w.mode));
        QVERIFY(readerPage->isChecked() && scriptImg->isChecked() && chapterEnd->isChecked());
        // The click clears only chapterEnd in the live Mode. readerPage stays set.
        chapterEnd->click();
        QVERIFY(!w.mode.chapterEnd());
        QVERIFY(w.mode.readerPage());
        QVERIFY(readerPage->geometry().top() >= w.field<QLineEdit>("Proxy")->geometry().bottom());

        auto *browserPage = w.field<QCheckBox>("BrowserPage");
        QVERIFY(!browserPage->isChecked());
        QVERIFY(LoadMode(w.dir.path(), QStringLiteral("Browser"), w.mode));
        // Browser mode sets browserPage and also readerPage.
        QVERIFY(browserPage->isChecked() && readerPage->isChecked());
        browserPage->click();
        QVERIFY(!w.mode.browserPage());
    }

    // "浏览器登录" only asks: the main window opens the browser.
    void browserLoginIsForwarded()
    {
        SettingsWindow w;
        QSignalSpy asked(w.form.get(), &Form3::browserLoginClicked);
        auto *login = w.field<pexbutton>("pexbutton9");
        QCOMPARE(login->Caption(), QStringLiteral("浏览器登录"));
        QTest::mouseClick(login, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(asked.size(), 1);
    }

    void keywordEditsUsedByTheNextWalk()
    {
        WalkParts<FakePageFetcher> parts;
        // The window shares the walk's Settings and Mode, so keywords typed in the field are what
        // the next BuildImageList reads.
        SettingsWindow w(parts.settings, parts.mode);
        const QString address = QStringLiteral("http://host/c/1.html");
        parts.fetcher.setPage(
            address, QStringLiteral("<html><head><title>t</title></head><body>"
                                    "<img src=\"http://host/p/ad.jpg\"><img src=\"http://host/p/1.jpg\">"
                                    "</body></html>"));
        auto walk = [&parts, &address] {
            QString list;
            parts.walk.BuildImageList(address, parts.board.addTask(QStringLiteral("t"), address), list);
            return list;
        };
        // Before the edit, both images are listed, each followed by CRLF.
        QCOMPARE(walk(), QStringLiteral("http://host/p/ad.jpg\r\nhttp://host/p/1.jpg\r\n"));

        auto *bi = w.field<QLineEdit>("BI");
        bi->setFocus();
        // Moves the cursor to the end without selecting (false), so the typed text is appended
        // instead of replacing the keywords.
        bi->end(false);
        QTest::keyClicks(bi, QStringLiteral(",ad"));
        QCOMPARE(parts.mode.blockImg(), QStringLiteral("logo,bar,icons,shadow,avatars,ad"));
        // With ",ad" appended to the block list, only the first image drops out of the walk.
        QCOMPARE(walk(), QStringLiteral("http://host/p/1.jpg\r\n"));
        // Nothing was saved: the mode file still holds the old keywords.
        QVERIFY(!readBytes(w.dir.filePath(QStringLiteral("Mode/Normal.tdm"))).contains("avatars,ad"));
    }

    // "abc" as the retry count: saved as typed, the window closes, the next start shows 50.
    void retryCountRoundTrip()
    {
        SettingsWindow w;
        // The form must be shown first; otherwise the isVisible check after saving would pass
        // without the save having hidden it.
        w.form->show();
        auto *rec = w.field<QLineEdit>("Rec");
        rec->selectAll();
        QTest::keyClicks(rec, QStringLiteral("abc"));
        // resetText keeps the raw text typed, while reset() still returns the 5 in use.
        QCOMPARE(w.settings.resetText(), QStringLiteral("abc"));
        QCOMPARE(w.settings.reset(), qint16(5)); // the count in use changes only at the next start
        w.press("pexbutton1");
        QVERIFY(!w.form->isVisible());
        QCOMPARE(w.messages.shown.size(), 1);
        QCOMPARE(w.messages.shown[0].text, QStringLiteral("设置已经成功保存!"));
        // The file starts with the count exactly as typed.
        QVERIFY(readBytes(w.dir.filePath(QStringLiteral("Option.ini"))).startsWith("Reset=abc\r\n"));

        Settings next;
        Mode nextMode;
        ScriptedMessageBox nextMessages;
        ScriptedInputBox nextInput;
        RecordingLauncher nextLauncher;
        LoadSettings(w.dir.path(), next, nextMode, nextMessages);
        Form3 again(w.dir.path(), next, nextMode, nextMessages, nextInput, nextLauncher);
        // Read back at the next start, the unreadable "abc" appears as 50 in the field.
        QCOMPARE(again.findChild<QLineEdit *>(QStringLiteral("Rec"))->text(), QStringLiteral("50"));
    }

    // Option4 and Option2, Update, the others chosen, then Load: Option4 and Option2 are back.
    void optionsUpdateAndLoad()
    {
        SettingsWindow w;
        // Option4 and Option2 set kwUsing and downMode, while Option3 and Option1 clear them. The
        // radio clicks edit the live Mode at once.
        w.field<QRadioButton>("Option4")->click();
        w.field<QRadioButton>("Option2")->click();
        QVERIFY(w.mode.kwUsing());
        QVERIFY(w.mode.downMode());
        // Update writes the current choices into the mode file, which is why the later Load can
        // bring them back.
        w.press("pexbutton3");
        QCOMPARE(w.messages.shown.size(), 1);
        QCOMPARE(w.messages.shown[0].text, QStringLiteral("模式已经成功更新!"));

        w.field<QRadioButton>("Option3")->click();
        w.field<QRadioButton>("Option1")->click();
        QVERIFY(!w.mode.kwUsing());
        QVERIFY(!w.mode.downMode());
        // Load reads the entry selected in File1. With nothing selected, it shows the failure
        // message tested in loadWithNothingSelected.
        QVERIFY(w.field<FileList>("File1")->selectEntry(QStringLiteral("Normal.tdm")));
        w.press("pexbutton2");
        QCOMPARE(w.messages.shown.size(), 1);
        QVERIFY(w.field<QRadioButton>("Option4")->isChecked());
        QVERIFY(w.field<QRadioButton>("Option2")->isChecked());
        QVERIFY(w.mode.kwUsing());
        QVERIFY(w.mode.downMode());
    }

    void loadWithNothingSelected()
    {
        SettingsWindow w;
        w.press("pexbutton2");
        QCOMPARE(w.messages.shown.size(), 1);
        QCOMPARE(w.messages.shown[0].text, QStringLiteral("指定的模式文件读入失败!"));
    }

    // The list follows Save as, Delete and Refresh; Save as leaves the active mode alone.
    void modeListFollowsTheFiles()
    {
        SettingsWindow w;
        // The scripted answer is the name asked for by Save as. The file is listed with ".tdm"
        // added, in sorted position, and NM still shows Normal.
        w.input.answers = {QStringLiteral("新模式")};
        w.press("pexbutton4");
        QCOMPARE(w.listed(), (QStringList{QStringLiteral("Browser.tdm"), QStringLiteral("Normal.tdm"), QStringLiteral("Reader.tdm"), QStringLiteral("新模式.tdm")}));
        QCOMPARE(w.field<QLabel>("NM")->text(), QStringLiteral("Normal"));

        QVERIFY(w.field<FileList>("File1")->selectEntry(QStringLiteral("新模式.tdm")));
        // Yes answers the confirmation that Delete asks for.
        w.messages.answers = {MessageBox::Answer::Yes};
        w.press("pexbutton5");
        QCOMPARE(w.listed(), (QStringList{QStringLiteral("Browser.tdm"), QStringLiteral("Normal.tdm"), QStringLiteral("Reader.tdm")}));

        // Files written behind the window's back do not show until Refresh. The extension matches
        // without regard to case (Other.TDM is listed), and notes.txt is never listed.
        QVERIFY(writeBytes(w.dir.filePath(QStringLiteral("Mode/Other.TDM")), "BlockImg=x\r\n"));
        QVERIFY(writeBytes(w.dir.filePath(QStringLiteral("Mode/notes.txt")), "x"));
        QCOMPARE(w.listed(), (QStringList{QStringLiteral("Browser.tdm"), QStringLiteral("Normal.tdm"), QStringLiteral("Reader.tdm")}));
        w.press("pexbutton7");
        QCOMPARE(w.listed(), (QStringList{QStringLiteral("Browser.tdm"), QStringLiteral("Normal.tdm"), QStringLiteral("Other.TDM"),
                                          QStringLiteral("Reader.tdm")}));
    }

    // A mode loaded anywhere shows in the fields at once.
    void loadedModeShowsAtOnce()
    {
        SettingsWindow w;
        QVERIFY(writeBytes(w.dir.filePath(QStringLiteral("Mode/Site.tdm")),
                           "BlockUrl=u\r\nBlockImg=i\r\nSearchKW=k\r\nKWUsing=True\r\nDownMode=True\r\n"));
        // Loading a mode outside the window refills BI, Bu and SKW, the radio buttons and the NM
        // label straight away.
        QVERIFY(LoadMode(w.dir.path(), QStringLiteral("Site"), w.mode));
        QCOMPARE(w.field<QLineEdit>("BI")->text(), QStringLiteral("i"));
        QCOMPARE(w.field<QLineEdit>("Bu")->text(), QStringLiteral("u"));
        QCOMPARE(w.field<QLineEdit>("SKW")->text(), QStringLiteral("k"));
        QVERIFY(w.field<QRadioButton>("Option4")->isChecked());
        QVERIFY(w.field<QRadioButton>("Option2")->isChecked());
        QCOMPARE(w.field<QLabel>("NM")->text(), QStringLiteral("Site"));
    }

    // The indeterminate state comes only from the option file; a click toggles on and off.
    void openFolderCheckBox()
    {
        SettingsWindow w;
        auto *ds = w.field<QCheckBox>("DS");
        // Only a value set from outside (2) gives the partial state. Clicks then alternate 1, 0, 1
        // and never return to 2.
        w.settings.setAutoOpen(2);
        QCOMPARE(ds->checkState(), Qt::PartiallyChecked);
        ds->click();
        QCOMPARE(w.settings.autoOpen(), 1);
        ds->click();
        QCOMPARE(w.settings.autoOpen(), 0);
        ds->click();
        QCOMPARE(w.settings.autoOpen(), 1);
        QCOMPARE(ds->checkState(), Qt::Checked);
    }

    void closingHidesAndKeepsTheFields()
    {
        SettingsWindow w;
        w.form->show();
        // Waits until the window is exposed, so the position recorded is where it was actually
        // placed.
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        const QPoint placed = w.form->pos();
        auto *skw = w.field<QLineEdit>("SKW");
        QTest::keyClicks(skw, QStringLiteral("comic"));
        w.field<QCheckBox>("Check2")->click();
        // close() returns true and only hides the window: the same widgets keep their text, check
        // state and position when it is shown again.
        QVERIFY(w.form->close());
        QVERIFY(!w.form->isVisible());
        w.form->show();
        QCOMPARE(skw->text(), QStringLiteral("comic"));
        QCOMPARE(w.mode.searchKW(), QStringLiteral("comic"));
        QVERIFY(w.field<QCheckBox>("Check2")->isChecked());
        QCOMPARE(w.field<QLineEdit>("BI")->text(), QStringLiteral("logo,bar,icons,shadow,avatars"));
        QCOMPARE(w.form->pos(), placed);
    }

    void modesPage()
    {
        // Clearing the variable makes the modes button use its built-in update page, which the
        // launcher records with a "web:" prefix and the "mode" anchor.
        qunsetenv("TAVRIN_UPDATE_URL");
        SettingsWindow w;
        w.press("pexbutton6");
        QCOMPARE(w.launcher.calls, QStringList{QStringLiteral("web:https://tavrin.example/down#mode")});
    }
};

QTEST_MAIN(TestForm3)
#include "tst_form3.moc"
