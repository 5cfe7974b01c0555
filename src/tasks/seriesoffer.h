#pragma once

#include "web/chapterindex.h"

#include <QList>
#include <QString>

// A series' chapters as offered to choose from.
struct SeriesOffer
{
    QString address;        // the series' page, as followed or given
    ChapterIndex index;     // its chapters as read now
    QList<qsizetype> shown; // the chapters offered (indexes into the list): all, or the new ones
    QList<qsizetype> fresh; // the new ones among them (see newChapters)
    bool followed = false;
};
