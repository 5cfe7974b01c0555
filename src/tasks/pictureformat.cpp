/*
 * Tells a picture's format from its first bytes, maps a format to the extension it is saved under,
 * and finds a known picture extension in an address. It also builds the failure text for a body
 * that is no picture. pictureFormat tests fixed signatures in a set order and tries SVG last,
 * since only SVG needs its markup walked by isSvg.
 */
#include "tasks/pictureformat.h"

#include <algorithm>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

namespace {

bool startsWith(QByteArrayView bytes, QByteArrayView prefix)
{
    return bytes.startsWith(prefix);
}

// ISO base media files (AVIF, HEIF) name their brand right after "ftyp".
PictureFormat isoMediaFormat(QByteArrayView bytes)
{
    // Needs 12 bytes: bytes 4–7 must read "ftyp" and bytes 8–11 hold the brand.
    if (bytes.size() < 12 || bytes.sliced(4, 4) != "ftyp")
        return PictureFormat::None;
    const QByteArrayView brand = bytes.sliced(8, 4);
    // Only this brand is looked at; any brand not listed gives None.
    if (brand == "avif" || brand == "avis")
        return PictureFormat::Avif;
    if (brand == "heic" || brand == "heix" || brand == "heim" || brand == "heis" || brand == "mif1" ||
        brand == "msf1" || brand == "hevc" || brand == "hevx")
        return PictureFormat::Heif;
    return PictureFormat::None;
}

QByteArrayView withoutLeadingBlanks(QByteArrayView bytes)
{
    // After the mark, only space, tab, CR and LF are skipped.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    qsizetype start = 0;
    while (start < bytes.size() && (bytes[start] == ' ' || bytes[start] == '\t' || bytes[start] == '\r' ||
                                    bytes[start] == '\n'))
        ++start;
    return bytes.sliced(start);
}

// Markup whose first element is <svg>, after an XML declaration, comments and a doctype.
bool isSvg(QByteArrayView bytes)
{
    QByteArrayView rest = withoutLeadingBlanks(bytes);
    // At most 32 leading declarations, comments or doctypes are skipped. A body that no longer
    // starts with '<' gives false.
    for (int guard = 0; guard < 32 && rest.startsWith("<"); ++guard) {
        // "<svg" must be followed by a blank or '>', so "<svgx" does not count.
        if (rest.startsWith("<svg") && rest.size() > 4 &&
            (rest[4] == ' ' || rest[4] == '>' || rest[4] == '\n' || rest[4] == '\r' || rest[4] == '\t'))
            return true;
        // "?>" closes a processing instruction such as the XML declaration, "-->" closes a
        // comment, and ">" closes any other "<!" construct. Any other element means the first
        // element is not svg.
        QByteArrayView close = "?>";
        if (rest.startsWith("<!--"))
            close = "-->";
        else if (!rest.startsWith("<?") && !rest.startsWith("<!"))
            return false;
        else if (rest.startsWith("<!"))
            close = ">";
        // An unterminated construct gives false.
        const qsizetype end = rest.indexOf(close);
        if (end < 0)
            return false;
        // A doctype names its document: only an SVG one may come before the drawing.
        if (close == ">" && rest.size() > 9 && rest.first(9).compare("<!DOCTYPE", Qt::CaseInsensitive) == 0 &&
            rest.first(end).indexOf("svg") < 0 && rest.first(end).indexOf("SVG") < 0)
            return false;
        // Moves past the close marker and the blanks after it, ready for the next construct.
        rest = withoutLeadingBlanks(rest.sliced(end + close.size()));
    }
    return false;
}

} // namespace

PictureFormat pictureFormat(QByteArrayView bytes)
{
    // startsWith() is simply false on a body shorter than the signature, so no length check is
    // needed here.
    if (startsWith(bytes, "\xFF\xD8\xFF"))
        return PictureFormat::Jpeg;
    if (startsWith(bytes, "\x89PNG\r\n\x1A\n"))
        return PictureFormat::Png;
    if (startsWith(bytes, "GIF87a") || startsWith(bytes, "GIF89a"))
        return PictureFormat::Gif;
    // The length check keeps the slice at byte 8 in bounds.
    if (bytes.size() >= 12 && startsWith(bytes, "RIFF") && bytes.sliced(8, 4) == "WEBP")
        return PictureFormat::WebP;
    if (const PictureFormat iso = isoMediaFormat(bytes); iso != PictureFormat::None)
        return iso;
    // Requires at least 14 bytes, so a short body that happens to start with "BM" gives None.
    if (bytes.size() >= 14 && startsWith(bytes, "BM"))
        return PictureFormat::Bmp;
    // The second signature starts with NUL bytes, so its length of 12 is given explicitly. A view
    // built from the literal alone would stop at the first NUL.
    if (startsWith(bytes, "\xFF\x0A") || startsWith(bytes, QByteArrayView("\0\0\0\x0CJXL \r\n\x87\n", 12)))
        return PictureFormat::JpegXl;
    // The 4-byte prefix is given with an explicit length for the same reason, and bytes 4 and 5
    // must not both be zero.
    if (bytes.size() >= 6 && startsWith(bytes, QByteArrayView("\0\0\1\0", 4)) && (bytes[4] != 0 || bytes[5] != 0))
        return PictureFormat::Ico;
    if (isSvg(bytes))
        return PictureFormat::Svg;
    return PictureFormat::None;
}

QString pictureExtension(PictureFormat format)
{
    switch (format) {
    case PictureFormat::None:
        return {};
    case PictureFormat::Jpeg:
        return QStringLiteral(".jpg");
    case PictureFormat::Png:
        return QStringLiteral(".png");
    case PictureFormat::Gif:
        return QStringLiteral(".gif");
    case PictureFormat::WebP:
        return QStringLiteral(".webp");
    case PictureFormat::Avif:
        return QStringLiteral(".avif");
    case PictureFormat::Heif:
        return QStringLiteral(".heic");
    case PictureFormat::Bmp:
        return QStringLiteral(".bmp");
    case PictureFormat::JpegXl:
        return QStringLiteral(".jxl");
    case PictureFormat::Ico:
        return QStringLiteral(".ico");
    case PictureFormat::Svg:
        return QStringLiteral(".svg");
    }
    // Reached only for a value outside the enumerators.
    return {};
}

QString pictureExtensionOfAddress(const QString &address)
{
    // The list is built once and written in lower case; the found extension is lower-cased only
    // for the lookup.
    static const QStringList known = {
        QStringLiteral(".jpg"),  QStringLiteral(".jpeg"), QStringLiteral(".png"), QStringLiteral(".gif"),
        QStringLiteral(".webp"), QStringLiteral(".avif"), QStringLiteral(".heic"), QStringLiteral(".heif"),
        QStringLiteral(".bmp"),  QStringLiteral(".jxl"),  QStringLiteral(".ico"),  QStringLiteral(".svg"),
        QStringLiteral(".jfif"),
    };
    // The path as written: everything before the query or the fragment.
    const qsizetype end = address.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    const QString path = end < 0 ? address : address.left(end);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < slash)
        return {};
    const QString extension = path.mid(dot);
    return known.contains(extension.toLower()) ? extension : QString();
}

QString notPictureDescription(QByteArrayView bodyStart, qint64 size)
{
    if (size == 0)
        return QStringLiteral("返回的内容为空");
    QStringDecoder utf8(QStringDecoder::Utf8);
    // At most the first 200 bytes are decoded; simplified() collapses whitespace.
    const QString text = QString(utf8(bodyStart.first(std::min<qsizetype>(bodyStart.size(), 200)))).simplified();
    // The text counts as readable only if it is valid UTF-8, not empty once simplified, and made
    // entirely of printable characters. Otherwise only the byte count is shown, for example 5120.
    const bool readable = !utf8.hasError() && !text.isEmpty() &&
                          std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint(); });
    if (!readable)
        return QStringLiteral("返回的不是图片:%1字节").arg(size);
    // Text longer than 60 characters is cut to 60 and followed by an ellipsis.
    const QString words = text.size() > 60 ? text.left(60) + QStringLiteral("…") : text;
    return QStringLiteral("返回的不是图片:") + words;
}
