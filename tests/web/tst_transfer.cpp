/*
 * Exercises Transfer, which fetches one address through a QNetworkAccessManager and reports
 * through headArrived, readyRead, bodyEnded and requestFailed. init gives each test a new
 * LoopbackServer, manager and Transfer, and cleanup frees them. Responses are scripted per path
 * with LoopbackResponse, including framing, pacing, drops, stalls and redirects, and the server
 * records the requests it gets so their headers can be checked. Most tests go through runTransfer,
 * which collects a run into a TransferRun. The rest start the transfer by hand to hold it, cancel
 * it or read it in pieces.
 */
#include "closedport.h"
#include "loopbackserver.h"
#include "transferrun.h"
#include "web/browserheaders.h"
#include "web/transfer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSignalSpy>

#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;

// Lets LoopbackResponse be a QTest data column and be taken back with QFETCH.
Q_DECLARE_METATYPE(LoopbackResponse)

namespace {

// Pseudo-random bytes from a fixed seed: the same size and seed always give the same bytes, and a
// dropped or shifted byte shows up in a comparison, which it might not with repeated filler.
// Qt::Uninitialized skips zero-filling because the loop overwrites every byte.
QByteArray imageBytes(qint64 size, quint32 seed = 1)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    for (char &byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

// An image response: the body is served as image/jpeg with the chosen framing. The framing
// controls how the body's end is signalled: a Content-Length, chunks, or closing the connection.
LoopbackResponse image(const QByteArray &body, LoopbackResponse::Framing framing)
{
    LoopbackResponse response = LoopbackResponse::page(body, "image/jpeg");
    response.framing = framing;
    return response;
}

} // namespace

class TestTransfer final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void readsWholeBody_data();
    void readsWholeBody();
    void brokenBodyIsReported_data();
    void brokenBodyIsReported();
    void failureBeforeResponse_data();
    void failureBeforeResponse();
    void errorStatusIsAResponse();
    void followsRedirects_data();
    void followsRedirects();
    void refusesOtherAddresses_data();
    void refusesOtherAddresses();
    void asksForUnpackedBodiesOverOneConnection();
    void sendsBrowserHeadersThroughRedirects_data();
    void sendsBrowserHeadersThroughRedirects();
    void heldBodyHoldsTheServerBack();
    void timeHeldIsNoFailure();
    void cancelSilencesTheRequest();
    void httpsWithTrustedCertificate();

private:
    // Runs one request to `path` on the per-test server. Any referer, resume offset or validator
    // in `extra` is kept.
    TransferRun run(const QString &path, const Transfer::Request &extra = {});

    // Each test gets its own objects, created in init and deleted in cleanup.
    LoopbackServer *m_server = nullptr;
    QNetworkAccessManager *m_network = nullptr;
    Transfer *m_transfer = nullptr;
};

void TestTransfer::init()
{
    m_server = new LoopbackServer;
    QVERIFY(m_server->isListening());
    m_network = new QNetworkAccessManager;
    // The Transfer holds a reference to the manager, so the manager must outlive it; cleanup
    // deletes them in that order.
    m_transfer = new Transfer(*m_network);
    // A limit of 3s is generous for the loopback server. Tests that expect a stall or silence to
    // fail lower it to 300ms or 200ms so the failure comes quickly.
    m_transfer->setIdleLimit(3s);
}

void TestTransfer::cleanup()
{
    // The transfer goes first, because it refers to the manager; the server goes last.
    delete m_transfer;
    delete m_network;
    delete m_server;
}

TransferRun TestTransfer::run(const QString &path, const Transfer::Request &extra)
{
    Transfer::Request request = extra;
    request.address = m_server->url(path);
    // Only the address comes from the server. Every other field of the request is the caller's.
    return runTransfer(*m_transfer, request, 30000);
}

void TestTransfer::readsWholeBody_data()
{
    QTest::addColumn<LoopbackResponse>("response");
    QTest::addColumn<qint64>("contentLength"); // -1: none announced

    // One 25000-byte body shared by all rows, so only the framing and pacing differ between them.
    const QByteArray body = imageBytes(25000);
    QTest::newRow("content length") << image(body, LoopbackResponse::Framing::ContentLength) << qint64(25000);
    QTest::newRow("empty body") << image({}, LoopbackResponse::Framing::ContentLength) << qint64(0);
    QTest::newRow("chunked") << image(body, LoopbackResponse::Framing::Chunked) << qint64(-1);
    QTest::newRow("until close") << image(body, LoopbackResponse::Framing::UntilClose) << qint64(-1);
    // 3000 bytes per 5ms tick needs 9 ticks for 25000 bytes, 8 full ones and one of 1000, which is
    // about 45ms. That is slow but steady and far inside the 3s idle limit, so it must arrive
    // whole.
    LoopbackResponse slow = image(body, LoopbackResponse::Framing::ContentLength);
    slow.bytesPerTick = 3000;
    slow.tick = 5ms;
    QTest::newRow("slow body") << slow << qint64(25000);
}

void TestTransfer::readsWholeBody()
{
    QFETCH(LoopbackResponse, response);
    QFETCH(qint64, contentLength);
    m_server->setResponse(QStringLiteral("/1.jpg"), response);
    std::optional<qint64> announced;
    // Takes the announced length at the moment the head arrives. If headArrived never fires,
    // value_or gives -1, which the chunked and until-close rows expect anyway. The heads count
    // below is what proves the head came.
    connect(m_transfer, &Transfer::headArrived, this, [&] { announced = m_transfer->contentLength(); });

    const TransferRun result = run(QStringLiteral("/1.jpg"));
    QCOMPARE(result.end, TransferRun::End::BodyEnded);
    QCOMPARE(result.heads, 1);
    QCOMPARE(result.status, 200);
    QCOMPARE(announced.value_or(-1), contentLength);
    QCOMPARE(m_transfer->header("Content-Type"), QStringLiteral("image/jpeg"));
    QCOMPARE(result.body, response.body);
    QCOMPARE(result.bodyFailure, QString());
    QVERIFY(m_transfer->atEnd());
}

void TestTransfer::brokenBodyIsReported_data()
{
    QTest::addColumn<LoopbackResponse>("response");

    // A 40000-byte body broken three ways: the connection closes after 15000 bytes; the server
    // announces 45000 bytes and sends only 40000; or it stops sending after 15000 bytes.
    const QByteArray body = imageBytes(40000);
    LoopbackResponse dropped = image(body, LoopbackResponse::Framing::ContentLength);
    dropped.dropAfter = 15000;
    QTest::newRow("connection dropped") << dropped;
    LoopbackResponse lying = image(body, LoopbackResponse::Framing::ContentLength);
    lying.contentLength = body.size() + 5000;
    QTest::newRow("longer length announced") << lying;
    LoopbackResponse stalled = image(body, LoopbackResponse::Framing::ContentLength);
    stalled.stallAfter = 15000;
    QTest::newRow("body stalls") << stalled;
}

void TestTransfer::brokenBodyIsReported()
{
    QFETCH(LoopbackResponse, response);
    // The stall row can fail only through the idle limit, so it is shortened to end the run long
    // before runTransfer's own limit.
    m_transfer->setIdleLimit(300ms);
    m_server->setResponse(QStringLiteral("/1.jpg"), response);

    const TransferRun result = run(QStringLiteral("/1.jpg"));
    // A broken body still ends with bodyEnded, not requestFailed. What was received must be a
    // prefix of the real body and shorter than the 45000 bytes announced, and bodyFailure must
    // name the break.
    QCOMPARE(result.end, TransferRun::End::BodyEnded);
    QVERIFY(response.body.startsWith(result.body));
    QVERIFY(result.body.size() < response.body.size() + 5000);
    QVERIFY2(!result.bodyFailure.isEmpty(), "a broken body must not pass for a whole one");
}

void TestTransfer::failureBeforeResponse_data()
{
    QTest::addColumn<bool>("silentServer");
    QTest::addColumn<int>("code");
    // A port where nothing listens is refused at once. A server that accepts and never answers can
    // only fail when the 300ms idle limit times it out.
    QTest::newRow("nobody listening") << false << int(QNetworkReply::ConnectionRefusedError);
    QTest::newRow("server never answers") << true << int(QNetworkReply::TimeoutError);
}

void TestTransfer::failureBeforeResponse()
{
    QFETCH(bool, silentServer);
    QFETCH(int, code);
    m_transfer->setIdleLimit(300ms);
    // The stalled route is set for both rows, but only the silent-server row reaches it.
    m_server->setResponse(QStringLiteral("/1.jpg"), LoopbackResponse::stall());
    const QString address = silentServer ? m_server->url(QStringLiteral("/1.jpg"))
                                         : QStringLiteral("http://127.0.0.1:%1/1.jpg").arg(closedPort());
    QSignalSpy failed(m_transfer, &Transfer::requestFailed);

    // `{address}` fills only the address field of the request. The limit of 3000 leaves time for
    // the 300ms idle timeout to fire.
    const TransferRun result = runTransfer(*m_transfer, {address}, 3000);
    QCOMPARE(result.end, TransferRun::End::RequestFailed);
    QCOMPARE(result.heads, 0);
    QCOMPARE(result.failureCode, code);
    QVERIFY(!result.failureText.isEmpty());
    // The short wait gives a second, late requestFailed a chance to show up; the spy must still
    // count exactly one.
    QTest::qWait(100);
    QCOMPARE(failed.size(), 1);
}

// The status is for the reader to judge; the transfer itself delivered a response.
void TestTransfer::errorStatusIsAResponse()
{
    // A 404 with a body counts as a finished response: the body ends normally and bodyFailure
    // stays empty.
    m_server->setResponse(QStringLiteral("/1.jpg"), LoopbackResponse::withStatus(404, "no such image"));
    const TransferRun result = run(QStringLiteral("/1.jpg"));
    QCOMPARE(result.end, TransferRun::End::BodyEnded);
    QCOMPARE(result.status, 404);
    QCOMPARE(result.bodyFailure, QString());
}

void TestTransfer::followsRedirects_data()
{
    QTest::addColumn<QByteArray>("location");
    QTest::addColumn<int>("status");
    QTest::newRow("relative") << QByteArray("/real.jpg") << 200;
    // A redirect to a scheme other than HTTP is not followed. The 302 itself is delivered as the
    // response, so its body is not compared.
    QTest::newRow("to another scheme stays a redirect") << QByteArray("ftp://127.0.0.1/real.jpg") << 302;
}

void TestTransfer::followsRedirects()
{
    QFETCH(QByteArray, location);
    QFETCH(int, status);
    const QByteArray body = imageBytes(30000);
    m_server->setResponse(QStringLiteral("/1.jpg"), LoopbackResponse::redirect(location));
    m_server->setResponse(QStringLiteral("/real.jpg"), image(body, LoopbackResponse::Framing::ContentLength));

    const TransferRun result = run(QStringLiteral("/1.jpg"));
    QCOMPARE(result.end, TransferRun::End::BodyEnded);
    // A followed redirect shows up as a single head, the final one. /1.jpg must be requested
    // exactly once, so the redirect is not retried.
    QCOMPARE(result.heads, 1);
    QCOMPARE(result.status, status);
    if (status == 200)
        QCOMPARE(result.body, body);
    QCOMPARE(m_server->requestCount(QStringLiteral("/1.jpg")), 1);
}

void TestTransfer::refusesOtherAddresses_data()
{
    QTest::addColumn<QString>("address");
    // An empty line, non-web schemes, a path with no scheme, and an address with no host. start
    // must reject every one.
    QTest::newRow("empty line") << QString();
    QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1/1.jpg");
    QTest::newRow("local file") << QStringLiteral("file:///etc/hostname");
    QTest::newRow("script") << QStringLiteral("javascript:alert(1)");
    QTest::newRow("relative") << QStringLiteral("/p/1.jpg");
    QTest::newRow("no host") << QStringLiteral("http://");
}

void TestTransfer::refusesOtherAddresses()
{
    QFETCH(QString, address);
    QSignalSpy heads(m_transfer, &Transfer::headArrived);
    QSignalSpy failed(m_transfer, &Transfer::requestFailed);
    // start refuses synchronously. The 50ms wait lets any queued signal arrive, and none may. The
    // read returns nothing, and the server must not have seen a single request.
    QVERIFY(!m_transfer->start({address}));
    QTest::qWait(50);
    QCOMPARE(heads.size() + failed.size(), 0);
    QVERIFY(m_transfer->read(10240).isEmpty());
    QCOMPARE(m_server->requests().size(), 0);
}

void TestTransfer::sendsBrowserHeadersThroughRedirects_data()
{
    QTest::addColumn<QString>("referer");
    QTest::addColumn<qint64>("resumeFrom");
    QTest::addColumn<QByteArray>("validator");
    QTest::addColumn<QByteArray>("agentVariable"); // TAVRIN_USER_AGENT; empty: unset
    QTest::addColumn<QByteArray>("sentReferer");
    QTest::addColumn<QByteArray>("sentRange");
    QTest::addColumn<QByteArray>("sentIfRange");
    // The fragment "#frame" is cut from the Referer while the query is kept. resumeFrom 4096
    // becomes "bytes=4096-", and the validator becomes If-Range.
    QTest::newRow("referer, range and validator")
        << QStringLiteral("http://site/c/1.html?p=2#frame") << qint64(4096) << QByteArray("\"v1\"") << QByteArray()
        << QByteArray("http://site/c/1.html?p=2") << QByteArray("bytes=4096-") << QByteArray("\"v1\"");
    // With resumeFrom 0 no Range is sent, so the validator is dropped too. An empty referer sends
    // no Referer header at all.
    QTest::newRow("a validator goes only with a range")
        << QString() << qint64(0) << QByteArray("\"v1\"") << QByteArray() << QByteArray() << QByteArray()
        << QByteArray();
    // The user and password are removed from the Referer. The address is percent-encoded as UTF-8,
    // including the space as %20.
    QTest::newRow("address with spaces and user")
        << QStringLiteral("http://me:pw@site/第1话 a.html") << qint64(0) << QByteArray() << QByteArray()
        << QByteArray("http://site/%E7%AC%AC1%E8%AF%9D%20a.html") << QByteArray() << QByteArray();
    // When the environment variable is set, its value replaces the default User-Agent.
    QTest::newRow("agent from the environment") << QString() << qint64(0) << QByteArray()
                                                << QByteArray("TestAgent/1.0") << QByteArray() << QByteArray()
                                                << QByteArray();
}

// Every hop of an image request carries the same User-Agent, Referer, Range and If-Range.
void TestTransfer::sendsBrowserHeadersThroughRedirects()
{
    QFETCH(QString, referer);
    QFETCH(qint64, resumeFrom);
    QFETCH(QByteArray, validator);
    QFETCH(QByteArray, agentVariable);
    QFETCH(QByteArray, sentReferer);
    QFETCH(QByteArray, sentRange);
    QFETCH(QByteArray, sentIfRange);
    if (!agentVariable.isEmpty())
        qputenv("TAVRIN_USER_AGENT", agentVariable);
    // The guard unsets the variable however the test leaves, including an early return from a
    // failed QCOMPARE, so later rows see the default agent.
    const auto unsetAgent = qScopeGuard([] { qunsetenv("TAVRIN_USER_AGENT"); });
    m_server->setResponse(QStringLiteral("/old.jpg"), LoopbackResponse::redirect("/new.jpg"));
    m_server->setResponse(QStringLiteral("/new.jpg"), image(imageBytes(100), LoopbackResponse::Framing::ContentLength));

    // The request's fields in order: address (filled in by run), referer, resume offset,
    // validator.
    QCOMPARE(run(QStringLiteral("/old.jpg"), {QString(), referer, resumeFrom, validator}).end,
             TransferRun::End::BodyEnded);

    const QList<LoopbackRequest> requests = m_server->requests();
    // Two requests, /old.jpg and then /new.jpg. Both hops are checked with the same expectations.
    QCOMPARE(requests.size(), 2);
    for (const LoopbackRequest &request : requests) {
        QCOMPARE(request.header("User-Agent"), agentVariable.isEmpty() ? userAgent() : agentVariable);
        QCOMPARE(request.header("Referer"), sentReferer);
        // header() gives an empty value for a missing header, so hasHeader is what tells an absent
        // Referer from an empty one.
        QCOMPARE(request.hasHeader("Referer"), !sentReferer.isEmpty());
        QCOMPARE(request.header("Range"), sentRange);
        QCOMPARE(request.header("If-Range"), sentIfRange);
    }
    // The default agent must look like a browser's User-Agent line.
    if (agentVariable.isEmpty())
        QVERIFY(userAgent().startsWith("Mozilla/5.0 ("));
}

void TestTransfer::asksForUnpackedBodiesOverOneConnection()
{
    // Three runs one after another, each with its own seed, so each path serves a different
    // 20000-byte body.
    for (int i = 1; i <= 3; ++i) {
        const QString path = QStringLiteral("/%1.jpg").arg(i);
        m_server->setResponse(path, image(imageBytes(20000, i), LoopbackResponse::Framing::ContentLength));
        QCOMPARE(run(path).body.size(), 20000);
    }
    const QList<LoopbackRequest> requests = m_server->requests();
    QCOMPARE(requests.size(), 3);
    for (const LoopbackRequest &request : requests) {
        QCOMPARE(request.method, QByteArray("GET"));
        // "identity" asks the server not to compress, so the body read is exactly the file's
        // bytes.
        QCOMPARE(request.header("Accept-Encoding"), QByteArray("identity"));
    }
    // All three requests must reuse the one connection the server accepted.
    QCOMPARE(m_server->connectionCount(), 1);
}

// A held request leaves at most the read buffer in memory; the rest stays with the server, and the
// body is still whole once reading goes on.
void TestTransfer::heldBodyHoldsTheServerBack()
{
    // An 8 MiB body, far larger than the two read buffers a held request may keep, so holding has
    // a visible effect.
    const QByteArray body = imageBytes(8 * 1024 * 1024);
    m_server->setResponse(QStringLiteral("/big.jpg"), image(body, LoopbackResponse::Framing::ContentLength));
    QSignalSpy heads(m_transfer, &Transfer::headArrived);
    QVERIFY(m_transfer->start({m_server->url(QStringLiteral("/big.jpg"))}));
    QVERIFY(heads.wait(5000));
    // The transfer is held right after the head. After 400ms at most two read buffers may have
    // piled up; if the check fails, the actual count is printed.
    m_transfer->setHeld(true);
    QTest::qWait(400);
    QVERIFY2(m_transfer->bytesAvailable() <= 2 * Transfer::readBufferSize,
             qPrintable(QString::number(m_transfer->bytesAvailable())));
    m_transfer->setHeld(false);
    QByteArray read;
    QSignalSpy ended(m_transfer, &Transfer::bodyEnded);
    // The handler is connected before reading, and the direct read then takes whatever was
    // buffered before the handler existed. A read of 1 << 30 bytes takes the whole buffer.
    connect(m_transfer, &Transfer::readyRead, this, [&] { read += m_transfer->read(1 << 30); });
    read += m_transfer->read(1 << 30);
    QTRY_VERIFY_WITH_TIMEOUT(ended.size() == 1, 60000);
    // After bodyEnded, a last read collects any bytes that came after the final readyRead.
    read += m_transfer->read(1 << 30);
    QCOMPARE(read, body);
}

// The idle limit does not count while the reader holds the request on purpose.
void TestTransfer::timeHeldIsNoFailure()
{
    // Held for 600ms, three times the 200ms limit: the held time must not be counted as idle, so
    // bodyFailure stays empty.
    m_transfer->setIdleLimit(200ms);
    const QByteArray body = imageBytes(4 * 1024 * 1024);
    m_server->setResponse(QStringLiteral("/big.jpg"), image(body, LoopbackResponse::Framing::ContentLength));
    QSignalSpy heads(m_transfer, &Transfer::headArrived);
    QSignalSpy ended(m_transfer, &Transfer::bodyEnded);
    QVERIFY(m_transfer->start({m_server->url(QStringLiteral("/big.jpg"))}));
    QVERIFY(heads.wait(5000));
    m_transfer->setHeld(true);
    QTest::qWait(600);
    QCOMPARE(m_transfer->bodyFailure(), QString());
    // What is tested is the time held; the rest may come at a sanitized build's pace.
    m_transfer->setIdleLimit(10s);
    m_transfer->setHeld(false);
    // Reads what piled up during the hold before connecting the handler, then gathers the rest as
    // it arrives.
    QByteArray read = m_transfer->read(1 << 30);
    connect(m_transfer, &Transfer::readyRead, this, [&] { read += m_transfer->read(1 << 30); });
    QTRY_VERIFY_WITH_TIMEOUT(ended.size() == 1, 60000);
    read += m_transfer->read(1 << 30);
    QCOMPARE(m_transfer->bodyFailure(), QString());
    QCOMPARE(read, body);
}

void TestTransfer::cancelSilencesTheRequest()
{
    LoopbackResponse stalled = image(imageBytes(20000), LoopbackResponse::Framing::ContentLength);
    // The server stalls after the head and 100 bytes. The 500ms wait is longer than the 200ms idle
    // limit, so a request still running would have failed by then. Seeing no signal at all shows
    // that cancel stopped it, and the headers read empty afterwards.
    stalled.stallAfter = 100;
    m_transfer->setIdleLimit(200ms);
    m_server->setResponse(QStringLiteral("/1.jpg"), stalled);
    QSignalSpy heads(m_transfer, &Transfer::headArrived);
    QSignalSpy ended(m_transfer, &Transfer::bodyEnded);
    QSignalSpy failed(m_transfer, &Transfer::requestFailed);
    QVERIFY(m_transfer->start({m_server->url(QStringLiteral("/1.jpg"))}));
    QVERIFY(heads.wait(5000));
    m_transfer->cancel();
    QTest::qWait(500);
    QCOMPARE(ended.size() + failed.size(), 0);
    QVERIFY(m_transfer->header("Content-Length").isEmpty());
}

void TestTransfer::httpsWithTrustedCertificate()
{
    // A separate HTTPS server that exists only for this test. Its certificate is given to the
    // transfer as trusted, so the TLS handshake accepts it and the body must come through whole.
    LoopbackServer secure(LoopbackServer::Scheme::Https);
    QVERIFY(secure.isListening());
    const QByteArray body = imageBytes(50000);
    secure.setResponse(QStringLiteral("/1.jpg"), image(body, LoopbackResponse::Framing::ContentLength));
    m_transfer->setTrustedCertificates({LoopbackServer::certificate()});
    const TransferRun result = runTransfer(*m_transfer, {secure.url(QStringLiteral("/1.jpg"))}, 5000);
    QCOMPARE(result.end, TransferRun::End::BodyEnded);
    QCOMPARE(result.body, body);
}

QTEST_GUILESS_MAIN(TestTransfer)
#include "tst_transfer.moc"
