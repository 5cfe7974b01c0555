/*
 * Runs the program either as a command-line job on a QCoreApplication or as the window on a
 * QApplication, chosen in main from the raw arguments. The window path keeps every shared object
 * as a local of runWindow and loads settings into them. It starts the network and browser, then
 * gives MainWindow references plus a factory that builds a DownloadEngine on demand. In both paths
 * NetworkSetup configures the page fetcher's network and each engine's network as it is made.
 */
#include "app/appfolder.h"
#include "app/mode.h"
#include "web/networkoptions.h"
#include "app/optionfile.h"
#include "app/runflags.h"
#include "app/settings.h"
#include "cli/clioptions.h"
#include "cli/commandline.h"
#include "tasks/downloadengine.h"
#include "web/browserlogin.h"
#include "web/browserpagefetcher.h"
#include "web/httppagefetcher.h"
#include "web/modepagefetcher.h"
#include "web/networksetup.h"
#include "windows/mainwindow.h"
#include "windows/qtinputbox.h"
#include "windows/qtmessagebox.h"
#include "windows/qtshelllauncher.h"
#include "windows/statuslabel.h"

#include <QApplication>
#include <QDir>

namespace {

// The program's own folder holds its files when it is writable, unless the program is installed:
// then they go to the per-user data folder, whoever runs it.
QString programFolder()
{
    const QString folder = QCoreApplication::applicationDirPath();
    // QDir equality rather than string equality, so two spellings of the same folder still count
    // as the install folder.
    return QDir(folder) == QDir(QStringLiteral(TAVRIN_INSTALL_BINDIR)) ? QString() : folder;
}

int runWindow(int argc, char *argv[])
{
    // Made before any widget or dialog wrapper below, which need an application object; the names
    // set next also decide Qt's per-user standard locations.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tavrin"));
    QApplication::setOrganizationName(QStringLiteral("tavrin"));
    // Ties the window to the installed desktop entry (its icon and name in docks and task bars).
    QApplication::setDesktopFileName(QStringLiteral("io.github.tavrin.Tavrin"));

    const QString appFolder =
        resolveAppFolder(QApplication::arguments(), QProcessEnvironment::systemEnvironment(), programFolder());
    // Declared before the window that holds references to them, so they are destroyed after it.
    Settings settings;
    Mode mode;
    RunFlags flags;
    QtMessageBox messages;
    QtInputBox inputBox;
    QtShellLauncher launcher;
    NetworkSetup network;
    HttpPageFetcher httpFetcher;
    BrowserPageFetcher browserFetcher;
    ModePageFetcher fetcher(mode, httpFetcher, browserFetcher);
    // The page fetcher's network joins NetworkSetup here; each engine's network joins in the
    // factory below.
    network.configure(httpFetcher.network());
    LoadSettings(appFolder, settings, mode, messages);
    // Warnings are kept until the window exists, then shown in its status label.
    const QStringList warnings =
        startNetwork(network, settings, appFolder, {}, QProcessEnvironment::systemEnvironment());
    startBrowser(browserFetcher, network, settings, appFolder, {}, QProcessEnvironment::systemEnvironment());

    BrowserLogin login(network, appFolder, QProcessEnvironment::systemEnvironment());
    // The factory captures these locals by reference; they outlive the window, and every engine it
    // makes shares the same settings, flags and launcher.
    MainWindow window({appFolder, settings, mode, flags, fetcher, messages, inputBox, launcher,
                       [&](TaskBoard &board, StatusLine &status) {
                           auto engine =
                               std::make_unique<DownloadEngine>(board, status, launcher, settings, flags);
                           network.configure(engine->network());
                           return engine;
                       }});
    window.setBrowserLogin(login);
    // Parented to the window only now that it exists, so the message and input boxes belong to it.
    messages.setParent(&window);
    inputBox.setParent(&window);
    if (!warnings.isEmpty())
        window.statusLabel().setText(warnings.join(u' '));
    // Queued, so the text stays after what the failing walk or title fetch writes itself.
    QObject::connect(&network, &NetworkSetup::proxyFailed, &window.statusLabel(), &StatusLabel::setText,
                     Qt::QueuedConnection);
    window.show();
    return QApplication::exec();
}

int runCommandLine(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tavrin"));
    QCoreApplication::setOrganizationName(QStringLiteral("tavrin"));
    // Drops the program name from the arguments; this calls the overload that takes them, not this
    // function. Its factory applies the parsed download options before the engine's network is
    // configured.
    return runCommandLine(QCoreApplication::arguments().mid(1), programFolder(),
                          [](TaskBoard &board, StatusLine &status, ShellLauncher &launcher, const Settings &settings,
                             RunFlags &flags, const DownloadOptions &options, NetworkSetup &network) {
                              auto engine = std::make_unique<DownloadEngine>(board, status, launcher, settings, flags);
                              engine->setOptions(options);
                              network.configure(engine->network());
                              return engine;
                          });
}

} // namespace

int main(int argc, char *argv[])
{
    // Read before any application object exists, because the arguments decide which kind to
    // create; argv[0] is skipped.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return isCliInvocation(arguments) ? runCommandLine(argc, argv) : runWindow(argc, argv);
}
