/*
 * Implements login. It starts the browser's login window at the given address, spins a local event
 * loop until the login reports how it ended, and prints that outcome. Saved succeeds, a bad
 * address is a usage error, and every other outcome fails.
 */
#include "cli/clisession.h"
#include "cli/commands.h"
#include "cli/exitstatus.h"
#include "web/browserhelper.h"
#include "web/browserlogin.h"

#include <QEventLoop>
#include <QProcessEnvironment>

namespace {

// AlreadyOpen and Failed share the generic message after the switch.
QString outcomeText(BrowserLogin::Outcome outcome, const QString &appFolder)
{
    switch (outcome) {
    case BrowserLogin::Outcome::Saved:
        return QStringLiteral("登录信息已保存 (saved in %1)").arg(browserProfileFolder(appFolder));
    case BrowserLogin::Outcome::Unavailable:
        return QStringLiteral("tavrin: 浏览器模式不可用 (the browser helper cannot start here)");
    case BrowserLogin::Outcome::NoDisplay:
        return QStringLiteral("tavrin: login needs a display to show its window (DISPLAY or WAYLAND_DISPLAY)");
    case BrowserLogin::Outcome::BadAddress:
        return QStringLiteral("tavrin: login needs an http or https address");
    case BrowserLogin::Outcome::AlreadyOpen:
    case BrowserLogin::Outcome::Failed:
        break;
    }
    return QStringLiteral("tavrin: the browser ended without saving");
}

} // namespace

int runLogin(CliSession &session)
{
    BrowserLogin login(session.network, session.appFolder, QProcessEnvironment::systemEnvironment());
    // Stays Failed if the loop were left without a finished signal.
    BrowserLogin::Outcome outcome = BrowserLogin::Outcome::Failed;
    QEventLoop loop;
    // The lambda stores the outcome and ends the local loop, so loop.exec() returns right after
    // the login finishes.
    QObject::connect(&login, &BrowserLogin::finished, &loop, [&](BrowserLogin::Outcome ended) {
        outcome = ended;
        loop.quit();
    });
    login.start(session.options.loginAddress);
    loop.exec();
    session.output.line(outcomeText(outcome, session.appFolder));
    if (outcome == BrowserLogin::Outcome::Saved)
        return ExitStatus::ok;
    // Only an address that is not http or https counts as a usage error; every other failure is a
    // runtime failure.
    return outcome == BrowserLogin::Outcome::BadAddress ? ExitStatus::usage : ExitStatus::failed;
}
