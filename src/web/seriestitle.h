#pragma once

#include <QString>

struct PageMarkup;

// A series' name as its index page gives it: the page's og:title, else its <title>, up to the
// first separator that sites put before their own name ("海贼王_最新章节 - 某漫画网" gives
// "海贼王"); a heading that this contains is the name itself ("海贼王" in "海贼王漫画"), and
// with neither title the first heading is.
QString seriesTitle(const PageMarkup &markup);
