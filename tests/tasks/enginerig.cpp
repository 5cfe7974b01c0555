/*
 * Builds and drives the DownloadEngine rig. The constructor puts a decoy task first and keeps idle
 * and retry times short. serve and serveImages script image bodies under /p/ on the loopback
 * server. start hands their addresses to the engine together with the temporary folder. ends,
 * files and bytes then inspect what the engine left behind. The free helpers make reproducible
 * JPEG-shaped bodies and the CR LF list text the engine reads.
 */
#include "enginerig.h"

#include "testfiles.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTest>

using namespace std::chrono_literals;

EngineRig::EngineRig()
{
    board.addTask(QStringLiteral("另一话"), QStringLiteral("http://127.0.0.1/c/0.html"));
    task = board.addTask(QStringLiteral("第1话: 开始?"), QStringLiteral("http://127.0.0.1/c/1.html"));
    // A 5 s idle limit keeps a stalled test from hanging until the outer timeout.
    engine.setIdleLimit(5s);
    // Retries wait a blink, not seconds.
    engine.setRetryBase(10ms);
}

QString EngineRig::serve(int number, const LoopbackResponse &response, const QString &extension)
{
    // For example, number 3 with ".jpg" gives the target "/p/3.jpg".
    const QString target = QStringLiteral("/p/%1%2").arg(number).arg(extension);
    server.setResponse(target, response);
    return server.url(target);
}

QStringList EngineRig::serveImages(int count, qint64 size, QList<QByteArray> &bodies)
{
    QStringList addresses;
    bodies.clear();
    for (int number = 1; number <= count; ++number) {
        // The seed is the image's number, so image n has the same bytes on every run and differs
        // from every other image.
        bodies.append(imageBytes(size, quint32(number)));
        addresses.append(serve(number, imageResponse(bodies.last())));
    }
    return addresses;
}

void EngineRig::start(const QStringList &addresses)
{
    engine.start(task, listText(addresses), folder.path());
}

// In a running event loop: polling with sleeps in between would add their time to every hop
// between the engine, Qt's network thread and the server.
bool EngineRig::ends(int timeoutMs)
{
    // wait only waits for a new signal, so an end that has already been recorded is checked first;
    // without that check, a second call would time out.
    return !ended.isEmpty() || ended.wait(timeoutMs);
}

QStringList EngineRig::files() const
{
    // System and Hidden are listed too, so no file the engine writes is missed; the list is sorted
    // by name.
    return QDir(folder.path()).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
}

QByteArray EngineRig::bytes(const QString &name) const
{
    return readBytes(path(name));
}

QString EngineRig::path(const QString &name) const
{
    return QDir(folder.path()).filePath(name);
}

QByteArray imageBytes(qint64 size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    for (char &byte : bytes)
        byte = char(random.bounded(255)); // no 0xFF: only the markers below are markers
    // Below 6 bytes the two markers would overlap, so such bodies stay plain random bytes.
    if (size >= 6) {
        bytes.replace(0, 4, "\xFF\xD8\xFF\xE0");
        bytes.replace(size - 2, 2, "\xFF\xD9");
    }
    return bytes;
}

LoopbackResponse imageResponse(const QByteArray &body)
{
    return LoopbackResponse::page(body, "image/jpeg");
}

QString listText(const QStringList &addresses)
{
    QString text;
    for (const QString &address : addresses)
        text += address + QStringLiteral("\r\n");
    return text;
}
