/*
 * Checks the followed series one at a time from the event loop. start() opens the records if
 * needed, queues the followed series and schedules the first read. Each readNext() takes the head
 * of the queue, checks it, restarts that host's timer and schedules the next read, waiting out
 * what is left of the host interval. check() reads the index, records the chapters it shows, reads
 * the recorded ones back and works out which are fresh. stop() only empties the queue, so the
 * `finished` path still runs once.
 */
#include "tasks/followedseriescheck.h"

#include "tasks/chapterchoice.h"
#include "web/pagefetcher.h"
#include "web/seriesindexreader.h"
#include "web/webaddress.h"

#include <QTimer>

FollowedSeriesCheck::FollowedSeriesCheck(PageFetcher &fetcher, SeriesRecords &records,
                                         std::chrono::milliseconds hostInterval, QObject *parent)
    : QObject(parent), m_fetcher(fetcher), m_records(records), m_hostInterval(hostInterval)
{
}

RecordsOutcome FollowedSeriesCheck::start()
{
    if (!m_records.isOpen()) {
        // A failed open is returned as it is: nothing is queued or scheduled, and m_running stays
        // as it was.
        if (const RecordsOutcome opened = m_records.open(); !opened)
            return opened;
    }
    const SeriesRecords::Followed followed = m_records.followed();
    if (!followed.outcome)
        return followed.outcome;
    m_waiting = followed.series;
    m_updates.clear();
    // m_running guards `finished`: the zero-delay lambda emits it only while this is set and
    // clears it first, so `finished` comes once per start.
    m_running = true;
    scheduleNext();
    return {};
}

void FollowedSeriesCheck::stop()
{
    // A read already scheduled still fires, finds the queue empty and goes through scheduleNext,
    // which sends `finished`.
    m_waiting.clear();
}

// From the event loop even without a wait, so that a long list never nests calls.
void FollowedSeriesCheck::scheduleNext()
{
    if (m_waiting.isEmpty()) {
        QTimer::singleShot(0, this, [this] {
            if (!m_running)
                return;
            m_running = false;
            Q_EMIT finished();
        });
        return;
    }
    std::chrono::milliseconds wait{0};
    // With an interval of 1000 ms and a last read of this host that ended 300 ms ago, the wait is
    // 700 ms; 1500 ms ago gives 0 through the max. A host not read yet waits nothing.
    const auto last = m_lastRead.constFind(hostAndPort(m_waiting.first().address));
    if (last != m_lastRead.cend())
        wait = std::max(std::chrono::milliseconds{0},
                        m_hostInterval - std::chrono::milliseconds(last->elapsed()));
    QTimer::singleShot(wait, this, &FollowedSeriesCheck::readNext);
}

void FollowedSeriesCheck::readNext()
{
    if (m_waiting.isEmpty()) {
        scheduleNext();
        return;
    }
    const FollowedSeries series = m_waiting.takeFirst();
    const SeriesUpdate update = check(series);
    // The timer restarts after check() has returned, so the interval counts from the end of this
    // read.
    m_lastRead[hostAndPort(series.address)].start();
    m_updates.append(update);
    Q_EMIT seriesChecked(update);
    scheduleNext();
}

QList<SeriesOffer> FollowedSeriesCheck::offers() const
{
    QList<SeriesOffer> offers;
    for (const SeriesUpdate &update : m_updates) {
        if (!update.fresh.isEmpty())
            offers.append({update.series.address, update.index, update.fresh, update.fresh, true});
    }
    return offers;
}

SeriesUpdate FollowedSeriesCheck::check(const FollowedSeries &series)
{
    SeriesUpdate update;
    update.series = series;
    update.index = SeriesIndexReader(m_fetcher).read(series.address);
    if (!update.index)
        return update;
    // A failure here, or in reading the chapters back, returns with `fresh` empty, so offers()
    // leaves the series out.
    update.recorded = m_records.addChapters(series.address, chaptersToRecord(update.index));
    if (!update.recorded)
        return update;
    const SeriesRecords::Chapters recorded = m_records.chapters(series.address);
    if (!recorded.outcome) {
        update.recorded = recorded.outcome;
        return update;
    }
    update.fresh = newChapters(update.index, recorded.chapters);
    return update;
}
