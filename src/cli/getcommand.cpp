/*
 * Implements get. With --chapters it reads the first address as a series and makes one task per
 * chosen chapter. Otherwise each address from the command line, then from -i, becomes its own
 * task, run in turn until a stop signal. Summaries are printed together at the end, and the status
 * is failed if any task could not be made or did not finish.
 */
#include "cli/chapterrun.h"
#include "cli/clisession.h"
#include "cli/commands.h"
#include "cli/exitstatus.h"
#include "cli/inputaddresses.h"
#include "cli/seriesrun.h"
#include "platform/textfile.h"
#include "tasks/newtaskaddress.h"
#include "tasks/taskcore.h"

namespace {

void printSummaries(CliSession &session, const QStringList &summaries)
{
    for (const QString &summary : summaries)
        session.output.line(summary);
}

// get --chapters RANGE URL: the chapters a range names of a series, one task each, in order.
int runSeriesRange(CliSession &session)
{
    // Only the first address is used as the series; any others are ignored in this form.
    const QString address = completeTaskAddress(session.options.addresses.first());
    const std::optional<ChapterIndex> index = readSeriesIndex(session, address);
    if (!index)
        return ExitStatus::failed;
    const std::optional<QList<qsizetype>> chosen =
        chaptersInRange(session, session.options.chapterRange, *index);
    if (!chosen)
        return ExitStatus::usage;
    const bool listOnly = listOnlyRun(session);
    const QList<qint16> tasks = session.core->seriesTasks.add(address, *index, *chosen);
    QStringList summaries;
    const bool allArrived = runSeriesTasks(session, tasks, listOnly, summaries);
    printSummaries(session, summaries);
    return allArrived ? ExitStatus::ok : ExitStatus::failed;
}

} // namespace

int runGet(CliSession &session)
{
    // --chapters takes over the whole command, so -i is not read then.
    if (!session.options.chapterRange.isEmpty())
        return runSeriesRange(session);
    QStringList addresses = session.options.addresses;
    // File addresses come after those on the command line, keeping the command line's order first.
    if (!session.options.inputFile.isEmpty()) {
        const std::optional<QStringList> lines = readTextFile(session.options.inputFile);
        if (!lines) {
            session.output.line(QStringLiteral("tavrin: %1 cannot be read").arg(session.options.inputFile));
            return ExitStatus::usage;
        }
        addresses += inputAddresses(*lines);
    }
    // Same rule as listOnlyRun: an unset choice keeps the mode's own download switch.
    if (session.options.listOnly)
        session.mode.setDownMode(!*session.options.listOnly);
    const bool listOnly = !session.mode.downMode();

    QStringList summaries;
    bool allArrived = true;
    for (const QString &address : std::as_const(addresses)) {
        // create takes the address by reference and may rewrite it, so a copy is passed and the
        // summary names the address as typed.
        QString box = address;
        const std::optional<qint16> index = session.core->creation.create(box);
        if (!index) {
            summaries.append(QStringLiteral("%1: failed (no task could be made)").arg(address));
            allArrived = false;
            continue;
        }
        const ChapterResult result = runChapter(session, *index, listOnly);
        summaries.append(chapterSummary(session.terminal.GetTitle(*index), result));
        allArrived = allArrived && result.ok;
        // The stop is checked only after a chapter ends. Chapters not yet started get no summary
        // line.
        if (session.stopped())
            break;
    }
    printSummaries(session, summaries);
    return allArrived ? ExitStatus::ok : ExitStatus::failed;
}
