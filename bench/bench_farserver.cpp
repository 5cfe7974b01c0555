// Images from a far server: every answer comes 100 ms after its request, as from a server on another
// continent. 60 images of 200 KB, each client a fresh process against the same server in the same
// run (this program with --serve):
//  - the engine with one connection against `wget -i` (goal: at most 1.05 times wget's time);
//  - the engine with four connections against `aria2c -j4` (goal: at most aria2c's time).
// Then, where nginx is installed, 300 images of 200 KB served by nginx on loopback, fetched by the
// whole program (`tavrin download`, start-up included, as a user runs it) against `wget -i`.

#include "benchfiles.h"
#include "app/runflags.h"
#include "app/settings.h"
#include "fakeboard.h"
#include "loopbackserver.h"
#include "recordinglauncher.h"
#include "recordingstatusline.h"
#include "tasks/downloadengine.h"

#include <algorithm>
#include <functional>
#include <cstdio>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <sys/prctl.h>

using namespace std::chrono_literals;

namespace {

constexpr int farCount = 60;
constexpr int nearCount = 300;
constexpr qint64 imageSize = 200 * 1024;
// Each response is given this header delay, so every request waits at least 100 ms before its
// answer starts.
constexpr std::chrono::milliseconds farDelay{100};
constexpr int rounds = 3;

QByteArray imageBody(int number)
{
    return benchImage(number, imageSize);
}

int serve(QCoreApplication &app)
{
    LoopbackServer images;
    for (int number = 1; number <= farCount; ++number) {
        LoopbackResponse response = LoopbackResponse::page(imageBody(number), "image/jpeg");
        response.headerDelay = farDelay;
        images.setResponse(QStringLiteral("/img/%1.jpg").arg(number), response);
    }
    if (!images.isListening())
        return 1;
    // The server ends with its parent, however the parent ends.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    std::printf("%d\n", images.port());
    std::fflush(stdout);
    return app.exec();
}

// --download LIST FOLDER CONNECTIONS
int download(QCoreApplication &app, const QStringList &args)
{
    QFile list(args.value(0));
    if (!list.open(QIODevice::ReadOnly))
        return 1;
    FakeBoard board;
    RecordingStatusLine status;
    RecordingLauncher launcher;
    Settings settings;
    settings.setAutoOpen(0);
    RunFlags flags;
    DownloadEngine engine(board, status, launcher, settings, flags);
    // The connection count comes from the third argument; a missing one reads as 0.
    engine.setOptions({false, 0ms, args.value(2).toInt()});
    const qint16 task = board.addTask(QStringLiteral("bench"), QStringLiteral("http://127.0.0.1/"));
    QObject::connect(&engine, &ImageDownloader::taskEnded, &app, &QCoreApplication::quit);
    const QString listText = QString::fromLatin1(list.readAll());
    QTimer::singleShot(0, &app, [&] { engine.start(task, listText, args.value(1)); });
    app.exec();
    // The exit code is 0 only if the board shows the completion state, and runTimed relies on that
    // code.
    return board.task(task).state == u"下载完成!" ? 0 : 1;
}

double runTimed(const QString &program, const QStringList &args, const QString &folder, int count)
{
    // Emptying the folder first means files from an earlier round or another client never count
    // toward this run.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(program, args);
    // A run fails with -1 if it does not start or takes more than 600 s.
    if (!process.waitForStarted() || !process.waitForFinished(600000))
        return -1;
    const double seconds = timer.nsecsElapsed() / 1e9;
    // Only .jpg files are counted; there must be exactly `count` of them, each exactly imageSize
    // bytes.
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.jpg")}, QDir::Files);
    const bool whole = files.size() == count && std::all_of(files.cbegin(), files.cend(), [](const QFileInfo &f) {
                           return f.size() == imageSize;
                       });
    return process.exitCode() == 0 && whole ? seconds : -1;
}

// Any failed round makes the whole result -1; otherwise the shortest round wins, so 6.2, 6.0 and
// 6.4 s give 6.0 s.
double best(const std::function<double()> &run)
{
    double shortest = -1;
    for (int round = 0; round < rounds; ++round) {
        const double seconds = run();
        if (seconds < 0)
            return -1;
        shortest = shortest < 0 ? seconds : std::min(shortest, seconds);
    }
    return shortest;
}


void printRatio(const char *what, double ours, const char *peerName, double peer, double goal)
{
    if (ours < 0) {
        std::printf("  %s: FAILED\n", what);
        return;
    }
    if (peer < 0) {
        std::printf("  %s: %.3f s; %s not found or failed: no peer figure\n", what, ours, peerName);
        return;
    }
    std::printf("  %s: %.3f s, %s %.3f s, ratio %.2f (goal <= %.2f)\n", what, ours, peerName, peer, ours / peer, goal);
}

bool farServer(const QString &self, const QString &work)
{
    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(self, {QStringLiteral("--serve")});
    if (!server.waitForStarted() || !server.waitForReadyRead(30000))
        return false;
    const quint16 port = quint16(QString::fromLatin1(server.readLine()).trimmed().toUInt());
    QStringList addresses;
    for (int number = 1; number <= farCount; ++number)
        addresses.append(QStringLiteral("http://127.0.0.1:%1/img/%2.jpg").arg(port).arg(number));
    const QString list = work + QStringLiteral("/far.lst");
    const QString plainList = work + QStringLiteral("/far.txt");
    // The engine gets CR LF lines, and wget and aria2c get LF lines.
    writeList(list, addresses, "\r\n");
    writeList(plainList, addresses, "\n");
    const QString folder = work + QStringLiteral("/far");
    const QString wget = QStandardPaths::findExecutable(QStringLiteral("wget"));
    const QString aria2c = QStandardPaths::findExecutable(QStringLiteral("aria2c"));

    std::printf("%d images of %lld KB, each answer %lld ms after its request (best of %d):\n", farCount,
                imageSize / 1024, qint64(farDelay.count()), rounds);
    // With one connection the delays alone add up to 60 × 100 ms = 6 s; with four connections that
    // floor drops to about 1.5 s.
    const double one = best([&] {
        return runTimed(self, {QStringLiteral("--download"), list, folder, QStringLiteral("1")}, folder, farCount);
    });
    // A missing wget gives -1, which printRatio reports as no peer figure.
    const double wgetTime = wget.isEmpty() ? -1 : best([&] {
        return runTimed(wget, {QStringLiteral("-q"), QStringLiteral("-i"), plainList, QStringLiteral("-P"), folder},
                        folder, farCount);
    });
    printRatio("engine, 1 connection", one, "wget -i", wgetTime, 1.05);
    const double four = best([&] {
        return runTimed(self, {QStringLiteral("--download"), list, folder, QStringLiteral("4")}, folder, farCount);
    });
    const double ariaTime = aria2c.isEmpty() ? -1 : best([&] {
        // aria2c gets four downloads at once, each over a single connection, with no file
        // preallocation, so it matches the engine's four connections.
        return runTimed(aria2c,
                        {QStringLiteral("-q"), QStringLiteral("-j4"), QStringLiteral("-x1"), QStringLiteral("-s1"),
                         QStringLiteral("--file-allocation=none"), QStringLiteral("-i"), plainList,
                         QStringLiteral("-d"), folder},
                        folder, farCount);
    });
    printRatio("engine, 4 connections", four, "aria2c -j4", ariaTime, 1.0);
    server.terminate();
    server.waitForFinished(5000);
    // Success depends only on the engine's runs; a missing or failing peer does not fail the
    // benchmark.
    return one > 0 && four > 0;
}

// nginx on a free port, serving `root`; stopped with the QProcess.
bool startNginx(QProcess &nginx, const QString &binary, const QString &work, const QString &root, quint16 &port)
{
    // A free port is found by listening on port 0 and then closing, and that port number is
    // written into nginx's configuration.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        return false;
    port = probe.serverPort();
    probe.close();
    const QString config = work + QStringLiteral("/nginx.conf");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // daemon off keeps nginx in the foreground as the QProcess child, so terminate stops it. The
    // pid file, the error log and every temporary path stay inside the work folder, and only .jpg
    // has a type.
    file.write(QStringLiteral("daemon off; worker_processes 1; pid %1/nginx.pid; error_log %1/error.log;\n"
                              "events { worker_connections 64; }\n"
                              "http { access_log off; sendfile on; client_body_temp_path %1; proxy_temp_path %1;\n"
                              "  fastcgi_temp_path %1; uwsgi_temp_path %1; scgi_temp_path %1;\n"
                              "  types { image/jpeg jpg; }\n"
                              "  server { listen 127.0.0.1:%2; root %3; } }\n")
                   .arg(work)
                   .arg(port)
                   .arg(root)
                   .toLatin1());
    file.close();
    nginx.setProcessChannelMode(QProcess::ForwardedChannels);
    nginx.start(binary, {QStringLiteral("-c"), config, QStringLiteral("-p"), work});
    if (!nginx.waitForStarted())
        return false;
    // Readiness is polled by connecting: up to 100 tries, each waiting 100 ms for the connection
    // and then sleeping 50 ms, about 15 s in all.
    for (int tries = 0; tries < 100; ++tries) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (socket.waitForConnected(100))
            return true;
        QThread::msleep(50);
    }
    return false;
}

bool wholeProgram(const QString &tavrin, const QString &work)
{
    // nginx is looked for in /usr/sbin and /usr/bin.
    const QString nginxBinary = QStandardPaths::findExecutable(QStringLiteral("nginx"),
                                                               {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
    const QString wget = QStandardPaths::findExecutable(QStringLiteral("wget"));
    // A missing nginx or program only skips this part, so it returns true rather than failing.
    if (nginxBinary.isEmpty() || !QFileInfo(tavrin).isExecutable()) {
        std::printf("nginx or the program not found: no whole-program figure\n");
        return true;
    }
    const QString root = work + QStringLiteral("/www");
    QDir().mkpath(root + QStringLiteral("/img"));
    for (int number = 1; number <= nearCount; ++number) {
        QFile image(root + QStringLiteral("/img/%1.jpg").arg(number));
        if (!image.open(QIODevice::WriteOnly))
            return false;
        image.write(imageBody(number));
    }
    QProcess nginx;
    quint16 port = 0;
    // An nginx that does not start also skips this part instead of failing.
    if (!startNginx(nginx, nginxBinary, work, root, port)) {
        std::printf("nginx did not start: no whole-program figure\n");
        return true;
    }
    QStringList addresses;
    for (int number = 1; number <= nearCount; ++number)
        addresses.append(QStringLiteral("http://127.0.0.1:%1/img/%2.jpg").arg(port).arg(number));
    const QString app = work + QStringLiteral("/app");
    // The program reads its list from Download/bench inside the app folder, matching the task name
    // "bench" passed on its command line.
    const QString folder = app + QStringLiteral("/Download/bench");
    const QString plainList = work + QStringLiteral("/near.txt");
    writeList(plainList, addresses, "\n");

    std::printf("%d images of %lld KB from nginx on loopback, whole programs (best of %d):\n", nearCount,
                imageSize / 1024, rounds);
    // Each round rebuilds the folder and the list. The time includes the program's start-up, and
    // its standard error is discarded. Only the exit code is checked here, not the files.
    const double ours = best([&] {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        writeList(folder + QStringLiteral("/Down.lst"), addresses, "\r\n");
        QElapsedTimer timer;
        timer.start();
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(tavrin, {QStringLiteral("download"), QStringLiteral("--app-folder"), app, QStringLiteral("bench")});
        if (!process.waitForFinished(600000) || process.exitCode() != 0)
            return -1.0;
        return timer.nsecsElapsed() / 1e9;
    });
    const double peer = wget.isEmpty() ? -1 : best([&] {
        return runTimed(wget, {QStringLiteral("-q"), QStringLiteral("-i"), plainList, QStringLiteral("-P"), work + "/w"},
                        work + "/w", nearCount);
    });
    printRatio("tavrin download", ours, "wget -i", peer, 1.0);
    nginx.terminate();
    nginx.waitForFinished(5000);
    // Success depends only on the program's own runs.
    return ours > 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == u"--serve")
        return serve(app);
    if (args.value(0) == u"--download")
        return download(app, args.mid(1));
    QTemporaryDir work;
    const bool far = farServer(app.applicationFilePath(), work.path());
    // The program is looked for at ../src/tavrin, relative to this benchmark's folder. If it does
    // not exist, canonicalFilePath is empty, the isExecutable check fails, and the part is
    // skipped.
    const QString tavrin = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../src/tavrin"));
    const bool near = wholeProgram(QFileInfo(tavrin).canonicalFilePath(), work.path());
    return far && near ? 0 : 1;
}
