#include "tasks/downloadengine.h"

#include "app/runflags.h"
#include "app/settings.h"
#include "app/taskboard.h"
#include "platform/basicnumbers.h"
#include "platform/shelllauncher.h"
#include "platform/statusline.h"
#include "tasks/imagefile.h"
#include "tasks/imagefilename.h"
#include "tasks/imagejob.h"
#include "tasks/pictureformat.h"
#include "tasks/retrywait.h"
#include "web/transfer.h"
#include "web/webaddress.h"

#include <cmath>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

// One started task: its images, what is still to ask, and the jobs that run.
struct DownloadEngine::Run
{
    qint16 task = -1;
    QString folderPath;
    QStringList imagePages; // the page each image was found on, where known
    QList<qint32> waiting;  // images to ask for, in list order; a failed try goes back in its place
    QHash<qint32, qint64> notBefore; // a failed try's image asks again from then on
    std::map<qint32, std::unique_ptr<ImageJob>> jobs; // images asked for and not over
    QHash<QString, Host> hosts;
    QStringList hostKeys; // each image's host and port, in list order
    int running = 0;        // jobs with a request out
    qint32 over = 0;        // images done or failed
    qint64 received = 0;    // bytes since the last speed figure
    bool requested = false; // an image was asked for: the next one keeps the wait between images
    bool settling = false;  // every image is over: waiting for the files to take their names
    bool noAnswer = false;  // a request got no answer: the task stops
    bool lastFailed = false; // the list's last image failed: the bar never shows 100
    DownloadReport report;
};

namespace {

QString failureState(qint32 image, const QString &description)
{
    return QStringLiteral("下载失败出现在第") + QString::number(image) + QStringLiteral("张:") + description;
}

} // namespace

DownloadEngine::DownloadEngine(TaskBoard &board, StatusLine &statusLine, ShellLauncher &launcher,
                               const Settings &settings, RunFlags &runFlags, QObject *parent)
    : ImageDownloader(parent), m_board(board), m_statusLine(statusLine), m_launcher(launcher),
      m_settings(settings), m_runFlags(runFlags), m_idleLimit(Transfer::defaultIdleLimit)
{
    m_clock.start();
    m_wake.setSingleShot(true);
    connect(&m_wake, &QTimer::timeout, this, [this] { guarded([this] { schedule(); }); });
    m_speedTimer.setInterval(speedInterval);
    connect(&m_speedTimer, &QTimer::timeout, this, [this] { guarded([this] { reportSpeed(); }); });
    connect(&m_finisher, &PartFileFinisher::settled, this, [this] { guarded([this] { onFilesSettled(); }); });
    connect(&m_runFlags, &RunFlags::pauseToggled, this, [this] { guarded([this] { onPauseToggled(); }); });
    // The program ends: the images being written leave no part behind.
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &DownloadEngine::abort);
}

DownloadEngine::~DownloadEngine()
{
    abort();
}

bool DownloadEngine::isBusy() const
{
    return m_run != nullptr;
}

// A report to a bar that went away without taskRemoved (MissingTaskError), or worse: the run ends
// quietly. No exception leaves a slot.
template<typename Action>
void DownloadEngine::guarded(Action action)
{
    const qint16 task = m_run ? m_run->task : -1;
    try {
        action();
    } catch (const std::exception &) {
        if (m_run && m_run->task == task) {
            stopRun();
            announceEnd(task, {});
        }
    }
}

void DownloadEngine::start(qint16 task, const QString &listText, const QString &folderPath,
                           const QStringList &imagePages)
{
    if (m_run) {
        const qint16 previous = m_run->task;
        stopRun();
        announceEnd(previous, {});
    }
    m_run = std::make_unique<Run>();
    m_run->task = task;
    m_run->folderPath = folderPath;
    m_run->imagePages = imagePages;
    m_state = EngineState{};
    m_state.activeTask = task;
    m_state.imageUrls = imageAddresses(listText);
    m_state.lastImage = qint32(m_state.imageUrls.size()) - 1;
    m_state.taskFolderName = QFileInfo(folderPath).fileName();
    m_run->report.images = qint32(m_state.imageUrls.size());
    for (qint32 k = 0; k <= m_state.lastImage; ++k) {
        m_run->waiting.append(k);
        m_run->hostKeys.append(hostAndPort(m_state.imageUrls.at(k)));
    }
    // What an earlier run handed over gets its name before this one touches the folder.
    m_finisher.waitForDone();
    m_finisher.takeFailures();
    ImageFile::removeParts(folderPath, imageFileNames(m_state.imageUrls));

    guarded([&] {
        m_board.ChangeState(task, QStringLiteral("下载开始..."));
        if (m_state.lastImage < 0) {
            m_board.ChangeState(task, QStringLiteral("下载完成!"));
            endRun(DownloadReport::End::Completed);
            return;
        }
        m_speedTimer.start();
        schedule();
        settleWhenDone();
    });
}

void DownloadEngine::taskRemoved(qint16 task)
{
    if (!m_run || m_run->task != task)
        return;
    stopRun();
    announceEnd(task, {});
}

void DownloadEngine::abort()
{
    stopRun();
}

int DownloadEngine::connectionLimit() const
{
    return std::clamp(m_options.connections.value_or(m_settings.connections()), 1, 8);
}

// Read once a run: the scheduler looks at every waiting image's host whenever a connection frees.
QString DownloadEngine::hostOf(qint32 image) const
{
    return m_run->hostKeys.at(image);
}

// Asks for waiting images while connections are free, in list order. With one connection the
// images go strictly one after another, as they always did; with more, an image that waits out a
// failed try lets the next ones pass.
void DownloadEngine::schedule()
{
    if (!m_run || m_run->settling || m_run->noAnswer || m_paused)
        return;
    const int limit = connectionLimit();
    qint64 earliest = -1;
    for (qsizetype i = 0; i < m_run->waiting.size() && m_run->running < limit;) {
        const qint32 image = m_run->waiting.at(i);
        const qint64 now = m_clock.elapsed();
        const Host host = m_run->hosts.value(hostOf(image));
        const qint64 at = std::max(m_run->notBefore.value(image, 0), host.nextAllowed);
        const bool hostFull = host.running >= std::min(limit, connectionsPerHost);
        if (at <= now && !hostFull) {
            m_run->waiting.removeAt(i);
            ask(image);
            if (!m_run || m_run->settling || m_run->noAnswer)
                return;
            continue;
        }
        if (!hostFull)
            earliest = earliest < 0 ? at : std::min(earliest, at);
        if (limit == 1)
            break;
        ++i;
    }
    if (earliest >= 0)
        armWake(earliest);
    // The images asked for last may all have ended at once (kept, or no web address).
    settleWhenDone();
}

void DownloadEngine::armWake(qint64 at)
{
    const qint64 delay = std::max<qint64>(0, at - m_clock.elapsed());
    if (!m_wake.isActive() || m_wake.remainingTime() > delay)
        m_wake.start(int(std::min<qint64>(delay, std::numeric_limits<int>::max())));
}

void DownloadEngine::ask(qint32 image)
{
    m_state.currentImage = image;
    m_state.currentUrl = m_state.imageUrls.value(image);
    const QString stem = QDir(m_run->folderPath).filePath(imageFileStem(image, m_state.lastImage + 1));
    const QString extension = pictureExtensionOfAddress(m_state.currentUrl);
    m_state.imageFilePath = stem + extension;
    // Only whole images carry their name, so one that is there needs nothing more.
    if (m_options.keepExisting) {
        const QString existing = existingImageFile(m_run->folderPath, image, m_state.lastImage + 1, m_state.currentUrl);
        if (!existing.isEmpty()) {
            ++m_run->over;
            ++m_run->report.saved;
            reportPercent();
            return;
        }
    }
    if (!isWebAddress(QUrl(m_state.currentUrl))) {
        failImage(image, QStringLiteral("不是http或https地址"));
        return;
    }
    const QString hostKey = hostOf(image);
    Host &host = m_run->hosts[hostKey];
    ++host.running;
    ++m_run->running;
    if (m_options.imageInterval.count() > 0)
        host.nextAllowed = m_clock.elapsed() + m_options.imageInterval.count();

    auto &slot = m_run->jobs[image];
    if (!slot) {
        const QString page = m_run->imagePages.value(image);
        const ImageJob::Target target{image, m_state.currentUrl, page.isEmpty() ? siteRoot(m_state.currentUrl) : page,
                                  stem, extension};
        slot = std::make_unique<ImageJob>(m_network, target, this);
        ImageJob *job = slot.get();
        job->setMaxRetries(std::max<qint32>(1, m_settings.reset()));
        job->transfer().setIdleLimit(m_idleLimit);
        job->transfer().setTrustedCertificates(m_trusted);
        connect(job, &ImageJob::progressed, this, [this] { guarded([this] { onJobProgress(); }); });
        connect(job, &ImageJob::tryFailed, this,
                [this, job](const ImageTryFailure &failure) { guarded([&] { onTryFailed(job, failure); }); });
        connect(job, &ImageJob::ended, this,
                [this, job](const ImageOutcome &outcome) { guarded([&] { onJobEnded(job, outcome); }); });
    }
    m_run->requested = true;
    slot->setHeld(m_paused);
    slot->request();
}

void DownloadEngine::onJobProgress()
{
    if (!m_run)
        return;
    // A pause asked for while nothing was being read takes hold at the first bytes.
    if (m_runFlags.pauseFlag && !m_paused) {
        enterPause();
        return;
    }
    m_runFlags.resumeFlag = false;
    reportPercent();
}

void DownloadEngine::onTryFailed(ImageJob *job, const ImageTryFailure &failure)
{
    const qint32 image = job->target().index;
    Host &host = m_run->hosts[hostOf(image)];
    --host.running;
    --m_run->running;
    const qint64 now = m_clock.elapsed();
    if (!failure.continued) {
        const std::chrono::milliseconds wait = retryWait(job->failures(), m_retryBase, failure.retryAfter);
        m_run->notBefore.insert(image, now + wait.count());
        // The server asked for quiet: every image from it waits.
        if (failure.retryAfter)
            host.nextAllowed = std::max(host.nextAllowed, now + wait.count());
        m_board.ChangeState(m_run->task, QStringLiteral("第%1次失败，重试...").arg(job->failures()));
        if (!m_run)
            return;
    }
    // Back in its place in the list order.
    const auto place = std::lower_bound(m_run->waiting.begin(), m_run->waiting.end(), image);
    m_run->waiting.insert(place, image);
    schedule();
}

void DownloadEngine::onJobEnded(ImageJob *job, const ImageOutcome &outcome)
{
    const qint32 image = job->target().index;
    --m_run->hosts[hostOf(image)].running;
    --m_run->running;
    switch (outcome.kind) {
    case ImageOutcome::Kind::Done:
        m_finisher.add(job->partPath(), job->finalPath(), image);
        ++m_run->over;
        ++m_run->report.saved;
        releaseJob(job);
        reportPercent();
        break;
    case ImageOutcome::Kind::Failed:
        releaseJob(job);
        failImage(image, outcome.description);
        break;
    case ImageOutcome::Kind::NoAnswer:
        releaseJob(job);
        stopAfterNoAnswer(image, outcome.description);
        return;
    }
    if (!m_run)
        return;
    schedule();
    settleWhenDone();
}

// The job is over: it goes once its signal has returned.
void DownloadEngine::releaseJob(ImageJob *job)
{
    const auto found = m_run->jobs.find(job->target().index);
    if (found == m_run->jobs.end())
        return;
    found->second.release()->deleteLater();
    m_run->jobs.erase(found);
    job->disconnect(this);
}

void DownloadEngine::failImage(qint32 image, const QString &description)
{
    ++m_run->over;
    m_run->report.failures.append({image, description});
    m_run->lastFailed = m_run->lastFailed || image == m_state.lastImage;
    m_board.ChangeState(m_run->task, failureState(image, description));
}

// A request that got no answer, try after try, stops the task where it is: the other images
// being fetched are dropped with their part files.
void DownloadEngine::stopAfterNoAnswer(qint32 image, const QString &description)
{
    m_run->noAnswer = true;
    m_speedTimer.stop();
    m_wake.stop();
    m_run->report.failures.append({image, description});
    dropJobs();
    m_run->waiting.clear();
    m_state.currentImage = image;
    m_run->settling = true;
    if (m_finisher.isIdle())
        onFilesSettled();
}

void DownloadEngine::settleWhenDone()
{
    if (!m_run || m_run->settling || !m_run->waiting.isEmpty() || !m_run->jobs.empty())
        return;
    m_run->settling = true;
    m_speedTimer.stop();
    if (m_finisher.isIdle())
        onFilesSettled();
}

void DownloadEngine::onFilesSettled()
{
    if (!m_run || !m_run->settling || !m_finisher.isIdle())
        return;
    finishRun();
}

// Every image is over and every whole one has its name (or could not take it).
void DownloadEngine::finishRun()
{
    const qint16 task = m_run->task;
    bool lastFailed = false;
    const QList<PartFileFinisher::Failure> lateFailures = m_finisher.takeFailures();
    for (const PartFileFinisher::Failure &late : lateFailures) {
        lastFailed = lastFailed || late.image == m_state.lastImage;
        --m_run->report.saved;
        m_run->report.failures.append({late.image, late.description});
        m_board.ChangeState(task, failureState(late.image, late.description));
        if (!m_run)
            return;
    }
    if (m_run->noAnswer) {
        const DownloadReport::Failure &failure = m_run->report.failures.constLast();
        m_board.ChangeState(task, failureState(failure.image, failure.description));
        if (m_run)
            endRun(DownloadReport::End::RequestFailed);
        return;
    }
    // As ever, a failure of the last image keeps the bar short of 100, and it or an image that could
    // not take its name skips the completion actions; the report says whether every image arrived.
    const bool lastArrived = !lastFailed && !m_run->lastFailed;
    if (lastArrived) {
        m_board.Cpro(task, 100);
        if (!m_run)
            return;
    }
    m_board.ChangeState(task, QStringLiteral("下载完成!"));
    if (!m_run)
        return;
    if (lastArrived && lateFailures.isEmpty())
        completion();
    if (m_run)
        endRun(m_run->report.failures.isEmpty() ? DownloadReport::End::Completed : DownloadReport::End::WithFailures);
}

void DownloadEngine::completion()
{
    if (m_settings.opensFolderWhenDone())
        m_launcher.showFolder(m_run->folderPath);
    if (m_runFlags.shutdownWhenDone)
        m_launcher.scheduleShutdown();
}

void DownloadEngine::onPauseToggled()
{
    if (!m_run)
        return;
    if (m_runFlags.pauseFlag && !m_paused && !m_run->jobs.empty())
        enterPause();
    else if (!m_runFlags.pauseFlag && m_paused)
        leavePause();
}

// Nothing is read and nothing asked for until the user goes on; the requests stay open and their
// servers are held back by the bounded buffers.
void DownloadEngine::enterPause()
{
    m_paused = true;
    for (auto &[image, job] : m_run->jobs)
        job->setHeld(true);
    m_board.ChangeState(m_run->task, QStringLiteral("用户暂停..."));
    if (m_run)
        m_statusLine.setText(QStringLiteral("睡大觉中..."));
}

void DownloadEngine::leavePause()
{
    m_paused = false;
    m_runFlags.resumeFlag = false;
    for (auto &[image, job] : m_run->jobs)
        job->setHeld(false);
    schedule();
}

// The figure is the bytes of every running image over the interval, in KB/s.
void DownloadEngine::reportSpeed()
{
    if (!m_run || m_paused)
        return;
    qint64 bytes = 0;
    for (auto &[image, job] : m_run->jobs)
        bytes += job->takeReceived();
    if (bytes == 0)
        return;
    const double seconds = std::chrono::duration<double>(speedInterval).count();
    const QString speed = formatTwoDecimals(double(bytes) / 1024.0 / seconds);
    m_board.Cspeed(m_run->task, speed.toDouble());
    if (!m_run)
        return;
    m_statusLine.setText(QStringLiteral("下载进度") + QString::number(m_run->over) + QLatin1Char('/') +
                         QString::number(m_state.lastImage) + QStringLiteral(",当前速度:") + speed +
                         QStringLiteral("KB/s"));
}

// Images over plus the share of each running one, over all images; 100 only once every image has
// its name. An image without a known size counts as none of it until it is done.
void DownloadEngine::reportPercent()
{
    double share = m_run->over;
    for (auto &[image, job] : m_run->jobs) {
        if (job->total() && *job->total() > 0)
            share += std::min(1.0, double(job->written()) / double(*job->total()));
    }
    const double percent = std::floor(100.0 * share / (m_state.lastImage + 1));
    m_board.Cpro(m_run->task, std::min(percent, 99.0));
}

void DownloadEngine::endRun(DownloadReport::End end)
{
    const qint16 task = m_run->task;
    DownloadReport report = m_run->report;
    report.end = end;
    m_run.reset();
    m_paused = false;
    m_wake.stop();
    m_speedTimer.stop();
    announceEnd(task, report);
}

// The run is stopped from outside: its requests are dropped and its part files removed at once.
void DownloadEngine::stopRun()
{
    if (!m_run)
        return;
    dropJobs();
    m_run.reset();
    m_paused = false;
    m_wake.stop();
    m_speedTimer.stop();
}

// The running images are dropped with their part files at once; the jobs themselves go from the
// event loop, since one of them may be the caller.
void DownloadEngine::dropJobs()
{
    for (auto &[image, job] : m_run->jobs) {
        job->disconnect(this);
        job->abandon();
        job.release()->deleteLater();
    }
    m_run->jobs.clear();
    m_run->running = 0;
}

// From the event loop, after the caller has returned: whoever starts the next task then starts it
// on a clean stack.
void DownloadEngine::announceEnd(qint16 task, const DownloadReport &report)
{
    QMetaObject::invokeMethod(
        this,
        [this, task, report] {
            Q_EMIT taskReported(task, report);
            Q_EMIT taskEnded(task);
        },
        Qt::QueuedConnection);
}
