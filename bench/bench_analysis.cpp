// Page analysis speed: a big generated page with thousands of linked images, how the time grows
// with the page size, and the step-by-step analysis (which searches the page again for every
// image) on the same page for comparison; the reader's reading (markup read element by element)
// on the big page beside the plain analysis.
#include "benchtiming.h"
#include "app/mode.h"
#include "referencepageanalysis.h"
#include "web/pageanalysis.h"
#include "web/readeranalysis.h"

#include <algorithm>
#include <cstdio>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <time.h>

namespace {

// The address handed to every analysis as the page's own address; blockUrl and blockImg are the
// comma-separated lists given to each Mode and passed unchanged to referenceAnalysePage, so both
// analyses filter with the same words.
const QString first = QStringLiteral("http://comic.example/c/1.html");
const QString blockUrl = QStringLiteral("javascript,void,download,class=,src=");
const QString blockImg = QStringLiteral("logo,bar,icons,shadow,avatars");

// About `bytes` of page (two bytes per character) holding `images` comic images, each inside a
// link, between navigation links, decoration images and text.
QString generatedPage(qsizetype bytes, int images)
{
    // QString stores two bytes per character, so the target is a count of characters: 4 MiB and
    // 4000 images give 2,097,152 characters and, by integer division, 524 characters per image.
    const qsizetype target = bytes / 2;
    // `images` must be positive, because nothing guards this division.
    const qsizetype perImage = target / images;
    QString filler;
    // The filler grows by whole paragraphs until it holds at least perImage characters, so it may
    // overshoot; only a prefix of it is ever appended.
    while (filler.size() < perImage)
        filler += QStringLiteral("<p class=\"t\">漫画文字 text of the page, <a href=\"/list.html\">目录</a> "
                                 "<span>more words here</span></p>\r\n");
    QString page = QStringLiteral("<html><head><title>第一话</title></head>\r\n<body>\r\n");
    page.reserve(target + 4096);
    for (int i = 0; i < images; ++i) {
        // Each block has a linked image numbered from 2, whose link points to the next chapter
        // page after `first`, and a decoration image whose address contains "logo", one of the
        // words in blockImg.
        page += QStringLiteral("<div><a href=\"/c/%1.html\"><img src=\"/p/%1.jpg\" alt=\"page\"></a>"
                               "<img src=\"/img/logo.png\"></div>\r\n")
                    .arg(i + 2);
        // The filler is cut about 100 characters short to leave room for the block itself, so that
        // block plus filler comes near perImage; the max keeps the length at zero rather than
        // negative when perImage is under 100.
        page += QStringView(filler).left(std::max<qsizetype>(0, perImage - 100));
    }
    page += QStringLiteral("</body></html>");
    return page;
}


// Each round gets its own empty images string, and the returned link list is discarded; only the
// timing of the call matters here.
Timing analyseTiming(const QString &page, const Mode &mode, int rounds)
{
    return bestOf(rounds, [&] {
        QString images;
        AnalysePage(page, first, mode, images);
    });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Mode mode;
    mode.setBlockUrl(blockUrl);
    mode.setBlockImg(blockImg);
    constexpr qsizetype mib = 1024 * 1024;

    const QString big = generatedPage(4 * mib, 4000);
    QString bigImages;
    // This untimed run keeps the images and links so they can be counted in the report.
    const QStringList bigLinks = AnalysePage(big, first, mode, bigImages);
    const Timing bigTime = analyseTiming(big, mode, 10);
    // Images are counted by CR LF separators in the images text; the 50 ms target is checked
    // against wall time, not CPU time.
    std::printf("4 MiB page, 4000 linked images: %.1f ms (CPU %.1f ms; %lld images, %lld candidates; "
                "target < 50 ms: %s)\n",
                bigTime.wallMs, bigTime.cpuMs, qlonglong(bigImages.count(QStringLiteral("\r\n"))),
                qlonglong(bigLinks.size()), bigTime.wallMs < 50 ? "met" : "MISSED");

    Mode reader;
    reader.setBlockUrl(blockUrl);
    reader.setBlockImg(blockImg);
    // The reader Mode has the same lists as the plain one and differs only by setReaderPage(true),
    // so the ratio printed below compares the two readings of the same input.
    reader.setReaderPage(true);
    const PageFindings readerFindings = AnalyseReaderPage(big, first, reader);
    const Timing readerTime = bestOf(10, [&] { AnalyseReaderPage(big, first, reader); });
    std::printf("the same page read by the reader: %.1f ms (CPU %.1f ms; %lld images, %lld candidates); "
                "ratio reader/plain CPU: %.2f\n",
                readerTime.wallMs, readerTime.cpuMs, qlonglong(readerFindings.images.size()),
                qlonglong(readerFindings.candidates.size()), readerTime.cpuMs / bigTime.cpuMs);

    std::printf("\nsize   time (ms)   CPU (ms)   CPU ms per MiB\n");
    double perMibAtOne = 0;
    // Image count grows with size (1000 per MiB), so link density stays the same. Size 1 comes
    // first, so perMibAtOne is set before any division by it. The last column divides each size's
    // per-MiB cost by the 1 MiB cost, so 1.00 means linear growth: 80 ms CPU at 8 MiB against 9 ms
    // at 1 MiB gives 10 / 9 = 1.11.
    for (int size : {1, 2, 4, 8}) {
        const QString page = generatedPage(size * mib, 1000 * size);
        const Timing time = analyseTiming(page, mode, 10);
        if (size == 1)
            perMibAtOne = time.cpuMs;
        std::printf("%d MiB  %9.1f  %9.1f  %10.2f  (x%.2f of the 1 MiB rate)\n", size, time.wallMs,
                    time.cpuMs, time.cpuMs / size, time.cpuMs / size / perMibAtOne);
    }

    const QString small = generatedPage(mib, 1000);
    QString indexedImages;
    QString stepImages;
    const QStringList indexedLinks = AnalysePage(small, first, mode, indexedImages);
    const QStringList stepLinks = referenceAnalysePage(small, first, blockImg, blockUrl, stepImages);
    // Both the images text and the link list must match exactly, including their order.
    const bool same = indexedImages == stepImages && indexedLinks == stepLinks;
    const double indexedMs = analyseTiming(small, mode, 3).cpuMs;
    // The step-by-step analysis is timed in one round, while the indexed analysis gets three.
    const double stepMs = bestOf(1, [&] {
                              QString images;
                              referenceAnalysePage(small, first, blockImg, blockUrl, images);
                          }).cpuMs;
    std::printf("\n1 MiB page, 1000 images (CPU): indexed %.1f ms, step by step %.1f ms, ratio %.1fx faster; "
                "same results: %s\n",
                indexedMs, stepMs, stepMs / indexedMs, same ? "yes" : "NO");
    // The exit code depends only on the two analyses agreeing, not on any timing target being met.
    return same ? 0 : 1;
}
