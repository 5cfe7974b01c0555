/*
 * Implements update. It opens the records, starts a check of every followed series and waits in a
 * local event loop until the check finishes, reporting each series as it is checked. Then it adds
 * one task per fresh chapter of every series, in the order of the updates, and runs them. The
 * status is failed if any series could not be read or recorded, or if any chapter did not arrive.
 */
#include "cli/clisession.h"
#include "cli/commands.h"
#include "cli/exitstatus.h"
#include "cli/seriesrun.h"
#include "tasks/followedseriescheck.h"
#include "tasks/taskcore.h"

#include <QEventLoop>

namespace {

// Says how a series was found; false when it could not be read or recorded.
bool reportSeries(CliSession &session, const SeriesUpdate &update)
{
    // A failed fetch or a missing chapter list is reported before the records are consulted. A
    // series is counted as read only when both the index and the record of it succeeded.
    const QString &name = update.series.title;
    switch (update.index.verdict) {
    case ChapterIndex::Verdict::FetchFailed:
        session.output.line(
            QStringLiteral("tavrin: %1: %2 could not be fetched").arg(name, update.index.address));
        return false;
    case ChapterIndex::Verdict::NoChapterList:
        session.output.line(QStringLiteral("tavrin: %1: 没有找到章节列表 (no chapter list on %2)")
                                .arg(name, update.series.address));
        return false;
    case ChapterIndex::Verdict::Found:
        break;
    }
    if (!update.recorded) {
        session.output.line(QStringLiteral("tavrin: ") +
                            recordsProblem(session.core->records, update.recorded));
        return false;
    }
    session.output.line(update.fresh.isEmpty()
                            ? QStringLiteral("%1: nothing new").arg(name)
                            : QStringLiteral("%1: %2 chapters to fetch").arg(name).arg(update.fresh.size()));
    return true;
}

} // namespace

int runUpdate(CliSession &session)
{
    if (!openRecords(session))
        return ExitStatus::failed;
    const bool listOnly = listOnlyRun(session);
    // Same conversion as --wait for images: 2 becomes 2000 ms, unset becomes 0.
    const std::chrono::milliseconds interval(qRound64(session.options.waitSeconds.value_or(0) * 1000));
    FollowedSeriesCheck check(session.fetcher, session.core->records, interval);
    bool allRead = true;
    QObject::connect(&check, &FollowedSeriesCheck::seriesChecked, &check,
                     [&](const SeriesUpdate &update) { allRead = reportSeries(session, update) && allRead; });
    if (const RecordsOutcome started = check.start(); !started) {
        session.output.line(QStringLiteral("tavrin: ") + recordsProblem(session.core->records, started));
        return ExitStatus::failed;
    }
    // The loop is entered only while the check is still running, since a check that has already
    // ended emits no further finished signal to quit it.
    if (check.isRunning()) {
        QEventLoop loop;
        QObject::connect(&check, &FollowedSeriesCheck::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // An interrupted check fetches nothing. The caller turns this status into 128 plus the signal.
    if (session.stopped())
        return ExitStatus::failed;
    if (check.updates().isEmpty())
        session.output.line(QStringLiteral("tavrin: no series is followed (tavrin follow URL follows one)"));

    QList<qint16> tasks;
    // Tasks are only added here, all before the first one runs, so the fetching follows the order
    // in which the series were checked.
    for (const SeriesUpdate &update : check.updates())
        tasks += session.core->seriesTasks.add(update.series.address, update.index, update.fresh);
    QStringList summaries;
    const bool allArrived = runSeriesTasks(session, tasks, listOnly, summaries);
    for (const QString &summary : std::as_const(summaries))
        session.output.line(summary);
    return allRead && allArrived ? ExitStatus::ok : ExitStatus::failed;
}
