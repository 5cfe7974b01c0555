#include "app/mode.h"
#include "app/settings.h"
#include "fakeboard.h"
#include "fakepagefetcher.h"
#include "loopbackserver.h"
#include "recordingstatusline.h"
#include "recordingwindowlock.h"
#include "tasks/newtaskaddress.h"
#include "tasks/taskcreation.h"
#include "web/httppagefetcher.h"
#include "web/pagebody.h"

#include <QFile>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// The fakes are declared before creation, so they are constructed first and the references
// TaskCreation takes are valid when it is built; moving creation above them would hand it
// unconstructed objects.
struct CreationRig
{
    FakePageFetcher fetcher;
    FakeBoard board;
    RecordingStatusLine status;
    RecordingWindowLock lock;
    Settings settings;
    Mode mode;
    TaskCreation creation{fetcher, board, status, lock, settings, mode};
};

QString fixturePage(const QString &site, const QString &file)
{
    QFile in(QStringLiteral(":/sites/%1/%2").arg(site, file));
    return in.open(QIODevice::ReadOnly) ? decodePageBody(in.readAll()) : QString();
}

} // namespace

class TestTaskCreation final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clipboardPickUp_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("expected"); // empty: the box stays
        QTest::newRow("address into the default box")
            << "http://comic.example/1.html" << "http://" << "http://comic.example/1.html";
        QTest::newRow("https too: it starts with http") << "https://c.example/" << "http://" << "https://c.example/";
        QTest::newRow("upper-case HTTP is not taken") << "HTTP://comic.example/" << "http://" << "";
        QTest::newRow("another address is kept") << "http://new.example/" << "http://old.example/" << "";
        QTest::newRow("default box with a blank") << "http://new.example/" << "http:// " << "";
        QTest::newRow("plain text") << "hello" << "http://" << "";
        QTest::newRow("empty clipboard") << "" << "http://" << "";
    }
    void clipboardPickUp()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, box);
        QFETCH(QString, expected);
        QCOMPARE(::clipboardPickUp(clipboard, box).value_or(QString()), expected);
    }

    void completion_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("fetched");
        QTest::newRow("complete") << "http://a.example/1" << "http://a.example/1";
        QTest::newRow("secure kept") << "https://a.example/1" << "https://a.example/1";
        QTest::newRow("no scheme") << "a.example/1" << "http://a.example/1";
        QTest::newRow("empty box") << "" << "http://";
        QTest::newRow("upper-case scheme gets the prefix") << "HTTP://a.example/" << "http://HTTP://a.example/";
        QTest::newRow("ftp gets the prefix") << "ftp://a.example/" << "http://ftp://a.example/";
    }
    void completion()
    {
        QFETCH(QString, box);
        QFETCH(QString, fetched);
        QCOMPARE(completeTaskAddress(box), fetched);
    }

    // Rows pin the extraction as it stands: lower-case match only, text taken raw from seven
    // characters past the start of "<title" up to the next "</title>", with no trimming or entity
    // decoding. For "<title</title>" the closing tag starts at 6, before the text would start at
    // 7, so it fails; any failure gives "Cannot get the title".
    void title_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << "<html><title>第1话</title></html>" << "第1话";
        QTest::newRow("ends in a blank") << "<title>Chapter 1 </title>" << "Chapter 1 ";
        QTest::newRow("line breaks and entities kept") << "<title>\r\nA &amp; B\r\n</title>" << "\r\nA &amp; B\r\n";
        QTest::newRow("attributes: 7 characters skipped") << "<title lang=\"zh\">X</title>" << "lang=\"zh\">X";
        QTest::newRow("upper-case tag not found") << "<TITLE>X</TITLE>" << "Cannot get the title";
        QTest::newRow("no closing tag") << "<title>X" << "Cannot get the title";
        QTest::newRow("empty page") << "" << "Cannot get the title";
        QTest::newRow("closing tag inside the opening one") << "<title</title>" << "Cannot get the title";
        QTest::newRow("closing tag right after the opening") << "<title></title>" << "";
        QTest::newRow("closing before opening") << "</title><title>" << "Cannot get the title";
    }
    void title()
    {
        QFETCH(QString, page);
        QFETCH(QString, title);
        QCOMPARE(ExtractTitle(page), title);
    }

    // Reset r means one first attempt plus r retries, so reset 5 gives 6 fetches; zero or a
    // negative value gives a single attempt.
    void retriesThenAddsUntitled_data()
    {
        QTest::addColumn<int>("reset");
        QTest::addColumn<int>("fetches");
        QTest::newRow("reset 5") << 5 << 6;
        QTest::newRow("reset 1") << 1 << 2;
        QTest::newRow("reset 0: no retry") << 0 << 1;
        QTest::newRow("reset below 0: no retry") << -3 << 1;
    }
    void retriesThenAddsUntitled()
    {
        QFETCH(int, reset);
        QFETCH(int, fetches);
        CreationRig rig;
        rig.settings.setReset(qint16(reset));
        // Asserts on every fetch that the window stays locked while the title is being fetched.
        rig.fetcher.duringFetch = [&](const QString &) { QVERIFY(rig.lock.locked()); };
        // The fake fetcher has no page for this address, so every attempt fails; create also
        // writes the completed address back into box.
        QString box = QStringLiteral("unreachable.example/1.html");

        const std::optional<qint16> index = rig.creation.create(box);

        QVERIFY(index);
        QCOMPARE(box, QStringLiteral("http://unreachable.example/1.html"));
        QCOMPARE(rig.fetcher.fetched, QStringList(fetches, box));
        // For reset 1 the status goes from the fetching label to one retry label numbered 1, then
        // back to ready; retry labels count from 1 to fetches minus 1.
        QStringList labels{QStringLiteral("获取标题中...")};
        for (int i = 1; i < fetches; ++i)
            labels << QStringLiteral("第%1次失败，重试...").arg(i);
        labels << QStringLiteral("就绪");
        QCOMPARE(rig.status.texts, labels);
        QVERIFY(!rig.lock.locked());
        // Even when every attempt fails a task is added, with the fixed fallback title, the
        // completed address, ready state and zero progress.
        QCOMPARE(rig.board.task(*index).title, QStringLiteral("Cannot get the title"));
        QCOMPARE(rig.board.task(*index).url, box);
        QCOMPARE(rig.board.task(*index).state, QStringLiteral("就绪"));
        QCOMPARE(rig.board.task(*index).progress, 0.0);
    }

    void secondAttemptGivesTheTitle()
    {
        CreationRig rig;
        QString box = QStringLiteral("http://a.example/1.html");
        // An empty first answer counts as a failure and triggers a retry; the second carries a
        // title, so fetching stops at two and the title keeps its trailing blank.
        rig.fetcher.setAnswers(box, {QString(), QStringLiteral("<title>第2话 </title>")});
        const std::optional<qint16> index = rig.creation.create(box);
        QCOMPARE(rig.fetcher.fetched.size(), 2);
        QCOMPARE(rig.board.task(*index).title, QStringLiteral("第2话 "));
        QVERIFY(!rig.lock.locked());
    }

    // A series' page adds no task: its whole index comes back, all three pages of it read with
    // the window locked. A chapter's page adds its task as ever, and an index with a page
    // missing adds nothing and says so.
    void seriesPageGivesItsIndexInsteadOfATask()
    {
        // Pages 2 and 3 of the index are served at "?page=N" after the first address, and the
        // three fixture pages together give 12 chapters.
        CreationRig rig;
        const QString first = QStringLiteral("http://comic.test/series/55/");
        for (const int page : {1, 2, 3}) {
            const QString address = page == 1 ? first : first + QStringLiteral("?page=%1").arg(page);
            rig.fetcher.setPage(
                address, fixturePage(QStringLiteral("index-paged"), QStringLiteral("%1.html").arg(page)));
        }
        rig.fetcher.duringFetch = [&](const QString &) { QVERIFY(rig.lock.locked()); };
        QString box = QStringLiteral("comic.test/series/55/");
        // A series page returns its index and no task, leaves the board empty and puts the status
        // back to ready.
        TaskCreation::Created created = rig.creation.createOrFindSeries(box);
        QVERIFY(!created.task);
        QVERIFY(created.series);
        QCOMPARE(created.series->title, QStringLiteral("潮汐之间"));
        QCOMPARE(created.series->chapters.size(), 12);
        QCOMPARE(created.series->chapters.first().title, QStringLiteral("第1话"));
        QCOMPARE(rig.fetcher.fetched.size(), 3);
        QCOMPARE(rig.board.Count(), 0);
        QCOMPARE(rig.status.text(), QStringLiteral("就绪"));
        QVERIFY(!rig.lock.locked());

        // Blanking the third page makes the whole index fail: no task, no series, and the status
        // line names the page that could not be read.
        rig.fetcher.setPage(first + QStringLiteral("?page=3"), QString());
        created = rig.creation.createOrFindSeries(box);
        QVERIFY(!created.task && !created.series);
        QCOMPARE(rig.status.text(), QStringLiteral("无法读取章节列表: ") + first + QStringLiteral("?page=3"));
        QCOMPARE(rig.board.Count(), 0);

        // A chapter page with a title and an image link takes the plain path and adds a task
        // titled from its page.
        QString chapter = QStringLiteral("http://comic.test/series/55/c/1001.html");
        rig.fetcher.setPage(
            chapter,
            QStringLiteral("<title>第1话</title><a href=\"1001_2.html\"><img src=\"/p/1.jpg\"></a>"));
        created = rig.creation.createOrFindSeries(chapter);
        QVERIFY(created.task && !created.series);
        QCOMPARE(rig.board.task(*created.task).title, QStringLiteral("第1话"));
    }

    // Uses the real HTTP fetcher: the body carries raw bytes and declares gbk in a meta tag, so
    // the expected title only comes out if the body is decoded by that charset; one request shows
    // no retry was needed.
    void titleOverHttp()
    {
        LoopbackServer server;
        server.setResponse(QStringLiteral("/c/1.html"),
                           LoopbackResponse::page(QByteArray("<html><head><meta charset=gbk><title>") +
                                                  QByteArray::fromHex("b5da31bbb0") + "</title></head></html>"));
        HttpPageFetcher fetcher;
        fetcher.setTimeLimit(5s);
        FakeBoard board;
        RecordingStatusLine status;
        RecordingWindowLock lock;
        Settings settings;
        Mode mode;
        TaskCreation creation(fetcher, board, status, lock, settings, mode);
        QString box = server.url(QStringLiteral("/c/1.html"));
        const std::optional<qint16> index = creation.create(box);
        QVERIFY(index);
        QCOMPARE(board.task(*index).title, QStringLiteral("第1话"));
        QCOMPARE(server.requestCount(QStringLiteral("/c/1.html")), 1);
    }
};

QTEST_GUILESS_MAIN(TestTaskCreation)
#include "tst_taskcreation.moc"
