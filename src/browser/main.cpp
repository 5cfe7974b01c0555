// The program's browser: Qt's embedded Chromium in a process of its own, so a crash of a page or
// a missing library never takes the program down, and its processes end with the walk.

#include "browser/browserprofile.h"
#include "browser/loginwindow.h"
#include "browser/readsession.h"
#include "web/browserheaders.h"
#include "web/proxyaddress.h"
#include <algorithm>

#include <chrono>
#include <QApplication>
#include <QCommandLineParser>
#include <QNetworkProxy>
#include <QSocketNotifier>
#include <QUrl>
#include <sys/prctl.h>
#include <csignal>
#include <unistd.h>

namespace {

// Chromium's sandbox cannot run as root; a user's run keeps it.
void prepareEnvironment(bool offscreen)
{
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (offscreen) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    }
    // The program's end is the helper's end, however the program ended.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
}

// The program's proxy, when it names one; without it Chromium takes the environment's. A proxy that
// cannot be read lets no request out rather than send it direct.
bool applyProxy()
{
    const QString text = qEnvironmentVariable("TAVRIN_BROWSER_PROXY").trimmed();
    if (text.isEmpty())
        return true;
    if (text.compare(QLatin1String("direct"), Qt::CaseInsensitive) == 0) {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        return true;
    }
    const std::optional<QNetworkProxy> proxy = parseProxyAddress(text);
    if (!proxy)
        return false;
    QNetworkProxy::setApplicationProxy(*proxy);
    return true;
}

int signalPipe[2] = {-1, -1};

void noteSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

// SIGTERM and SIGINT (Ctrl-C on the terminal of "tavrin login") end the helper as closing its
// window does: its cookies written out first.
void quitOnSignals(QObject *owner)
{
    if (::pipe(signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [] { QCoreApplication::quit(); });
    struct sigaction action = {};
    action.sa_handler = noteSignal;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

bool hasOption(int argc, char *argv[], const char *name)
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], name) == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    const bool login = hasOption(argc, argv, "--login");
    prepareEnvironment(!login);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tavrin-browser"));

    QCommandLineParser parser;
    parser.addOption({QStringLiteral("profile"), QStringLiteral("The profile's folder."), QStringLiteral("folder")});
    parser.addOption({QStringLiteral("login"), QStringLiteral("Open a window on this address."), QStringLiteral("address")});
    parser.addOption({QStringLiteral("read"), QStringLiteral("Read pages asked for on standard input.")});
    parser.addOption({QStringLiteral("page-limit-ms"), QStringLiteral("How long a page may take."), QStringLiteral("ms"),
                      QStringLiteral("20000")});
    parser.addHelpOption();
    parser.process(app);
    if (!parser.isSet(QStringLiteral("profile")) || (parser.isSet(QStringLiteral("login")) == parser.isSet(QStringLiteral("read"))))
        parser.showHelp(2);

    quitOnSignals(&app);
    const bool proxyReadable = applyProxy();
    BrowserProfile profile(parser.value(QStringLiteral("profile")), QString::fromLatin1(userAgent()));
    if (!proxyReadable)
        profile.blockAllRequests();
    if (login) {
        const QUrl address = QUrl::fromUserInput(parser.value(QStringLiteral("login")));
        LoginWindow window(profile, address);
        window.show();
        const int status = QApplication::exec();
        return profile.exportCookies() ? status : 1;
    }
    const std::chrono::milliseconds limit{std::max(1000, parser.value(QStringLiteral("page-limit-ms")).toInt())};
    ReadSession session(profile, limit);
    session.start();
    const int status = QApplication::exec();
    profile.exportCookies();
    return status;
}
