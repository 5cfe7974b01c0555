/*
 * Picks next-page addresses from parsed page markup by trying sources in a fixed order: links
 * around the comic images, a page-list select box, rel="next" links, then links whose text or
 * attributes say next page. Every source passes through nextPage, which resolves the written
 * address against the base and rejects fragments, scripts, keyword hits, pictures, other chapters
 * and the page itself. Word lists are matched as substrings of lower-cased text.
 */
#include "web/nextpagelinks.h"

#include "web/readeraddress.h"
#include "web/scriptnavigation.h"

#include <array>
#include <utility>

namespace {

// Lower-case words that links use for the next page, for another chapter and for a page: a link
// that speaks of a chapter leads to another chapter unless the same words speak of a page too
// ("第1话 第2页").
constexpr std::array<QStringView, 10> nextWords{u"next",   u"下一页", u"下页", u"下一张", u"下一頁",
                                                u"下頁",   u"下一張", u"次へ", u"次のページ", u"다음"};
constexpr std::array<QStringView, 6> chapterWords{u"chapter", u"episode", u"话", u"話", u"章", u"回"};
constexpr std::array<QStringView, 5> pageWords{u"page", u"页", u"頁", u"张", u"張"};

// Plain substring test, so the caller must lower the text first; the word lists are already lower
// case.
template <std::size_t N> bool mentions(const QString &lowerText, const std::array<QStringView, N> &words)
{
    for (const QStringView word : words) {
        if (lowerText.contains(word))
            return true;
    }
    return false;
}

// Each thing a link says of itself, in lower case.
QStringList sayings(const MarkupLink &link)
{
    QStringList said;
    if (!link.text.isEmpty())
        said.append(link.text.toLower());
    for (const QStringView name : {u"title", u"aria-label", u"class", u"id"}) {
        if (const auto value = attributeValue(link.attributes, name); value && !value->isEmpty())
            said.append(value->toLower());
    }
    return said;
}

bool isJavascript(const QString &address)
{
    return address.startsWith(QStringLiteral("javascript:"), Qt::CaseInsensitive);
}

// Example: "chapter 3" counts as another chapter, "chapter 3 page 2" does not.
bool speaksOfOtherChapter(const QString &lowerText)
{
    return mentions(lowerText, chapterWords) && !mentions(lowerText, pageWords);
}

// The address the link's own words give, before any test: its onclick's, else its href's.
std::optional<QString> writtenAddress(const MarkupLink &link)
{
    // onclick wins when its script gives an address; otherwise the href is used even if onclick is
    // present.
    if (const auto onclick = attributeValue(link.attributes, u"onclick")) {
        if (auto address = scriptedAddress(*onclick))
            return address;
    }
    const std::optional<QString> href = attributeValue(link.attributes, u"href");
    if (!href)
        return std::nullopt;
    const QString written = cleanAddress(*href);
    // A javascript: href is replaced by the address javascriptAddress finds in its script.
    return isJavascript(written) ? javascriptAddress(written) : written;
}

// A select box that jumps where its option says.
bool jumps(const MarkupSelect &select)
{
    const QString onchange = attributeValue(select.attributes, u"onchange").value_or(QString());
    // Only the onchange handler is checked, for "location" or "window.open" anywhere in it.
    return onchange.contains(u"location") || onchange.contains(u"window.open");
}

// What an option leads to: its value, else its text.
QString optionValue(const MarkupOption &option)
{
    // A value attribute, even an empty one, wins over the text.
    return attributeValue(option.attributes, u"value").value_or(option.text);
}

MarkupLink optionLink(const MarkupOption &option)
{
    return {{{QStringLiteral("href"), optionValue(option)}}, option.text, true};
}

bool selectSaysOtherChapter(const MarkupSelect &select)
{
    // Example: a box with id "chapter-select" lists chapters and is skipped.
    for (const QStringView name : {u"name", u"id", u"class", u"title"}) {
        if (const auto value = attributeValue(select.attributes, name);
            value && speaksOfOtherChapter(value->toLower()))
            return true;
    }
    return false;
}

} // namespace

NextPageLinks::NextPageLinks(const QUrl &base, const QString &pageAddress, KeywordList linkKeywords)
    : m_base(base), m_pageKey(addressKey(pageAddress)), m_linkKeywords(std::move(linkKeywords))
{
}

QStringList NextPageLinks::candidates(const PageMarkup &markup, const QList<qsizetype> &imageLinks) const
{
    // Each later source is tried only when the one before gave nothing.
    QStringList found = aroundPictures(markup, imageLinks);
    if (!found.isEmpty())
        return found;
    if (std::optional<QStringList> listed = pageListNext(markup))
        return *listed;
    QSet<QString> seen;
    for (const MarkupLink &link : markup.links) {
        if (isRelNext(link))
            add(link, found, seen);
    }
    if (!found.isEmpty())
        return found;
    for (const MarkupLink &link : markup.links) {
        if (link.anchor && saysNextPage(link))
            add(link, found, seen);
    }
    return found;
}

QStringList NextPageLinks::aroundPictures(const PageMarkup &markup, const QList<qsizetype> &imageLinks) const
{
    QStringList found;
    QSet<QString> seen;
    for (const qsizetype link : imageLinks)
        add(markup.links.at(link), found, seen);
    return found;
}

std::optional<QStringList> NextPageLinks::pageListNext(const PageMarkup &markup) const
{
    for (const MarkupSelect &select : markup.selects) {
        // Boxes with fewer than two options, or named for chapters, are passed over; the first
        // remaining box that knows its current option decides alone.
        if (select.options.size() < 2 || selectSaysOtherChapter(select))
            continue;
        const qsizetype current = currentOption(select);
        // A list of chapters shows the current chapter's name.
        if (current < 0 || speaksOfOtherChapter(select.options.at(current).text.toLower()))
            continue;
        // On the last option the answer is an empty list, which stops candidates from trying
        // rel="next" or text links.
        if (current + 1 >= select.options.size())
            return QStringList();
        const std::optional<QString> next = nextPage(optionLink(select.options.at(current + 1)));
        // A next option that nextPage rejects also gives an empty list rather than falling
        // through.
        return next ? QStringList{*next} : QStringList();
    }
    return std::nullopt;
}

// The option marked selected, else the one for this page, else the first when the box jumps
// (a browser shows the first); -1 when the box does not say which page this is.
qsizetype NextPageLinks::currentOption(const MarkupSelect &select) const
{
    for (qsizetype i = 0; i < select.options.size(); ++i) {
        // Only the presence of selected counts, not its value.
        if (attributeValue(select.options.at(i).attributes, u"selected"))
            return i;
    }
    for (qsizetype i = 0; i < select.options.size(); ++i) {
        const QUrl resolved = resolveAddress(m_base, cleanAddress(optionValue(select.options.at(i))));
        // Addresses are compared by addressKey, the same key the page's own address was reduced to
        // in the constructor.
        if (resolved.isValid() && addressKey(addressText(resolved)) == m_pageKey)
            return i;
    }
    return jumps(select) ? 0 : -1;
}

void NextPageLinks::add(const MarkupLink &link, QStringList &found, QSet<QString> &seen) const
{
    const std::optional<QString> next = nextPage(link);
    // Dedupes by resolved address text, so two links to one page yield one candidate, in the order
    // first met.
    if (!next || seen.contains(*next))
        return;
    seen.insert(*next);
    found.append(*next);
}

std::optional<QString> NextPageLinks::nextPage(const MarkupLink &link) const
{
    const std::optional<QString> address = writtenAddress(link);
    if (!address)
        return std::nullopt;
    const QString &written = *address;
    // The keyword test runs on the address as written, before it is resolved against the base.
    if (written.isEmpty() || written.startsWith(u'#') || isJavascript(written) ||
        m_linkKeywords.names(written) || saysOtherChapter(link))
        return std::nullopt;
    const QUrl resolved = resolveAddress(m_base, written);
    if (!resolved.isValid() || namesPicture(resolved.path()))
        return std::nullopt;
    const QString text = addressText(resolved);
    // Links back to this page, compared by addressKey, are not next pages.
    if (addressKey(text) == m_pageKey)
        return std::nullopt;
    return text;
}

bool NextPageLinks::saysNextPage(const MarkupLink &link)
{
    for (const QString &said : sayings(link)) {
        if (mentions(said, nextWords))
            return true;
    }
    return false;
}

bool NextPageLinks::saysOtherChapter(const MarkupLink &link)
{
    for (const QString &said : sayings(link)) {
        if (speaksOfOtherChapter(said))
            return true;
    }
    return false;
}

bool NextPageLinks::isRelNext(const MarkupLink &link)
{
    const std::optional<QString> rel = attributeValue(link.attributes, u"rel");
    // Example: rel=" Next  nofollow" becomes "next nofollow" and matches; rel="nextpage" does not.
    return rel && rel->simplified().toLower().split(u' ').contains(QStringLiteral("next"));
}
