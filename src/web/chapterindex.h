#pragma once

#include <optional>
#include <QList>
#include <QString>
#include <QStringList>

// A chapter of a series' index page.
struct IndexChapter
{
    QString title;                // the link's text, blanks and line breaks collapsed
    std::optional<double> number; // the number its title carries ("第2.5话" 2.5; "番外" none)
    QString address;              // its first page, resolved as the reader resolves addresses
};

// What a series' index gives: its name and its chapters in reading order, oldest first.
struct ChapterIndex
{
    enum class Verdict
    {
        Found,
        NoChapterList, // the page holds no chapter list: it is no series' index
        FetchFailed,   // a page of the index could not be had (`address` says which)
    };

    Verdict verdict = Verdict::NoChapterList;
    QString title;
    QList<IndexChapter> chapters;
    QStringList furtherPages; // the other pages of a list a pager splits, by number
    QString address;          // the index's page as read (where it was found)

    explicit operator bool() const { return verdict == Verdict::Found; }
};

// Reads one index page: its text (decoded) and the address it was found at. The chapters are
// found by the page's shape, never by its site: see chooseChapterLinks. A list that only the
// page's data holds (a framework page whose markup is a placeholder) is read from its scripts.
ChapterIndex readChapterIndex(const QString &pageText, const QString &pageAddress);
