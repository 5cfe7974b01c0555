// Reading a series' index: a generated page of 2,000 chapters (about 1 MiB), newest first, with
// the navigation, buttons, sidebar and comments a real one has; its reading beside the page
// analysis (plain and reader) of the same bytes, and how the reading grows with the list.
#include "benchtiming.h"
#include "app/mode.h"
#include "web/chapterindex.h"
#include "web/pageanalysis.h"
#include "web/readeranalysis.h"

#include <algorithm>
#include <cstdio>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <time.h>

namespace {

// The index page's own address, passed to every reading of the page.
const QString address = QStringLiteral("http://comic.example/manhua/1024/");

// A page of `chapters` chapters, each row padded so the page has about `bytes` bytes of UTF-8.
QString generatedIndex(int chapters, qsizetype bytes)
{
    // Besides the navigation bar, the head has two shortcut links that point at the oldest and the
    // newest chapter; they use the same addresses as the first and last rows of the list.
    QString head = QStringLiteral(
        "<html><head><meta charset=\"utf-8\"><title>星之旅人漫画_最新章节 - 漫画站</title></head><body>\n"
        "<div class=\"nav\"><a href=\"/\">首页</a> <a href=\"/list/\">漫画大全</a> <a href=\"/rank/\">排行</a> "
        "<a href=\"/user/login\">登录</a></div>\n<h1>星之旅人</h1>\n"
        "<a href=\"/manhua/1024/100001.html\">开始阅读</a> <a href=\"/manhua/1024/%1.html\">最新一话</a>\n"
        "<ul class=\"chapters\">\n")
                       .arg(100000 + chapters);
    // The sidebar adds 30 pairs of links to other series and their chapters, numbered from 500000.
    // The comments add 50 paragraphs whose tag links repeat every seven (i % 7).
    QString tail = QStringLiteral("</ul>\n<div class=\"side\">");
    for (int i = 0; i < 30; ++i)
        tail += QStringLiteral("<a href=\"/manhua/%1/\">其他漫画%1</a> <a href=\"/manhua/%1/%2.html\">第%1话</a>\n")
                    .arg(2000 + i)
                    .arg(500000 + i);
    tail += QStringLiteral("</div>\n<div class=\"comments\">");
    for (int i = 0; i < 50; ++i)
        tail += QStringLiteral("<p><a href=\"/user/%1\">读者%1</a> 好看！<a href=\"/tag/%2\">标签</a></p>\n").arg(i).arg(i % 7);
    tail += QStringLiteral("</div></body></html>\n");

    // Sizes here are counted in UTF-8 bytes, unlike generatedPage, which counts QString
    // characters.
    const qsizetype fixed = (head + tail).toUtf8().size();
    // The sample row has the shape of a generated row without its padding, so its UTF-8 size
    // serves as the cost of one row. Real rows differ from it by a few bytes, as the chapter
    // number in the title changes in length.
    const QString sample = QStringLiteral("<li><a href=\"/manhua/1024/100000.html\" title=\"第1000话\">第1000话 标题文字</a>"
                                          "<span class=\"date\">2023-01-01</span></li>\n");
    const qsizetype perRow = sample.toUtf8().size();
    // If fixed were 8,576 bytes, 2000 rows would each get (1,048,576 − 8,576) / 2000 = 520 bytes
    // before perRow is subtracted. The max gives no padding at all when the rows alone already
    // exceed the target.
    const qsizetype padding = std::max<qsizetype>(0, (bytes - fixed) / chapters - perRow);
    // The padding is made of spaces, so each character is one byte of UTF-8.
    const QString pad = QString(padding, u' ');
    QString rows;
    rows.reserve(bytes);
    // Rows are written newest first, counting down from `chapters` to 1.
    for (int n = chapters; n >= 1; --n)
        rows += QStringLiteral("<li><a href=\"/manhua/1024/%1.html\" title=\"第%2话\">第%2话 标题文字</a>"
                               "<span class=\"date\">2023-01-01</span>%3</li>\n")
                    .arg(100000 + n)
                    .arg(n)
                    .arg(pad);
    return head + rows + tail;
}


} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    constexpr qsizetype mib = 1024 * 1024;
    constexpr int chapters = 2000;
    const QString page = generatedIndex(chapters, mib);

    const ChapterIndex index = readChapterIndex(page, address);
    // The page lists chapters newest first, so a complete reading must come back in reading order,
    // oldest first: chapter 1 first and chapter 2000 last. The size check comes first and
    // short-circuits, so first() and last() are only called on a non-empty list.
    const bool complete = index.chapters.size() == chapters && index.chapters.first().number == 1.0 &&
                          index.chapters.last().number == double(chapters);
    const Timing indexTime = bestOf(10, [&] { readChapterIndex(page, address); });

    Mode plain;
    Mode reader;
    // Both modes get the same block lists; only the reader mode then has setReaderPage set.
    for (Mode *mode : {&plain, &reader}) {
        mode->setBlockUrl(QStringLiteral("javascript,void,download,class=,src="));
        mode->setBlockImg(QStringLiteral("logo,bar,icons,shadow,avatars"));
    }
    reader.setReaderPage(true);
    const Timing plainTime = bestOf(10, [&] {
        QString images;
        AnalysePage(page, address, plain, images);
    });
    const Timing readerTime = bestOf(10, [&] { AnalyseReaderPage(page, address, reader); });

    std::printf("index page of %d chapters, %.2f MiB: read in %.1f ms (CPU %.1f ms), %lld chapters in reading "
                "order: %s\n",
                chapters, double(page.toUtf8().size()) / mib, indexTime.wallMs, indexTime.cpuMs,
                qlonglong(index.chapters.size()), complete ? "yes" : "NO");
    std::printf("the same bytes, page analysis: plain %.1f ms (CPU %.1f ms), reader %.1f ms (CPU %.1f ms)\n",
                plainTime.wallMs, plainTime.cpuMs, readerTime.wallMs, readerTime.cpuMs);
    std::printf("ratio index reading / plain analysis CPU: %.2f; / reader analysis CPU: %.2f\n",
                indexTime.cpuMs / plainTime.cpuMs, indexTime.cpuMs / readerTime.cpuMs);

    std::printf("\nchapters  size (MiB)  CPU (ms)  CPU us per chapter\n");
    for (const int count : {500, 1000, 2000, 4000, 8000}) {
        // The page size scales with the chapter count, so every row keeps the same byte budget:
        // 500 chapters get 262,144 bytes and 8000 get 4 MiB.
        const QString sized = generatedIndex(count, mib * count / 2000);
        const Timing time = bestOf(5, [&] { readChapterIndex(sized, address); });
        // Milliseconds times 1000 divided by the count give microseconds per chapter.
        std::printf("%8d  %10.2f  %8.1f  %18.1f\n", count, double(sized.toUtf8().size()) / mib, time.cpuMs,
                    time.cpuMs * 1000 / count);
    }
    // The exit code depends only on the 2000-chapter reading being complete and in order.
    return complete ? 0 : 1;
}
