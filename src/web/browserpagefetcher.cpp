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

QByteArray requestLine(const QString &address, const QString &referer)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("read"), address}, {QStringLiteral("referer"), referer}})
               .toJson(QJsonDocument::Compact) +
           '\n';
}

} // namespace

BrowserPageFetcher::BrowserPageFetcher(QObject *parent) : QObject(parent)
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(idleLimit);
    connect(&m_idle, &QTimer::timeout, this, &BrowserPageFetcher::stop);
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
    m_process->write(requestLine(address, referer));
    const std::optional<QJsonObject> answer = nextMessage(m_pageLimit + answerMargin);
    m_idle.start();
    if (!answer) {
        // A helper that does not answer in time is hung: the next page starts a new one.
        stop();
        return {{}, address};
    }
    const QJsonObject page = answer->value(QStringLiteral("page")).toObject();
    const QString found = page.value(QStringLiteral("address")).toString();
    return {page.value(QStringLiteral("html")).toString(), found.isEmpty() ? address : found};
}

void BrowserPageFetcher::walkEnded()
{
    stop();
}

BrowserPageFetcher::Start BrowserPageFetcher::ensureStarted()
{
    if (isRunning())
        return Start::Ready;
    m_process = std::make_unique<QProcess>();
    m_output.clear();
    m_messages.clear();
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
    const std::optional<QJsonObject> hello = nextMessage(startLimit);
    if (hello && hello->value(QStringLiteral("ready")).toBool())
        return Start::Ready;
    stop();
    return Start::Unavailable;
}

std::optional<QJsonObject> BrowserPageFetcher::nextMessage(std::chrono::milliseconds limit)
{
    if (m_messages.isEmpty() && isRunning()) {
        QEventLoop loop;
        QTimer timeout;
        timeout.setSingleShot(true);
        connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(m_process.get(), &QProcess::readyReadStandardOutput, &loop, [&] {
            if (!m_messages.isEmpty())
                loop.quit();
        });
        connect(m_process.get(), &QProcess::finished, &loop, &QEventLoop::quit);
        connect(m_process.get(), &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        timeout.start(limit);
        if (isRunning())
            loop.exec();
    }
    if (m_messages.isEmpty())
        return std::nullopt;
    return m_messages.takeFirst();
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
        else if (!message.isEmpty())
            m_messages.append(message);
    }
    if (!cookies.isEmpty())
        Q_EMIT cookiesSeen(cookies);
}

void BrowserPageFetcher::stop()
{
    m_idle.stop();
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
