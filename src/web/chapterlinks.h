#pragma once

#include "web/addressshape.h"

#include <optional>
#include <QList>
#include <QString>

// A link of an index page that leads to another page of its site.
struct IndexLink
{
    QString address;              // resolved, as the reader writes it
    int addressId = 0;            // the same for the links to one address
    AddressShape shape;
    QString title;                // its text, else its title, else its picture's alt
    std::optional<double> number; // a number the page's data gives beside the title
    qsizetype ordinal = 0;        // its place among the page's links that lead somewhere
    bool sibling = false;         // the page itself, or another page of its kind
    bool button = false;          // a button's words ("开始阅读", "Read latest")
    bool chapterLike = false;     // reads as an entry of a chapter list
};

// The chapter list among a page's links.
struct ChapterLinks
{
    QString shape;          // the shape the chapters' addresses share; empty when there is no list
    QList<qsizetype> links; // the list's links (indexes), each address once, in page order
};

// The list is the largest group of links whose addresses share one shape, titles that read as
// chapters counting double; a group whose titles mostly do not read as chapters must lie under
// the page or carry its id (a home page's list of series is no index). Of its links, the longest unbroken run, with the odd links that lie
// inside it on the same path ("番外" beside numbered chapters). The page's siblings, buttons and
// pages of users, tags and the like never count. Of an address given twice (a comment, a
// sidebar), the link among other chapters is the one kept. A list needs two chapters, except on
// a further page of a list whose shape is known.
ChapterLinks chooseChapterLinks(const QList<IndexLink> &links, const AddressShape &page,
                                const QString &knownShape = {});
