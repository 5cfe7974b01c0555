/*
 * Reads the head of an answer to an image request into an ImageHead verdict. judgeImageHead checks
 * the status first and the headers after, in a fixed order: a transient status is retried with the
 * server's wait, a 416 on a resumed request starts over, any other status of 300 or more fails, a
 * 206 at the wrong byte starts over, and an HTML type fails. Anything else is read, with its
 * offset and whether it can be resumed. The other functions parse the headers and the body's start
 * for that judgement.
 */
#include "tasks/imageresponse.h"

#include "tasks/retrywait.h"

#include <algorithm>
#include <QRegularExpression>
#include <QStringList>

QString webPageFailure()
{
    return QStringLiteral("返回的是网页而不是图片");
}

// For example, 503 and 429 give true; 404 and 600 give false.
bool isTransientStatus(int status)
{
    return status == 408 || status == 429 || (status >= 500 && status <= 599);
}

bool isHtmlType(const QString &contentType)
{
    // Only the part before the first ';' counts, so "text/html; charset=utf-8" becomes
    // "text/html".
    const QString mediaType = contentType.section(QLatin1Char(';'), 0, 0).trimmed();
    return mediaType.compare(QLatin1String("text/html"), Qt::CaseInsensitive) == 0;
}

bool beginsLikeHtml(const QByteArray &bodyStart)
{
    QByteArrayView rest(bodyStart);
    // The mark is dropped before trimming, because trimmed() does not remove it.
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    rest = rest.trimmed();
    const auto startsWithNoCase = [&](QByteArrayView word) {
        // The size check keeps sliced() in bounds for a body shorter than the word.
        return rest.size() >= word.size() && rest.sliced(0, word.size()).compare(word, Qt::CaseInsensitive) == 0;
    };
    return startsWithNoCase("<!DOCTYPE") || startsWithNoCase("<html");
}

std::optional<ContentRange> contentRange(const QString &header)
{
    // At most 18 digits per number, so toLongLong cannot overflow qint64. The regular expression
    // is compiled once.
    static const QRegularExpression range(QStringLiteral("^\\s*bytes\\s+(\\d{1,18})-(\\d{1,18})/(\\d{1,18}|\\*)\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = range.match(header);
    if (!match.hasMatch())
        return std::nullopt;
    // For example, "bytes 100-199/1000" gives first 100, last 199 and total 1000.
    ContentRange result{match.captured(1).toLongLong(), match.captured(2).toLongLong(), std::nullopt};
    if (result.last < result.first)
        return std::nullopt;
    if (match.captured(3) != u"*")
        result.total = match.captured(3).toLongLong();
    // The last byte must lie below the total: "bytes 0-1000/1000" is rejected, while "bytes
    // 0-999/1000" passes.
    if (result.total && result.last >= *result.total)
        return std::nullopt;
    return result;
}

std::optional<qint64> contentRangeStart(const QString &header)
{
    const std::optional<ContentRange> range = contentRange(header);
    // Any header that fails to parse gives nullopt, which never equals askedFrom in
    // judgeImageHead.
    return range ? std::optional<qint64>(range->first) : std::nullopt;
}

bool acceptsByteRanges(const QString &header)
{
    // "bytes" must be one whole comma-separated unit; "none" or an empty header gives false.
    const QStringList units = header.split(QLatin1Char(','));
    return std::any_of(units.cbegin(), units.cend(), [](const QString &unit) {
        return unit.trimmed().compare(QLatin1String("bytes"), Qt::CaseInsensitive) == 0;
    });
}

ImageHead judgeImageHead(int status, qint64 askedFrom, const std::function<QString(const QString &)> &header,
                         const QDateTime &now)
{
    ImageHead head;
    const QString statusText = QStringLiteral("HTTP ") + QString::number(status);
    // Fills the shared head and returns a copy of it. retryAfter stays empty unless the transient
    // branch has set it first.
    const auto retry = [&](bool startOver) {
        head.verdict = ImageHead::Verdict::Retry;
        head.failure = statusText;
        head.startOver = startOver;
        return head;
    };
    // Checked before the generic 300-or-more branch, so 503 and the other transient statuses are
    // retried, not failed.
    if (isTransientStatus(status)) {
        head.retryAfter = retryAfterDelay(header(QStringLiteral("Retry-After")), now);
        return retry(false);
    }
    // The part file reaches past the image's end (the image changed): start it again.
    if (status == 416 && askedFrom > 0)
        return retry(true);
    // An error page or an unfollowed redirect is no image.
    if (status >= 300) {
        head.verdict = ImageHead::Verdict::Fail;
        head.failure = statusText;
        return head;
    }
    // A 206 must continue exactly where asked; a 200 holds the whole image again.
    if (status == 206 && contentRangeStart(header(QStringLiteral("Content-Range"))) != askedFrom)
        return retry(true);
    // A 206 that reaches here began exactly at askedFrom.
    if (isHtmlType(header(QStringLiteral("Content-Type")))) {
        head.verdict = ImageHead::Verdict::Fail;
        head.failure = webPageFailure();
        return head;
    }
    // A 200 answer to a request from byte 500 gets offset 0: its body is the whole image again.
    head.offset = status == 206 ? askedFrom : 0;
    head.resumable = status == 206 || acceptsByteRanges(header(QStringLiteral("Accept-Ranges")));
    return head;
}
