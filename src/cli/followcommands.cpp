/*
 * Implements follow, following and unfollow on the records of followed series. follow reads the
 * series' index and checks any --chapters range. Only then does it open the records, offer the
 * series, add it with the chosen chapters and run those chapters' tasks. following prints one
 * tab-separated line per series to standard output. unfollow maps each records outcome to a
 * message and a status.
 */
#include "cli/clisession.h"
#include "cli/commands.h"
#include "cli/exitstatus.h"
#include "cli/seriesrun.h"
#include "tasks/newtaskaddress.h"
#include "tasks/taskcore.h"

#include <cstdio>

namespace {

// Flushed so the listing reaches standard output before anything written later through the
// session's output.
void printOut(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

} // namespace

int runFollow(CliSession &session)
{
    const QString address = completeTaskAddress(session.options.series);
    const std::optional<ChapterIndex> index = readSeriesIndex(session, address);
    if (!index)
        return ExitStatus::failed;
    // Without --chapters the list starts empty, so the series is followed with nothing fetched
    // now. A bad range yields nullopt, and its message has already been printed.
    std::optional<QList<qsizetype>> chosen = QList<qsizetype>{};
    if (!session.options.chapterRange.isEmpty())
        chosen = chaptersInRange(session, session.options.chapterRange, *index);
    if (!chosen)
        return ExitStatus::usage;
    // Records are opened only after the index and range are known good, so a bad address or range
    // never touches them.
    if (!openRecords(session))
        return ExitStatus::failed;
    RecordsOutcome read;
    const SeriesOffer offer = session.core->seriesAdding.offer(address, *index, read);
    if (!read) {
        session.output.line(QStringLiteral("tavrin: ") + recordsProblem(session.core->records, read));
        return ExitStatus::failed;
    }
    // Called before the tasks are added so the mode's download switch is settled before any
    // chapter runs.
    const bool listOnly = listOnlyRun(session);
    const SeriesAdding::Added added = session.core->seriesAdding.add(offer, *chosen, true, false);
    if (!added.records) {
        session.output.line(QStringLiteral("tavrin: ") +
                            recordsProblem(session.core->records, added.records));
        return ExitStatus::failed;
    }
    // For a series already followed, the count is only the chapters new to the records. For a new
    // one it is all recorded chapters, of which the chosen ones are fetched.
    session.output.line(offer.followed
                            ? QStringLiteral("%1: followed already; %2 new chapters recorded")
                                  .arg(index->title)
                                  .arg(added.records.count)
                            : QStringLiteral("%1: followed, %2 chapters recorded, %3 of them to fetch")
                                  .arg(index->title)
                                  .arg(added.records.count)
                                  .arg(chosen->size()));
    QStringList summaries;
    // Summaries are collected and printed after every task, so they are not mixed into the
    // chapters' progress output.
    const bool allArrived = runSeriesTasks(session, added.tasks, listOnly, summaries);
    for (const QString &summary : std::as_const(summaries))
        session.output.line(summary);
    return allArrived ? ExitStatus::ok : ExitStatus::failed;
}

int runFollowing(CliSession &session)
{
    if (!openRecords(session))
        return ExitStatus::failed;
    const SeriesRecords::Followed followed = session.core->records.followed();
    if (!followed.outcome) {
        session.output.line(QStringLiteral("tavrin: ") +
                            recordsProblem(session.core->records, followed.outcome));
        return ExitStatus::failed;
    }
    // The notice goes through session output, not standard output, so an empty listing stays empty
    // when piped.
    if (followed.series.isEmpty())
        session.output.line(QStringLiteral("tavrin: no series is followed (tavrin follow URL follows one)"));
    QString out;
    // Example line: a title, then "40 chapters, 38 fetched, 2 to fetch", then the address,
    // separated by tabs.
    for (const FollowedSeries &series : followed.series)
        out += QStringLiteral("%1\t%2 chapters, %3 fetched, %4 to fetch\t%5\n")
                   .arg(series.title)
                   .arg(series.chapters)
                   .arg(series.fetched)
                   .arg(series.toFetch)
                   .arg(series.address);
    printOut(out);
    return ExitStatus::ok;
}

int runUnfollow(CliSession &session)
{
    if (!openRecords(session))
        return ExitStatus::failed;
    const QString &named = session.options.series;
    // The name may be an address or a title. A title shared by several followed series comes back
    // as Ambiguous with their count.
    const RecordsOutcome outcome = session.core->records.unfollow(named);
    switch (outcome.status) {
    case RecordsOutcome::Status::Done:
        session.output.line(QStringLiteral("tavrin: \"%1\" is followed no more").arg(named));
        return ExitStatus::ok;
    case RecordsOutcome::Status::NotFollowed:
        session.output.line(
            QStringLiteral("tavrin: no followed series has the address or name \"%1\"").arg(named));
        return ExitStatus::failed;
    case RecordsOutcome::Status::Ambiguous:
        session.output.line(
            QStringLiteral(
                "tavrin: %1 followed series are named \"%2\": give the address of the one to unfollow")
                .arg(outcome.count)
                .arg(named));
        return ExitStatus::failed;
    // Any other status is a records trouble such as an unreadable file, described by
    // recordsProblem.
    default:
        session.output.line(QStringLiteral("tavrin: ") + recordsProblem(session.core->records, outcome));
        return ExitStatus::failed;
    }
}
