#pragma once

#include "web/chapterlinks.h"

#include <QList>
#include <QString>

// Another page of an index whose list a pager splits, and its number in the pager.
struct PagerLink
{
    QString address;
    int number = 0;
};

struct IndexPager
{
    QList<PagerLink> pages; // the other pages, each once, by number
    int ownNumber = 1;      // the number of the page read
};

// The pager under a chapter list: after the list's last link (at `listEnd`), the first group of
// links whose text is a page number that their addresses carry in one place ("?page=2", "/p2/"),
// with the next-page links of the same shape (a next page beyond the numbers shown takes the
// number after the page's own). Without numbers, a next-page link whose address is the page's
// sibling or the page's own with a number added.
IndexPager findIndexPager(const QList<IndexLink> &links, qsizetype listEnd, const QString &pageAddress);
