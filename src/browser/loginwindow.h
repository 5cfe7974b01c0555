#pragma once

#include <QWidget>

class BrowserProfile;
class QLineEdit;
class QWebEnginePage;
class QWebEngineView;

// "浏览器登录": a browser window on the program's profile, where the user logs in to a site or passes
// its check as in any browser. Closing it keeps what was done for every later walk and download.
class LoginWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoginWindow)

public:
    LoginWindow(BrowserProfile &profile, const QUrl &address, QWidget *parent = nullptr);

private:
    void go();
    // A window the site opens (its login in a pop-up), on the same profile, closed with this one.
    QWebEnginePage *openPopUp();

    QLineEdit *m_address = nullptr;
    QWebEngineView *m_view = nullptr;
    BrowserProfile &m_profile;
};
