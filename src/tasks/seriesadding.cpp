/*
 * Prepares and carries out adding a series' chapters as tasks. offer reads the records for the
 * address to learn whether it is followed and which chapters are fresh. add writes the follow
 * choice to the records, creates the tasks and, if asked, starts them. The records are opened on
 * first need and reused after that.
 */
#include "tasks/seriesadding.h"

#include "tasks/chapterchoice.h"
#include "tasks/seriestasks.h"
#include "tasks/taskrunner.h"

namespace {

QList<qsizetype> everyChapter(const ChapterIndex &index)
{
    QList<qsizetype> all;
    for (qsizetype i = 0; i < index.chapters.size(); ++i)
        all.append(i);
    return all;
}

} // namespace

SeriesAdding::SeriesAdding(SeriesTasks &tasks, TaskRunner &runner, SeriesRecords &records)
    : m_tasks(tasks), m_runner(runner), m_records(records)
{
}

RecordsOutcome SeriesAdding::openRecords()
{
    // When the records are already open, a default outcome is returned without opening them again.
    return m_records.isOpen() ? RecordsOutcome{} : m_records.open();
}

SeriesOffer SeriesAdding::offer(const QString &address, const ChapterIndex &index, RecordsOutcome &outcome)
{
    // Every chapter is preselected; fresh stays empty until it is computed below.
    SeriesOffer offer{address, index, everyChapter(index), {}, false};
    QList<RecordedChapter> recorded;
    outcome = openRecords();
    if (outcome) {
        const SeriesRecords::Chapters known = m_records.chapters(address);
        offer.followed = bool(known.outcome);
        recorded = known.chapters;
        // Not followed is no failure here.
        if (known.outcome.status != RecordsOutcome::Status::NotFollowed)
            outcome = known.outcome;
    }
    // Computed even when the records could not be opened. In that case recorded is empty.
    offer.fresh = newChapters(index, recorded);
    return offer;
}

SeriesAdding::Added SeriesAdding::add(const SeriesOffer &offer, const QList<qsizetype> &chosen, bool follow,
                                      bool start)
{
    Added added;
    // The records are written before the tasks are added, and their outcome does not stop the
    // tasks from being added.
    added.records = record(offer, chosen, follow);
    added.tasks = m_tasks.add(offer.address, offer.index, chosen);
    if (start) {
        for (const qint16 task : std::as_const(added.tasks))
            m_runner.start(task);
    }
    return added;
}

RecordsOutcome SeriesAdding::record(const SeriesOffer &offer, const QList<qsizetype> &chosen, bool follow)
{
    // If the series is neither to be followed nor already followed, there is nothing to record,
    // and the records are not opened.
    if (!follow && !offer.followed)
        return {};
    if (const RecordsOutcome opened = openRecords(); !opened)
        return opened;
    if (!follow)
        return m_records.unfollow(offer.address);
    const QList<RecordedChapter> chapters =
        offer.followed ? chaptersToRecord(offer.index) : chaptersToFollow(offer.index, chosen);
    return m_records.follow(offer.address, offer.index.title, chapters);
}
