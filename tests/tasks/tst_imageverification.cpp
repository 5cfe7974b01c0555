/*
 * Checks that an image takes its final name only when it arrived whole and is a picture. The test
 * rig runs against a loopback server whose answers are scripted for each path. Some tests replace
 * one of three images with a bad answer, then check the failure state text, the files left and the
 * report. Others script resumed downloads with handlers that read the Range header, checking which
 * Range and If-Range headers each retry sends. Data tables check pictureFormat and
 * pictureExtension on leading bytes, and the extension given to addresses that have none.
 */
#include "enginerig.h"
#include "tasks/pictureformat.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

// The state texts that open and close every run.
const QString started = QStringLiteral("下载开始...");
const QString done = QStringLiteral("下载完成!");

// The failure state text for a zero-based image index followed by its reason. For example,
// failedAt(1, x) is the text for the second image.
QString failedAt(qint32 image, const QString &description)
{
    return QStringLiteral("下载失败出现在第%1张:").arg(image) + description;
}

QByteArray contentRange(qint64 first, qint64 last, qint64 total)
{
    // For example, contentRange(15000, 44999, 100000) gives "bytes 15000-44999/100000".
    return "bytes " + QByteArray::number(first) + '-' + QByteArray::number(last) + '/' + QByteArray::number(total);
}

// A server that takes ranges but hands out at most `cap` bytes an answer, as some CDNs do.
LoopbackResponse cappedRange(const QByteArray &body, const QByteArray &range, qint64 cap)
{
    // Starts where the request asks. With from = 15000, cap 30000 and a 100000-byte body, last =
    // min(45000, 100000) - 1 = 44999, so 30000 bytes go out.
    const qint64 from = LoopbackResponse::rangeStart(range);
    const qint64 last = std::min<qint64>(from + cap, body.size()) - 1;
    LoopbackResponse response = imageResponse(body.mid(from, last - from + 1));
    response.headers.emplaceBack("Accept-Ranges", "bytes");
    // A 206 whose Content-Range total is the full size marks the answer as one part of a larger
    // image.
    response.status = 206;
    response.headers.emplaceBack("Content-Range", contentRange(from, last, body.size()));
    return response;
}

} // namespace

// An image takes its name only when whole and a picture: these answers never leave a file under an
// image's name that is short, empty or no picture, and the bar and the report say what came.
class TestImageVerification final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answersThatAreNoPicture_data();
    void answersThatAreNoPicture();
    void cappedRangesAreJoinedWhole();
    void totalThatChangesOnResumeStartsOver();
    void ifRangeAnsweredWholeStartsOver();
    void extensionFromThePicture_data();
    void extensionFromThePicture();
    void pictureSignatures_data();
    void pictureSignatures();
};

void TestImageVerification::answersThatAreNoPicture_data()
{
    QTest::addColumn<LoopbackResponse>("response");
    QTest::addColumn<QString>("failure"); // what the state text says after "张:"

    // An empty 200 and a 204 share the same reason for being empty.
    QTest::newRow("empty 200") << imageResponse({}) << QStringLiteral("返回的内容为空");
    QTest::newRow("204") << LoopbackResponse::withStatus(204, {}) << QStringLiteral("返回的内容为空");
    // Text answers are quoted in the reason. The row sent as image/jpeg shows that the
    // Content-Type header does not decide.
    QTest::newRow("json") << LoopbackResponse::page(R"({"error":"token expired"})", "application/json")
                          << QStringLiteral(R"(返回的不是图片:{"error":"token expired"})");
    QTest::newRow("json sent as a picture") << LoopbackResponse::page(R"({"code":403})", "image/jpeg")
                                            << QStringLiteral(R"(返回的不是图片:{"code":403})");
    // The long XML is cut short, and the reason ends with an ellipsis.
    QTest::newRow("xml") << LoopbackResponse::page(
                                "<?xml version=\"1.0\"?><Error><Code>AccessDenied</Code></Error>", "application/xml")
                         << QStringLiteral("返回的不是图片:<?xml version=\"1.0\"?><Error><Code>AccessDenied</Code></Error…");
    QTest::newRow("plain text") << LoopbackResponse::page("Forbidden", "text/plain")
                                << QStringLiteral("返回的不是图片:Forbidden");
    // Bytes that are neither a picture nor text are reported by their count.
    QTest::newRow("bytes of no picture") << imageResponse(QByteArray(5000, '\x01'))
                                         << QStringLiteral("返回的不是图片:5000字节");
    // A chunked answer cut off at 30000 of its 60000 bytes. Its reason text is not fixed, so the
    // row gives an empty failure and only the prefix is checked.
    LoopbackResponse cut = imageResponse(imageBytes(60000, 3));
    cut.framing = LoopbackResponse::Framing::Chunked;
    cut.dropAfter = 30000;
    QTest::newRow("chunked body without its last chunk") << cut << QString();
}

void TestImageVerification::answersThatAreNoPicture()
{
    QFETCH(LoopbackResponse, response);
    QFETCH(QString, failure);
    EngineRig rig;
    rig.settings.setReset(1);
    QList<QByteArray> bodies;
    // Three images; the second, at index 1, is replaced with the row's answer.
    QStringList addresses = rig.serveImages(3, 20000, bodies);
    addresses[1] = rig.serve(2, response);

    rig.start(addresses);
    QVERIFY(rig.ends());

    QStringList states = rig.states();
    // The first-retry state text is removed, so rows that retry compare like rows that do not.
    states.removeAll(QStringLiteral("第1次失败，重试..."));
    // What remains is the start, one failure and the end.
    QCOMPARE(states.size(), 3);
    QCOMPARE(states.first(), started);
    // An empty expected reason accepts any non-empty text after the failure prefix.
    if (failure.isEmpty())
        QVERIFY2(states[1].startsWith(failedAt(1, QString())) && states[1].size() > failedAt(1, {}).size(),
                 qPrintable(states[1]));
    else
        QCOMPARE(states[1], failedAt(1, failure));
    QCOMPARE(states.last(), done);
    // No file is left under 2.jpg, and the names are unpadded because there are three images.
    QCOMPARE(rig.files(), QStringList({QStringLiteral("1.jpg"), QStringLiteral("3.jpg")}));
    const DownloadReport report = rig.report();
    QCOMPARE(report.end, DownloadReport::End::WithFailures);
    QCOMPARE(report.images, 3);
    QCOMPARE(report.saved, 2);
    QCOMPARE(report.failures.size(), 1);
    QCOMPARE(report.failures.first().image, 1);
}

// Each answer ends short of the image and says so: what came is kept and the rest asked for, until
// the image is whole; no failure is counted for it.
void TestImageVerification::cappedRangesAreJoinedWhole()
{
    EngineRig rig;
    rig.settings.setReset(1);
    const QByteArray body = imageBytes(100000, 5);
    // The first request has no Range, so it gets the whole image cut after 15000 bytes. Each later
    // request gets at most 30000 bytes from the offset it asks for.
    rig.server.setHandler(QStringLiteral("/p/1.jpg"), [&](const LoopbackRequest &request) {
        const QByteArray range = request.header("Range");
        if (range.isEmpty()) {
            LoopbackResponse first = imageResponse(body);
            first.headers.emplaceBack("Accept-Ranges", "bytes");
            first.dropAfter = 15000;
            return first;
        }
        return cappedRange(body, range, 30000);
    });

    rig.start({rig.server.url(QStringLiteral("/p/1.jpg"))});
    QVERIFY(rig.ends());

    // The bytes come as 0-14999, 15000-44999, 45000-74999 and 75000-99999, joined into the full
    // 100000.
    QVERIFY(rig.bytes(QStringLiteral("1.jpg")) == body);
    // Only the cut first answer adds a retry state; the short 206 answers after it add none.
    QCOMPARE(rig.states(), QStringList({started, QStringLiteral("第1次失败，重试..."), done}));
    QCOMPARE(rig.server.requestCount(QStringLiteral("/p/1.jpg")), 4); // 15000, then 30000 at a time
    QCOMPARE(rig.report().end, DownloadReport::End::Completed);
}

// The rest of a picture that changed on the server is another picture: the image starts over.
void TestImageVerification::totalThatChangesOnResumeStartsOver()
{
    EngineRig rig;
    const QByteArray before = imageBytes(60000, 6);
    const QByteArray after = imageBytes(70000, 7);
    int tries = 0;
    // The first try is a 60000-byte answer cut at 20000 bytes. Later tries answer from the
    // 70000-byte picture.
    rig.server.setHandler(QStringLiteral("/p/1.jpg"), [&](const LoopbackRequest &request) {
        ++tries;
        const QByteArray range = request.header("Range");
        if (tries == 1) {
            LoopbackResponse first = LoopbackResponse::ranged(before, {});
            first.dropAfter = 20000;
            return first;
        }
        return LoopbackResponse::ranged(after, range);
    });

    rig.start({rig.server.url(QStringLiteral("/p/1.jpg"))});
    QVERIFY(rig.ends());

    // The file holds only the new picture, with none of the first 20000 old bytes.
    QVERIFY(rig.bytes(QStringLiteral("1.jpg")) == after);
    const QList<LoopbackRequest> requests = rig.server.requests();
    // The three requests are: the cut first answer, the resume from 20000 whose total now reads
    // 70000, and a fresh request without Range once the two totals differ.
    QCOMPARE(requests.size(), 3);
    QCOMPARE(requests.at(1).header("Range"), QByteArray("bytes=20000-"));
    QVERIFY(!requests.at(2).hasHeader("Range"));
}

// A resume names the first answer's validator; a server whose picture changed answers it whole.
void TestImageVerification::ifRangeAnsweredWholeStartsOver()
{
    EngineRig rig;
    const QByteArray before = imageBytes(60000, 8);
    const QByteArray after = imageBytes(50000, 9);
    int tries = 0;
    // Every answer ignores Range and sends the whole body, tagged v1 on the first try and v2
    // after.
    rig.server.setHandler(QStringLiteral("/p/1.jpg"), [&](const LoopbackRequest &) {
        LoopbackResponse response = imageResponse(++tries == 1 ? before : after);
        response.headers.emplaceBack("Accept-Ranges", "bytes");
        response.headers.emplaceBack("ETag", tries == 1 ? "\"v1\"" : "\"v2\"");
        if (tries == 1)
            response.dropAfter = 20000;
        return response;
    });

    rig.start({rig.server.url(QStringLiteral("/p/1.jpg"))});
    QVERIFY(rig.ends());

    QVERIFY(rig.bytes(QStringLiteral("1.jpg")) == after);
    const QList<LoopbackRequest> requests = rig.server.requests();
    // The resume carries the first ETag in If-Range. The whole new body comes back, and the engine
    // keeps it as the image instead of adding it after the 20000 old bytes.
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests.at(1).header("Range"), QByteArray("bytes=20000-"));
    QCOMPARE(requests.at(1).header("If-Range"), QByteArray("\"v1\""));
}

void TestImageVerification::extensionFromThePicture_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("name");
    const QByteArray png = QByteArray("\x89PNG\r\n\x1A\n", 8) + QByteArray(3000, 'p');
    // A signed address keeps the extension of its path, with the query string dropped.
    QTest::newRow("signed address: the path's extension")
        << QStringLiteral("/p/007.webp?X-Amz-Algorithm=AWS4-HMAC-SHA256&X-Amz-Signature=") + QString(400, u'f')
        << QByteArray("RIFF\x10\x27\0\0WEBPVP8 ", 16) + QByteArray(10000, 'w') << QStringLiteral("1.webp");
    QTest::newRow("script address: the picture's") << QStringLiteral("/p/image.php?id=3") << png
                                                   << QStringLiteral("1.png");
    // Here the XML prolog and a comment come before the svg element.
    QTest::newRow("no extension, an svg") << QStringLiteral("/p/pic")
                                          << QByteArray("<?xml version=\"1.0\"?>\n<!-- drawn -->\n<svg "
                                                        "xmlns=\"http://www.w3.org/2000/svg\"></svg>")
                                          << QStringLiteral("1.svg");
}

void TestImageVerification::extensionFromThePicture()
{
    QFETCH(QString, target);
    QFETCH(QByteArray, body);
    QFETCH(QString, name);
    EngineRig rig;
    // The response is registered under the path alone, with the query cut off at the question
    // mark, while the request goes to the full target.
    const QString path = target.section(u'?', 0, 0);
    rig.server.setResponse(path, imageResponse(body));

    rig.start({rig.server.url(target)});
    QVERIFY(rig.ends());

    // Only the start and end states appear, so finding the extension causes no failure or retry.
    QCOMPARE(rig.states(), QStringList({started, done}));
    QCOMPARE(rig.files(), QStringList({name}));
    QVERIFY(rig.bytes(name) == body);
}

void TestImageVerification::pictureSignatures_data()
{
    // Each row gives leading bytes and the extension expected; an empty extension means the bytes
    // are no picture.
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QString>("extension");
    QTest::newRow("jpeg") << QByteArray("\xFF\xD8\xFF\xDB") << QStringLiteral(".jpg");
    QTest::newRow("png") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16) << QStringLiteral(".png");
    QTest::newRow("gif") << QByteArray("GIF89a\x01\0\x01\0", 10) << QStringLiteral(".gif");
    QTest::newRow("webp") << QByteArray("RIFF\x24\0\0\0WEBPVP8 ", 16) << QStringLiteral(".webp");
    QTest::newRow("avif") << QByteArray("\0\0\0\x1C" "ftypavif", 12) << QStringLiteral(".avif");
    QTest::newRow("heic") << QByteArray("\0\0\0\x18" "ftypheic", 12) << QStringLiteral(".heic");
    QTest::newRow("mp4 is no picture") << QByteArray("\0\0\0\x18" "ftypisom", 12) << QString();
    QTest::newRow("bmp") << QByteArray("BM\x36\x10\0\0\0\0\0\0\x36\0\0\0", 14) << QStringLiteral(".bmp");
    QTest::newRow("jpeg xl") << QByteArray("\xFF\x0A\xFA") << QStringLiteral(".jxl");
    QTest::newRow("jpeg xl box") << QByteArray("\0\0\0\x0CJXL \r\n\x87\n", 12) << QStringLiteral(".jxl");
    QTest::newRow("ico") << QByteArray("\0\0\1\0\1\0\x10\x10", 8) << QStringLiteral(".ico");
    QTest::newRow("svg") << QByteArray("\xEF\xBB\xBF <svg width=\"1\">") << QStringLiteral(".svg");
    // Text that begins as HTML or JSON gives no extension, even when it mentions svg.
    QTest::newRow("html is no picture") << QByteArray("<!DOCTYPE html><svg>") << QString();
    QTest::newRow("svg inside html") << QByteArray("<html><svg>") << QString();
    QTest::newRow("json") << QByteArray("{\"svg\":1}") << QString();
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestImageVerification::pictureSignatures()
{
    QFETCH(QByteArray, start);
    QFETCH(QString, extension);
    // pictureFormat reads the leading bytes, and pictureExtension turns the result into a
    // dot-extension or an empty string.
    QCOMPARE(pictureExtension(pictureFormat(start)), extension);
}

QTEST_GUILESS_MAIN(TestImageVerification)
#include "tst_imageverification.moc"
