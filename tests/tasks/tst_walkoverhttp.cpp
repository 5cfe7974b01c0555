/*
 * Drives the image walk end to end against a local HTTP or HTTPS server, using the real page
 * fetcher. Each test sets the server's answer for each path and builds an HttpWalkRig. Its run
 * adds a task to the board and starts BuildImageList from that task's address. The test then
 * checks the outcome, the image list written to result, how often each path was requested and the
 * task's state messages. The rig keeps the task index between run and runAgain, so a paused walk
 * can be resumed from the address the board now holds for it.
 */
#include "loopbackserver.h"
#include "walkparts.h"
#include "web/httppagefetcher.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

// The test pages are ASCII, which reads the same in the charset they declare.
QByteArray asciiBytes(const QString &text)
{
    // toLatin1 keeps each ASCII character as one byte, so the served bytes equal the text;
    // characters outside Latin-1 would be replaced, so bodies built with it must stay ASCII.
    return text.toLatin1();
}

// The fetcher, board, walk, settings and flags used below are not declared here and come from
// WalkParts, built with the real HTTP fetcher.
struct HttpWalkRig : WalkParts<HttpPageFetcher>
{
    // Board index of the task that run adds; it stays -1 until run is called, so runAgain and
    // states are only meaningful after run.
    qint16 index = -1;

    // Five seconds is the limit for tests whose server answers; the stall test lowers it after
    // construction.
    HttpWalkRig() { fetcher.setTimeLimit(5s); }

    ImageWalk::Outcome run(const QString &first, QString &result)
    {
        // The task is named "chapter" and starts at first; its index is kept so runAgain and
        // states refer to the same task.
        index = board.addTask(QStringLiteral("chapter"), first);
        return runAgain(result);
    }
    // The task started once more, from the address it holds now.
    ImageWalk::Outcome runAgain(QString &result)
    {
        // The same index goes to BuildImageList; the pause test shows the board's address for it
        // has moved on to the next page after a pause.
        return walk.BuildImageList(board.GetURL(index), index, result);
    }
    // A copy of the messages the walk recorded for this task, for the tests to compare.
    QStringList states() const { return board.task(index).states; }
};

// Serves pages 1 to pages at /c/N.html. Each page has a shared logo outside any link and its own
// image /p/N.jpg inside the link to the next page. The last page links back to page 1, so with
// pages = 3 the chain is 1→2→3→1 and the walk must end without reading page 1 again.
void serveChapter(LoopbackServer &server, int pages)
{
    for (int page = 1; page <= pages; ++page) {
        // The second argument picks the link target: page + 1, or 1 on the last page.
        const QString body =
            QStringLiteral("<html><head><meta charset=\"gbk\"><title>page %1</title></head><body>"
                           "<img src=\"/img/logo.png\"><a href=\"/c/%2.html\"><img "
                           "src=\"/p/%1.jpg\"></a></body></html>")
                .arg(page)
                .arg(page == pages ? 1 : page + 1);
        server.setResponse(QStringLiteral("/c/%1.html").arg(page), LoopbackResponse::page(asciiBytes(body)));
    }
}

// The list the walk is expected to write: each image address followed by CR LF, in the given page
// order, so {1, 2} gives /p/1.jpg then /p/2.jpg. The logo never appears in it.
QString imagesOf(const LoopbackServer &server, const QList<int> &pages)
{
    QString list;
    for (int page : pages)
        list += server.url(QStringLiteral("/p/%1.jpg").arg(page)) + QStringLiteral("\r\n");
    return list;
}

} // namespace

class TestWalkOverHttp final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs the chapter test once over plain HTTP and once over HTTPS.
    void threePageChapter_data()
    {
        QTest::addColumn<bool>("https");
        QTest::newRow("http") << false;
        QTest::newRow("https") << true;
    }
    void threePageChapter()
    {
        QFETCH(bool, https);
        LoopbackServer server(https ? LoopbackServer::Scheme::Https : LoopbackServer::Scheme::Http);
        QVERIFY(server.isListening());
        serveChapter(server, 3);
        HttpWalkRig rig;
        // The fetcher is given the loopback server's certificate to trust, which the HTTPS row
        // needs to connect.
        rig.fetcher.trustCertificate(LoopbackServer::certificate());
        QString result;
        QCOMPARE(rig.run(server.url(QStringLiteral("/c/1.html")), result), ImageWalk::Outcome::Finished);
        const QString expected = server.url(QStringLiteral("/p/1.jpg")) + QStringLiteral("\r\n") +
                                 server.url(QStringLiteral("/p/2.jpg")) + QStringLiteral("\r\n") +
                                 server.url(QStringLiteral("/p/3.jpg")) + QStringLiteral("\r\n");
        QCOMPARE(result, expected);
        // Exactly one request per page: the link from page 3 back to page 1 does not cause a
        // second fetch.
        for (int page = 1; page <= 3; ++page)
            QCOMPARE(server.requestCount(QStringLiteral("/c/%1.html").arg(page)), 1);
        // The last state is the message the walk records once every link has been found.
        QCOMPARE(rig.states().last(), QStringLiteral("链接已全部被找到!开始下载..."));
    }

    // Each attempt waits out the (shortened) time limit; the last one gives up.
    void stalledServerIsRetriedThenFails_data()
    {
        // reset is the number of attempts allowed for the page; after is the list of messages
        // expected after the start message.
        QTest::addColumn<int>("reset");
        QTest::addColumn<QStringList>("after");
        const QString failed = QStringLiteral("下载失败......");
        QStringList five;
        // five holds the four retry messages of a five-attempt run, numbered 1 to 4.
        for (int attempt = 1; attempt <= 4; ++attempt)
            five.append(QStringLiteral("第%1次失败，重试......").arg(attempt));
        QTest::newRow("5") << 5 << five + QStringList{failed};
        // Each row takes reset - 1 retry messages and ends with the failure message; reset 3 gives
        // retries 1 and 2, then failed.
        QTest::newRow("3") << 3 << five.mid(0, 2) + QStringList{failed};
        // With one attempt there is no retry, only the failure message.
        QTest::newRow("1") << 1 << QStringList{failed};
    }
    void stalledServerIsRetriedThenFails()
    {
        QFETCH(int, reset);
        QFETCH(QStringList, after);
        LoopbackServer server;
        server.setResponse(QStringLiteral("/c/1.html"), LoopbackResponse::stall());
        HttpWalkRig rig;
        // The short limit keeps the test quick: with reset 5 the walk waits about 5 × 200 ms
        // before it gives up.
        rig.fetcher.setTimeLimit(200ms);
        rig.settings.setReset(qint16(reset));
        QString result;
        QCOMPARE(rig.run(server.url(QStringLiteral("/c/1.html")), result), ImageWalk::Outcome::Failed);
        QVERIFY(result.isEmpty());
        QCOMPARE(rig.states(), QStringList{QStringLiteral("下载开始,搜寻资源中...")} + after);
        // One request per attempt, so the server sees exactly reset requests.
        QCOMPARE(server.requestCount(QStringLiteral("/c/1.html")), reset);
    }

    // The pause button is pressed while the walk waits for page 2: that page is still read and
    // its next page chosen, then the walk stops; started again, it goes on from page 3.
    void pauseDuringAFetchAndContinue()
    {
        LoopbackServer server;
        serveChapter(server, 3);
        HttpWalkRig rig;
        // The pause flag is set from the server's request signal when page 2 is asked for, that
        // is, while the walk is still waiting on that fetch.
        connect(&server, &LoopbackServer::requestReceived, this, [&](const LoopbackRequest &request) {
            if (request.target == "/c/2.html")
                rig.flags.pauseFlag = true;
        });
        QString result;
        QCOMPARE(rig.run(server.url(QStringLiteral("/c/1.html")), result), ImageWalk::Outcome::Paused);
        // Page 2 was still read, so images 1 and 2 are already in the result.
        QCOMPARE(result, imagesOf(server, {1, 2}));
        QCOMPARE(rig.states().mid(rig.states().size() - 2),
                 (QStringList{QStringLiteral("寻找成功:当前为第2页"), QStringLiteral("用户暂停...")}));
        // The board's address has moved to page 3, which has not been requested yet.
        QCOMPARE(rig.board.GetURL(rig.index), server.url(QStringLiteral("/c/3.html")));
        QCOMPARE(server.requestCount(QStringLiteral("/c/3.html")), 0);

        // Drops the handler so nothing sets the pause flag during the resumed run.
        server.disconnect(this);
        QString continued;
        QCOMPARE(rig.runAgain(continued), ImageWalk::Outcome::Finished);
        // The resumed run writes the whole list from 1 to 3 into a fresh string, so the walk kept
        // the images it found before the pause.
        QCOMPARE(continued, imagesOf(server, {1, 2, 3}));
        // Still one request per page: the pause neither fetched page 2 again nor skipped page 3.
        for (int page = 1; page <= 3; ++page)
            QCOMPARE(server.requestCount(QStringLiteral("/c/%1.html").arg(page)), 1);
        QCOMPARE(rig.states().last(), QStringLiteral("链接已全部被找到!开始下载..."));
    }

    // An error page is a page: it is analysed (nothing on it here), and the walk ends with the
    // images found so far instead of retrying it and dropping them.
    void errorPageEndsTheWalkWithTheImagesSoFar()
    {
        LoopbackServer server;
        serveChapter(server, 3);
        // Page 2 answers with status 400 and a body with no images or links.
        server.setResponse(QStringLiteral("/c/2.html"),
                           LoopbackResponse::withStatus(400, "<html><title>400 Bad Request</title></html>"));
        HttpWalkRig rig;
        QString result;
        QCOMPARE(rig.run(server.url(QStringLiteral("/c/1.html")), result), ImageWalk::Outcome::Finished);
        // Only page 1's image, and page 2 requested once: the error page was not retried.
        QCOMPARE(result, imagesOf(server, {1}));
        QCOMPARE(server.requestCount(QStringLiteral("/c/2.html")), 1);
        QCOMPARE(rig.states().last(), QStringLiteral("链接已全部被找到!开始下载..."));
    }

    // Each page is read in the charset it declares: an HZ page is read, not taken for an empty
    // chapter, and a character cut right before the link does not take the link with it.
    void chapterInADeclaredCharset_data()
    {
        QTest::addColumn<QByteArray>("declaration");
        QTest::addColumn<QByteArray>("beforeLink");
        QTest::newRow("hz-gb-2312, ASCII") << QByteArray("<meta charset=hz-gb-2312>") << QByteArray("next");
        // HZ-escaped text between ~{ and ~} comes before the link, and the link after it must
        // still be found.
        QTest::newRow("hz-gb-2312 with GB2312 text")
            << QByteArray("<meta charset=hz-gb-2312>") << QByteArray("~{Dc:C~}");
        // 你 and the lead byte of 好, the description cut in the middle of a character.
        QTest::newRow("big5 with a cut character before the link")
            << QByteArray("<meta charset=big5>") << QByteArray("\xA7\x41\xA6");
        // A byte pair the row calls bad; the link right after it must survive it.
        QTest::newRow("big5 with a bad pair before the link")
            << QByteArray("<meta charset=big5>") << QByteArray("\xA1\x91");
    }
    void chapterInADeclaredCharset()
    {
        QFETCH(QByteArray, declaration);
        QFETCH(QByteArray, beforeLink);
        LoopbackServer server;
        // Two pages that link to each other, each with its own image inside the link. The bytes
        // before the link are written raw, as they stand in the declared charset.
        for (int page = 1; page <= 2; ++page) {
            const QByteArray next = QByteArray::number(page == 2 ? 1 : 2);
            const QByteArray body = "<html><head>" + declaration + "</head><body>" + beforeLink +
                                    "<a href=\"/c/" + next + ".html\"><img src=\"/p/" +
                                    QByteArray::number(page) + ".jpg\"></a></body></html>";
            server.setResponse(QStringLiteral("/c/%1.html").arg(page), LoopbackResponse::page(body));
        }
        HttpWalkRig rig;
        QString result;
        QCOMPARE(rig.run(server.url(QStringLiteral("/c/1.html")), result), ImageWalk::Outcome::Finished);
        QCOMPARE(result, imagesOf(server, {1, 2}));
        // Page 2 fetched once: the link back to page 1 ends the walk.
        QCOMPARE(server.requestCount(QStringLiteral("/c/2.html")), 1);
    }

    void emptyAnswerIsRetried()
    {
        LoopbackServer server;
        // The first answer is only blank space and the second a page with one image. The walk must
        // retry the blank answer instead of finishing with nothing.
        server.setResponses(
            QStringLiteral("/c/1.html"),
            {LoopbackResponse::page(" \r\n"),
             LoopbackResponse::page(asciiBytes(QStringLiteral("<body><img src=\"/p/1.jpg\"></body>")))});
        HttpWalkRig rig;
        QString result;
        QCOMPARE(rig.run(server.url(QStringLiteral("/c/1.html")), result), ImageWalk::Outcome::Finished);
        QCOMPARE(result, server.url(QStringLiteral("/p/1.jpg")) + QStringLiteral("\r\n"));
        // The retry shows up as the first-failure message among the task's states.
        QVERIFY(rig.states().contains(QStringLiteral("第1次失败，重试......")));
    }
};

QTEST_GUILESS_MAIN(TestWalkOverHttp)
#include "tst_walkoverhttp.moc"
