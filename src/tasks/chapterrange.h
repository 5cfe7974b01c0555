#pragma once

#include <QList>
#include <QString>

// The chapters of a list that a range names: "all", or items split by commas, each a chapter's
// number in the list ("8"), two numbers ("1-5") or a number and on to the end ("12-"); numbers
// count from 1, blanks around them are allowed.
struct ChapterRange
{
    enum class Verdict
    {
        Chosen,
        Malformed,   // an item that is none of the above, or runs backwards ("5-1")
        OutsideList, // an item names a chapter the list has not: chapters 1 to `listSize` exist
    };

    Verdict verdict = Verdict::Malformed;
    QList<qsizetype> indexes; // the chosen chapters as indexes into the list (from 0), ascending, each once
    QString item;             // the item at fault, as written
    qsizetype listSize = 0;

    explicit operator bool() const { return verdict == Verdict::Chosen; }
};

ChapterRange parseChapterRange(const QString &text, qsizetype listSize);
