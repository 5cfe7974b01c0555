/*
 * Runs one task to its end from the command line and turns it into a judged, reported chapter. It
 * listens on the runner for that task's finished signal, starts it, and waits in a nested event
 * loop until the runner goes idle. The captured result is then judged against the task's folder.
 * With --cbz, a whole downloaded chapter is packed into an archive, and any failure is printed
 * through the session's output. taskName and chapterSummary build the lines the caller prints.
 */
#include "cli/chapterrun.h"

#include "cli/clisession.h"
#include "tasks/comicarchive.h"
#include "tasks/taskcore.h"

#include <QEventLoop>
#include <QFileInfo>

namespace {

void waitUntilIdle(TaskRunner &runner)
{
    // Returning at once when already idle avoids waiting for an idle signal that may not come
    // again.
    if (runner.isIdle())
        return;
    QEventLoop loop;
    QObject::connect(&runner, &TaskRunner::idle, &loop, &QEventLoop::quit);
    // The nested loop keeps signals and network work running while this call blocks.
    loop.exec();
}

ComicInfo comicInfoOf(CliSession &session, qint16 index)
{
    // Series and number stay empty for a task that is no series' chapter.
    ComicInfo info{session.terminal.GetTitle(index), {}, {}};
    if (const std::optional<SeriesChapter> chapter = session.core->seriesTasks.chapterOf(index)) {
        info.series = chapter->seriesTitle;
        if (chapter->chapter.number)
            info.number = QString::number(*chapter->chapter.number, 'g', 15);
    }
    return info;
}

void packArchive(CliSession &session, qint16 index, const QString &title, ChapterResult &result)
{
    // The archive sits beside the folder: "Download/Foo" gives "Download/Foo.cbz".
    const QString archive = result.folder + QStringLiteral(".cbz");
    const std::optional<QString> failure =
        writeComicArchive(archive, comicInfoOf(session, index), savedImageFiles(result.folder));
    if (failure) {
        // An archive that cannot be written turns an otherwise whole chapter into a failure.
        result.ok = false;
        result.failure = QStringLiteral("the archive could not be written: %1").arg(*failure);
        return;
    }
    session.output.line(QStringLiteral("[%1] %2").arg(title, archive));
}

} // namespace

ChapterResult runChapter(CliSession &session, qint16 index, bool listOnly)
{
    TaskResult ended;
    // Connected before start so that a finish signalled during start is caught; the index test
    // ignores other tasks, and if none reports, ended keeps its default.
    const QMetaObject::Connection heard = QObject::connect(
        &session.core->runner, &TaskRunner::taskFinished, &session.core->runner,
        [&ended, index](qint16 task, const TaskResult &result) {
            if (task == index)
                ended = result;
        });
    session.core->runner.start(index);
    waitUntilIdle(session.core->runner);
    // The lambda holds a reference to the local ended, so it must be cut off before this function
    // returns.
    QObject::disconnect(heard);
    const QString title = taskName(session, index);
    ChapterResult result = judgeChapter(ended, session.core->start.folderOf(index), listOnly);
    // Only a whole, downloaded chapter is packed; a list-only result never is.
    if (session.options.cbz && result.ok && result.downloaded)
        packArchive(session, index, title, result);
    if (!result.ok)
        session.output.line(QStringLiteral("[%1] failed: %2").arg(title, result.failure));
    return result;
}

QString taskName(CliSession &session, qint16 index)
{
    const QString title = session.terminal.GetTitle(index);
    if (const std::optional<SeriesChapter> chapter = session.core->seriesTasks.chapterOf(index))
        return chapter->seriesTitle + QStringLiteral(" / ") + title;
    return title;
}

QString chapterSummary(const QString &title, const ChapterResult &result)
{
    // For a download the failed count is images less saved: 20 and 18 give "2 failed".
    if (result.downloaded) {
        return QStringLiteral("%1: %2 images saved, %3 failed")
            .arg(title)
            .arg(result.saved)
            .arg(result.images - result.saved);
    }
    if (result.ok)
        return QStringLiteral("%1: list of %2 images saved").arg(title).arg(result.images);
    return QStringLiteral("%1: failed (%2)").arg(title, result.failure);
}
