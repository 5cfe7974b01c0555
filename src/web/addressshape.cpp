/*
 * Takes an address apart into a site (host and port) and an ordered list of parts: the path's
 * segments, then the query's items, each prefixed with '?'. Every key comes from keyWith: the
 * site, the part count, then each part, with the part at one index replaced by a mark and a
 * varying text. Two addresses therefore share a key only when all their other parts agree.
 * isSiblingOf, carriesPage and namesOtherThanChapters compare parts by their runs of digits and
 * non-digits, or against the word list.
 */
#include "web/addressshape.h"

#include <algorithm>
#include <array>
#include <QSet>
#include <utility>

namespace {

// Path segments and query keys of pages that are no chapters, in lower case.
constexpr std::array<QStringView, 40> otherPageWords{
    u"user",     u"users",    u"u",        u"uid",     u"userid",  u"member",  u"members",  u"profile",
    u"space",    u"author",   u"authors",  u"artist",  u"artists", u"tag",     u"tags",     u"tagid",
    u"genre",    u"genres",   u"category", u"categories", u"cate", u"sort",    u"search",   u"q",
    u"keyword",  u"comment",  u"comments", u"reply",   u"replies", u"login",   u"register", u"signup",
    u"rank",     u"ranking",  u"rankings", u"forum",   u"bbs",     u"news",    u"help",     u"faq"};

// Control characters, which a FullyEncoded path or query holds only percent-encoded, so they never
// clash with the text of a part.
constexpr QChar partSeparator = u'\x1f';
constexpr QChar varyingMark = u'\x1e';

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isQueryItem(const QString &part)
{
    return part.startsWith(u'?');
}

// A segment's words without its extension, or a query item's key, in lower case.
QString partName(const QString &part)
{
    // "?page=3" gives "page"; an item without '=', such as "?flag", gives "flag".
    if (isQueryItem(part)) {
        const qsizetype equals = part.indexOf(u'=');
        return part.mid(1, equals < 0 ? -1 : equals - 1).toLower();
    }
    const qsizetype dot = part.indexOf(u'.');
    return (dot < 0 ? part : part.left(dot)).toLower();
}

bool isOtherPageWord(const QString &name)
{
    for (const QStringView word : otherPageWords) {
        if (name == word)
            return true;
    }
    return false;
}

// The extension at the end of a segment (".html"), when it follows the segment's last digit.
QStringView extensionOf(QStringView value, qsizetype lastDigit)
{
    const qsizetype dot = value.lastIndexOf(u'.');
    // "12.html" (last digit at 1, dot at 2) gives ".html"; in "12.5" the dot comes before the last
    // digit, so it gives none.
    if (dot <= lastDigit || dot + 1 >= value.size())
        return {};
    for (const QChar c : value.mid(dot + 1)) {
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return {};
    }
    return value.mid(dot);
}

// "chapter-12-5" → "chapter-#"; "12.html" → "#.html"; empty without a digit.
QString outline(QStringView value)
{
    // For "chapter-12-5" the first digit is at 8 and the last at 11, with no extension after it,
    // so the result is "chapter-" plus "#".
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (isAsciiDigit(value.at(i))) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return {};
    return value.left(first).toString() + u'#' + extensionOf(value, last).toString();
}

QString partOutline(const QString &part)
{
    // A query item outlines its value only and keeps its key: "?page=12" gives "?page=#", and a
    // value without a digit gives empty even when the key holds one.
    if (!isQueryItem(part))
        return outline(part);
    const qsizetype equals = part.indexOf(u'=');
    if (equals < 0)
        return outline(part);
    const QString value = outline(QStringView(part).mid(equals + 1));
    return value.isEmpty() ? QString() : part.left(equals + 1) + value;
}

QStringList tokens(const QString &part)
{
    QStringList runs;
    qsizetype start = 0;
    // Alternating runs of digits and non-digits: "ch12a" gives "ch", "12", "a"; an empty part
    // gives no runs.
    for (qsizetype i = 1; i <= part.size(); ++i) {
        if (i == part.size() || isAsciiDigit(part.at(i)) != isAsciiDigit(part.at(i - 1))) {
            runs.append(part.mid(start, i - start));
            start = i;
        }
    }
    return runs;
}

} // namespace

AddressShape::AddressShape(const QUrl &url)
{
    // QUrl::port() is -1 when no port is written, so "a.org" and "a.org:80" count as different
    // sites.
    m_site = url.host() + u':' + QString::number(url.port());
    const QString path = url.path(QUrl::FullyEncoded);
    m_parts = path.split(u'/');
    // "/a/b/" gives "a", "b", "": a trailing empty segment stays a part, while "/" or an empty
    // path gives no parts.
    if (!m_parts.isEmpty() && m_parts.first().isEmpty())
        m_parts.removeFirst(); // the root's slash
    if (m_parts.size() == 1 && m_parts.first().isEmpty())
        m_parts.clear();
    for (const QString &item : url.query(QUrl::FullyEncoded).split(u'&', Qt::SkipEmptyParts))
        m_parts.append(u'?' + item);
}

QString AddressShape::varyingKey(qsizetype index) const
{
    const QString varying = partOutline(m_parts.at(index));
    return varying.isEmpty() ? QString() : keyWith(index, varying);
}

QString AddressShape::openKey(qsizetype index) const
{
    // A query item keeps its key, so only its value is open; a path segment is open entirely.
    return keyWith(index, isQueryItem(m_parts.at(index)) ? u'?' + partName(m_parts.at(index)) : QString());
}

QString AddressShape::keyWith(qsizetype index, const QString &varying) const
{
    QString key;
    key.reserve(m_site.size() + varying.size() + 8 + m_parts.size() * 16);
    // The part count keeps addresses with different numbers of parts from sharing any key.
    key += m_site + partSeparator + QString::number(m_parts.size());
    for (qsizetype i = 0; i < m_parts.size(); ++i) {
        key += partSeparator;
        if (i == index)
            key += varyingMark + varying;
        else
            key += m_parts.at(i);
    }
    return key;
}

bool AddressShape::isSiblingOf(const AddressShape &other) const
{
    if (m_site != other.m_site || m_parts.size() != other.m_parts.size())
        return false;
    // Differing parts must split into the same number of runs, and only one run over the whole
    // address may differ. "?page=2" and "?page=10" are siblings, but "ch12a" and "ch12" split into
    // 3 and 2 runs and are not.
    int differences = 0;
    for (qsizetype i = 0; i < m_parts.size(); ++i) {
        if (m_parts.at(i) == other.m_parts.at(i))
            continue;
        const QStringList mine = tokens(m_parts.at(i));
        const QStringList theirs = tokens(other.m_parts.at(i));
        if (mine.size() != theirs.size())
            return false;
        for (qsizetype t = 0; t < mine.size(); ++t) {
            if (mine.at(t) != theirs.at(t) && ++differences > 1)
                return false;
        }
    }
    return true;
}

bool AddressShape::namesOtherThanChapters(qsizetype index) const
{
    for (qsizetype i = 0; i < m_parts.size(); ++i) {
        if (i != index && isOtherPageWord(partName(m_parts.at(i))))
            return true;
    }
    // For the varying part, only the words before its first digit count: "tag-12" gives "tag", a
    // listed word, while "chapter-3" gives "chapter", which is not listed.
    QString before = m_parts.at(index);
    if (isQueryItem(before))
        return isOtherPageWord(partName(before));
    const qsizetype digit = std::find_if(before.cbegin(), before.cend(), isAsciiDigit) - before.cbegin();
    before.truncate(digit);
    while (!before.isEmpty() && !before.back().isLetter())
        before.chop(1);
    return isOtherPageWord(before.toLower());
}

QList<AddressShape::NumberRun> AddressShape::numberRuns() const
{
    QList<NumberRun> runs;
    for (qsizetype i = 0; i < m_parts.size(); ++i) {
        const QStringList pieces = tokens(m_parts.at(i));
        for (qsizetype t = 0; t < pieces.size(); ++t) {
            // Runs that are not digits, and runs of more than nine digits, give no entry.
            if (!isAsciiDigit(pieces.at(t).front()) || pieces.at(t).size() > 9)
                continue;
            QStringList marked = pieces;
            marked[t] = varyingMark;
            // "?page=12" gives the key holding "?page=" and the mark, with value 12; "007" gives
            // 7.
            runs.append({keyWith(i, marked.join(QString())), pieces.at(t).toLongLong()});
        }
    }
    return runs;
}

bool AddressShape::carriesPage(const AddressShape &page, qsizetype index) const
{
    QStringList own = page.m_parts;
    while (!own.isEmpty() && own.last().isEmpty())
        own.removeLast();
    if (own.isEmpty())
        return false;
    QStringList fixed = m_parts;
    fixed.removeAt(index);
    // The page's last segment without its extension: "/book/3.html" holds "/book/3/1.html".
    QString &last = own.last();
    if (const qsizetype dot = last.lastIndexOf(u'.'); dot > 0 && !isQueryItem(last))
        last.truncate(dot);
    // The page counts as under this address when each of the page's parts equals the part at the
    // same place, the last one possibly as a prefix only.
    bool under = fixed.size() >= own.size();
    for (qsizetype i = 0; under && i < own.size(); ++i)
        under = fixed.at(i) == own.at(i) || (i == own.size() - 1 && fixed.at(i).startsWith(own.at(i)));
    if (under)
        return true;
    // Otherwise the page counts when any of its digit runs appears as a whole run elsewhere:
    // "view.php?id=77" yields 77, which "read.php?id=77&ch=1" holds in "?id=77" when "?ch=1"
    // varies.
    QSet<QString> numbers;
    for (const QString &part : std::as_const(own)) {
        for (const QString &token : tokens(part)) {
            if (isAsciiDigit(token.front()))
                numbers.insert(token);
        }
    }
    for (const QString &part : std::as_const(fixed)) {
        for (const QString &token : tokens(part)) {
            if (numbers.contains(token))
                return true;
        }
    }
    return false;
}
