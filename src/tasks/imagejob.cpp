#include "tasks/imagejob.h"

#include "tasks/imageend.h"
#include "tasks/imageresponse.h"
#include "tasks/pictureformat.h"

#include <QDateTime>

namespace {

constexpr qint64 readSize = 64 * 1024;
// Enough of the image's start to tell any picture, an SVG's markup included.
constexpr qsizetype firstBytesSize = 1024;
// A binary picture's signature fits in this much.
constexpr qsizetype signatureSize = 16;

// The first answer's validator, for If-Range: a strong ETag, else Last-Modified.
QByteArray validatorOf(const Transfer &transfer)
{
    const QString etag = transfer.header("ETag").trimmed();
    if (!etag.isEmpty() && !etag.startsWith(QLatin1String("W/")))
        return etag.toLatin1();
    return transfer.header("Last-Modified").trimmed().toLatin1();
}

} // namespace

ImageJob::ImageJob(QNetworkAccessManager &network, const Target &target, QObject *parent)
    : QObject(parent), m_transfer(network), m_target(target)
{
    connect(&m_transfer, &Transfer::headArrived, this, &ImageJob::onHead);
    connect(&m_transfer, &Transfer::readyRead, this, &ImageJob::onReadyRead);
    connect(&m_transfer, &Transfer::bodyEnded, this, &ImageJob::onBodyEnded);
    connect(&m_transfer, &Transfer::requestFailed, this, &ImageJob::onRequestFailed);
}

ImageJob::~ImageJob()
{
    m_transfer.cancel();
    m_file.discard();
}

void ImageJob::abandon()
{
    m_transfer.cancel();
    m_file.discard();
    m_requested = false;
    m_reading = false;
}

QString ImageJob::finalPath() const
{
    return m_target.stemPath + (m_target.extension.isEmpty() ? m_pictureExtension : m_target.extension);
}

void ImageJob::request()
{
    m_requested = true;
    m_reading = false;
    m_bodyOver = false;
    m_tryRead = 0;
    m_tryLength = -1;
    m_askedFrom = m_resumable && m_file.isOpen() ? m_written : 0;
    const Transfer::Request request{m_target.address, m_target.referer, m_askedFrom,
                                    m_askedFrom > 0 ? m_validator : QByteArray()};
    if (m_transfer.start(request))
        return;
    // Not from inside the engine's own call.
    QMetaObject::invokeMethod(this, [this] { fail(QStringLiteral("不是http或https地址")); }, Qt::QueuedConnection);
}

void ImageJob::setHeld(bool held)
{
    if (m_held == held)
        return;
    m_held = held;
    m_transfer.setHeld(held);
    if (held || !m_reading)
        return;
    // What came meanwhile raises no new signal: take it from the event loop.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_held || !m_reading)
                return;
            if (takeBody() && m_bodyOver)
                finishBody();
        },
        Qt::QueuedConnection);
}

void ImageJob::onHead()
{
    // Nothing to come is no picture, whatever the answer calls itself.
    const int status = m_transfer.statusCode();
    if (status == 204 || (status >= 200 && status < 300 && m_transfer.contentLength() == 0 && m_askedFrom == 0)) {
        fail(notPictureDescription({}, 0));
        return;
    }
    const ImageHead head = judgeImageHead(
        m_transfer.statusCode(), m_askedFrom, [this](const QString &name) { return m_transfer.header(name.toLatin1()); },
        QDateTime::currentDateTimeUtc());
    switch (head.verdict) {
    case ImageHead::Verdict::Retry:
        retry(head.failure, head.retryAfter, head.startOver);
        return;
    case ImageHead::Verdict::Fail:
        fail(head.failure);
        return;
    case ImageHead::Verdict::Read:
        break;
    }
    const std::optional<qint64> length = m_transfer.contentLength();
    if (head.offset == 0) {
        // A whole answer, also to a request for the rest: the image starts again.
        if (!openPart())
            return;
        m_total = length;
        m_validator = validatorOf(m_transfer);
        m_firstBytes.clear();
        m_checked = false;
        m_pictureExtension.clear();
    } else {
        const std::optional<ContentRange> range = contentRange(m_transfer.header("Content-Range"));
        // A total that differs from the first answer's is another picture: joining them would
        // give neither.
        if (range && range->total && m_total && *range->total != *m_total) {
            retry(QStringLiteral("图片在服务器上已更改"), std::nullopt, true);
            return;
        }
        if (range && range->total && !m_total)
            m_total = range->total;
    }
    m_resumable = head.resumable;
    m_tryLength = length.value_or(-1);
    m_reading = true;
    if (!m_held)
        takeBody();
}

void ImageJob::onReadyRead()
{
    if (m_reading && !m_held)
        takeBody();
}

void ImageJob::onBodyEnded()
{
    if (!m_reading)
        return;
    m_bodyOver = true;
    if (m_held)
        return;
    if (takeBody())
        finishBody();
}

void ImageJob::onRequestFailed()
{
    const QString description = QString::number(m_transfer.failureCode()) + QLatin1Char(':') + m_transfer.failureText();
    if (m_failures >= m_maxRetries) {
        m_transfer.cancel();
        m_file.discard();
        end({ImageOutcome::Kind::NoAnswer, description});
        return;
    }
    retry(description);
}

bool ImageJob::openPart()
{
    if (m_file.isOpen() ? m_file.restart() : m_file.open(m_target.stemPath + m_target.extension)) {
        m_written = 0;
        return true;
    }
    fail(QStringLiteral("无法创建文件:") + m_file.errorString());
    return false;
}

// Moves what has arrived into the part file. False when the image ended meanwhile.
bool ImageJob::takeBody()
{
    qint64 taken = 0;
    while (!m_held) {
        const QByteArray bytes = m_transfer.read(readSize);
        if (bytes.isEmpty())
            break;
        if (m_written < firstBytesSize)
            m_firstBytes += bytes.first(std::min<qsizetype>(bytes.size(), firstBytesSize - m_written));
        if (!m_file.write(bytes)) {
            fail(QStringLiteral("写入文件失败:") + m_file.errorString());
            return false;
        }
        m_written += bytes.size();
        m_tryRead += bytes.size();
        taken += bytes.size();
        if (!m_checked && m_firstBytes.size() >= signatureSize && !checkFirstBytes(false))
            return false;
    }
    m_received += taken;
    if (taken > 0)
        Q_EMIT progressed();
    return true;
}

// Judges the image's first bytes once there are enough of them: a web page or a text in place of
// a picture fails the image at once. False when it did.
bool ImageJob::checkFirstBytes(bool bodyOver)
{
    if (beginsLikeHtml(m_firstBytes)) {
        fail(webPageFailure());
        return false;
    }
    const PictureFormat format = pictureFormat(m_firstBytes);
    if (format == PictureFormat::None && !bodyOver && m_firstBytes.size() < firstBytesSize)
        return true; // an SVG may need more of its markup
    if (format == PictureFormat::None) {
        fail(notPictureDescription(m_firstBytes, m_written));
        return false;
    }
    m_checked = true;
    m_pictureExtension = pictureExtension(format);
    return true;
}

void ImageJob::finishBody()
{
    if (!m_transfer.bodyFailure().isEmpty()) {
        retry(m_transfer.bodyFailure());
        return;
    }
    if (m_tryLength >= 0 && m_tryRead < m_tryLength) {
        retry(QStringLiteral("数据不完整:%1/%2字节").arg(m_written).arg(m_askedFrom + m_tryLength));
        return;
    }
    if (m_written == 0) {
        fail(notPictureDescription({}, 0));
        return;
    }
    if (!m_checked && !checkFirstBytes(true))
        return;
    if (m_total && m_written < *m_total) {
        // A server that hands out ranges of a capped size: what came is kept, the rest asked for.
        if (m_resumable && m_tryRead > 0) {
            m_transfer.cancel();
            m_reading = false;
            m_requested = false;
            Q_EMIT tryFailed({QStringLiteral("数据不完整:%1/%2字节").arg(m_written).arg(*m_total), {}, true});
            return;
        }
        retry(QStringLiteral("数据不完整:%1/%2字节").arg(m_written).arg(*m_total));
        return;
    }
    if (m_total && m_written > *m_total) {
        retry(QStringLiteral("数据过长:%1/%2字节").arg(m_written).arg(*m_total), std::nullopt, true);
        return;
    }
    if (!m_total && endsCut())
        return;
    m_transfer.cancel();
    m_reading = false;
    if (!m_file.complete()) {
        fail(QStringLiteral("写入文件失败:") + m_file.errorString());
        return;
    }
    end({ImageOutcome::Kind::Done, {}});
}

// A body without length ends where the connection ends, also when the server fell over: one whose
// format says the image goes on is fetched again. The same cut twice, from the start, is how the
// server has the image, and it is kept. True when the image is tried again.
bool ImageJob::endsCut()
{
    if (imageFileEnd(partPath()) != ImageEnd::Cut)
        return false;
    if (m_askedFrom == 0 && m_cutSize == m_written)
        return false;
    if (m_askedFrom == 0)
        m_cutSize = m_written;
    retry(QStringLiteral("图片不完整:%1字节").arg(m_written), std::nullopt, true);
    return true;
}

void ImageJob::retry(const QString &description, std::optional<std::chrono::milliseconds> retryAfter,
                     bool startOver)
{
    m_transfer.cancel();
    m_reading = false;
    m_requested = false;
    if (startOver)
        m_resumable = false;
    if (m_failures >= m_maxRetries) {
        fail(description);
        return;
    }
    ++m_failures;
    Q_EMIT tryFailed({description, retryAfter, false});
}

void ImageJob::fail(const QString &description)
{
    m_transfer.cancel();
    m_file.discard();
    end({ImageOutcome::Kind::Failed, description});
}

void ImageJob::end(const ImageOutcome &outcome)
{
    m_requested = false;
    m_reading = false;
    Q_EMIT ended(outcome);
}
