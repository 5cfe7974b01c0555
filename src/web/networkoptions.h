#pragma once

#include <optional>
#include <QString>
#include <QStringList>

class BrowserPageFetcher;
class NetworkSetup;
class QProcessEnvironment;
class Settings;

// What the command line puts over Option.ini for one run.
struct NetworkOverrides
{
    std::optional<QString> proxy; // --proxy URL, or "direct" for --no-proxy
    QString cookiesFile;          // --cookies FILE
};

// Sets the network up from the options, for the window and the command line alike. The proxy
// follows Settings' proxy as it changes (the settings window edits it live) unless the command
// line gives one. The cookies file (a relative path in Option.ini is taken from the app folder)
// is read once, here, and never written. Returns what the user should be told: cookie lines
// skipped, a cookies file that cannot be read, a proxy address that cannot be read.
// The proxy box's text once the user is done with it: taken into the settings when it can be read
// (empty and "direct" too), so a half-typed address never carries a request. Otherwise the warning
// to show, and the proxy in force stays.
std::optional<QString> applyProxyText(Settings &settings, const QString &text, const QProcessEnvironment &environment);

QStringList startNetwork(NetworkSetup &network, const Settings &settings, const QString &appFolder,
                         const NetworkOverrides &overrides, const QProcessEnvironment &environment);

// The browser fetcher's helper and profile in the app folder, its cookies going to the network's
// jar as it sees them. The cookies it held when it last ended are read by startNetwork.
// Its proxy is the one the program's own requests take from the command line or the settings.
void startBrowser(BrowserPageFetcher &browser, NetworkSetup &network, const Settings &settings,
                  const QString &appFolder, const NetworkOverrides &overrides, const QProcessEnvironment &environment);
