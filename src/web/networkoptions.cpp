/*
 * Sets up the shared network object from Settings and command-line overrides: proxy rules, cookies
 * from the chosen file and the browser's own file, and the browser fetcher's proxy and cookie
 * feed. Problems come back as warning strings for the user, not as failures. startNetwork loads
 * the browser's saved cookies; startBrowser connects the ones it sees later.
 */
#include "web/networkoptions.h"

#include "app/settings.h"
#include "web/browserhelper.h"
#include "web/browserpagefetcher.h"
#include "web/cookiefile.h"
#include "web/networksetup.h"
#include "web/proxyrules.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>

namespace {

QStringList proxyWarnings(const ProxyRules &rules)
{
    // Only unreadable proxy addresses make a warning; all of them go into one message.
    if (rules.unreadable().isEmpty())
        return {};
    return {QStringLiteral("无法识别的代理地址：%1，该走这个代理的请求都不会发出")
                .arg(rules.unreadable().join(QStringLiteral("，")))};
}

QStringList loadCookies(NetworkSetup &network, const QString &path)
{
    if (path.isEmpty())
        return {};
    const CookieFileRead read = readCookieFile(path, QDateTime::currentDateTimeUtc());
    if (!read)
        return {QStringLiteral("无法读取Cookie文件 %1：%2").arg(QDir::toNativeSeparators(path), read.error)};
    network.addCookies(read.contents.cookies);
    if (read.contents.malformedLines == 0)
        return {};
    // The name alone: the window's status line is short.
    return {QStringLiteral("Cookie文件 %1 有 %2 行格式不对，已跳过")
                .arg(QFileInfo(path).fileName())
                .arg(read.contents.malformedLines)};
}

} // namespace

std::optional<QString> applyProxyText(Settings &settings, const QString &text, const QProcessEnvironment &environment)
{
    const QString trimmed = text.trimmed();
    // The text is parsed only to test it; Settings stores the trimmed text, and a rejected text
    // returns before that, leaving the stored proxy as it was.
    const QStringList warnings = proxyWarnings(ProxyRules::fromOption(trimmed, environment));
    if (!warnings.isEmpty())
        return warnings.first();
    settings.setProxy(trimmed);
    return std::nullopt;
}

QStringList startNetwork(NetworkSetup &network, const Settings &settings, const QString &appFolder,
                         const NetworkOverrides &overrides, const QProcessEnvironment &environment)
{
    if (overrides.proxy) {
        network.setProxyRules(ProxyRules::fromOption(*overrides.proxy, environment));
    } else {
        // The environment is copied into the lambda; network and settings are taken by reference,
        // and the connection ends when `network` is destroyed because it is the context object.
        const auto follow = [&network, &settings, environment] {
            network.setProxyRules(ProxyRules::fromOption(settings.proxy(), environment));
        };
        follow();
        QObject::connect(&settings, &Settings::changed, &network, follow);
    }
    QStringList warnings = proxyWarnings(network.proxyRules());

    // A command-line cookies file wins; otherwise the settings' one is joined to the app folder
    // (an absolute path stays as it is). Both empty loads nothing.
    const QString cookies = overrides.cookiesFile.isEmpty() && !settings.cookiesFile().isEmpty()
                                ? QDir(appFolder).filePath(settings.cookiesFile())
                                : overrides.cookiesFile;
    warnings += loadCookies(network, cookies);
    // What was done in the browser (a login, a passed check) goes with every mode's requests.
    if (QFileInfo::exists(browserCookiesFile(appFolder)))
        warnings += loadCookies(network, browserCookiesFile(appFolder));
    return warnings;
}

void startBrowser(BrowserPageFetcher &browser, NetworkSetup &network, const Settings &settings,
                  const QString &appFolder, const NetworkOverrides &overrides, const QProcessEnvironment &environment)
{
    // The proxy is read on each call, so the browser follows settings changes unless the command
    // line chose one.
    browser.proxyText = [&settings, chosen = overrides.proxy] { return chosen.value_or(settings.proxy()).trimmed(); };
    browser.setHelper(browserHelperPath(environment));
    browser.setProfileFolder(browserProfileFolder(appFolder));
    browser.setEnvironment(environment);
    QObject::connect(&browser, &BrowserPageFetcher::cookiesSeen, &network, &NetworkSetup::addCookies);
}
