#pragma once

#include <chrono>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

class BrowserProfile;
class QWebEnginePage;

// What the browser made of one address: the document as it was shown once the page had settled
// and been scrolled through, and where the page ended up.
struct RenderedPage
{
    bool ok = false;
    QString address;
    QString html;
    // Why there is no page: "load" (it could not be loaded), "limit" (it never settled in time) or
    // "crashed" (the page's renderer died).
    QString failure;
};

// Loads one address in the page and waits until it has loaded and its network has been quiet for
// a moment, scrolls down step by step so pictures that load only when seen load, and takes the
// document as shown. Where the next page is only a script's button, the button is clicked and the
// address it leads to added as the next page. A page that has not settled within its limit fails.
class PageRender final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageRender)

public:
    PageRender(QWebEnginePage &page, const BrowserProfile &profile, std::chrono::milliseconds limit,
               QObject *parent = nullptr);

    void start(const QUrl &address, const QUrl &referer);

Q_SIGNALS:
    void finished(const RenderedPage &page);

private:
    enum class Phase
    {
        Idle,
        Settling,
        Scrolling,
        SettlingAfterScroll,
        Clicking,
    };

    void poll();
    void checkSettled();
    void settledWith(const QVariantMap &state);
    void scroll();
    void takeSnapshot();
    void clickNext(const QString &html);
    void afterClick();
    void finish(RenderedPage page);
    void fail(const QString &reason);
    void runInOwnWorld(const QString &call, const std::function<void(const QVariant &)> &done);

    QWebEnginePage &m_page;
    const BrowserProfile &m_profile;
    std::chrono::milliseconds m_limit;
    QString m_library;
    Phase m_phase = Phase::Idle;
    bool m_loading = false;
    bool m_loadedOnce = false;
    bool m_loadFailed = false;
    bool m_busy = false; // a script call is under way
    int m_lastRequests = -1;
    QElapsedTimer m_quietSince;
    QElapsedTimer m_imagesWaited;
    QElapsedTimer m_started;
    int m_scrollSteps = 0;
    int m_requestsBeforeScroll = 0;
    QString m_snapshot;
    QUrl m_beforeClick;
    QTimer m_poll;
    QTimer m_clickWait;
    quint64 m_run = 0; // which start() a script's answer belongs to
};
