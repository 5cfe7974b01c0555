/*
 * Decides which fetched pages and link candidates belong to one chapter by comparing address keys.
 * Each page entered is recorded under its asked and found keys, and the second page fixes the
 * shared prefix that isInside tests from then on. Until two pages exist, insideChapter falls back
 * to stripStaysInChapter, which judges from one page's own path, last segment and query. Collected
 * images are kept in a separate set.
 */
#include "web/chapterbounds.h"

#include "web/readeraddress.h"

#include <QHash>
#include <QRegularExpression>
#include <QUrlQuery>

namespace {

// Query names that number a chapter's pages.
const QStringList pageParameters{QStringLiteral("p"),       QStringLiteral("page"),
                                 QStringLiteral("pg"),      QStringLiteral("pn"),
                                 QStringLiteral("pageno"),  QStringLiteral("pagenum"),
                                 QStringLiteral("page_no"), QStringLiteral("page_num")};

struct AddressParts
{
    QString path; // scheme, host and path
    QString query;
};

// Cuts any '#' fragment, then splits at the first '?': "/c/1?p=2#top" gives path "/c/1" and query
// "p=2".
AddressParts parts(const QString &key)
{
    const qsizetype fragment = key.indexOf(u'#');
    const QString address = fragment < 0 ? key : key.left(fragment);
    const qsizetype query = address.indexOf(u'?');
    if (query < 0)
        return {address, {}};
    return {address.left(query), address.mid(query + 1)};
}

// Where the path begins: after the scheme's "//" and the host.
qsizetype pathStart(const QString &path)
{
    const qsizetype scheme = path.indexOf(QStringLiteral("://"));
    // Without "://" the search starts at 0; with no slash after the host, the path begins at the
    // end.
    const qsizetype slash = path.indexOf(u'/', scheme < 0 ? 0 : scheme + 3);
    return slash < 0 ? path.size() : slash;
}

bool namesPage(const QString &segment)
{
    // Empty, "index", or an optional "p"/"page" with an optional '-' or '_' and one to three
    // digits, each with an optional extension of up to five letters or digits: "page_12.html"
    // matches, "1001.html" (four digits) does not.
    static const QRegularExpression page(
        QStringLiteral("^(|index|(p|page)?[-_]?[0-9]{1,3})(\\.[a-z0-9]{1,5})?$"),
        QRegularExpression::CaseInsensitiveOption);
    return page.match(segment).hasMatch();
}

QHash<QString, QStringList> queryValues(const QString &query)
{
    QHash<QString, QStringList> values;
    // A repeated name keeps all its values in order, so "p=1&p=2" and "p=2&p=1" count as
    // different.
    for (const auto &[name, value] : QUrlQuery(query).queryItems(QUrl::FullyEncoded))
        values[name].append(value);
    return values;
}

// Only parameters that number pages differ between the two queries.
bool onlyPageDiffers(const QString &query, const QString &nextQuery)
{
    const QHash<QString, QStringList> before = queryValues(query);
    const QHash<QString, QStringList> after = queryValues(nextQuery);
    const auto differs = [](const QHash<QString, QStringList> &one,
                            const QHash<QString, QStringList> &other) {
        for (auto it = one.cbegin(); it != one.cend(); ++it) {
            if (it.value() != other.value(it.key()) && !pageParameters.contains(it.key().toLower()))
                return true;
        }
        return false;
    };
    // Checked both ways, since a name only one query has is missed when walking the other; its
    // missing values read as an empty list.
    return !differs(before, after) && !differs(after, before);
}

} // namespace

bool ChapterBounds::hasFetched(const QString &address) const
{
    return m_fetched.contains(addressKey(address));
}

bool ChapterBounds::enter(const QString &asked, const QString &found)
{
    const QString key = addressKey(found);
    // The second page is taken whenever it is new and sets the part; only from the third page on
    // does the part refuse anything.
    if (m_fetched.contains(key) || (m_pages >= 2 && !isInside(key)))
        return false;
    m_fetched.insert(key);
    // The asked key is recorded too, so hasFetched is true for the address before a redirect.
    m_fetched.insert(addressKey(asked));
    ++m_pages;
    if (m_pages == 1)
        m_firstPage = key;
    else if (m_pages == 2)
        m_chapterPart = commonPart(m_firstPage, key);
    return true;
}

QStringList ChapterBounds::newImages(const QStringList &images)
{
    QStringList fresh;
    for (const QString &image : images) {
        if (m_images.contains(image))
            continue;
        m_images.insert(image);
        fresh.append(image);
    }
    return fresh;
}

QStringList ChapterBounds::insideChapter(const QString &page, const QStringList &candidates) const
{
    QStringList inside;
    for (const QString &candidate : candidates) {
        const bool stays =
            m_pages >= 2 ? isInside(addressKey(candidate)) : stripStaysInChapter(page, candidate);
        if (stays)
            inside.append(candidate);
    }
    return inside;
}

bool ChapterBounds::stripStaysInChapter(const QString &page, const QString &next)
{
    const AddressParts here = parts(addressKey(page));
    const AddressParts there = parts(addressKey(next));
    const qsizetype lastSlash = here.path.lastIndexOf(u'/');
    // The slash must lie in the path, so the scheme's "//" is never taken for a folder:
    // "/c/5/2.html" keeps "/c/5/", and "/c/5/3.html" continues.
    if (lastSlash >= pathStart(here.path) && namesPage(here.path.mid(lastSlash + 1)))
        return there.path.startsWith(here.path.left(lastSlash + 1));
    if (there.path == here.path)
        return onlyPageDiffers(here.query, there.query);
    if (there.path.startsWith(here.path + u'/'))
        return true;
    const qsizetype dot = here.path.lastIndexOf(u'.');
    // A dot only counts after the last slash: "/c/1001.html" gives stem "/c/1001", so
    // "/c/1001_2.html" continues.
    const QString stem = dot > lastSlash ? here.path.left(dot) : here.path;
    return there.path.startsWith(stem + u'_');
}

// A part that ends in a digit only holds addresses whose number ends there too: "/c/1" does not
// hold "/c/12".
bool ChapterBounds::isInside(const QString &key) const
{
    if (!key.startsWith(m_chapterPart))
        return false;
    // An empty part holds every key.
    return m_chapterPart.isEmpty() || !m_chapterPart.back().isDigit() || key.size() == m_chapterPart.size() ||
           !key.at(m_chapterPart.size()).isDigit();
}

QString ChapterBounds::commonPart(const QString &first, const QString &second)
{
    qsizetype length = 0;
    while (length < first.size() && length < second.size() && first.at(length) == second.at(length))
        ++length;
    const auto digitAt = [length](const QString &text) { return length < text.size() && text.at(length).isDigit(); };
    // Only trailing digits are dropped: "/c/7/1" and "/c/7/2" stop at "/c/7/", and a slash
    // precedes the digit, so nothing is removed.
    if (digitAt(first) || digitAt(second)) {
        while (length > 0 && first.at(length - 1).isDigit())
            --length;
    }
    return first.left(length);
}
