#pragma once

#include <QObject>

class BrowserLogin;
class InputBox;
class StatusLine;

// The settings window's "浏览器登录": asks where to open the browser's window and says on the
// status line how it ended. The login itself is the core's.
class BrowserLoginPrompt final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BrowserLoginPrompt)

public:
    BrowserLoginPrompt(BrowserLogin &login, InputBox &input, StatusLine &status, QObject *parent = nullptr);

    void ask();

private:
    BrowserLogin &m_login;
    InputBox &m_input;
    StatusLine &m_status;
};
