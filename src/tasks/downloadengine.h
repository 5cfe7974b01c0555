#pragma once

#include "tasks/downloadoptions.h"
#include "tasks/enginestate.h"
#include "tasks/imagedownloader.h"
#include "tasks/imageoutcome.h"
#include "tasks/partfilefinisher.h"

#include <chrono>
#include <map>
#include <memory>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QSslCertificate>
#include <QString>
#include <QTimer>

class ImageJob;
class Settings;
class ShellLauncher;
class StatusLine;
class TaskBoard;
struct RunFlags;

// Downloads a task's images into numbered files in the task folder as jobs, one per image, each
// driven by its reply's signals; the engine only decides which job asks next: in list order, no
// more than the connection limit at once (per host, and in all), a host's wait between images and
// its Retry-After kept. It reports speed and percentage summed over the running jobs on the task's
// bar and progress on the status line, and a typed report when the task is over. Nothing here
// waits in a loop of its own, so a modal box anywhere in the program stalls no download.
class DownloadEngine final : public ImageDownloader
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DownloadEngine)

public:
    static constexpr std::chrono::milliseconds defaultRetryBase{1000};
    static constexpr std::chrono::milliseconds speedInterval{250};
    // Qt opens at most six connections to one host.
    static constexpr int connectionsPerHost = 6;

    DownloadEngine(TaskBoard &board, StatusLine &statusLine, ShellLauncher &launcher, const Settings &settings,
                   RunFlags &runFlags, QObject *parent = nullptr);
    // Stops a running task like abort().
    ~DownloadEngine() override;

    using ImageDownloader::start;
    void start(qint16 task, const QString &listText, const QString &folderPath,
               const QStringList &imagePages) override;
    bool isBusy() const override;
    void taskRemoved(qint16 task) override;
    // Stops the running task and removes its partial files, without reports and without
    // taskEnded, so nothing else starts while the program quits.
    void abort() override;

    const EngineState &state() const { return m_state; }
    // For the network setup: proxy and cookies.
    QNetworkAccessManager &network() { return m_network; }
    // Takes effect with the next task.
    void setOptions(const DownloadOptions &options) { m_options = options; }
    // The wait before the first retry of an image; it doubles with every further one.
    void setRetryBase(std::chrono::milliseconds base) { m_retryBase = base; }
    // How long a request may go without an answer or data (tests shorten it).
    void setIdleLimit(std::chrono::milliseconds limit) { m_idleLimit = limit; }
    // For tests against a loopback server with a self-signed certificate.
    void setTrustedCertificates(const QList<QSslCertificate> &certificates) { m_trusted = certificates; }

private:
    struct Run;
    struct Host
    {
        int running = 0;
        qint64 nextAllowed = 0; // on the engine's clock, ms
    };

    void schedule();
    int connectionLimit() const;
    bool mayAsk(qint32 image) const;
    void ask(qint32 image);
    void armWake(qint64 at);
    void onJobProgress();
    void onTryFailed(ImageJob *job, const ImageTryFailure &failure);
    void onJobEnded(ImageJob *job, const ImageOutcome &outcome);
    void onPauseToggled();
    void enterPause();
    void leavePause();
    void releaseJob(ImageJob *job);
    void failImage(qint32 image, const QString &description);
    void stopAfterNoAnswer(qint32 image, const QString &description);
    void settleWhenDone();
    void onFilesSettled();
    void finishRun();
    void completion();
    void reportSpeed();
    void reportPercent();
    void endRun(DownloadReport::End end);
    void stopRun();
    void dropJobs();
    void announceEnd(qint16 task, const DownloadReport &report);
    QString hostOf(qint32 image) const;
    template<typename Action>
    void guarded(Action action);

    TaskBoard &m_board;
    StatusLine &m_statusLine;
    ShellLauncher &m_launcher;
    const Settings &m_settings;
    RunFlags &m_runFlags;
    QNetworkAccessManager m_network;
    PartFileFinisher m_finisher;
    EngineState m_state;
    DownloadOptions m_options;
    std::chrono::milliseconds m_retryBase = defaultRetryBase;
    std::chrono::milliseconds m_idleLimit;
    QList<QSslCertificate> m_trusted;
    QElapsedTimer m_clock;
    QTimer m_wake;       // the next time a waiting image may ask
    QTimer m_speedTimer; // the speed figure's interval
    std::unique_ptr<Run> m_run; // the running task; empty when idle
    bool m_paused = false;
};
