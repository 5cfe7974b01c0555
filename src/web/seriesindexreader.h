#pragma once

#include "web/chapterindex.h"
#include "web/pagefetcher.h"

// Reads a series' whole index over its pages: the first page, then every page its pager names
// (and the pagers of those name), each fetched once, in the order of their numbers; the lists
// joined in that order, each chapter once, then put in reading order. Fetches through the walk's
// seam, so it runs wherever the walk does.
class SeriesIndexReader
{
public:
    static constexpr int defaultPageLimit = 500;

    explicit SeriesIndexReader(PageFetcher &fetcher, int pageLimit = defaultPageLimit);

    // Fetches the index's first page from `address`.
    ChapterIndex read(const QString &address);
    // Starts from a first page already fetched.
    ChapterIndex read(const FetchedPage &first);

private:
    PageFetcher &m_fetcher;
    int m_pageLimit;
};
