#include "web/transfer.h"

#include "web/browserheaders.h"
#include "web/proxyfailure.h"
#include "web/webaddress.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>

namespace {

constexpr int maxRedirects = 20;

// Errors that only report the HTTP status (403, 404, 500 ...): the body itself came whole.
bool isStatusOnlyError(const QNetworkReply &reply)
{
    if (!reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        return false;
    const int code = reply.error();
    return (code >= QNetworkReply::ContentAccessDenied && code <= QNetworkReply::UnknownContentError) ||
           (code >= QNetworkReply::InternalServerError && code <= QNetworkReply::UnknownServerError);
}

QString idleText(std::chrono::milliseconds limit)
{
    return QStringLiteral("%1秒内没有收到数据").arg(limit.count() / 1000.0);
}

} // namespace

Transfer::Transfer(QNetworkAccessManager &network, QObject *parent) : QObject(parent), m_network(network)
{
    m_idleTimer.setSingleShot(true);
    connect(&m_idleTimer, &QTimer::timeout, this, &Transfer::onIdle);
}

Transfer::~Transfer()
{
    dropReply();
}

bool Transfer::start(const Request &request)
{
    cancel();
    const QUrl url(request.address);
    if (!isWebAddress(url))
        return false;
    m_request = request;
    m_url = url;
    m_hops = 0;
    get(url);
    return true;
}

void Transfer::cancel()
{
    dropReply();
    m_idleTimer.stop();
    m_headArrived = false;
    m_bodyOver = false;
    m_status = 0;
    m_failureCode = 0;
    m_failureText.clear();
    m_bodyFailure.clear();
}

// Redirects are followed here rather than by Qt, as the page fetcher does: Qt 6.4's own following
// now and then sends the original request a second time.
void Transfer::get(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // The reply's bounded buffer holds the server back over HTTP/1.1; Qt's HTTP/2 paces a stream by
    // its own windows instead, so images keep to HTTP/1.1, where a paused image cannot fill memory.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    addBrowserHeaders(request, m_request.referer);
    // Qt would unpack gzip on its own while Content-Length stays the packed size.
    request.setRawHeader("Accept-Encoding", "identity");
    if (m_request.resumeFrom > 0) {
        request.setRawHeader("Range", "bytes=" + QByteArray::number(m_request.resumeFrom) + '-');
        if (!m_request.ifRange.isEmpty())
            request.setRawHeader("If-Range", m_request.ifRange);
    }
    if (!m_trusted.isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(m_trusted);
        request.setSslConfiguration(ssl);
    }
    m_reply.reset(m_network.get(request));
    m_reply->setReadBufferSize(readBufferSize);
    connect(m_reply.get(), &QNetworkReply::metaDataChanged, this, &Transfer::onMetaData);
    connect(m_reply.get(), &QNetworkReply::readyRead, this, &Transfer::onReadyRead);
    connect(m_reply.get(), &QNetworkReply::finished, this, &Transfer::onFinished);
    restartIdleTimer();
}

void Transfer::onMetaData()
{
    if (m_headArrived)
        return;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (isRedirectStatus(status) && m_reply->hasRawHeader("Location"))
        return; // followed once the redirect's own body is over
    if (isProxyRefusal(*m_reply))
        return; // no answer of the site: a failure once the reply ends
    announceHead(status);
}

void Transfer::announceHead(int status)
{
    m_headArrived = true;
    m_status = status;
    restartIdleTimer();
    Q_EMIT headArrived();
}

void Transfer::onReadyRead()
{
    if (!m_headArrived)
        return;
    restartIdleTimer();
    Q_EMIT readyRead();
}

void Transfer::onFinished()
{
    m_idleTimer.stop();
    if (m_headArrived) {
        endBody();
        return;
    }
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (isRedirectStatus(status) && m_reply->error() == QNetworkReply::NoError) {
        const QUrl target =
            redirectTarget(m_url, m_reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
        if (target.isValid() && m_hops < maxRedirects) {
            // Not from inside the reply's own signal: the reply is replaced.
            QMetaObject::invokeMethod(
                this, [this, reply = m_reply.get(), target] {
                    if (m_reply.get() == reply)
                        followRedirect(target);
                },
                Qt::QueuedConnection);
            return;
        }
        // A redirect that is not followed is the answer itself.
        announceHead(status);
        if (m_reply)
            endBody();
        return;
    }
    fail(m_reply->error(), requestFailureText(*m_reply));
}

void Transfer::endBody()
{
    if (m_bodyOver)
        return;
    m_bodyOver = true;
    m_idleTimer.stop();
    if (m_bodyFailure.isEmpty() && m_reply->error() != QNetworkReply::NoError && !isStatusOnlyError(*m_reply))
        m_bodyFailure = m_reply->errorString();
    Q_EMIT bodyEnded();
}

void Transfer::fail(int code, const QString &text)
{
    m_failureCode = code;
    m_failureText = text;
    dropReply();
    Q_EMIT requestFailed();
}

void Transfer::followRedirect(const QUrl &target)
{
    dropReply();
    ++m_hops;
    m_url = target;
    get(target);
}

void Transfer::onIdle()
{
    if (!m_reply || m_bodyOver)
        return;
    if (!m_headArrived) {
        fail(QNetworkReply::TimeoutError, idleText(m_idleLimit));
        return;
    }
    // The body ends here with what came; the reader sees why.
    m_bodyFailure = idleText(m_idleLimit);
    m_reply->disconnect(this);
    m_reply->abort();
    m_bodyOver = true;
    Q_EMIT bodyEnded();
}

void Transfer::setHeld(bool held)
{
    m_held = held;
    restartIdleTimer();
}

void Transfer::restartIdleTimer()
{
    if (m_held || !m_reply || m_bodyOver)
        m_idleTimer.stop();
    else
        m_idleTimer.start(m_idleLimit);
}

void Transfer::dropReply()
{
    if (!m_reply)
        return;
    m_reply->disconnect(this);
    m_reply->abort();
    // Deleted from the event loop: this may run inside one of the reply's own signals.
    m_reply.release()->deleteLater();
}

QString Transfer::header(const QByteArray &name) const
{
    if (!m_reply || !m_headArrived)
        return {};
    return QString::fromLatin1(m_reply->rawHeader(name));
}

std::optional<qint64> Transfer::contentLength() const
{
    if (!m_reply || !m_headArrived)
        return std::nullopt;
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (!length.isValid())
        return std::nullopt;
    return length.toLongLong();
}

QByteArray Transfer::read(qint64 size)
{
    // A body given up at its idle limit is closed: what it held is gone with it.
    if (!m_reply || !m_headArrived || !m_reply->isOpen())
        return {};
    return m_reply->read(size);
}

qint64 Transfer::bytesAvailable() const
{
    return m_reply && m_headArrived ? m_reply->bytesAvailable() : 0;
}

bool Transfer::atEnd() const
{
    return m_bodyOver && bytesAvailable() == 0;
}
