/*
 * Reads one page of a series index into its title, chapter list and pager. Links are gathered from
 * the markup's anchors and from its script data, each set through a LinkCollector that keeps
 * same-site links and gives them shapes and flags. chooseChapterLinks picks a list from each set,
 * the larger list wins, and chaptersOf turns the chosen indices into chapters. Only a list taken
 * from the markup gets a pager.
 */
#include "web/indexpage.h"

#include "web/chapterlinks.h"
#include "web/chaptertitle.h"
#include "web/pagemarkup.h"
#include "web/readeraddress.h"
#include "web/scriptdata.h"
#include "web/seriestitle.h"

#include <QHash>

namespace {

QUrl pageBase(const QUrl &page, const PageMarkup &markup)
{
    // Without a base element, or when the base resolves to an invalid address, links resolve
    // against the page itself.
    if (!markup.baseHref)
        return page;
    const QUrl base = resolveAddress(page, cleanAddress(*markup.baseHref));
    return base.isValid() ? base : page;
}

// What a link shows: its text, else its title, else the alt of the first picture inside it.
QString shownTitle(const MarkupLink &link, const QHash<qsizetype, QString> &pictureAlts, qsizetype index)
{
    if (!link.text.isEmpty())
        return link.text;
    if (const auto title = attributeValue(link.attributes, u"title"); title && !title->trimmed().isEmpty())
        return title->simplified();
    return pictureAlts.value(index);
}

// Collects the links that lead to other pages of the page's site, numbering them in page order.
class LinkCollector
{
public:
    explicit LinkCollector(const QUrl &page) : m_page(page), m_own(page) {}

    // Every link that leads somewhere counts for the places, on the site or not.
    void take(const QUrl &base, const QString &written, const QString &title, std::optional<double> number = {})
    {
        const QString cleaned = cleanAddress(written);
        if (cleaned.isEmpty() || cleaned.startsWith(u'#'))
            return;
        const QUrl resolved = resolveAddress(base, cleaned);
        if (!resolved.isValid())
            return;
        // The ordinal counts every link that resolves, including off-site and picture links, so
        // ordinals keep page positions that findIndexPager compares with the list's end.
        const qsizetype ordinal = m_ordinal++;
        // Only links on the page's own host and port that do not point to a picture are kept.
        if (resolved.host() != m_page.host() || resolved.port() != m_page.port() || namesPicture(resolved.path()))
            return;
        IndexLink link;
        link.address = addressText(resolved);
        const auto known = m_ids.constFind(link.address);
        // Equal addresses share one id; ids are given as 0, 1, 2 and so on in first-seen order.
        link.addressId = known != m_ids.cend() ? *known : *m_ids.insert(link.address, int(m_ids.size()));
        link.shape = AddressShape(resolved);
        link.title = title;
        link.number = number;
        link.ordinal = ordinal;
        link.sibling = link.shape.isSiblingOf(m_own);
        link.button = isChapterButton(title);
        link.chapterLike = soundsLikeChapter(title);
        m_links.append(std::move(link));
    }

    const QList<IndexLink> &links() const { return m_links; }

private:
    QUrl m_page;
    AddressShape m_own;
    QList<IndexLink> m_links;
    QHash<QString, int> m_ids;
    qsizetype m_ordinal = 0;
};

QList<IndexLink> markupLinks(const PageMarkup &markup, const QUrl &page)
{
    const QUrl base = pageBase(page, markup);
    QHash<qsizetype, QString> pictureAlts;
    for (const MarkupImage &image : markup.images) {
        // Only the first picture inside a link gives that link its alt text.
        if (image.link >= 0 && !pictureAlts.contains(image.link))
            pictureAlts.insert(image.link, attributeValue(image.attributes, u"alt").value_or(QString()).simplified());
    }
    LinkCollector collector(page);
    for (qsizetype i = 0; i < markup.links.size(); ++i) {
        const MarkupLink &link = markup.links.at(i);
        // Only anchor entries are taken; a missing href gives an empty address, which take drops.
        if (link.anchor)
            collector.take(base, attributeValue(link.attributes, u"href").value_or(QString()),
                           shownTitle(link, pictureAlts, i));
    }
    return collector.links();
}

QList<IndexLink> dataLinks(const PageMarkup &markup, const QUrl &page)
{
    const QUrl base = pageBase(page, markup);
    LinkCollector collector(page);
    for (const ScriptLink &link : scriptDataLinks(markup.scripts))
        collector.take(base, link.address, link.title, link.number);
    return collector.links();
}

QList<IndexChapter> chaptersOf(const QList<IndexLink> &links, const ChapterLinks &chosen)
{
    QList<IndexChapter> chapters;
    for (const qsizetype index : chosen.links) {
        const IndexLink &link = links.at(index);
        // A number read from the title wins over one the script data gave. An empty title takes
        // its number as text, so 12.5 becomes "12.5".
        std::optional<double> number = chapterNumber(link.title);
        if (!number)
            number = link.number;
        QString title = link.title;
        if (title.isEmpty() && number)
            title = QString::number(*number);
        chapters.append({title, number, link.address});
    }
    return chapters;
}

} // namespace

IndexPage readIndexPage(const QString &pageText, const QString &pageAddress, const QString &knownShape)
{
    IndexPage page;
    const QUrl address(pageAddress);
    // An address that resolveAddress finds invalid gives an empty page.
    if (!resolveAddress(address, {}).isValid())
        return page;
    const PageMarkup markup = readPageMarkup(pageText);
    page.title = seriesTitle(markup);

    const QList<IndexLink> links = markupLinks(markup, address);
    const AddressShape own(address);
    const ChapterLinks chosen = chooseChapterLinks(links, own, knownShape);
    // A framework page keeps its list in its data; a page may show part of a list its data holds whole.
    const QList<IndexLink> data = markup.scripts.isEmpty() ? QList<IndexLink>() : dataLinks(markup, address);
    const ChapterLinks fromData = data.isEmpty() ? ChapterLinks() : chooseChapterLinks(data, own, knownShape);
    // The data list replaces the markup's list only when it is strictly longer; on a tie the
    // markup list wins and keeps its pager.
    if (fromData.links.size() > chosen.links.size()) {
        page.chapters = chaptersOf(data, fromData);
        page.shape = fromData.shape;
        return page;
    }
    if (chosen.links.isEmpty())
        return page;
    page.chapters = chaptersOf(links, chosen);
    page.shape = chosen.shape;
    // The pager looks only at links whose ordinal comes after the list's last chapter.
    page.pager = findIndexPager(links, links.at(chosen.links.last()).ordinal, addressText(address));
    return page;
}
