/*
 * Sets up one disk-backed WebEngine profile inside the given folder and keeps its own list of the
 * cookies the profile's store holds, so they can be written out as cookies.txt. The constructor
 * sets paths, the interceptor, download cancelling and an injected script. It then connects the
 * store's add and remove signals before asking it to load everything stored, so cookies from
 * earlier runs also pass through addCookie and cookieSeen. exportCookies writes whatever the list
 * holds at the moment it is called.
 */
#include "browser/browserprofile.h"

#include "browser/resourcetext.h"

#include "web/cookiefile.h"

#include <QDateTime>
#include <QDir>
#include <QSaveFile>
#include <QWebEngineCookieStore>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {

// The scheme is lowered first, so "HTTPS" passes as well; every other scheme is blocked by the
// interceptor.
bool isAllowedScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https" || scheme == u"data" || scheme == u"blob" ||
           scheme == u"about";
}

// Name, domain and path identify a cookie and value and expiry are ignored, so a cookie set again
// with a new value replaces its old entry.
bool sameCookie(const QNetworkCookie &a, const QNetworkCookie &b)
{
    return a.name() == b.name() && a.domain() == b.domain() && a.path() == b.path();
}

} // namespace

// WebEngine calls this off the main thread, hence the atomic fields. A blocked request is never
// counted.
void RequestCounter::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (m_blockAll || !isAllowedScheme(info.requestUrl())) {
        info.block(true);
        return;
    }
    m_count.fetch_add(1);
}

BrowserProfile::BrowserProfile(const QString &folder, const QString &userAgent, QObject *parent)
    : QObject(parent), m_folder(folder), m_counter(new RequestCounter(this))
{
    QDir().mkpath(folder);
    // Giving the profile a name makes it disk-based; an unnamed profile would be off the record.
    m_profile = new QWebEngineProfile(QStringLiteral("tavrin"), this);
    m_profile->setPersistentStoragePath(QDir(folder).filePath(QStringLiteral("storage")));
    m_profile->setCachePath(QDir(folder).filePath(QStringLiteral("cache")));
    // The images are fetched by the program, not from here: a small cache is enough.
    m_profile->setHttpCacheMaximumSize(64 * 1024 * 1024);
    // A login that lasts only as long as a session would be lost as soon as the window closed.
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::ForcePersistentCookies);
    m_profile->setHttpUserAgent(userAgent);
    m_profile->setUrlRequestInterceptor(m_counter);
    m_profile->setSpellCheckEnabled(false);
    // A page never saves a file.
    connect(m_profile, &QWebEngineProfile::downloadRequested, this,
            [](QWebEngineDownloadRequest *download) { download->cancel(); });

    QWebEngineScript pending;
    pending.setName(QStringLiteral("tavrin-pending"));
    pending.setSourceCode(resourceText(QStringLiteral(":/browser/pending.js")));
    pending.setInjectionPoint(QWebEngineScript::DocumentCreation);
    pending.setWorldId(QWebEngineScript::MainWorld);
    pending.setRunsOnSubFrames(false);
    m_profile->scripts()->insert(pending);

    QWebEngineCookieStore *store = m_profile->cookieStore();
    connect(store, &QWebEngineCookieStore::cookieAdded, this, &BrowserProfile::addCookie);
    connect(store, &QWebEngineCookieStore::cookieRemoved, this, &BrowserProfile::removeCookie);
    store->loadAllCookies();
}

BrowserProfile::~BrowserProfile() = default;

void BrowserProfile::addCookie(const QNetworkCookie &cookie)
{
    // Removing first keeps at most one entry per name, domain and path.
    removeCookie(cookie);
    m_cookies.append(cookie);
    Q_EMIT cookieSeen(cookie);
}

void BrowserProfile::removeCookie(const QNetworkCookie &cookie)
{
    m_cookies.removeIf([&](const QNetworkCookie &held) { return sameCookie(held, cookie); });
}

bool BrowserProfile::exportCookies() const
{
    // QSaveFile replaces cookies.txt only on commit, so a failed write leaves the previous file as
    // it was.
    QSaveFile file(QDir(m_folder).filePath(QStringLiteral("cookies.txt")));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(writeCookies(m_cookies, QDateTime::currentDateTimeUtc()));
    return file.commit();
}
