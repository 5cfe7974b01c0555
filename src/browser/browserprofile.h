#pragma once

#include <atomic>
#include <QList>
#include <QNetworkCookie>
#include <QObject>
#include <QString>
#include <QWebEngineUrlRequestInterceptor>

class QWebEngineProfile;

// Counts the requests the page makes, so the page counts as quiet once the count has stood still
// for a moment, and refuses every one to a scheme a comic page never needs (file:, ftp: ...).
class RequestCounter final : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RequestCounter)

public:
    explicit RequestCounter(QObject *parent = nullptr) : QWebEngineUrlRequestInterceptor(parent) {}

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;
    int count() const { return m_count.load(); }
    void blockAll() { m_blockAll = true; }

private:
    std::atomic<int> m_count{0};
    std::atomic<bool> m_blockAll{false};
};

// The browser's one profile, kept in a folder of the app folder so what the user did in it (a
// login, a passed check) lasts: its cookies, storage and cache. Every cookie it holds is told
// through cookieSeen, and written as cookies.txt in the folder when the profile ends, where the
// program's other modes read it.
class BrowserProfile final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BrowserProfile)

public:
    BrowserProfile(const QString &folder, const QString &userAgent, QObject *parent = nullptr);
    ~BrowserProfile() override;

    QWebEngineProfile *profile() const { return m_profile; }
    const RequestCounter &requests() const { return *m_counter; }
    // No request leaves the browser any more (its proxy cannot be read).
    void blockAllRequests() { m_counter->blockAll(); }
    // Writes the cookies held now to the folder's cookies.txt; false when it cannot be written.
    bool exportCookies() const;

Q_SIGNALS:
    void cookieSeen(const QNetworkCookie &cookie);

private:
    void addCookie(const QNetworkCookie &cookie);
    void removeCookie(const QNetworkCookie &cookie);

    QString m_folder;
    QWebEngineProfile *m_profile = nullptr;
    RequestCounter *m_counter = nullptr;
    QList<QNetworkCookie> m_cookies;
};
