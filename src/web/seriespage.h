#pragma once

#include <QString>

class Mode;

// Whether a page is a series' index rather than a page of a chapter: it holds a chapter list (as
// readChapterIndex finds it) and no comic image of its own. A page shows one when it is one of the
// listed chapters or lies under one ("/c/5/" → "/c/5/2.html"), or when the mode's reading finds a
// picture and a next page beside it: a page of its own kind in its own folder that is no chapter
// of the list. Pictures in links to other series (a sidebar) or to a chapter (a cover that opens
// the first) are none of its own.
bool isSeriesPage(const QString &pageText, const QString &pageAddress, const Mode &mode);
