#pragma once

#include "web/pagemarkup.h"

#include <QList>
#include <QString>

// A block of the page that shows a picture as its background.
struct BackgroundPicture
{
    qsizetype block = -1; // an index into the markup's blocks
    QString address;      // as written, cleaned, not resolved
};

// The page's background pictures, in page order: a block's inline style first, else the rules
// of the page's <style> sheets for its class or id. The page's own backdrop (html, body) is none.
QList<BackgroundPicture> backgroundPictures(const PageMarkup &markup);
