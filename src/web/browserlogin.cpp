/*
 * Runs the browser helper in its login mode on one address and, when it exits cleanly, loads the
 * cookies file it left into the network setup. start checks the address and the display, launches
 * the process and returns. QProcess's finished leads to ended, and every path ends in endWith,
 * which reports on the next turn of the event loop. m_process lives while the helper runs, so one
 * object opens one helper at a time.
 */
#include "web/browserlogin.h"

#include "web/browserhelper.h"
#include "web/cookiefile.h"
#include "web/networksetup.h"

#include <QDateTime>
#include <QProcess>
#include <QTimer>
#include <QUrl>

namespace {

// The dynamic loader's status when a library the helper needs is missing.
constexpr int missingLibraryStatus = 127;

} // namespace

BrowserLogin::BrowserLogin(NetworkSetup &network, const QString &appFolder, const QProcessEnvironment &environment,
                           QObject *parent)
    : QObject(parent), m_network(network), m_appFolder(appFolder), m_environment(environment)
{
}

BrowserLogin::~BrowserLogin()
{
    if (isOpen()) {
        // The helper is asked to end and is waited for up to three seconds.
        m_process->terminate();
        m_process->waitForFinished(3000);
    }
}

bool BrowserLogin::isOpen() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

void BrowserLogin::start(const QString &address)
{
    // fromUserInput adds a scheme to bare input such as "example.com".
    const QUrl url = QUrl::fromUserInput(address.trimmed());
    if (isOpen())
        return endWith(Outcome::AlreadyOpen);
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https") || url.host().isEmpty())
        return endWith(Outcome::BadAddress);
    if (!hasDisplay(m_environment))
        return endWith(Outcome::NoDisplay);
    m_process = std::make_unique<QProcess>();
    m_process->setProcessEnvironment(m_environment);
    m_process->setStandardErrorFile(QProcess::nullDevice());
    m_process->setStandardOutputFile(QProcess::nullDevice());
    connect(m_process.get(), &QProcess::finished, this,
            [this](int exitCode, QProcess::ExitStatus status) { ended(exitCode, status == QProcess::CrashExit); });
    connect(m_process.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Only a failed launch is handled here; a crash arrives through finished.
        if (error == QProcess::FailedToStart)
            endWith(Outcome::Unavailable);
    });
    m_process->start(browserHelperPath(m_environment),
                     {QStringLiteral("--login"), url.toString(), QStringLiteral("--profile"),
                      browserProfileFolder(m_appFolder)});
}

void BrowserLogin::ended(int exitCode, bool crashed)
{
    // Exit status 127 gives Unavailable; any other nonzero status, or a crash, gives Failed.
    if (crashed || exitCode != 0)
        return endWith(exitCode == missingLibraryStatus ? Outcome::Unavailable : Outcome::Failed);
    const CookieFileRead read = readCookieFile(browserCookiesFile(m_appFolder), QDateTime::currentDateTimeUtc());
    if (!read)
        return endWith(Outcome::Failed);
    m_network.addCookies(read.contents.cookies);
    endWith(Outcome::Saved);
}

// Told from the event loop, so a caller that starts and waits sees it either way.
void BrowserLogin::endWith(Outcome outcome)
{
    // Only a stopped process is released, and it is deleted later because endWith can run inside
    // that process's own signal; a running one, as with AlreadyOpen, is kept.
    if (m_process && m_process->state() == QProcess::NotRunning)
        m_process.release()->deleteLater();
    QTimer::singleShot(0, this, [this, outcome] { Q_EMIT finished(outcome); });
}
