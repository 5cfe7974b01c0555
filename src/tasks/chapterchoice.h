#pragma once

#include "tasks/seriesrecords.h"
#include "web/chapterindex.h"

#include <QList>

// Which chapters of a series' list, as read now, are new: those its records do not hold, or hold
// neither fetched whole nor passed over. Of a series not followed (no records) every chapter is
// new. Indexes into the list, in its order.
QList<qsizetype> newChapters(const ChapterIndex &index, const QList<RecordedChapter> &recorded);

// The list as a series is followed with: the chapters `wanted` are to be fetched, the others are
// passed over (they stood there when it was followed).
QList<RecordedChapter> chaptersToFollow(const ChapterIndex &index, const QList<qsizetype> &wanted);

// The list as an update records it: chapters it does not hold yet are to be fetched.
QList<RecordedChapter> chaptersToRecord(const ChapterIndex &index);
