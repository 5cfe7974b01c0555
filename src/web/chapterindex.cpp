/*
 * Reads one index page into a ChapterIndex, keeping the NoChapterList verdict when no chapters are
 * found; otherwise puts the chapters in reading order and lists the pager's page addresses.
 */
#include "web/chapterindex.h"

#include "web/indexpage.h"
#include "web/readingorder.h"

ChapterIndex readChapterIndex(const QString &pageText, const QString &pageAddress)
{
    IndexPage page = readIndexPage(pageText, pageAddress);
    ChapterIndex index;
    index.address = pageAddress;
    index.title = page.title;
    if (page.chapters.isEmpty())
        return index;
    index.verdict = ChapterIndex::Verdict::Found;
    index.chapters = inReadingOrder(std::move(page.chapters));
    for (const PagerLink &link : page.pager.pages)
        index.furtherPages.append(link.address);
    return index;
}
