/*
 * Checks what starting a task does: fetching its chapter pages, then writing the image list
 * Down.lst into a folder under Download named after the title. The list then either produces the
 * list-only message or goes to the downloader, depending on the download mode. TaskParts bundles
 * the fetcher, board, settings, flags, message box, launcher, downloader and runner that the start
 * actions use, and the tests read back what each recorded. Folder naming is covered for titles
 * that clean down to nothing or to dots, for chapters sharing one title, and for a folder or list
 * that cannot be written. In those failure cases the task state and status line report the fault.
 * One test runs over a loopback HTTP server to follow page links end to end.
 */
#include "fakepagefetcher.h"
#include "loopbackserver.h"
#include "taskparts.h"
#include "testfiles.h"
#include "web/httppagefetcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace std::chrono_literals;

namespace {

const QString crlf = QStringLiteral("\r\n");

// A chapter of `pages` pages whose last page links back to the first; each page's comic image is
// wrapped in the link to the next one.
void serveChapter(LoopbackServer &server, const QString &prefix, int pages)
{
    // Page n links to n+1 and the last page back to 1; with 3 pages the links are 2, 3, 1, so
    // following them visits each page once and the list holds p1 to p3 without repeating.
    for (int page = 1; page <= pages; ++page) {
        // The arguments fill %1 with the prefix, %2 with the linked page and %3 with this page's
        // image number.
        const QString body = QStringLiteral("<html><head><title>t</title></head><body><a href=\"/%1/%2.html\">"
                                            "<img src=\"/%1/p%3.jpg\"></a></body></html>")
                                 .arg(prefix)
                                 .arg(page == pages ? 1 : page + 1)
                                 .arg(page);
        server.setResponse(QStringLiteral("/%1/%2.html").arg(prefix).arg(page),
                           LoopbackResponse::page(body.toLatin1()));
    }
}

// Bounds each loopback request to five seconds.
struct HttpTaskParts : TaskParts<HttpPageFetcher>
{
    HttpTaskParts() { fetcher.setTimeLimit(5s); }
};

// A fake page per address: a one-page chapter with one image.
void fakeChapter(FakePageFetcher &fetcher, const QString &address, const QString &image)
{
    // The body is just the image: no title and no link, so the chapter ends after one page with
    // one address.
    fetcher.setPage(address, QStringLiteral("<img src=\"%1\">").arg(image));
}

} // namespace

class TestTaskStart final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // autoOpen 1 opens the folder once the list is saved and 2 opens nothing. With 0 and the
    // shutdown flag set, the launcher is asked only for shutdown. In the launched column, "folder"
    // stands for a "folder:<path>" call.
    void listOnlyChapterOverHttp_data()
    {
        QTest::addColumn<int>("autoOpen");
        QTest::addColumn<bool>("shutdown");
        QTest::addColumn<QStringList>("launched");
        QTest::newRow("open the folder") << 1 << false << QStringList{QStringLiteral("folder")};
        QTest::newRow("indeterminate does not open") << 2 << false << QStringList{};
        QTest::newRow("off, shutdown box checked") << 0 << true << QStringList{QStringLiteral("shutdown")};
    }
    void listOnlyChapterOverHttp()
    {
        QFETCH(int, autoOpen);
        QFETCH(bool, shutdown);
        QFETCH(QStringList, launched);
        LoopbackServer server;
        serveChapter(server, QStringLiteral("c"), 3);
        HttpTaskParts parts;
        parts.settings.setAutoOpen(autoOpen);
        parts.flags.shutdownWhenDone = shutdown;
        // The folder name drops the colon and turns the question mark into a hyphen, giving "海贼王
        // 第1话-".
        const qint16 index = parts.addTask(QStringLiteral("海贼王: 第1话?"), server.url(QStringLiteral("/c/1.html")));
        parts.actions.select(index);

        parts.actions.startSelected();

        const QString folder = parts.download() + QStringLiteral("/海贼王 第1话-");
        // One address per image, each followed by CRLF; the file on disk ends with one CRLF more
        // than the text passed to listTexts.
        const QString listText = server.url(QStringLiteral("/c/p1.jpg")) + crlf + server.url(QStringLiteral("/c/p2.jpg")) +
                                 crlf + server.url(QStringLiteral("/c/p3.jpg")) + crlf;
        QCOMPARE(readBytes(folder + QStringLiteral("/Down.lst")), (listText + crlf).toLatin1());
        QCOMPARE(parts.listTexts, QStringList{listText});
        QCOMPARE(parts.messages.shown.size(), 1);
        QCOMPARE(parts.messages.shown.first().text,
                 QStringLiteral("文件列表存放于:\r\n") + folder + QStringLiteral("/Down.lst\r\n如需要自动下载,请进入设置中设置."));
        QCOMPARE(parts.messages.shown.first().title, QStringLiteral("Tavrin漫画下载器"));
        QCOMPARE(parts.messages.shown.first().buttons, MessageBox::Buttons::Ok);
        QCOMPARE(parts.messages.shown.first().icon, MessageBox::Icon::Information);
        // Only the first and last states are pinned; those in between depend on how many pages
        // were fetched.
        const QStringList states = parts.board.task(index).states;
        QCOMPARE(states.first(), QStringLiteral("获取地址中..."));
        QCOMPARE(states.last(), QStringLiteral("列表获取完毕"));
        QStringList expectedCalls;
        for (const QString &call : launched)
            expectedCalls << (call == u"folder" ? QStringLiteral("folder:") + folder : call);
        QCOMPARE(parts.launcher.calls, expectedCalls);
        // Download mode is left unset, so the list reaches no downloader and the runner is idle
        // once the start returns.
        QVERIFY(parts.downloader.started.isEmpty());
        QVERIFY(parts.runner.isIdle());
    }

    void downloadModeHandsTheListOver()
    {
        TaskParts<FakePageFetcher> parts;
        // With download mode on, the list goes to the downloader instead of a message box.
        parts.mode.setDownMode(true);
        fakeChapter(parts.fetcher, QStringLiteral("http://a/1"), QStringLiteral("http://a/1.jpg"));
        const qint16 index = parts.addTask(QStringLiteral("t"), QStringLiteral("http://a/1"));
        parts.actions.select(index);
        parts.actions.startSelected();
        QCOMPARE(parts.downloader.started.size(), 1);
        QCOMPARE(parts.downloader.started.first().task, index);
        QCOMPARE(parts.downloader.started.first().listText, QStringLiteral("http://a/1.jpg\r\n"));
        QCOMPARE(parts.downloader.started.first().folderPath, parts.download() + QStringLiteral("/t"));
        // The page each image was found on goes along for its Referer.
        QCOMPARE(parts.downloader.started.first().imagePages, QStringList{QStringLiteral("http://a/1")});
        QVERIFY(parts.messages.shown.isEmpty());
        // The task stays active until the downloader ends; downloader.end() releases the runner.
        QCOMPARE(parts.runner.activeTask(), std::optional<qint16>(index));
        parts.downloader.end();
        QVERIFY(parts.runner.isIdle());
    }

    // A task whose address is "列表" reads its list from the file already in its folder instead of
    // fetching. The lower-case "down.lst" is found too, and the list goes to the downloader even
    // in list-only mode.
    void savedListDownloadsInListOnlyMode()
    {
        TaskParts<FakePageFetcher> parts;
        const QString folder = parts.download() + QStringLiteral("/第1话");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeBytes(folder + QStringLiteral("/down.lst"), "http://a/1.jpg\r\n\r\nhttp://a/2.jpg\r\n\r\n"));
        const qint16 index = parts.addTask(QStringLiteral("第1话"), QStringLiteral("列表"));
        parts.actions.select(index);
        parts.actions.startSelected();
        QVERIFY(parts.fetcher.fetched.isEmpty());
        QCOMPARE(parts.downloader.started.size(), 1);
        // The text handed on has one trailing CRLF fewer than the file, and no image pages, since
        // nothing was fetched.
        QCOMPARE(parts.downloader.started.first().listText, QStringLiteral("http://a/1.jpg\r\n\r\nhttp://a/2.jpg\r\n"));
        QCOMPARE(parts.downloader.started.first().folderPath, folder);
        QVERIFY(parts.downloader.started.first().imagePages.isEmpty());
        // Rewritten with the same content, under the spelling it had.
        QCOMPARE(readBytes(folder + QStringLiteral("/down.lst")), QByteArray("http://a/1.jpg\r\n\r\nhttp://a/2.jpg\r\n\r\n"));
        QVERIFY(parts.board.task(index).states.isEmpty()); // the downloader reports from here on
    }

    // Both rows end with no list file, no message and no download. The failed fetch ends in the
    // failure state, while a saved-list task without a file returns to ready; the Download folder
    // exists either way.
    void nothingToSave_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("lastState");
        QTest::newRow("every fetch failed") << "http://a/none" << "下载失败......";
        QTest::newRow("saved list without a file") << "列表" << "就绪";
    }
    void nothingToSave()
    {
        QFETCH(QString, url);
        QFETCH(QString, lastState);
        TaskParts<FakePageFetcher> parts;
        // Reset 1 keeps the failing row to two fetches.
        parts.settings.setReset(1);
        const qint16 index = parts.addTask(QStringLiteral("t"), url);
        parts.actions.select(index);
        parts.actions.startSelected();
        QCOMPARE(parts.board.task(index).state, lastState);
        QVERIFY(QFile::exists(parts.download()));
        QVERIFY(!QFile::exists(parts.download() + QStringLiteral("/t/Down.lst")));
        QVERIFY(parts.messages.shown.isEmpty());
        QVERIFY(parts.downloader.started.isEmpty());
        QVERIFY(parts.runner.isIdle());
    }

    // A title made only of removed characters falls back to the folder "未命名", so the list never
    // lands directly in Download.
    void titleOfRemovedCharactersGetsAFolderOfItsOwn()
    {
        TaskParts<FakePageFetcher> parts;
        fakeChapter(parts.fetcher, QStringLiteral("http://a/1"), QStringLiteral("http://a/1.jpg"));
        parts.actions.select(parts.addTask(QStringLiteral(":/"), QStringLiteral("http://a/1")));
        parts.actions.startSelected();
        QCOMPARE(readBytes(parts.download() + QStringLiteral("/未命名/Down.lst")), QByteArray("http://a/1.jpg\r\n\r\n"));
        QVERIFY(!QFile::exists(parts.download() + QStringLiteral("/Down.lst")));
    }

    // ".." becomes "--", so the list stays inside Download and never reaches the app folder above
    // it.
    void dotsStayInsideDownload()
    {
        TaskParts<FakePageFetcher> parts;
        fakeChapter(parts.fetcher, QStringLiteral("http://a/1"), QStringLiteral("http://a/1.jpg"));
        parts.actions.select(parts.addTask(QStringLiteral(".."), QStringLiteral("http://a/1")));
        parts.actions.startSelected();
        QVERIFY(QFile::exists(parts.download() + QStringLiteral("/--/Down.lst")));
        QVERIFY(!QFile::exists(parts.appFolder.filePath(QStringLiteral("Down.lst"))));
    }

    // Many sites title every chapter alike: each chapter keeps a folder of its own, found again when
    // the same chapter starts again; a folder of an older run is taken back only with its own list.
    void chaptersOfOneTitleStayApart()
    {
        TaskParts<FakePageFetcher> parts;
        fakeChapter(parts.fetcher, QStringLiteral("http://a/1"), QStringLiteral("http://a/1.jpg"));
        fakeChapter(parts.fetcher, QStringLiteral("http://a/2"), QStringLiteral("http://a/2.jpg"));
        fakeChapter(parts.fetcher, QStringLiteral("http://a/3"), QStringLiteral("http://a/3.jpg"));
        const QString title = QStringLiteral("漫画 - 在线阅读");
        // An older run's folder, without a mark, holding chapter 3's list.
        QVERIFY(QDir().mkpath(parts.download() + QStringLiteral("/漫画 - 在线阅读 (3)")));
        QVERIFY(writeBytes(parts.download() + QStringLiteral("/漫画 - 在线阅读 (3)/Down.lst"), "http://a/3.jpg\r\n\r\n"));
        // Each call adds a new task with the shared title, starts it and returns the folder it was
        // given.
        const auto start = [&](const QString &address) {
            const qint16 index = parts.addTask(title, address);
            parts.actions.select(index);
            parts.actions.startSelected();
            return parts.core.start.folderOf(index);
        };
        const QString first = start(QStringLiteral("http://a/1"));
        const QString second = start(QStringLiteral("http://a/2"));
        const QString third = start(QStringLiteral("http://a/3"));
        // Starting chapter 1's address again must return chapter 1's first folder, not make a
        // fourth one.
        const QString firstAgain = start(QStringLiteral("http://a/1"));

        QCOMPARE(QFileInfo(first).fileName(), title);
        QCOMPARE(QFileInfo(second).fileName(), title + QStringLiteral(" (2)"));
        // The older " (3)" folder is taken by chapter 3 because it holds chapter 3's list; a
        // folder with another chapter's list would be skipped.
        QCOMPARE(QFileInfo(third).fileName(), title + QStringLiteral(" (3)"));
        QCOMPARE(firstAgain, first);
        QCOMPARE(readBytes(first + QStringLiteral("/Down.lst")), QByteArray("http://a/1.jpg\r\n\r\n"));
        QCOMPARE(readBytes(second + QStringLiteral("/Down.lst")), QByteArray("http://a/2.jpg\r\n\r\n"));
        // All four starts ran list-only, so nothing was downloaded.
        QCOMPARE(parts.downloader.started.size(), 0);
    }

    // The folder is made before any page is fetched, so failing to make it leaves the fetch log
    // empty and reports the path on the status line.
    void folderThatCannotBeMadeFailsVisibly()
    {
        TaskParts<FakePageFetcher> parts;
        fakeChapter(parts.fetcher, QStringLiteral("http://a/1"), QStringLiteral("http://a/1.jpg"));
        // A file where the task folder should go: no folder can take its name, even for root.
        QVERIFY(writeBytes(parts.download() + QStringLiteral("/t"), "x"));
        const qint16 index = parts.addTask(QStringLiteral("t"), QStringLiteral("http://a/1"));
        parts.actions.select(index);
        parts.actions.startSelected();
        QCOMPARE(parts.board.task(index).state, QStringLiteral("无法创建任务文件夹"));
        QVERIFY(parts.status.text().startsWith(QStringLiteral("无法创建任务文件夹: ")));
        QVERIFY(parts.fetcher.fetched.isEmpty());
        QVERIFY(parts.messages.shown.isEmpty());
    }

    // Saving the list fails after the fetch; the task shows the save failure, and neither a
    // message nor a download follows.
    void unwritableListFailsVisibly()
    {
        TaskParts<FakePageFetcher> parts;
        fakeChapter(parts.fetcher, QStringLiteral("http://a/1"), QStringLiteral("http://a/1.jpg"));
        // A folder where the list file should go: no file can take its name.
        QVERIFY(QDir().mkpath(parts.download() + QStringLiteral("/t/Down.lst")));
        const qint16 index = parts.addTask(QStringLiteral("t"), QStringLiteral("http://a/1"));
        parts.actions.select(index);
        parts.actions.startSelected();
        QCOMPARE(parts.board.task(index).state, QStringLiteral("无法保存图片列表"));
        QVERIFY(parts.status.text().startsWith(QStringLiteral("无法保存图片列表: ")));
        QVERIFY(parts.messages.shown.isEmpty());
        QVERIFY(parts.downloader.started.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTaskStart)
#include "tst_taskstart.moc"
