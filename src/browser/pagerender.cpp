/*
 * Drives one page through a render in phases. Settling waits for the load and a quiet network.
 * Scrolling steps the page down, and SettlingAfterScroll waits again only if the scrolling started
 * requests. A snapshot is then taken and a next-page button possibly clicked. The 50 ms poll timer
 * advances the phases, and each page-side step is a call into the library script, during which
 * m_busy holds poll back. m_run numbers each start so that answers from an earlier run are
 * dropped. Every path ends in finish, which emits finished and returns to Idle.
 */
#include "browser/pagerender.h"

#include "browser/browserprofile.h"
#include "browser/resourcetext.h"

#include <QWebEngineHttpRequest>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace {

// The network counts as quiet once no request has started for this long.
constexpr qint64 quietMs = 400;
// While scrolling, a step follows once the last one has been drawn and no request started for this
// long: long enough for a page's scroll handlers to have run.
constexpr qint64 stepQuietMs = 150;
constexpr int pollMs = 50;
// Pictures still loading hold the page this long at most once the network is quiet.
constexpr qint64 imageWaitMs = 3000;
// A long page is scrolled this many steps at most.
constexpr int maxScrollSteps = 300;
// A script's button is given this long to lead somewhere.
constexpr int clickWaitMs = 3000;

// The fragment is dropped so a click that only moves to an #anchor does not count as reaching a
// new page.
QUrl withoutFragment(QUrl url)
{
    url.setFragment({});
    return url;
}

} // namespace

PageRender::PageRender(QWebEnginePage &page, const BrowserProfile &profile, std::chrono::milliseconds limit,
                       QObject *parent)
    : QObject(parent), m_page(page), m_profile(profile), m_limit(limit), m_library(resourceText(QStringLiteral(":/browser/render.js")))
{
    m_poll.setInterval(pollMs);
    connect(&m_poll, &QTimer::timeout, this, &PageRender::poll);
    m_clickWait.setSingleShot(true);
    m_clickWait.setInterval(clickWaitMs);
    connect(&m_clickWait, &QTimer::timeout, this, &PageRender::afterClick);
    // Navigations the page starts itself fire this too, so a redirect puts the render back to
    // waiting for a load.
    connect(&m_page, &QWebEnginePage::loadStarted, this, [this] {
        m_loading = true;
        m_loadFailed = false;
    });
    connect(&m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        m_loading = false;
        m_loadedOnce = true;
        m_loadFailed = !ok;
        m_quietSince.restart();
    });
    // A page whose renderer died (out of memory, or a sandbox the system refuses) will not settle.
    connect(&m_page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status) {
                // Only a running render fails, and a normal renderer exit is not treated as a
                // crash.
                if (m_phase != Phase::Idle && status != QWebEnginePage::NormalTerminationStatus)
                    fail(QStringLiteral("crashed"));
            });
    connect(&m_page, &QWebEnginePage::urlChanged, this, [this](const QUrl &url) {
        // Any address change beyond the fragment ends the click wait early instead of waiting out
        // the 3000 ms.
        if (m_phase == Phase::Clicking && withoutFragment(url) != m_beforeClick)
            afterClick();
    });
}

void PageRender::start(const QUrl &address, const QUrl &referer)
{
    // Bumping the run makes callbacks still pending from an earlier run ignored.
    ++m_run;
    m_phase = Phase::Settling;
    m_loading = true;
    m_loadedOnce = false;
    m_loadFailed = false;
    m_busy = false;
    // -1 never equals a real count, so the first poll always restarts the quiet timer.
    m_lastRequests = -1;
    m_scrollSteps = 0;
    m_snapshot.clear();
    m_started.start();
    m_quietSince.start();
    m_imagesWaited.invalidate();
    QWebEngineHttpRequest request(address);
    if (referer.isValid() && !referer.isEmpty())
        request.setHeader("Referer", referer.toEncoded());
    m_page.load(request);
    m_poll.start();
}

void PageRender::runInOwnWorld(const QString &call, const std::function<void(const QVariant &)> &done)
{
    m_busy = true;
    const quint64 run = m_run;
    // The library is sent with every call, so nothing has to survive in the page between calls;
    // the application world keeps its globals apart from the page's own scripts.
    m_page.runJavaScript(m_library + QLatin1Char('\n') + call, QWebEngineScript::ApplicationWorld,
                         [this, run, done](const QVariant &result) {
                             // A reply arriving after finish or a new start is dropped and leaves
                             // m_busy as the new run set it.
                             if (run != m_run || m_phase == Phase::Idle)
                                 return;
                             m_busy = false;
                             done(result);
                         });
}

void PageRender::poll()
{
    if (m_phase == Phase::Idle)
        return;
    // The limit covers the whole run from start. For example, with 20000 ms, a page that loaded at
    // 3 s but never went quiet fails "limit", while one that never finished loading fails "load".
    if (m_started.elapsed() > m_limit.count()) {
        fail(m_loadedOnce ? QStringLiteral("limit") : QStringLiteral("load"));
        return;
    }
    // While clicking, the poll only enforces the limit; m_clickWait or urlChanged end that phase.
    if (m_busy || m_phase == Phase::Clicking)
        return;
    const int requests = m_profile.requests().count();
    if (requests != m_lastRequests) {
        m_lastRequests = requests;
        m_quietSince.restart();
    }
    // For example, while scrolling, 150 ms with no new request allows the next step; every other
    // phase needs 400 ms.
    const qint64 quietNeeded = m_phase == Phase::Scrolling ? stepQuietMs : quietMs;
    if (m_loading || !m_loadedOnce || m_quietSince.elapsed() < quietNeeded)
        return;
    // Checked only after quiet, because a later loadStarted clears the flag when the page
    // navigates on.
    if (m_loadFailed) {
        fail(QStringLiteral("load"));
        return;
    }
    if (m_phase == Phase::Scrolling)
        scroll();
    else
        checkSettled();
}

void PageRender::checkSettled()
{
    runInOwnWorld(QStringLiteral("tavrin.state()"), [this](const QVariant &result) {
        settledWith(result.toMap());
    });
}

void PageRender::settledWith(const QVariantMap &state)
{
    // Not complete yet, or the script reports pending work: poll waits another full quiet period
    // before asking again.
    if (state.value(QStringLiteral("ready")).toString() != u"complete" ||
        state.value(QStringLiteral("pending")).toInt() > 0) {
        m_quietSince.restart();
        return;
    }
    if (state.value(QStringLiteral("loadingImages")).toInt() > 0) {
        // The image timer starts on the first check that finds pictures loading and keeps running
        // across checks. After 3000 ms the render goes on with them still loading.
        if (!m_imagesWaited.isValid())
            m_imagesWaited.start();
        if (m_imagesWaited.elapsed() < imageWaitMs)
            return;
    }
    m_imagesWaited.invalidate();
    if (m_phase == Phase::Settling) {
        m_phase = Phase::Scrolling;
        m_requestsBeforeScroll = m_profile.requests().count();
        scroll();
    } else {
        takeSnapshot();
    }
}

void PageRender::scroll()
{
    const bool first = m_scrollSteps == 0;
    runInOwnWorld(first ? QStringLiteral("tavrin.scrollStep(true)") : QStringLiteral("tavrin.scrollStep(false)"),
                  [this](const QVariant &result) {
        const QVariantMap step = result.toMap();
        // The script is not ready for a step; the next poll after a quiet period tries again.
        if (step.value(QStringLiteral("waiting")).toBool())
            return;
        m_quietSince.restart();
        ++m_scrollSteps;
        // On a page that keeps growing, 300 steps end the scrolling even if the script never
        // reports done.
        if (step.value(QStringLiteral("done")).toBool() || m_scrollSteps >= maxScrollSteps) {
            // Scrolling that started nothing new leaves the page as it had settled.
            if (m_profile.requests().count() == m_requestsBeforeScroll) {
                takeSnapshot();
                return;
            }
            // Scrolling started requests, so the page must settle again; settledWith then goes on
            // to the snapshot.
            m_phase = Phase::SettlingAfterScroll;
            m_quietSince.restart();
        }
    });
}

void PageRender::takeSnapshot()
{
    runInOwnWorld(QStringLiteral("tavrin.snapshot()"), [this](const QVariant &result) {
        clickNext(result.toString());
    });
}

void PageRender::clickNext(const QString &html)
{
    m_snapshot = html;
    m_beforeClick = withoutFragment(m_page.url());
    runInOwnWorld(QStringLiteral("tavrin.clickNext()"), [this](const QVariant &clicked) {
        // Nothing was clicked, so the snapshot at the current address is the answer.
        if (!clicked.toBool()) {
            finish({true, m_page.url().toString(), m_snapshot, {}});
            return;
        }
        m_phase = Phase::Clicking;
        m_clickWait.start();
    });
}

// The click led to a new address (the page's next page) or to none within its time.
void PageRender::afterClick()
{
    m_clickWait.stop();
    const QUrl now = withoutFragment(m_page.url());
    QString html = m_snapshot;
    // The reported address and the html both stay those from before the click; only a move to
    // another http or https address adds an escaped next-page link.
    if (now != m_beforeClick && (now.scheme() == u"http" || now.scheme() == u"https"))
        html += QStringLiteral("\n<a rel=\"next\" href=\"%1\">下一页</a>\n").arg(now.toString().toHtmlEscaped());
    finish({true, m_beforeClick.toString(), html, {}});
}

void PageRender::finish(RenderedPage page)
{
    m_phase = Phase::Idle;
    m_poll.stop();
    m_clickWait.stop();
    // Bumping the run again makes any script answer still outstanding find its run gone.
    ++m_run;
    Q_EMIT finished(page);
}

void PageRender::fail(const QString &reason)
{
    // Loading is stopped so a failed page makes no further requests.
    m_page.triggerAction(QWebEnginePage::Stop);
    RenderedPage page;
    page.failure = reason;
    finish(page);
}
