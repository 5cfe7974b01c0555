/*
 * Asks for an address, hands it to BrowserLogin and reports on the status line. It reports at once
 * when the window opened, and later whatever outcome the finished signal carries.
 */
#include "windows/browserloginprompt.h"

#include "platform/inputbox.h"
#include "platform/statusline.h"
#include "web/browserlogin.h"

namespace {

QString outcomeText(BrowserLogin::Outcome outcome)
{
    switch (outcome) {
    case BrowserLogin::Outcome::Saved:
        return QStringLiteral("登录信息已保存，以后的下载都会带上");
    case BrowserLogin::Outcome::Unavailable:
        return QStringLiteral("浏览器模式不可用：没有找到可用的浏览器组件（Qt WebEngine）");
    case BrowserLogin::Outcome::NoDisplay:
        return QStringLiteral("没有可以显示浏览器窗口的屏幕");
    case BrowserLogin::Outcome::BadAddress:
        return QStringLiteral("请输入以 http:// 或 https:// 开头的网址");
    case BrowserLogin::Outcome::AlreadyOpen:
        return QStringLiteral("浏览器登录窗口已经打开");
    case BrowserLogin::Outcome::Failed:
        break;
    }
    // Failed, and any value outside the listed cases, ends here with the text about the browser
    // closing unexpectedly.
    return QStringLiteral("浏览器意外关闭，登录信息没有保存");
}

} // namespace

BrowserLoginPrompt::BrowserLoginPrompt(BrowserLogin &login, InputBox &input, StatusLine &status, QObject *parent)
    : QObject(parent), m_login(login), m_input(input), m_status(status)
{
    connect(&m_login, &BrowserLogin::finished, this,
            [this](BrowserLogin::Outcome outcome) { m_status.setText(outcomeText(outcome)); });
}

void BrowserLoginPrompt::ask()
{
    const QString address =
        m_input.ask(QStringLiteral("在哪个网址登录？在打开的浏览器窗口中登录或通过验证后，关闭窗口即可。"),
                    QStringLiteral("浏览器登录"), QStringLiteral("https://"));
    if (address.trimmed().isEmpty() || address.trimmed() == u"https://")
        return;
    m_login.start(address);
    // Only an opened window gets a status text here; every other outcome is left to the finished
    // handler.
    if (m_login.isOpen())
        m_status.setText(QStringLiteral("浏览器登录窗口已打开，完成后关闭它"));
}
