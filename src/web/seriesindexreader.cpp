/*
 * Reads a chapter index that runs over several pages. read fetches the first page and gives it,
 * and each later page, to PagedIndex. PagedIndex remembers every address read and queues the pager
 * links not yet seen. It hands back the lowest-numbered link until none is left or the page limit
 * is reached. Before a later page is added, its pager's numbers are shifted onto the number of the
 * link that led to it. joined then puts the pages in number order and merges their chapter lists.
 */
#include "web/seriesindexreader.h"

#include "web/indexpage.h"
#include "web/readeraddress.h"
#include "web/readingorder.h"

#include <algorithm>
#include <QSet>
#include <utility>

namespace {

struct ReadPage
{
    // The number the link gave the page; the first page keeps its own pager number.
    int number = 0;
    QList<IndexChapter> chapters;
};

class PagedIndex
{
public:
    explicit PagedIndex(int pageLimit) : m_pageLimit(pageLimit) {}

    void addRead(const QString &asked, const QString &found, int number, const IndexPage &page)
    {
        // Both the asked and the landed address count as read, so after a redirect a pager link to
        // either one is not fetched.
        m_known.insert(addressKey(asked));
        m_known.insert(addressKey(found));
        m_read.append({number, page.chapters});
        for (const PagerLink &link : page.pager.pages) {
            const QString key = addressKey(link.address);
            // The first number a page was given stands.
            if (!m_known.contains(key) && !m_waitingKeys.contains(key)) {
                m_waitingKeys.insert(key);
                m_waiting.append(link);
            }
        }
    }

    // The waiting page with the lowest number, taken from the queue; nullopt when none is left or
    // the limit is reached (a pager that never ends).
    std::optional<PagerLink> next()
    {
        // The limit counts pages read, the first included: with 500, at most 499 pages are fetched
        // after it. Reaching the limit leaves the rest unread and is not a failure.
        while (!m_waiting.isEmpty() && m_read.size() < m_pageLimit) {
            // min_element returns the first of equal numbers, so ties are taken in the order they
            // were queued.
            const auto lowest = std::min_element(m_waiting.cbegin(), m_waiting.cend(),
                                                 [](const PagerLink &a, const PagerLink &b) { return a.number < b.number; });
            const PagerLink link = *lowest;
            m_waiting.erase(lowest);
            m_waitingKeys.remove(addressKey(link.address));
            // A page can become known while it waits, when another fetch landed on its address.
            if (!m_known.contains(addressKey(link.address)))
                return link;
        }
        return std::nullopt;
    }

    QList<IndexChapter> joined()
    {
        // stable_sort keeps equal-numbered pages in read order. The first page that lists a
        // chapter decides where that chapter goes.
        std::stable_sort(m_read.begin(), m_read.end(),
                         [](const ReadPage &a, const ReadPage &b) { return a.number < b.number; });
        QList<IndexChapter> chapters;
        QSet<QString> seen;
        for (const ReadPage &page : std::as_const(m_read)) {
            for (const IndexChapter &chapter : page.chapters) {
                const QString key = addressKey(chapter.address);
                if (!seen.contains(key)) {
                    seen.insert(key);
                    chapters.append(chapter);
                }
            }
        }
        return chapters;
    }

private:
    int m_pageLimit;
    QSet<QString> m_known;
    QList<PagerLink> m_waiting;
    QSet<QString> m_waitingKeys;
    QList<ReadPage> m_read;
};

} // namespace

SeriesIndexReader::SeriesIndexReader(PageFetcher &fetcher, int pageLimit) : m_fetcher(fetcher), m_pageLimit(pageLimit)
{
}

ChapterIndex SeriesIndexReader::read(const QString &address)
{
    const FetchedPage first = m_fetcher.FetchPageAndAddress(address);
    // An empty text is how a failed fetch shows; the verdict then names the address asked.
    if (first.text.isEmpty()) {
        ChapterIndex failed;
        failed.verdict = ChapterIndex::Verdict::FetchFailed;
        failed.address = address;
        return failed;
    }
    return read(first);
}

ChapterIndex SeriesIndexReader::read(const FetchedPage &first)
{
    ChapterIndex index;
    index.address = first.address;
    const IndexPage firstPage = readIndexPage(first.text, first.address);
    index.title = firstPage.title;
    // A first page without chapters returns with only its address and title. Its pager is never
    // followed and no verdict is set.
    if (firstPage.chapters.isEmpty())
        return index;

    PagedIndex pages(m_pageLimit);
    pages.addRead(first.address, first.address, firstPage.pager.ownNumber, firstPage);
    while (const std::optional<PagerLink> link = pages.next()) {
        const FetchedPage fetched = m_fetcher.FetchPageAndAddress(link->address, first.address);
        if (fetched.text.isEmpty()) {
            // A list with a page missing is no list to follow or fetch by.
            index.verdict = ChapterIndex::Verdict::FetchFailed;
            index.address = link->address;
            // One missing page throws away the chapters read so far; `address` names the page that
            // failed.
            return index;
        }
        // Later pages are read with the first page's shape.
        IndexPage page = readIndexPage(fetched.text, fetched.address, firstPage.shape);
        // The page's pager counts from the page's own number, which the link gave.
        const int shift = link->number - page.pager.ownNumber;
        for (PagerLink &further : page.pager.pages)
            further.number += shift;
        pages.addRead(link->address, fetched.address, link->number, page);
        index.furtherPages.append(link->address);
    }
    index.verdict = ChapterIndex::Verdict::Found;
    index.chapters = inReadingOrder(pages.joined());
    return index;
}
