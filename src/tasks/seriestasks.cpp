/*
 * Turns chosen chapters of a series into board tasks and keeps, in m_chapters, which series and
 * chapter each task belongs to. The runner's signals drive the rest: a finished task is looked up
 * and, when it ended whole and the records are set and open, its chapter is marked fetched before
 * chapterEnded is emitted; a removed task is forgotten. With no records set or none open, marking
 * is skipped and NotFollowed is reported.
 */
#include "tasks/seriestasks.h"

#include "app/optionfile.h"
#include "app/taskboard.h"
#include "platform/casepath.h"
#include "tasks/cleanfoldername.h"
#include "tasks/taskrunner.h"
#include "tasks/taskstart.h"

#include <algorithm>

namespace {

// A name that cleans to nothing still gets a folder of its own, as a task's title does.
QString folderName(const QString &title)
{
    const QString name = CleanFolderName(title);
    return name.isEmpty() ? QStringLiteral("未命名") : name;
}

} // namespace

SeriesTasks::SeriesTasks(const QString &appFolder, TaskBoard &board, TaskStart &start, TaskRunner &runner,
                         QObject *parent)
    : QObject(parent), m_appFolder(appFolder), m_board(board), m_start(start)
{
    connect(&runner, &TaskRunner::taskFinished, this, &SeriesTasks::onTaskFinished);
    connect(&runner, &TaskRunner::taskRemoved, this, [this](qint16 task) { m_chapters.remove(task); });
}

QList<qint16> SeriesTasks::add(const QString &seriesAddress, const ChapterIndex &series,
                               const QList<qsizetype> &chosen)
{
    // Sorting then dropping duplicates makes tasks follow the list's order whatever order the
    // choice came in: {5, 2, 5} adds 2 and then 5.
    QList<qsizetype> inOrder = chosen;
    std::sort(inOrder.begin(), inOrder.end());
    inOrder.erase(std::unique(inOrder.begin(), inOrder.end()), inOrder.end());
    QList<qint16> tasks;
    for (const qsizetype position : std::as_const(inOrder)) {
        // Indexes outside the list are skipped without ending the loop.
        if (position < 0 || position >= series.chapters.size())
            continue;
        const IndexChapter &chapter = series.chapters.at(position);
        qint16 task = 0;
        // A refused Add ends the loop, so the returned list holds only the tasks made before it.
        if (!m_board.Add(chapter.title, chapter.address, task, false, QStringLiteral("就绪")))
            break;
        m_board.Cpro(task, 0);
        m_start.setTaskFolder(task, chapterFolder(series.title, chapter.title));
        m_chapters.insert(task, {seriesAddress, series.title, chapter});
        tasks.append(task);
    }
    return tasks;
}

std::optional<SeriesChapter> SeriesTasks::chapterOf(qint16 task) const
{
    const auto found = m_chapters.constFind(task);
    if (found == m_chapters.cend())
        return std::nullopt;
    return *found;
}

QString SeriesTasks::chapterFolder(const QString &seriesTitle, const QString &chapterTitle) const
{
    // Each level is matched without regard to case, so an existing folder spelled in another case
    // is reused.
    const QString series = pathIgnoringCase(downloadFolder(m_appFolder), folderName(seriesTitle));
    return pathIgnoringCase(series, folderName(chapterTitle));
}

void SeriesTasks::onTaskFinished(qint16 task, const TaskResult &result)
{
    const auto found = m_chapters.constFind(task);
    if (found == m_chapters.cend())
        return;
    // The entry is kept after the task finishes; only taskRemoved drops it, so chapterOf still
    // answers for an ended task.
    const SeriesChapter chapter = *found;
    const bool whole = result.whole();
    // The starting value is what is reported for a task that broke off or when there are no open
    // records.
    RecordsOutcome marked{RecordsOutcome::Status::NotFollowed, {}, 0};
    // Only a whole chapter is marked: one that broke off is fetched again by the next update.
    if (whole && m_records && m_records->isOpen())
        marked = m_records->markFetched(chapter.seriesAddress, chapter.chapter.address);
    Q_EMIT chapterEnded(task, whole, marked);
}
