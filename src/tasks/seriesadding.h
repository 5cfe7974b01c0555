#pragma once

#include "tasks/seriesoffer.h"
#include "tasks/seriesrecords.h"

class SeriesTasks;
class TaskRunner;

// What the series window does with a series: offers its chapters with the new ones marked, then
// adds those chosen as tasks and follows the series or leaves it as asked.
class SeriesAdding
{
public:
    SeriesAdding(SeriesTasks &tasks, TaskRunner &runner, SeriesRecords &records);

    // Every chapter of a series' page, the new ones marked. A series whose records cannot be
    // read counts as not followed; `outcome` says why.
    SeriesOffer offer(const QString &address, const ChapterIndex &index, RecordsOutcome &outcome);

    struct Added
    {
        QList<qint16> tasks;
        RecordsOutcome records; // following, recording or unfollowing; Done when nothing changed
    };
    // Adds the chosen chapters (indexes into the list) as tasks in reading order, started at
    // once when `start` says so. `follow` on: a series followed now is recorded with the chosen
    // chapters to fetch and the others passed over; one followed already records what it shows
    // now. `follow` off: a followed series is followed no more.
    Added add(const SeriesOffer &offer, const QList<qsizetype> &chosen, bool follow, bool start);

private:
    RecordsOutcome openRecords();
    RecordsOutcome record(const SeriesOffer &offer, const QList<qsizetype> &chosen, bool follow);

    SeriesTasks &m_tasks;
    TaskRunner &m_runner;
    SeriesRecords &m_records;
};
