/*
 * Runs tasks one at a time. start either runs a task now or appends it to a queue and marks its
 * bar. run has TaskStart walk and save the task, maps the outcome onto a TaskResult, and finish
 * reports it and moves on to the next queued task. A task the downloader took stays active until
 * the downloader's taskEnded arrives. m_active, m_phase and m_result describe the single running
 * task, and m_quitting, set by quit, stops any further start or report.
 */
#include "tasks/taskrunner.h"

#include "app/taskboard.h"
#include "tasks/imagedownloader.h"
#include "tasks/taskstart.h"

#include <QTimer>

TaskRunner::TaskRunner(TaskStart &start, TaskBoard &board, ImageDownloader &downloader, QObject *parent)
    : QObject(parent), m_start(start), m_board(board), m_downloader(downloader)
{
    connect(&m_downloader, &ImageDownloader::taskEnded, this, &TaskRunner::onDownloadEnded);
    // Download reports are kept only for the task being downloaded, so finish passes on the last
    // one; reports for any other task are dropped.
    connect(&m_downloader, &ImageDownloader::taskReported, this, [this](qint16 task, const DownloadReport &report) {
        if (m_phase == Phase::Downloading && m_active == task)
            m_result.download = report;
    });
}

void TaskRunner::start(qint16 index)
{
    // An index whose address reads "None" has no task, and an index that is running or already
    // queued is never queued twice.
    if (m_quitting || m_active == index || m_queue.contains(index) || m_board.GetURL(index) == u"None")
        return;
    if (m_active || m_downloader.isBusy()) {
        m_queue.append(index);
        m_board.ChangeState(index, QStringLiteral("排队中..."));
        return;
    }
    run(index);
}

void TaskRunner::remove(qint16 index)
{
    m_queue.removeAll(index);
    m_board.Remove(index);
    m_start.forgetTask(index);
    // A walk notices the missing bar at its next report; a download is stopped here.
    if (m_active == index && m_phase == Phase::Downloading)
        m_downloader.taskRemoved(index);
    Q_EMIT taskRemoved(index);
}

void TaskRunner::quit()
{
    m_quitting = true;
    m_queue.clear();
    m_downloader.abort();
}

void TaskRunner::run(qint16 index)
{
    m_active = index;
    m_phase = Phase::Starting;
    m_result = TaskResult{};
    // The start can take long, and quit may come while it runs; in that case nothing is recorded
    // or reported.
    const TaskStart::Outcome outcome = m_start.run(index);
    if (m_quitting)
        return;
    m_result.walkTooLong = m_start.lastWalkTooLong();
    switch (outcome) {
    case TaskStart::Outcome::Downloading:
        m_result.end = TaskResult::End::Downloaded;
        m_phase = Phase::Downloading;
        return;
    case TaskStart::Outcome::Stopped:
        m_result.end = TaskResult::End::Stopped;
        break;
    case TaskStart::Outcome::WalkFailed:
        m_result.end = TaskResult::End::WalkFailed;
        break;
    case TaskStart::Outcome::NothingFound:
        m_result.end = TaskResult::End::NothingFound;
        break;
    case TaskStart::Outcome::CouldNotSave:
        m_result.end = TaskResult::End::CouldNotSave;
        break;
    case TaskStart::Outcome::ListSaved:
        m_result.end = TaskResult::End::ListSaved;
        break;
    }
    finish(m_result);
}

void TaskRunner::onDownloadEnded(qint16 task)
{
    if (m_phase == Phase::Downloading && m_active == task)
        finish(m_result);
}

void TaskRunner::finish(const TaskResult &result)
{
    const qint16 index = *m_active;
    // Cleared before the signals, so their handlers already see activeTask and isIdle as they are
    // after the task.
    m_active.reset();
    m_phase = Phase::None;
    if (m_quitting)
        return;
    Q_EMIT taskFinished(index, result);
    if (m_queue.isEmpty()) {
        Q_EMIT idle();
        return;
    }
    // From the event loop, so a long line of tasks never piles up nested calls.
    QTimer::singleShot(0, this, &TaskRunner::startNextQueued);
}

void TaskRunner::startNextQueued()
{
    // Checked again because quit, or a direct start, can come before the timer fires.
    if (m_quitting || m_active || m_queue.isEmpty())
        return;
    run(m_queue.takeFirst());
}
