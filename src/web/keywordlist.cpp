/*
 * Splits a mode's comma-separated keyword text into a list kept as written and in lower case, and
 * tests entries, text and picture addresses against the lower-case copies. The factories swap a
 * comma keyword for commaMarker before split turns that marker back into ','.
 */
#include "web/keywordlist.h"

#include <algorithm>
#include <QVarLengthArray>

const QString KeywordList::commaMarker = QStringLiteral("<!----douhao#--!>");

KeywordList KeywordList::fromImageList(const QString &blockImg)
{
    QString prepared = blockImg;
    // Example: the list ",,,ad" becomes the marker then ",ad", which splits into "," and "ad".
    prepared.replace(QStringLiteral(",,"), commaMarker);
    return split(prepared);
}

KeywordList KeywordList::fromLinkList(const QString &blockUrl)
{
    QString prepared = blockUrl;
    // The separating comma is kept in front of the marker: "ad,,,,banner" becomes "ad,", the
    // marker, ",banner" and splits into "ad", "," and "banner".
    prepared.replace(QStringLiteral(",,,"), QLatin1Char(',') + commaMarker);
    return split(prepared);
}

KeywordList KeywordList::split(const QString &prepared)
{
    KeywordList list;
    // Empty pieces are skipped; duplicates stay. Both lists grow together so their indexes match.
    const QStringList pieces = prepared.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &piece : pieces) {
        const QString keyword = piece == commaMarker ? QStringLiteral(",") : piece;
        list.m_keywords.append(keyword);
        list.m_lowerKeywords.append(keyword.toLower());
    }
    return list;
}

bool KeywordList::drops(QStringView entry) const
{
    if (m_lowerKeywords.isEmpty())
        return false;
    // With any keyword, an entry under five characters, such as "logo", is dropped.
    if (entry.size() < 5)
        return true;
    return names(entry);
}

bool KeywordList::namesPictureFile(QStringView address) const
{
    if (m_lowerKeywords.isEmpty())
        return false;
    const QString lower = address.toString().toLower();
    QStringView path(lower);
    for (const char16_t stop : {u'?', u'#'}) {
        if (const qsizetype at = path.indexOf(QChar(stop)); at >= 0)
            path = path.left(at);
    }
    // The host goes with the scheme's "//" (or a protocol-relative address's).
    if (const qsizetype scheme = path.indexOf(u"//");
        scheme == 0 || (scheme > 0 && path.at(scheme - 1) == u':')) {
        const qsizetype pathStart = path.indexOf(u'/', scheme + 2);
        path = pathStart < 0 ? QStringView() : path.mid(pathStart);
    }
    const qsizetype lastSlash = path.lastIndexOf(u'/');
    const QStringView fileName = path.mid(lastSlash + 1);
    const QList<QStringView> folders =
        lastSlash < 0 ? QList<QStringView>() : path.left(lastSlash).split(u'/');
    return std::any_of(m_lowerKeywords.cbegin(), m_lowerKeywords.cend(), [&](const QString &keyword) {
        // Such keywords are matched against the whole lowered address, host and query included.
        if (keyword.contains(u'/'))
            return lower.contains(keyword);
        // Example: for "/img/avatars/me.png" the file name is "me.png" and the folders are "",
        // "img" and "avatars", so the keyword "avatars" matches but "avatar" does not.
        return fileName.contains(keyword) || folders.contains(QStringView(keyword));
    });
}

bool KeywordList::names(QStringView entry) const
{
    if (m_lowerKeywords.isEmpty())
        return false;
    // Most tags are plain ASCII: lower them in place of a full Unicode mapping.
    QVarLengthArray<char16_t, 512> ascii;
    QString unicode;
    QStringView lower;
    // Only A-Z shifts by 32 here; any code unit of 128 or above sends the entry through
    // QString::toLower.
    if (std::all_of(entry.begin(), entry.end(), [](QChar c) { return c.unicode() < 128; })) {
        ascii.resize(entry.size());
        std::transform(entry.begin(), entry.end(), ascii.begin(), [](QChar c) {
            const char16_t u = c.unicode();
            return u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u;
        });
        lower = QStringView(ascii.constData(), ascii.size());
    } else {
        unicode = entry.toString().toLower();
        lower = unicode;
    }
    return std::any_of(m_lowerKeywords.cbegin(), m_lowerKeywords.cend(),
                       [&](const QString &keyword) { return lower.contains(keyword); });
}
