#pragma once

#include "web/pagefetcher.h"

#include <chrono>
#include <functional>
#include <memory>
#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QNetworkCookie>
#include <QObject>
#include <QProcessEnvironment>
#include <QTimer>

class QProcess;

// Fetches pages through the browser helper: each page is loaded in Qt's embedded Chromium, off
// screen, its scripts run, and read back as the document the browser shows. The helper starts
// with the first page and ends when the walk ends (or after a while without a page), its cookies
// told through cookiesSeen on the way so the images go with them. Like the HTTP fetcher, a fetch
// waits in a nested event loop: the walk asks for its pages one at a time. A fetch asked for while
// another waits (the about window's check during a walk) is a request of its own, numbered, which
// the helper reads after the first; each call takes only its own answer.
class BrowserPageFetcher final : public QObject, public PageFetcher
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BrowserPageFetcher)

public:
    static constexpr std::chrono::milliseconds defaultPageLimit{20000};

    explicit BrowserPageFetcher(QObject *parent = nullptr);
    ~BrowserPageFetcher() override;

    // Where the helper is, and the profile it keeps its cookies in.
    void setHelper(const QString &path) { m_helper = path; }
    void setProfileFolder(const QString &folder) { m_profileFolder = folder; }
    // How long a page may take to load and settle before it counts as failed.
    void setPageLimit(std::chrono::milliseconds limit) { m_pageLimit = limit; }
    void setEnvironment(const QProcessEnvironment &environment) { m_environment = environment; }
    // The proxy a helper starts with, asked at each start (the settings may have changed it): an
    // address, "direct", or empty for the one the environment names, which Chromium reads itself.
    std::function<QString()> proxyText;

    QString FetchPage(const QString &address) override;
    QString FetchPage(const QString &address, const QString &referer) override;
    FetchedPage FetchPageAndAddress(const QString &address, const QString &referer = {}) override;
    void walkEnded() override;

    bool isRunning() const;
    // The running helper's process id; 0 when none runs.
    qint64 processId() const;

Q_SIGNALS:
    void cookiesSeen(const QList<QNetworkCookie> &cookies);

private:
    enum class Start
    {
        Ready,
        Unavailable,
    };

    Start ensureStarted();
    // Waits until `arrived` holds, the helper ends or the limit passes; whether it holds.
    bool waitFor(const std::function<bool()> &arrived, std::chrono::milliseconds limit);
    void readOutput();
    void stop();
    // The walk has ended or the helper stood idle: it ends once no fetch waits on it.
    void stopWhenIdle();

    QString m_helper;
    QString m_profileFolder;
    std::chrono::milliseconds m_pageLimit = defaultPageLimit;
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
    std::unique_ptr<QProcess> m_process;
    QByteArray m_output;
    bool m_ready = false;
    QHash<qint64, QJsonObject> m_answers; // by request number, until their fetch takes them
    qint64 m_lastRequest = 0;
    int m_waiting = 0; // fetches waiting on the helper
    bool m_stopWhenIdle = false;
    QTimer m_idle;
};
