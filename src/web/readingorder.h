#pragma once

#include "web/chapterindex.h"

#include <QList>

// True when a list runs newest first: between consecutive chapters the numbers their titles carry
// fall more often than they rise; where two titles give no such say, the numbers in their
// addresses ("/c/120.html" after "/c/121.html") do.
bool readsNewestFirst(const QList<IndexChapter> &chapters);

// The chapters oldest first.
QList<IndexChapter> inReadingOrder(QList<IndexChapter> chapters);
