/*
 * Runs the real main window and download engine against a loopback HTTP server and checks what
 * ends up on disk. serveChapter registers one chapter page and its images on the server, and
 * Program builds the window with scripted dialogs and a recording launcher. Each test pastes the
 * chapter address through Program::addAndStart, then polls the task's bar until it reaches a final
 * tag. The first test checks the list file, the saved images, the progress and the opened folder
 * for 1, 10 and 100 images. The second deletes the task during the first image and checks that
 * nothing after it is fetched or kept.
 */
#include "app/mode.h"
#include "app/runflags.h"
#include "app/settings.h"
#include "controls/button/pexbutton.h"
#include "controls/downbar/zanvodownbar.h"
#include "controls/tasklist/zanvolist.h"
#include "loopbackserver.h"
#include "recordinglauncher.h"
#include "scriptedinputbox.h"
#include "scriptedmessagebox.h"
#include "tasks/downloadengine.h"
#include "testfiles.h"
#include "web/httppagefetcher.h"
#include "windows/mainwindow.h"
#include "windows/newtaskpanel.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

// Builds repeatable image content: a fixed prefix ending in n, then filler bytes made from the
// current length and n until there are size bytes. Each n gives different content, so every saved
// file can be matched to the image it came from.
QByteArray imageBytes(int n, int size)
{
    QByteArray bytes = "\xFF\xD8\xFF\xE0JPEG" + QByteArray::number(n);
    while (bytes.size() < size)
        bytes += char((bytes.size() * 31 + n * 7) % 251);
    return bytes;
}

// A one-page chapter holding `count` images outside any link, so the walk ends on it.
void serveChapter(LoopbackServer &server, int count, int imageSize)
{
    // The title Chapter becomes the task name and the Download/Chapter folder that the tests read.
    QByteArray page = "<html><head><title>Chapter</title></head><body>";
    for (int k = 1; k <= count; ++k) {
        page += "<img src=\"/img/" + QByteArray::number(k) + ".jpg\">";
        // Image k is served at /img/k.jpg with imageBytes(k, imageSize), so page order, URL number
        // and content all agree.
        server.setResponse(QStringLiteral("/img/%1.jpg").arg(k), LoopbackResponse::page(imageBytes(k, imageSize), "image/jpeg"));
    }
    server.setResponse(QStringLiteral("/c/1.html"), LoopbackResponse::page(page + "</body></html>"));
}

// The program as main() wires it, on the loopback server, with recording dialogs and launcher.
struct Program
{
    QTemporaryDir appFolder;
    Settings settings;
    Mode mode;
    RunFlags flags;
    HttpPageFetcher fetcher;
    ScriptedMessageBox messages;
    ScriptedInputBox input;
    RecordingLauncher launcher;
    QString clipboard;
    // Declared last, so it is destroyed first, before the settings, dialogs and launcher it holds
    // references to.
    std::unique_ptr<MainWindow> window;

    Program()
    {
        QDir(appFolder.path()).mkpath(QStringLiteral("Download"));
        mode.setBlockUrl(QStringLiteral("javascript,void,download,class=,src="));
        mode.setDownMode(true);
        // Sets the fetcher's limit to five seconds, well below the tests' 10 s and 30 s waits.
        fetcher.setTimeLimit(5s);
        window = std::make_unique<MainWindow>(MainWindow::Services{
            appFolder.path(), settings, mode, flags, fetcher, messages, input, launcher,
            [this](TaskBoard &board, StatusLine &status) {
                // The engine shares the launcher, settings and flags with Program, so
                // launcher.calls records what the engine opens.
                return std::make_unique<DownloadEngine>(board, status, launcher, settings, flags);
            }});
        // Reads the member at call time, so addAndStart only has to set clipboard before clicking.
        window->clipboardText = [this] { return clipboard; };
        window->show();
    }

    void click(QWidget *owner, const QString &name) const
    {
        // Looks only at direct children of owner with that object name, and clicks at (5, 5),
        // inside the button.
        QTest::mouseClick(owner->findChild<pexbutton *>(name, Qt::FindDirectChildrenOnly), Qt::LeftButton, {},
                          QPoint(5, 5));
    }
    // Pastes the address, adds the task, picks its bar and starts it, as a user does.
    qint16 addAndStart(const QString &address)
    {
        clipboard = address;
        click(window.get(), QStringLiteral("Command1"));
        click(&window->newTaskPanel(), QStringLiteral("pexbutton1"));
        // The task just added is the last one in the list; its index picks both the bar to click
        // and the bar the test reads later.
        const qint16 index = qint16(window->taskList().lastIndex());
        QTest::mouseClick(window->taskList().Down(index), Qt::LeftButton, {}, QPoint(5, 5));
        click(window.get(), QStringLiteral("Command2"));
        return index;
    }
    ZanvoDownbar &bar(qint16 index) const { return *window->taskList().Down(index); }
    QString folder() const { return appFolder.filePath(QStringLiteral("Download/Chapter")); }
};

} // namespace

class TestWindowDownload final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Expected first and last file names under name sorting: they are zero-padded to the width of
    // count, e.g. 10 images give 01.jpg to 10.jpg.
    void chapterArrivesWhole_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::newRow("1 image") << 1 << "1.jpg" << "1.jpg";
        QTest::newRow("10 images") << 10 << "01.jpg" << "10.jpg";
        QTest::newRow("100 images") << 100 << "001.jpg" << "100.jpg";
    }
    void chapterArrivesWhole()
    {
        QFETCH(int, count);
        QFETCH(QString, first);
        QFETCH(QString, last);
        LoopbackServer server;
        serveChapter(server, count, 25000);
        Program program;
        QList<double> progress;
        const qint16 index = program.addAndStart(server.url(QStringLiteral("/c/1.html")));
        QCOMPARE(program.bar(index).TaskName(), QStringLiteral("Chapter"));
        // Polls for up to 30 s until the bar's tag shows the completion text.
        QTRY_COMPARE_WITH_TIMEOUT(program.bar(index).Tagged(), QStringLiteral("下载完成!"), 30000);

        QByteArray list;
        for (int k = 1; k <= count; ++k)
            list += server.url(QStringLiteral("/img/%1.jpg").arg(k)).toLatin1() + "\r\n";
        // Down.lst holds every image URL in page order, each ending in CRLF, followed by one extra
        // CRLF; for one image that is "url\r\n\r\n".
        QCOMPARE(readBytes(program.folder() + QStringLiteral("/Down.lst")), list + "\r\n");
        // Zero padding makes name order equal image order, so files.at(k - 1) is compared with
        // image k below.
        const QStringList files = QDir(program.folder()).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
        QCOMPARE(files.size(), count);
        QCOMPARE(files.first(), first);
        QCOMPARE(files.last(), last);
        for (int k = 1; k <= count; ++k)
            QCOMPARE(readBytes(program.folder() + u'/' + files.at(k - 1)), imageBytes(k, 25000));
        QCOMPARE(program.bar(index).Progress(), 100.0);
        // Exactly one launcher call is expected: showing the chapter folder once the download
        // finishes.
        QCOMPARE(program.launcher.calls, QStringList{QStringLiteral("folder:") + program.folder()});
    }

    void deletingTheDownloadingTaskStopsIt()
    {
        LoopbackServer server;
        serveChapter(server, 3, 2000);
        // Image 1 is 300000 bytes at 2000 bytes per 20 ms, which is 150 ticks or about 3 s, so it
        // is still arriving when the timer fires at 700 ms.
        LoopbackResponse slow = LoopbackResponse::page(imageBytes(1, 300000), "image/jpeg");
        slow.bytesPerTick = 2000;
        slow.tick = 20ms;
        server.setResponse(QStringLiteral("/img/1.jpg"), slow);
        Program program;
        // The user deletes the task while image 1 is on its way: the click is handled inside the
        // engine's wait for the next chunk.
        bool partWritten = false;
        // Armed before addAndStart so it runs from the event loop while the download is underway.
        // It first records whether a non-empty .part file exists, then clicks pexbutton3 on the
        // window.
        QTimer::singleShot(700, program.window.get(), [&] {
            partWritten = QFileInfo(program.folder() + QStringLiteral("/1.jpg.part")).size() > 0;
            program.click(program.window.get(), QStringLiteral("pexbutton3"));
        });
        const qint16 index = program.addAndStart(server.url(QStringLiteral("/c/1.html")));
        // Deleting the task empties the list; this waits for that for up to 10 s.
        QTRY_COMPARE_WITH_TIMEOUT(program.window->taskList().Count(), 0, 10000);
        QVERIFY(partWritten);
        // Gives any late write or request 300 ms to appear before the folder and server are
        // checked.
        QTest::qWait(300);
        // Only Down.lst may remain: both the partial 1.jpg.part and any finished image must be
        // absent.
        QCOMPARE(QDir(program.folder()).entryList(QDir::Files), QStringList{QStringLiteral("Down.lst")});
        QCOMPARE(server.requestCount(QStringLiteral("/img/2.jpg")), 0);
        // The bar never reached completion, so its tag is still the start text.
        QCOMPARE(program.bar(index).Tagged(), QStringLiteral("下载开始..."));
    }
};

QTEST_MAIN(TestWindowDownload)
#include "tst_windowdownload.moc"
