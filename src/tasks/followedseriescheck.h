#pragma once

#include "tasks/seriesoffer.h"
#include "tasks/seriesrecords.h"
#include "web/chapterindex.h"

#include <chrono>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>

class PageFetcher;

// A followed series as a check finds it.
struct SeriesUpdate
{
    FollowedSeries series;   // as recorded before the check
    ChapterIndex index;      // its index as read now (its verdict says whether it could be read)
    RecordsOutcome recorded; // recording the chapters it shows now
    QList<qsizetype> fresh;  // the chapters to fetch (indexes into the list): neither fetched nor passed over
};

// Reads the index of every followed series once, in the order they were followed, records the
// chapters each shows now and tells which are to be fetched. Between two reads from one host it
// waits `hostInterval`, counted from the end of the read before. It runs on the event loop:
// start() returns at once, then `seriesChecked` comes for each series and `finished` at the end.
class FollowedSeriesCheck final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FollowedSeriesCheck)

public:
    // The window's pause between two pages of one site; the command line takes --wait.
    static constexpr std::chrono::milliseconds windowHostInterval{1000};

    FollowedSeriesCheck(PageFetcher &fetcher, SeriesRecords &records, std::chrono::milliseconds hostInterval,
                        QObject *parent = nullptr);

    // Reads the followed series and starts. Fails, reading nothing, when the records cannot be read.
    RecordsOutcome start();
    // No further series is read; `finished` still comes.
    void stop();
    bool isRunning() const { return m_running; }
    const QList<SeriesUpdate> &updates() const { return m_updates; }
    // The series that have chapters to fetch, those chapters offered (and marked new).
    QList<SeriesOffer> offers() const;

Q_SIGNALS:
    void seriesChecked(const SeriesUpdate &update);
    void finished();

private:
    void scheduleNext();
    void readNext();
    SeriesUpdate check(const FollowedSeries &series);

    PageFetcher &m_fetcher;
    SeriesRecords &m_records;
    std::chrono::milliseconds m_hostInterval;
    QList<FollowedSeries> m_waiting;
    QList<SeriesUpdate> m_updates;
    QHash<QString, QElapsedTimer> m_lastRead; // by host, since the end of its last read
    bool m_running = false;
};
