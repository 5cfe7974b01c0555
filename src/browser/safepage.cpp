/*
 * Narrows what a page may do. It applies restrictive settings, mutes audio, and refuses every
 * feature permission, file-system access, protocol handler and full-screen request. Navigation is
 * limited to web addresses, and new windows come only through the openWindow hook. The Dialogs
 * choice decides whether alert, confirm and prompt reach the user or are answered as dismissed.
 * Proxy logins are answered from the application proxy's credentials at most once per host for
 * each page.
 */
#include "browser/safepage.h"

#include <QAuthenticator>
#include <QNetworkProxy>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineProfile>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineSettings>

namespace {

bool isWebScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    // Only the exact string about:blank passes among about: addresses; http and https are compared
    // lowercased.
    return scheme == u"http" || scheme == u"https" || url.toString() == u"about:blank";
}

void restrict(QWebEngineSettings &settings)
{
    settings.setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings.setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings.setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
    settings.setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings.setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    // Local storage is the one capability turned on, so site data kept there stays in the
    // profile's storage.
    settings.setAttribute(QWebEngineSettings::LocalStorageEnabled, true);
    settings.setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings.setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    settings.setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
    settings.setAttribute(QWebEngineSettings::AllowGeolocationOnInsecureOrigins, false);
    settings.setAttribute(QWebEngineSettings::AllowWindowActivationFromJavaScript, false);
    settings.setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    settings.setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);
    settings.setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, true);
    settings.setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
}

} // namespace

SafePage::SafePage(QWebEngineProfile *profile, Dialogs dialogs, QObject *parent)
    : QWebEnginePage(profile, parent), m_dialogs(dialogs)
{
    restrict(*settings());
    setAudioMuted(true);
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl &origin, Feature feature) {
                // Every request is denied, whatever the origin or feature.
                setFeaturePermission(origin, feature, PermissionDeniedByUser);
            });
    connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::fullScreenRequested, this,
            [](QWebEngineFullScreenRequest request) { request.reject(); });
    // The program's proxy's own login, once: a wrong one is not tried again and again.
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
            [this](const QUrl &, QAuthenticator *authenticator, const QString &host) {
                const QNetworkProxy proxy = QNetworkProxy::applicationProxy();
                // With no user configured, or a second request for the same host, nothing is
                // filled in, so a rejected login is not sent again on this page.
                if (proxy.user().isEmpty() || m_proxyLoginTried.contains(host))
                    return;
                m_proxyLoginTried.insert(host);
                authenticator->setUser(proxy.user());
                authenticator->setPassword(proxy.password());
            });
}

QWebEnginePage *SafePage::createWindow(WebWindowType type)
{
    Q_UNUSED(type);
    // The window type is ignored, so tabs, dialogs and windows are handled alike; with no hook
    // set, null refuses the new window.
    return openWindow ? openWindow() : nullptr;
}

bool SafePage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    Q_UNUSED(type);
    Q_UNUSED(isMainFrame);
    // Applies to every navigation in any frame; a link to mailto: or file:, for example, is
    // refused.
    return isWebScheme(url);
}

void SafePage::javaScriptAlert(const QUrl &origin, const QString &message)
{
    // When suppressed, the alert is dropped without showing.
    if (m_dialogs == Dialogs::Shown)
        QWebEnginePage::javaScriptAlert(origin, message);
}

bool SafePage::javaScriptConfirm(const QUrl &origin, const QString &message)
{
    // When suppressed, the page gets false, as if the user cancelled.
    return m_dialogs == Dialogs::Shown && QWebEnginePage::javaScriptConfirm(origin, message);
}

bool SafePage::javaScriptPrompt(const QUrl &origin, const QString &message, const QString &defaultValue,
                                QString *result)
{
    // When suppressed, the page gets false and result is left untouched.
    return m_dialogs == Dialogs::Shown && QWebEnginePage::javaScriptPrompt(origin, message, defaultValue, result);
}
