/*
 * Runs one command line from parse to exit status. Parse errors, help and version are answered
 * without a session. Every other command resolves the application folder, builds a session, loads
 * settings, starts the network, applies any --mode and installs a stop handler before dispatching
 * to its subcommand. A stop signal replaces the subcommand's status with 128 plus the signal
 * number.
 */
#include "cli/commandline.h"

#include "app/appfolder.h"
#include "app/modefile.h"
#include "web/networkoptions.h"
#include "app/optionfile.h"
#include "cli/commands.h"
#include "cli/exitstatus.h"
#include "cli/stopsignals.h"
#include "tasks/taskcore.h"

#include <cstdio>
#include <QCoreApplication>
#include <QProcessEnvironment>

namespace {

// Writes the text as UTF-8 with no newline of its own; help and version texts carry their own line
// ends.
void printOut(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

// Help and Version never arrive here because runCommandLine answers them first; anything unmatched
// counts as a usage error.
int runSubcommand(CliSession &session)
{
    switch (session.options.command) {
    case CliOptions::Command::Get:
        return runGet(session);
    case CliOptions::Command::Analyse:
        return runAnalyse(session);
    case CliOptions::Command::Download:
        return runDownload(session);
    case CliOptions::Command::Chapters:
        return runChapters(session);
    case CliOptions::Command::Follow:
        return runFollow(session);
    case CliOptions::Command::Following:
        return runFollowing(session);
    case CliOptions::Command::Unfollow:
        return runUnfollow(session);
    case CliOptions::Command::Login:
        return runLogin(session);
    case CliOptions::Command::Update:
        return runUpdate(session);
    default:
        return ExitStatus::usage;
    }
}

} // namespace

int runCommandLine(const QStringList &arguments, const QString &programFolder,
                   const CliSession::DownloaderFactory &makeDownloader)
{
    const CliParse parse = parseCli(arguments);
    if (!parse.error.isEmpty()) {
        // Parse errors always go to standard error, even though no session and its output exist
        // yet.
        TerminalOutput(stderr).line(QStringLiteral("tavrin: %1\nTry 'tavrin --help' for more.").arg(parse.error));
        return ExitStatus::usage;
    }
    if (parse.options.command == CliOptions::Command::Help) {
        printOut(cliHelpText());
        return ExitStatus::ok;
    }
    if (parse.options.command == CliOptions::Command::Version) {
        printOut(cliVersionText());
        return ExitStatus::ok;
    }

    // resolveAppFolder reads a command line, so one is built from the program name plus
    // --app-folder only when it was given. This keeps the same lookup as the window's.
    QStringList folderArguments{QStringLiteral("tavrin")};
    if (!parse.options.appFolder.isEmpty())
        folderArguments << QStringLiteral("--app-folder") << parse.options.appFolder;
    const QString appFolder =
        resolveAppFolder(folderArguments, QProcessEnvironment::systemEnvironment(), programFolder);
    CliSession session(parse.options, appFolder, makeDownloader);
    // Settings are loaded before the network starts, because startNetwork reads them.
    LoadSettings(appFolder, session.settings, session.mode, session.messages);
    const QStringList warnings = startNetwork(session.network, session.settings, appFolder,
                                              parse.options.network, QProcessEnvironment::systemEnvironment());
    for (const QString &warning : warnings)
        session.output.line(QStringLiteral("tavrin: ") + warning);
    // Each retry fails the same way: the same text once is enough.
    QObject::connect(&session.network, &NetworkSetup::proxyFailed, &session.network,
                     [&session, last = QString()](const QString &text) mutable {
                         // std::exchange stores the new text and returns the previous one. A run
                         // of A, A, B prints A and B only.
                         if (text != std::exchange(last, text))
                             session.output.line(QStringLiteral("tavrin: ") + text);
                     });
    // An unknown --mode stops the run as a usage error before any page is fetched.
    if (!parse.options.modeName.isEmpty() && !LoadMode(appFolder, parse.options.modeName, session.mode)) {
        session.output.line(QStringLiteral("tavrin: there is no mode named \"%1\"").arg(parse.options.modeName));
        return ExitStatus::usage;
    }

    // The handler keeps the signal and quits the task runner. Exiting the event loop makes any
    // waiting loop return. SIGINT (2) gives 130.
    StopSignals stops([&session](int signal) {
        session.stopSignal = signal;
        session.core->runner.quit();
        // Every wait returns now, and none starts again: the run winds down to its summary.
        QCoreApplication::exit(128 + signal);
    });
    const int status = runSubcommand(session);
    // A stop outranks whatever status the subcommand returned.
    return session.stopped() ? 128 + session.stopSignal : status;
}
