/*
 * Builds everything one command-line run needs, in member declaration order. The options are
 * turned into download settings first, then the downloader is made from the session's board,
 * terminal and network, and then the task core is given references to all of them. The network
 * setup wraps the plain fetcher's requests, and the browser fetcher is started with the command
 * line's network overrides. The destructor releases the core before the downloader it refers to.
 */
#include "cli/clisession.h"

#include "tasks/imagedownloader.h"
#include "tasks/taskcore.h"
#include "web/networkoptions.h"

#include <QProcessEnvironment>

namespace {

DownloadOptions downloadOptionsOf(const CliOptions &options)
{
    DownloadOptions chosen;
    chosen.keepExisting = options.keepExisting;
    // --wait is in seconds and may be fractional: 1.5 becomes 1500 ms, and no --wait gives 0.
    chosen.imageInterval = std::chrono::milliseconds(qRound64(options.waitSeconds.value_or(0) * 1000));
    chosen.connections = options.connections;
    return chosen;
}

} // namespace

CliSession::CliSession(const CliOptions &options, const QString &appFolder, const DownloaderFactory &makeDownloader)
    : options(options), appFolder(appFolder), input(output, options.choices),
      downloadOptions(downloadOptionsOf(options)),
      downloader(makeDownloader(board, terminal, launcher, settings, flags, downloadOptions, network)),
      core(std::make_unique<TaskCore>(TaskCore::Services{appFolder, fetcher, board, terminal, input, messages,
                                                         launcher, lock, *downloader, settings, mode, flags}))
{
    // The HTTP fetcher's requests are routed through the session's network setup, with the same
    // proxy and cookies as the downloader.
    network.configure(httpFetcher.network());
    startBrowser(browserFetcher, network, settings, appFolder, options.network, QProcessEnvironment::systemEnvironment());
}

CliSession::~CliSession()
{
    // The core was built holding *downloader, so it has to go first. Both types are complete only
    // here, which is why the destructor is defined out of line.
    core.reset();
    downloader.reset();
}
