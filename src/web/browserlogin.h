#pragma once

#include <memory>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>

class NetworkSetup;
class QProcess;

// Opens the browser's login window ("浏览器登录") on an address, in the browser helper's process,
// on the profile every Browser-mode walk uses. When the user closes it, the cookies it holds go to
// the network's jar, so what was done there (a login, a passed check) goes with every mode's
// requests from then on; the profile keeps them for later runs.
class BrowserLogin final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BrowserLogin)

public:
    enum class Outcome
    {
        Saved,       // the window was closed and its cookies taken
        Unavailable, // the browser cannot start here
        NoDisplay,   // there is no screen to show a window on
        BadAddress,  // not a web address
        AlreadyOpen, // the window is open already
        Failed,      // the browser ended without saving
    };

    BrowserLogin(NetworkSetup &network, const QString &appFolder, const QProcessEnvironment &environment,
                 QObject *parent = nullptr);
    ~BrowserLogin() override;

    // Opens the window; finished tells how it ended (at once when it cannot open).
    void start(const QString &address);
    bool isOpen() const;

Q_SIGNALS:
    void finished(BrowserLogin::Outcome outcome);

private:
    void ended(int exitCode, bool crashed);
    void endWith(Outcome outcome);

    NetworkSetup &m_network;
    QString m_appFolder;
    QProcessEnvironment m_environment;
    std::unique_ptr<QProcess> m_process;
    bool m_ready = false;
};
