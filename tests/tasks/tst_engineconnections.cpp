/*
 * Runs the image engine through EngineRig against a loopback server of numbered images, checking
 * what happens when several images download at once. Each test sets a connection count, either
 * through engine.setOptions or through the rig's settings. It then serves images whose answers are
 * delayed, throttled, failing or rate-limited, starts the rig and waits on rig.ends(). Finally it
 * compares the saved files, the state texts, the report and what the server saw. Tests act in the
 * middle of a run through the board's onProgress and onChangeState callbacks, either pausing
 * through togglePause on rig.flags or removing the task.
 */
#include "enginerig.h"
#include "tasks/runcontrols.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

// Last state text of a run that ends normally; several tests compare the final state against it.
const QString done = QStringLiteral("下载完成!");

// Images that take a while to answer, as far servers do.
QStringList serveDelayed(EngineRig &rig, int count, qint64 size, QList<QByteArray> &bodies,
                         std::chrono::milliseconds delay)
{
    QStringList addresses;
    for (int number = 1; number <= count; ++number) {
        // The image number seeds each body, so every body differs and a file saved under the wrong
        // name fails the byte comparison. Because bodies is appended to, callers pass an empty
        // list so that bodies[n-1] stays aligned with image n.
        bodies.append(imageBytes(size, quint32(number)));
        LoopbackResponse response = imageResponse(bodies.last());
        // Holding back only the headers keeps each request open long enough for the next ones to
        // start, which is what lets the server's peak connection count rise above one.
        response.headerDelay = delay;
        addresses.append(rig.serve(number, response));
    }
    return addresses;
}

QStringList partFiles(const EngineRig &rig)
{
    // Tests treat these as the sign that images are in flight, and check that none are left once a
    // run ends or its task is removed.
    return QDir(rig.folder.path()).entryList({QStringLiteral("*.part")}, QDir::Files);
}

} // namespace

// Several images at once: each keeps its list-order name, the server never sees more connections
// than asked for, and pause, delete and a failure act on every running image.
class TestEngineConnections final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void severalAtOnceUnderTheLimit_data();
    void severalAtOnceUnderTheLimit();
    void pauseHoldsEveryRunningImage();
    void deleteMidRunLeavesNoPart();
    void oneFailingAmongMany();
    void retryAfterHoldsTheHost();
    void modalBoxStallsNothing();
};

void TestEngineConnections::severalAtOnceUnderTheLimit_data()
{
    // The rows cover a single connection, several connections set on the engine, a count that
    // reaches the engine only through the settings, and a count above six to check the cap.
    QTest::addColumn<int>("connections");
    QTest::addColumn<bool>("fromSettings");
    QTest::newRow("one, as ever") << 1 << false;
    QTest::newRow("four for the run") << 4 << false;
    QTest::newRow("three from Option.ini") << 3 << true;
    QTest::newRow("eight: Qt's six to one host") << 8 << false;
}

void TestEngineConnections::severalAtOnceUnderTheLimit()
{
    QFETCH(int, connections);
    QFETCH(bool, fromSettings);
    EngineRig rig;
    // With fromSettings set, setOptions is never called, so the count can only come from
    // rig.settings.
    if (fromSettings)
        rig.settings.setConnections(connections);
    else
        rig.engine.setOptions({false, 0ms, connections});
    QList<QByteArray> bodies;
    // There are 24 images of 40000 bytes each, and every answer is held for 60ms, so requests
    // overlap whenever more than one connection is allowed.
    const QStringList addresses = serveDelayed(rig, 24, 40000, bodies, 60ms);

    rig.start(addresses);
    QVERIFY(rig.ends());

    QStringList names;
    // The names are padded to two digits because there are 24 images: image 1 becomes 01.jpg and
    // image 24 stays 24.jpg. List order decides the name, not the order in which images finish.
    for (int n = 1; n <= 24; ++n)
        names.append(QStringLiteral("%1.jpg").arg(n, 2, 10, QLatin1Char('0')));
    QCOMPARE(rig.files(), names);
    for (int n = 0; n < 24; ++n)
        QVERIFY2(rig.bytes(names.at(n)) == bodies.at(n), qPrintable(names.at(n)));
    // This is the expected peak. With 8 connections asked for, min(8, 6) = 6. With 1, the peak
    // must be exactly 1, since at least one request is made.
    const int limit = std::min(connections, 6);
    QVERIFY2(rig.server.mostOpenConnections() <= limit, qPrintable(QString::number(rig.server.mostOpenConnections())));
    // With a limit above one, a peak of one would mean the images were fetched one after another.
    if (limit > 1)
        QVERIFY2(rig.server.mostOpenConnections() > 1, "the images came one at a time");
    // Exactly two state texts appear, so running images side by side adds no state text of its
    // own.
    QCOMPARE(rig.states(), QStringList({QStringLiteral("下载开始..."), done}));
    QCOMPARE(rig.board.task(rig.task).progress, 100.0);
    QCOMPARE(rig.report().end, DownloadReport::End::Completed);
    QCOMPARE(rig.report().saved, 24);
}

// Paused, no image is read and none asked for; continued, every one arrives whole.
void TestEngineConnections::pauseHoldsEveryRunningImage()
{
    // Uses four connections over eight slow images, so four images are open when the pause comes.
    EngineRig rig;
    rig.engine.setOptions({false, 0ms, 4});
    QList<QByteArray> bodies;
    QStringList addresses;
    for (int number = 1; number <= 8; ++number) {
        bodies.append(imageBytes(400000, quint32(number)));
        // Each 400000-byte answer trickles out at 16384 bytes every 10ms, which is about 25 ticks
        // or 250ms an image, so the pause lands while the bodies are only partly written.
        LoopbackResponse slow = imageResponse(bodies.last());
        slow.bytesPerTick = 16384;
        slow.tick = 10ms;
        addresses.append(rig.serve(number, slow));
    }
    // Owns both timers, so they are dropped if the function returns before they fire. The lambdas
    // capture locals by reference.
    QObject context;
    bool paused = false;
    // A value of -1 means never measured. The bytesAtPause > 0 check below then fails if the pause
    // callback never ran.
    qsizetype requestsAtPause = -1;
    qint64 bytesAtPause = -1;
    qint64 bytesLater = -1;
    // Adds up the sizes of the .part files, which are the bytes written so far for the images not
    // yet complete.
    const auto partBytes = [&rig] {
        qint64 total = 0;
        for (const QString &part : partFiles(rig))
            total += QFileInfo(rig.path(part)).size();
        return total;
    };
    // Pauses only once, on the first progress report seen while four .part files exist, which is
    // when every connection has an image open.
    rig.board.onProgress = [&](qint16, double) {
        if (paused || partFiles(rig).size() < 4)
            return;
        paused = true;
        togglePause(rig.flags);
    };
    // Only the pause state text starts the measuring; every other state passes through.
    rig.board.onChangeState = [&](qint16, const QString &state) {
        if (state != QStringLiteral("用户暂停..."))
            return;
        // Taken 50ms after the pause state: this is the baseline of requests made and of bytes on
        // disk.
        QTimer::singleShot(50ms, &context, [&] {
            requestsAtPause = rig.server.requests().size();
            bytesAtPause = partBytes();
        });
        // Taken 450ms after the pause state. If no byte and no request was added since the
        // baseline, the pause held. The second togglePause then lets the run finish.
        QTimer::singleShot(450ms, &context, [&] {
            bytesLater = partBytes();
            QCOMPARE(rig.server.requests().size(), requestsAtPause);
            togglePause(rig.flags);
        });
    };

    rig.start(addresses);
    QVERIFY(rig.ends());

    QVERIFY(paused);
    QVERIFY(bytesAtPause > 0);
    // Equal sizes show that nothing reached disk during the pause; the checks after it show each
    // image still arrives whole.
    QCOMPARE(bytesLater, bytesAtPause);
    QCOMPARE(rig.files().size(), 8);
    // With eight images one digit is enough, so the names have no padding.
    for (int n = 0; n < 8; ++n)
        QVERIFY(rig.bytes(QStringLiteral("%1.jpg").arg(n + 1)) == bodies.at(n));
    // The second toggle cleared the pause, so the flag is false by the end.
    QVERIFY(!rig.flags.pauseFlag);
}

void TestEngineConnections::deleteMidRunLeavesNoPart()
{
    EngineRig rig;
    // Ten images of 300000 bytes at 8192 bytes every 10ms, slow enough that the removal lands
    // mid-body.
    rig.engine.setOptions({false, 0ms, 4});
    QStringList addresses;
    for (int number = 1; number <= 10; ++number) {
        LoopbackResponse slow = imageResponse(imageBytes(300000, quint32(number)));
        slow.bytesPerTick = 8192;
        slow.tick = 10ms;
        addresses.append(rig.serve(number, slow));
    }
    bool removed = false;
    // On the first progress report seen with four .part files, removes the task from the board and
    // then tells the engine. The removed flag stops a second removal.
    rig.board.onProgress = [&](qint16 task, double) {
        if (removed || partFiles(rig).size() < 4)
            return;
        removed = true;
        rig.board.Remove(task);
        rig.engine.taskRemoved(task);
    };

    rig.start(addresses);
    QVERIFY(rig.ends());
    // The request count is taken at the end, followed by a 200ms wait. Any request made after the
    // task ended would show up as growth.
    const qsizetype requests = rig.server.requests().size();
    QTest::qWait(200);

    QVERIFY(removed);
    // After the removal, neither a .part file nor a finished file is left, and the engine is no
    // longer busy.
    QCOMPARE(partFiles(rig), QStringList());
    QCOMPARE(rig.files(), QStringList());
    QCOMPARE(rig.server.requests().size(), requests);
    QVERIFY(!rig.engine.isBusy());
}

void TestEngineConnections::oneFailingAmongMany()
{
    EngineRig rig;
    rig.settings.setReset(1);
    rig.engine.setOptions({false, 0ms, 4});
    QList<QByteArray> bodies;
    // Twelve images, whose sixth address is then replaced with one that answers 404.
    QStringList addresses = serveDelayed(rig, 12, 30000, bodies, 20ms);
    // addresses[5] is list index 5, which would have been saved as 06.jpg. Both the state text and
    // the report name the failure by this zero-based index, 5.
    addresses[5] = rig.serve(6, LoopbackResponse::withStatus(404, "gone"));

    rig.start(addresses);
    QVERIFY(rig.ends());

    // The other eleven images still arrive, so one failure stops only its own image.
    QCOMPARE(rig.files().size(), 11);
    QVERIFY(!rig.files().contains(QStringLiteral("06.jpg")));
    QVERIFY(rig.states().contains(QStringLiteral("下载失败出现在第5张:HTTP 404")));
    // The run still ends on the done text, while the report says WithFailures.
    QCOMPARE(rig.states().last(), done);
    const DownloadReport report = rig.report();
    QCOMPARE(report.end, DownloadReport::End::WithFailures);
    QCOMPARE(report.saved, 11);
    QCOMPARE(report.failures.size(), 1);
    QCOMPARE(report.failures.first().image, 5);
}

// A server that asks for quiet gets it from every image, not only the one it answered.
void TestEngineConnections::retryAfterHoldsTheHost()
{
    EngineRig rig;
    // Two connections, so at most two requests are out when the 503 comes back.
    rig.engine.setOptions({false, 0ms, 2});
    QList<QByteArray> bodies;
    QStringList addresses = serveDelayed(rig, 4, 20000, bodies, 50ms);
    LoopbackResponse busy = LoopbackResponse::withStatus(503, "busy");
    busy.headers.emplaceBack("Retry-After", "1");
    // The answers to this path are given in order: first the 503 with Retry-After of one second,
    // then the real image.
    rig.server.setResponses(QStringLiteral("/p/1.jpg"), {busy, imageResponse(bodies.first())});
    QElapsedTimer clock;
    QList<qint64> askedAt;
    // Records when each request reached the server, counted from clock.start().
    connect(&rig.server, &LoopbackServer::requestReceived, this, [&](const LoopbackRequest &) {
        askedAt.append(clock.elapsed());
    });

    clock.start();
    rig.start(addresses);
    QVERIFY(rig.ends());

    QCOMPARE(rig.files().size(), 4);
    // The 503 came at once; the two asked while it was out may run, nothing after it for a second.
    QCOMPARE(askedAt.size(), 5);
    // Index 2 is the first request made after the 503. The bound of 900 rather than 1000 leaves
    // room for timer slack.
    QVERIFY2(askedAt.at(2) >= 900, qPrintable(QString::number(askedAt.at(2))));
}

// A modal box runs its own event loop; the images go on under it.
void TestEngineConnections::modalBoxStallsNothing()
{
    EngineRig rig;
    rig.engine.setIdleLimit(300ms);
    // Two connections over six images with 30ms delays, so the run lasts long enough to be under
    // the nested loop.
    rig.engine.setOptions({false, 0ms, 2});
    QList<QByteArray> bodies;
    const QStringList addresses = serveDelayed(rig, 6, 50000, bodies, 30ms);
    bool endedInsideTheBox = false;
    // A zero-delay single shot fires once the event loop next runs, which is after rig.start, so
    // the nested loop opens while the images are downloading.
    QTimer::singleShot(0, this, [&] {
        QEventLoop box;
        // The nested loop quits on taskEnded, so endedInsideTheBox is true only if the whole run
        // ended while that loop was the one running.
        connect(&rig.engine, &ImageDownloader::taskEnded, &box, [&] {
            endedInsideTheBox = true;
            box.quit();
        });
        // A ten-second guard, so a stalled engine closes the box instead of hanging the test.
        QTimer::singleShot(10s, &box, &QEventLoop::quit);
        box.exec();
    });

    rig.start(addresses);
    QVERIFY(rig.ends());

    QVERIFY(endedInsideTheBox);
    QCOMPARE(rig.files().size(), 6);
    QCOMPARE(rig.states().last(), done);
}

// A core application and its event loop are enough for the server, the network and the timers; no
// GUI is created.
QTEST_GUILESS_MAIN(TestEngineConnections)
#include "tst_engineconnections.moc"
