#pragma once

#include <QString>

class QProcessEnvironment;

// The browser helper: the program's browser, a separate executable that only exists where Qt
// WebEngine was found. TAVRIN_BROWSER names it for a run; otherwise it is the one beside the
// program, or the installed one.
QString browserHelperPath(const QProcessEnvironment &environment);

// The browser's profile (cookies, storage, cache) lives in the app folder, so a login lasts.
QString browserProfileFolder(const QString &appFolder);
// The cookies the browser held when it last ended, for every mode's requests.
QString browserCookiesFile(const QString &appFolder);

// Whether a window can be shown here.
bool hasDisplay(const QProcessEnvironment &environment);
