#pragma once

#include <functional>
#include <QSet>
#include <QString>
#include <QWebEnginePage>

class QWebEngineProfile;

// A page that may only be a web page: it never opens a window, never navigates to a file or any
// scheme but http and https, and is never granted a permission (camera, location, notifications,
// files...). Off screen it also shows no dialog: a dialog nobody can answer would hold the page.
class SafePage final : public QWebEnginePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SafePage)

public:
    enum class Dialogs
    {
        Shown,      // a window the user sees
        Suppressed, // off screen
    };

    SafePage(QWebEngineProfile *profile, Dialogs dialogs, QObject *parent = nullptr);

    // Where a window the page opens goes (a site's login in a pop-up); none opens without it.
    std::function<QWebEnginePage *()> openWindow;

protected:
    QWebEnginePage *createWindow(WebWindowType type) override;
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl &origin, const QString &message) override;
    bool javaScriptConfirm(const QUrl &origin, const QString &message) override;
    bool javaScriptPrompt(const QUrl &origin, const QString &message, const QString &defaultValue,
                          QString *result) override;

private:
    Dialogs m_dialogs;
    QSet<QString> m_proxyLoginTried;
};
