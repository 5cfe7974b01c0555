#include "web/browserpagefetcher.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QProcess>

using namespace std::chrono_literals;

namespace {

// Starting Chromium takes a second or two; a helper that has not started in this time never will.
constexpr auto startLimit = 60s;
// Past the page's own limit, the helper itself is given this long before it counts as hung.
constexpr auto answerMargin = 10s;
// A helper no walk has asked anything for this long is ended.
constexpr auto idleLimit = 30s;

QByteArray requestLine(qint64 id, const QString &address, const QString &referer)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("id"), id},
                                     {QStringLiteral("read"), address},
                                     {QStringLiteral("referer"), referer}})
               .toJson(QJsonDocument::Compact) +
           '\n';
}

} // namespace

BrowserPageFetcher::BrowserPageFetcher(QObject *parent) : QObject(parent)
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(idleLimit);
    connect(&m_idle, &QTimer::timeout, this, &BrowserPageFetcher::stopWhenIdle);
}

BrowserPageFetcher::~BrowserPageFetcher()
{
    stop();
    // A helper writes its cookies out as it ends: give each the moment it needs.
    for (QProcess *ending : findChildren<QProcess *>()) {
        if (!ending->waitForFinished(5000))
            ending->kill();
        ending->waitForFinished(1000);
    }
}

bool BrowserPageFetcher::isRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

qint64 BrowserPageFetcher::processId() const
{
    return isRunning() ? m_process->processId() : 0;
}

QString BrowserPageFetcher::FetchPage(const QString &address)
{
    return FetchPageAndAddress(address).text;
}

QString BrowserPageFetcher::FetchPage(const QString &address, const QString &referer)
{
    return FetchPageAndAddress(address, referer).text;
}

FetchedPage BrowserPageFetcher::FetchPageAndAddress(const QString &address, const QString &referer)
{
    m_idle.stop();
    if (ensureStarted() == Start::Unavailable)
        return {{}, address, FetchFailure::BrowserUnavailable};
    const qint64 id = ++m_lastRequest;
    const QProcess *asked = m_process.get();
    m_process->write(requestLine(id, address, referer));
    ++m_waiting;
    const bool answered = waitFor([this, id] { return m_answers.contains(id); }, m_pageLimit + answerMargin);
    --m_waiting;
    const QJsonObject answer = m_answers.take(id);
    if (!answered) {
        // A helper that does not answer in time is hung: the next page starts a new one.
        if (m_process.get() == asked)
            stop();
        return {{}, address};
    }
    if (m_waiting == 0)
        m_stopWhenIdle ? stop() : m_idle.start();
    const QJsonObject page = answer.value(QStringLiteral("page")).toObject();
    const QString found = page.value(QStringLiteral("address")).toString();
    return {page.value(QStringLiteral("html")).toString(), found.isEmpty() ? address : found};
}

void BrowserPageFetcher::walkEnded()
{
    stopWhenIdle();
}

void BrowserPageFetcher::stopWhenIdle()
{
    if (m_waiting > 0)
        m_stopWhenIdle = true;
    else
        stop();
}

BrowserPageFetcher::Start BrowserPageFetcher::ensureStarted()
{
    if (isRunning())
        return Start::Ready;
    m_process = std::make_unique<QProcess>();
    m_output.clear();
    m_ready = false;
    m_answers.clear();
    QProcessEnvironment environment = m_environment;
    // In the environment, not on the command line, where any user could read its password.
    if (const QString proxy = proxyText ? proxyText() : QString(); !proxy.isEmpty())
        environment.insert(QStringLiteral("TAVRIN_BROWSER_PROXY"), proxy);
    m_process->setProcessEnvironment(environment);
    // What the helper says of itself (Chromium's notices) is not the user's business.
    m_process->setStandardErrorFile(QProcess::nullDevice());
    connect(m_process.get(), &QProcess::readyReadStandardOutput, this, &BrowserPageFetcher::readOutput);
    m_process->start(m_helper, {QStringLiteral("--read"), QStringLiteral("--profile"), m_profileFolder,
                                QStringLiteral("--page-limit-ms"), QString::number(m_pageLimit.count())});
    if (waitFor([this] { return m_ready; }, startLimit))
        return Start::Ready;
    stop();
    return Start::Unavailable;
}

bool BrowserPageFetcher::waitFor(const std::function<bool()> &arrived, std::chrono::milliseconds limit)
{
    if (arrived() || !isRunning())
        return arrived();
    QProcess *process = m_process.get();
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(process, &QProcess::readyReadStandardOutput, &loop, [&] {
        if (arrived())
            loop.quit();
    });
    connect(process, &QProcess::finished, &loop, &QEventLoop::quit);
    connect(process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    // Ended while this fetch waited (another one gave the helper up): nothing more comes.
    connect(process, &QObject::destroyed, &loop, &QEventLoop::quit);
    timeout.start(limit);
    loop.exec();
    return arrived();
}

void BrowserPageFetcher::readOutput()
{
    m_output += m_process->readAllStandardOutput();
    QList<QNetworkCookie> cookies;
    for (qsizetype at = m_output.indexOf('\n'); at >= 0; at = m_output.indexOf('\n')) {
        const QJsonObject message = QJsonDocument::fromJson(m_output.left(at)).object();
        m_output.remove(0, at + 1);
        if (message.contains(QStringLiteral("cookie")))
            cookies += QNetworkCookie::parseCookies(message.value(QStringLiteral("cookie")).toString().toUtf8());
        else if (message.value(QStringLiteral("ready")).toBool())
            m_ready = true;
        else if (message.contains(QStringLiteral("id")))
            m_answers.insert(message.value(QStringLiteral("id")).toInteger(), message);
    }
    if (!cookies.isEmpty())
        Q_EMIT cookiesSeen(cookies);
}

void BrowserPageFetcher::stop()
{
    m_idle.stop();
    m_stopWhenIdle = false;
    if (!m_process)
        return;
    // Ending its input ends the helper, its cookies written out; a helper that will not end is killed.
    std::unique_ptr<QProcess> process = std::move(m_process);
    disconnect(process.get(), nullptr, this, nullptr);
    if (process->state() == QProcess::NotRunning)
        return;
    process->closeWriteChannel();
    QProcess *ending = process.release();
    ending->setParent(this);
    connect(ending, &QProcess::finished, ending, &QObject::deleteLater);
    QTimer::singleShot(5000, ending, [ending] { ending->kill(); });
}
