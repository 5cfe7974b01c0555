// The Browser mode's cost: a 20-page chapter served on loopback, walked in the Browser mode (each
// page loaded in the browser helper, off screen) and in the Reader mode (pages read as data) in the
// same run: time per page, and the peak memory of the whole process with the browser's processes.
// Also checks that the browser's processes end when the walk ends.
#include "app/modefile.h"
#include "loopbackserver.h"
#include "processtree.h"
#include "testpicture.h"
#include "walkparts.h"
#include "web/browserpagefetcher.h"
#include "web/httppagefetcher.h"

#include <cstdio>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <unistd.h>

namespace {

constexpr int pageCount = 20;

QByteArray pictureBytes(int page)
{
    return pngPicture(QString::number(page), QSize(800, 1200));
}

// A reader's page: header, the picture inside the link to the next page, a little script.
void serveChapter(LoopbackServer &server)
{
    for (int page = 1; page <= pageCount; ++page) {
        const QByteArray next = page == pageCount ? QByteArray("/c/end.html") : "/c/" + QByteArray::number(page + 1) + ".html";
        server.setResponse(QStringLiteral("/c/%1.html").arg(page),
                           LoopbackResponse::page("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>第1话</title>"
                                                  "</head><body><header><a href=\"/\">首页</a></header><div class=\"page\">"
                                                  "<a href=\"" + next + "\"><img src=\"/p/" + QByteArray::number(page) +
                                                  ".png\"></a></div><script>document.title += ' " +
                                                  QByteArray::number(page) + "';</script></body></html>"));
        server.setResponse(QStringLiteral("/p/%1.png").arg(page), LoopbackResponse::page(pictureBytes(page), "image/png"));
    }
    server.setResponse(QStringLiteral("/c/end.html"), LoopbackResponse::page("<html><body>完</body></html>"));
}

qint64 residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

struct WalkFigures
{
    double msPerPage = 0;
    double peakMiB = 0;
    int images = 0;
    QSet<qint64> browser; // every process of the browser seen during the walk
};

template <typename Fetcher> WalkFigures walk(WalkParts<Fetcher> &parts, const QString &first)
{
    WalkFigures figures;
    qint64 peak = 0;
    const auto takeSample = [&] {
        QSet<qint64> tree = processTree(QCoreApplication::applicationPid());
        if constexpr (std::is_same_v<Fetcher, BrowserPageFetcher>)
            figures.browser += tree - QSet<qint64>{QCoreApplication::applicationPid()};
        qint64 total = 0;
        for (qint64 pid : tree)
            total += residentKiB(pid);
        peak = std::max(peak, total);
    };
    // Also before and after: a fast walk may last less than one interval.
    takeSample();
    QTimer sample;
    QObject::connect(&sample, &QTimer::timeout, takeSample);
    sample.start(50);
    const qint16 index = parts.board.addTask(QStringLiteral("chapter"), first);
    QString result;
    QElapsedTimer timer;
    timer.start();
    parts.walk.BuildImageList(first, index, result);
    figures.msPerPage = double(timer.nsecsElapsed()) / 1e6 / pageCount;
    takeSample();
    figures.peakMiB = double(peak) / 1024;
    figures.images = int(result.count(QStringLiteral("\r\n")));
    return figures;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
#ifndef TAVRIN_BROWSER_HELPER
    std::printf("browser walk: skipped, the browser helper is not built here (no Qt WebEngine)\n");
    return 0;
#else
    LoopbackServer server;
    serveChapter(server);
    const QString first = server.url(QStringLiteral("/c/1.html"));
    QTemporaryDir app_folder;
    WriteReaderMode(app_folder.path());
    WriteBrowserMode(app_folder.path());

    WalkParts<HttpPageFetcher> reader;
    LoadMode(app_folder.path(), QStringLiteral("Reader"), reader.mode);
    const WalkFigures read = walk(reader, first);

    WalkParts<BrowserPageFetcher> browser;
    browser.fetcher.setHelper(QStringLiteral(TAVRIN_BROWSER_HELPER));
    browser.fetcher.setProfileFolder(app_folder.filePath(QStringLiteral("Browser")));
    LoadMode(app_folder.path(), QStringLiteral("Browser"), browser.mode);
    const WalkFigures shown = walk(browser, first);

    // The browser's processes end with the walk: wait a little for them to go.
    QElapsedTimer waited;
    waited.start();
    while (anyAlive(shown.browser) && waited.elapsed() < 10000) {
        QEventLoop pause;
        QTimer::singleShot(100, &pause, &QEventLoop::quit);
        pause.exec();
    }
    const bool allEnded = !anyAlive(shown.browser);

    std::printf("browser walk, %d pages on loopback (each with one 800x1200 picture):\n", pageCount);
    std::printf("  Reader mode:  %7.1f ms a page, peak %6.1f MiB (the program), %d images\n", read.msPerPage,
                read.peakMiB, read.images);
    std::printf("  Browser mode: %7.1f ms a page, peak %6.1f MiB (the program and the browser's %d processes), "
                "%d images\n",
                shown.msPerPage, shown.peakMiB, int(shown.browser.size()), shown.images);
    std::printf("  Browser / Reader: %.1fx the time a page, %.1fx the memory\n", shown.msPerPage / read.msPerPage,
                shown.peakMiB / read.peakMiB);
    std::printf("  the browser's processes after the walk: %s (waited %lld ms)\n",
                allEnded ? "all ended" : "SOME STILL RUNNING", static_cast<long long>(waited.elapsed()));
    return allEnded && shown.images == pageCount && read.images == pageCount ? 0 : 1;
#endif
}
