#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// One HTTP(S) GET of an image, driven by its reply's signals: headArrived once the answer's head is
// here, readyRead as the body comes, bodyEnded when it is over (whole or broken off), requestFailed
// when no answer came. Nothing here waits: the reader takes what has arrived with read(). The
// reply's buffer is bounded, so a reader that stops reading (a pause) holds the server back instead
// of filling memory; images go over HTTP/1.1, where that bound holds. Redirects are followed
// (http and https only, never from https down to http).
class Transfer final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Transfer)

public:
    static constexpr std::chrono::milliseconds defaultIdleLimit{60000};
    // What a reply may hold unread before Qt stops taking bytes from the connection.
    static constexpr qint64 readBufferSize = 256 * 1024;

    struct Request
    {
        QString address;
        QString referer;        // sent as the Referer through every redirect; none when empty
        qint64 resumeFrom = 0;  // above 0: "Range: bytes=n-", which the server may grant or ignore
        QByteArray ifRange;     // with a range: the first try's ETag or Last-Modified
    };

    Transfer(QNetworkAccessManager &network, QObject *parent = nullptr);
    ~Transfer() override;

    // Drops any earlier request and starts this one; false, with nothing requested, when the
    // address is not an http or https address.
    bool start(const Request &request);
    // Drops the request at once; no signal of it follows.
    void cancel();

    // The answer's HTTP status and headers, once the head has arrived.
    int statusCode() const { return m_status; }
    QString header(const QByteArray &name) const;
    // The body's length as Qt read the Content-Length header; nullopt when there is none.
    std::optional<qint64> contentLength() const;
    // The body bytes that have arrived and were not read yet, at most `size` of them.
    QByteArray read(qint64 size);
    qint64 bytesAvailable() const;
    // The body is over and everything of it was read.
    bool atEnd() const;
    // Once the body is over: why it broke off; empty when it ended whole as far as Qt can tell.
    QString bodyFailure() const { return m_bodyFailure; }
    // Why the request failed: Qt's error number and its text.
    int failureCode() const { return m_failureCode; }
    QString failureText() const { return m_failureText; }

    // While held, the idle limit does not count: the reader is not reading on purpose.
    void setHeld(bool held);
    // How long the head may take, and how long a body may go without data, before the request
    // counts as failed.
    void setIdleLimit(std::chrono::milliseconds limit) { m_idleLimit = limit; }
    // For tests against a loopback server with a self-signed certificate.
    void setTrustedCertificates(const QList<QSslCertificate> &certificates) { m_trusted = certificates; }

Q_SIGNALS:
    void headArrived();
    void readyRead();
    void bodyEnded();
    void requestFailed();

private:
    void get(const QUrl &url);
    void onMetaData();
    void onReadyRead();
    void onFinished();
    void onIdle();
    void followRedirect(const QUrl &target);
    void announceHead(int status);
    void fail(int code, const QString &text);
    void endBody();
    void dropReply();
    void restartIdleTimer();

    QNetworkAccessManager &m_network;
    std::unique_ptr<QNetworkReply> m_reply;
    Request m_request;
    QUrl m_url;
    int m_hops = 0;
    bool m_headArrived = false;
    bool m_bodyOver = false;
    bool m_held = false;
    int m_status = 0;
    int m_failureCode = 0;
    QString m_failureText;
    QString m_bodyFailure;
    QTimer m_idleTimer;
    std::chrono::milliseconds m_idleLimit = defaultIdleLimit;
    QList<QSslCertificate> m_trusted;
};
