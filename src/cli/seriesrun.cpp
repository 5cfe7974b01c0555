/*
 * Holds the helpers that get, follow and update share. One reads a series index through the active
 * mode's fetcher; another checks a chapter range against it. Others open the records once per
 * session and turn --list-only/--download into the mode's switch. The last runs series tasks one
 * by one while watching whether each whole chapter was marked in the records.
 */
#include "cli/seriesrun.h"

#include "cli/chapterrun.h"
#include "cli/clisession.h"
#include "tasks/chapterrange.h"
#include "tasks/taskcore.h"
#include "web/seriesindexreader.h"

#include <QDir>

std::optional<ChapterIndex> readSeriesIndex(CliSession &session, const QString &address)
{
    const ChapterIndex index = SeriesIndexReader(session.fetcher).read(address);
    switch (index.verdict) {
    case ChapterIndex::Verdict::Found:
        return index;
    case ChapterIndex::Verdict::NoChapterList:
        // The page given by the user is named here, while a fetch failure names index.address, the
        // page that actually failed.
        session.output.line(
            QStringLiteral("tavrin: %1: 没有找到章节列表 (no chapter list on this page)").arg(address));
        break;
    case ChapterIndex::Verdict::FetchFailed:
        session.output.line(QStringLiteral("tavrin: %1 could not be fetched").arg(index.address));
        break;
    }
    return std::nullopt;
}

std::optional<QList<qsizetype>> chaptersInRange(CliSession &session, const QString &range,
                                                const ChapterIndex &index)
{
    // Indexes are checked against the chapter count: "1-5,8,12-" on a list of 20 chooses 1 to 5, 8
    // and 12 to 20.
    const ChapterRange chosen = parseChapterRange(range, index.chapters.size());
    switch (chosen.verdict) {
    case ChapterRange::Verdict::Chosen:
        return chosen.indexes;
    case ChapterRange::Verdict::OutsideList:
        // With 10 chapters and "12", the message names item 12 and says the series has chapters 1
        // to 10 only.
        session.output.line(QStringLiteral("tavrin: --chapters %1: %2 has chapters 1 to %3 only")
                                .arg(chosen.item, index.title)
                                .arg(index.chapters.size()));
        break;
    case ChapterRange::Verdict::Malformed:
        session.output.line(QStringLiteral("tavrin: --chapters: \"%1\" is no range (like 1-5,8,12- or all)")
                                .arg(chosen.item));
        break;
    }
    return std::nullopt;
}

QString recordsProblem(const SeriesRecords &records, const RecordsOutcome &outcome)
{
    const QString file = QDir::toNativeSeparators(records.file());
    switch (outcome.status) {
    case RecordsOutcome::Status::CannotOpen:
        return QStringLiteral("%1 cannot be opened (%2)").arg(file, outcome.detail);
    case RecordsOutcome::Status::NotADatabase:
        return QStringLiteral("%1 cannot be read: it is no database (%2); it is left as it is")
            .arg(file, outcome.detail);
    case RecordsOutcome::Status::ForeignSchema:
        return QStringLiteral(
                   "%1 cannot be read: it holds other records than the followed series (%2); it is left "
                   "as it is")
            .arg(file, outcome.detail);
    // Other statuses fall back to the file and the outcome's own detail.
    default:
        return QStringLiteral("%1: %2").arg(file, outcome.detail);
    }
}

bool openRecords(CliSession &session)
{
    SeriesRecords &records = session.core->records;
    // Idempotent, so follow, update and the series run can all call it without reopening.
    if (records.isOpen())
        return true;
    const RecordsOutcome opened = records.open();
    if (!opened)
        session.output.line(QStringLiteral("tavrin: ") + recordsProblem(records, opened));
    return bool(opened);
}

// --list-only sets the download switch off and returns true; --download sets it on; when neither
// is given, the mode decides.
bool listOnlyRun(CliSession &session)
{
    if (session.options.listOnly)
        session.mode.setDownMode(!*session.options.listOnly);
    return !session.mode.downMode();
}

bool runSeriesTasks(CliSession &session, const QList<qint16> &tasks, bool listOnly, QStringList &summaries)
{
    bool allWhole = true;
    // A chapter that arrived but could not be marked is fetched again by the next update: say so.
    const QMetaObject::Connection marking = QObject::connect(
        &session.core->seriesTasks, &SeriesTasks::chapterEnded, &session.core->seriesTasks,
        [&](qint16, bool whole, const RecordsOutcome &marked) {
            // Only whole chapters whose marking failed count. A chapter of a series that is not
            // followed has nothing to mark, so NotFollowed is ignored.
            if (!whole || marked || marked.status == RecordsOutcome::Status::NotFollowed)
                return;
            allWhole = false;
            session.output.line(QStringLiteral("tavrin: ") + recordsProblem(session.core->records, marked));
        });
    for (const qint16 task : tasks) {
        // The stop is checked before each task, so an interrupted run starts no further chapter.
        if (session.stopped())
            break;
        const ChapterResult result = runChapter(session, task, listOnly);
        summaries.append(chapterSummary(taskName(session, task), result));
        allWhole = allWhole && result.ok;
    }
    // The lambda captures locals by reference, so it is disconnected before they go out of scope.
    QObject::disconnect(marking);
    // A stopped run reports false even when every chapter it did run arrived.
    return allWhole && !session.stopped();
}
