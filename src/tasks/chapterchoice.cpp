/*
 * Compares a series' chapter list with its records by address key, and builds the record lists
 * used when a series is followed or updated.
 */
#include "tasks/chapterchoice.h"

#include "web/readeraddress.h"

#include <QHash>
#include <QSet>

QList<qsizetype> newChapters(const ChapterIndex &index, const QList<RecordedChapter> &recorded)
{
    // Points into `recorded`, which outlives this loop; of two records with the same key, the
    // later one wins.
    QHash<QString, const RecordedChapter *> known;
    for (const RecordedChapter &chapter : recorded)
        known.insert(addressKey(chapter.address), &chapter);
    QList<qsizetype> fresh;
    for (qsizetype i = 0; i < index.chapters.size(); ++i) {
        const RecordedChapter *chapter = known.value(addressKey(index.chapters.at(i).address));
        if (!chapter || (!chapter->fetched && !chapter->passedOver))
            fresh.append(i);
    }
    return fresh;
}

QList<RecordedChapter> chaptersToFollow(const ChapterIndex &index, const QList<qsizetype> &wanted)
{
    const QSet<qsizetype> chosen(wanted.cbegin(), wanted.cend());
    QList<RecordedChapter> chapters;
    for (qsizetype i = 0; i < index.chapters.size(); ++i) {
        const IndexChapter &chapter = index.chapters.at(i);
        // Fetched starts false; passed over is true for each unchosen index, so wanted {0, 2} of
        // three chapters passes over chapter 1 only.
        chapters.append({chapter.address, chapter.title, false, !chosen.contains(i)});
    }
    return chapters;
}

QList<RecordedChapter> chaptersToRecord(const ChapterIndex &index)
{
    QList<RecordedChapter> chapters;
    for (const IndexChapter &chapter : index.chapters)
        chapters.append({chapter.address, chapter.title, false, false});
    return chapters;
}
