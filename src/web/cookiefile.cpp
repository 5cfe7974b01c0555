/*
 * Reads and writes cookies in the tab-separated cookies.txt format. readCookies splits the bytes
 * at line feeds and hands each line to readLine, which classifies the line and fills a
 * QNetworkCookie. Expired cookies are dropped and malformed lines are counted. writeCookies goes
 * the other way, keeping only the cookies that isWritableCookie accepts so that each line reads
 * back through readLine.
 */
#include "web/cookiefile.h"

#include <algorithm>
#include <optional>
#include <QFile>

namespace {

constexpr QByteArrayView httpOnlyPrefix = "#HttpOnly_";

// Case-insensitive, so "true" and "False" are accepted; anything else makes the line malformed.
std::optional<bool> flag(const QByteArray &field)
{
    if (field.compare("TRUE", Qt::CaseInsensitive) == 0)
        return true;
    if (field.compare("FALSE", Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

enum class LineKind
{
    Comment,
    Cookie,
    Malformed,
};

// One line: a cookie (in `cookie`), a comment, or a malformed line.
LineKind readLine(QByteArray line, QNetworkCookie &cookie)
{
    // Strips the CR of a CR LF ending, which splitting at '\n' leaves on each line.
    if (line.endsWith('\r'))
        line.chop(1);
    // The HttpOnly prefix is tested before the comment check, since it too begins with "#".
    const bool httpOnly = line.startsWith(httpOnlyPrefix);
    if (httpOnly)
        line.remove(0, httpOnlyPrefix.size());
    else if (line.startsWith('#') || line.trimmed().isEmpty())
        return LineKind::Comment;

    const QList<QByteArray> fields = line.split('\t');
    // Exactly seven fields are required, so a tab inside a value adds an eighth and makes the line
    // malformed.
    if (fields.size() != 7)
        return LineKind::Malformed;
    QByteArray domain = fields.at(0).trimmed();
    const std::optional<bool> subdomains = flag(fields.at(1));
    const QByteArray path = fields.at(2);
    const std::optional<bool> secure = flag(fields.at(3));
    bool numeric = false;
    const qlonglong expiry = fields.at(4).toLongLong(&numeric);
    const QByteArray name = fields.at(5);
    // Leading dots are dropped and the subdomain flag alone decides whether one is put back, so
    // ".a.com" with FALSE becomes the host cookie "a.com".
    while (domain.startsWith('.'))
        domain.remove(0, 1);
    // A domain made only of dots is empty by now and counts as malformed, as does a negative or
    // non-numeric expiry.
    if (domain.isEmpty() || !subdomains || !path.startsWith('/') || !secure || !numeric || expiry < 0 ||
        name.isEmpty())
        return LineKind::Malformed;

    cookie = QNetworkCookie(name, fields.at(6));
    // A leading "." makes a domain cookie, sent to subdomains too; without it the cookie is the
    // host's alone, as the flag says.
    cookie.setDomain(QString::fromLatin1(*subdomains ? '.' + domain : domain).toLower());
    cookie.setPath(QString::fromUtf8(path));
    cookie.setSecure(*secure);
    cookie.setHttpOnly(httpOnly);
    // An expiry of 0 sets no expiration date, so the cookie reads as a session cookie.
    if (expiry != 0)
        cookie.setExpirationDate(QDateTime::fromSecsSinceEpoch(expiry, Qt::UTC));
    return LineKind::Cookie;
}

} // namespace

CookieFileContents readCookies(const QByteArray &bytes, const QDateTime &now)
{
    CookieFileContents contents;
    for (const QByteArray &line : bytes.split('\n')) {
        QNetworkCookie cookie;
        switch (readLine(line, cookie)) {
        case LineKind::Comment:
            break;
        case LineKind::Malformed:
            ++contents.malformedLines;
            break;
        case LineKind::Cookie:
            // Session cookies are always kept; a dated cookie must expire strictly after `now`.
            if (cookie.isSessionCookie() || cookie.expirationDate() > now)
                contents.cookies.append(cookie);
            break;
        }
    }
    return contents;
}

CookieFileRead readCookieFile(const QString &path, const QDateTime &now)
{
    QFile file(path);
    // Open failures and read failures both give empty contents with the device's message.
    if (!file.open(QIODevice::ReadOnly))
        return {{}, file.errorString()};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {{}, file.errorString()};
    return {readCookies(bytes, now), {}};
}

bool isWritableCookie(const QNetworkCookie &cookie)
{
    // Name, value and path are joined into one array so a single check finds a tab or line break
    // in any of them.
    const QByteArray fields = cookie.name() + cookie.value() + cookie.path().toUtf8();
    if (cookie.name().isEmpty() || fields.contains('\t') || fields.contains('\n') || fields.contains('\r'))
        return false;
    // A host name is printable Latin-1 at most (a browser gives ASCII, punycode for the rest), and
    // a line that began with "#" would read as a comment.
    const QString domain = cookie.domain();
    // A lone "." would lose its dot in readLine and leave an empty, malformed domain.
    if (domain.isEmpty() || domain == u"." || domain.startsWith(u'#'))
        return false;
    return std::all_of(domain.cbegin(), domain.cend(), [](QChar c) {
        return c.unicode() > 0x20 && c.unicode() != 0x7F && c.unicode() <= 0xFF;
    });
}

QByteArray writeCookies(const QList<QNetworkCookie> &cookies, const QDateTime &now)
{
    QByteArray text = "# Netscape HTTP Cookie File\n";
    for (const QNetworkCookie &cookie : cookies) {
        if (!isWritableCookie(cookie) || (!cookie.isSessionCookie() && cookie.expirationDate() <= now))
            continue;
        const QByteArray domain = cookie.domain().toLatin1();
        const bool subdomains = domain.startsWith('.');
        // An empty path is written as "/" because readLine rejects a path that does not start with
        // "/".
        const QByteArray path = cookie.path().isEmpty() ? QByteArray("/") : cookie.path().toUtf8();
        // Session cookies are written with 0, which readLine turns back into a session cookie.
        const qint64 expiry = cookie.isSessionCookie() ? 0 : cookie.expirationDate().toSecsSinceEpoch();
        if (cookie.isHttpOnly())
            text += httpOnlyPrefix.toByteArray();
        text += domain + '\t' + (subdomains ? "TRUE" : "FALSE") + '\t' + path + '\t' +
                (cookie.isSecure() ? "TRUE" : "FALSE") + '\t' + QByteArray::number(expiry) + '\t' +
                cookie.name() + '\t' + cookie.value() + '\n';
    }
    return text;
}
