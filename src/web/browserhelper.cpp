/*
 * Locates the browser helper and its profile files, and tells whether a display is there.
 */
#include "web/browserhelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>

QString browserHelperPath(const QProcessEnvironment &environment)
{
    const QString named = environment.value(QStringLiteral("TAVRIN_BROWSER"));
    // An empty TAVRIN_BROWSER counts as unset; a non-empty one is returned without checking the
    // file.
    if (!named.isEmpty())
        return named;
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tavrin-browser"));
    if (QFileInfo(beside).isExecutable())
        return beside;
    // Otherwise the installed path is returned, even when that file is absent.
    return QStringLiteral(TAVRIN_INSTALLED_BROWSER);
}

QString browserProfileFolder(const QString &appFolder)
{
    return QDir(appFolder).filePath(QStringLiteral("Browser"));
}

QString browserCookiesFile(const QString &appFolder)
{
    return QDir(browserProfileFolder(appFolder)).filePath(QStringLiteral("cookies.txt"));
}

bool hasDisplay(const QProcessEnvironment &environment)
{
    // Either an X11 or a Wayland display is enough.
    return !environment.value(QStringLiteral("DISPLAY")).isEmpty() ||
           !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
}
