#pragma once

#include "web/chapterindex.h"
#include "web/indexpager.h"

#include <QList>
#include <QString>

// One page of a series' index as it stands, before the list is put in reading order.
struct IndexPage
{
    QString title;                // the series' name
    QList<IndexChapter> chapters; // in page order
    QString shape;                // the shape the chapters' addresses share; empty without a list
    IndexPager pager;             // the index's other pages when a pager splits the list
};

// Reads the page found at `pageAddress`. `knownShape` (the shape of the list on the index's
// first page) makes a further page of the index give the chapters of that shape alone.
IndexPage readIndexPage(const QString &pageText, const QString &pageAddress, const QString &knownShape = {});
