#include "web/readeranalysis.h"

#include "app/mode.h"
#include "web/backgroundpictures.h"
#include "web/eventpump.h"
#include "web/keywordlist.h"
#include "web/nextpagelinks.h"
#include "web/pagemarkup.h"
#include "web/readeraddress.h"
#include "web/scriptpictures.h"
#include "web/srcset.h"

#include <algorithm>
#include <array>
#include <QSet>

namespace {

// Where lazy-loading scripts keep the real address while src shows a placeholder.
constexpr std::array<QStringView, 4> lazyAttributes{u"data-src", u"data-original", u"data-lazy-src", u"data-echo"};
// What a picture that stands in while a script loads the pages calls itself.
constexpr std::array<QStringView, 3> loaderWords{u"loader", u"loading", u"spinner"};
// A picture shown no larger than this many pixels across is no comic page.
constexpr int smallPicture = 100;

bool isDataAddress(const QString &address)
{
    return address.startsWith(QStringLiteral("data:"), Qt::CaseInsensitive);
}

QString imageAddress(const MarkupAttributes &attributes)
{
    for (const QStringView name : lazyAttributes) {
        if (const auto value = attributeValue(attributes, name)) {
            const QString address = cleanAddress(*value);
            if (!address.isEmpty())
                return address;
        }
    }
    // The largest picture a srcset offers is the one to keep; a data: value there is a placeholder
    // that leaves src its say.
    for (const QStringView name : {u"data-srcset", u"srcset"}) {
        if (const auto value = attributeValue(attributes, name)) {
            const QString address = cleanAddress(largestSrcsetCandidate(*value));
            if (!address.isEmpty() && !isDataAddress(address))
                return address;
        }
    }
    return cleanAddress(attributeValue(attributes, u"src").value_or(QString()));
}

bool isPlaceholder(const QString &address, const KeywordList &imageKeywords)
{
    return address.isEmpty() || isDataAddress(address) || imageKeywords.namesPictureFile(address);
}

QUrl pageBase(const QString &pageAddress, const PageMarkup &markup)
{
    const QUrl page(pageAddress);
    if (!markup.baseHref)
        return page;
    const QUrl base = resolveAddress(page, cleanAddress(*markup.baseHref));
    return base.isValid() ? base : page;
}

// A decoration says so in its class or id ("site-logo", "avatar") as often as in its address. The
// other attributes are left alone: alt="loading" and loading="lazy" stand on real comic images.
bool isDecoration(const MarkupAttributes &attributes, const KeywordList &imageKeywords)
{
    for (const QStringView name : {u"class", u"id"}) {
        if (const auto value = attributeValue(attributes, name); value && imageKeywords.names(*value))
            return true;
    }
    return false;
}

// Collects the page's images, each once, resolved against the base.
class ImageCollector
{
public:
    ImageCollector(const QUrl &base, KeywordList keywords) : m_base(base), m_keywords(std::move(keywords)) {}

    // False when the picture is a placeholder or a decoration, or its address no web address.
    bool take(const MarkupAttributes &attributes, const QString &address)
    {
        return !isDecoration(attributes, m_keywords) && take(address);
    }
    bool take(const QString &address)
    {
        if (isPlaceholder(address, m_keywords))
            return false;
        const QUrl resolved = resolveAddress(m_base, address);
        if (!resolved.isValid())
            return false;
        const QString text = addressText(resolved);
        if (!m_seen.contains(text)) {
            m_seen.insert(text);
            m_images.append(text);
        }
        return true;
    }

    QStringList images() const { return m_images; }
    qsizetype size() const { return m_images.size(); }

private:
    QUrl m_base;
    KeywordList m_keywords;
    QSet<QString> m_seen;
    QStringList m_images;
};

bool namesSvg(const QString &address)
{
    const QStringView path = QStringView(address).left(address.indexOf(u'?'));
    return path.endsWith(u".svg", Qt::CaseInsensitive);
}

bool isSmall(const MarkupAttributes &attributes)
{
    for (const QStringView name : {u"width", u"height"}) {
        const QString value = attributeValue(attributes, name).value_or(QString()).trimmed();
        qsizetype digits = 0;
        while (digits < value.size() && digits < 6 && value.at(digits).isDigit() &&
               value.at(digits).unicode() < 128)
            ++digits;
        const bool percent = digits < value.size() && value.at(digits) == u'%';
        if (digits > 0 && !percent && value.left(digits).toInt() < smallPicture)
            return true;
    }
    return false;
}

// A picture in the reader's box that stands in for the pages a script will show: a spinner by
// its class, id or file name, an SVG, or a small picture.
bool isStandIn(const MarkupAttributes &attributes, const QString &address)
{
    QString said = address.section(u'/', -1).toLower();
    for (const QStringView name : {u"class", u"id"}) {
        said += u' ';
        said += attributeValue(attributes, name).value_or(QString()).toLower();
    }
    const bool named = std::any_of(loaderWords.begin(), loaderWords.end(),
                                   [&said](QStringView word) { return said.contains(word); });
    return named || namesSvg(address) || isSmall(attributes);
}

// The scripts' list wins when it holds more pictures than the markup: over nothing, over a lone
// stand-in, or over pictures it lists too (the first of a paged reader's pages).
bool listWins(const QStringList &markupPictures, bool loneStandIn, const QStringList &listed)
{
    if (listed.isEmpty())
        return false;
    if (markupPictures.isEmpty() || loneStandIn)
        return true;
    if (listed.size() <= markupPictures.size())
        return false;
    const QSet<QString> listedOnce(listed.cbegin(), listed.cend());
    return std::all_of(markupPictures.cbegin(), markupPictures.cend(),
                       [&listedOnce](const QString &picture) { return listedOnce.contains(picture); });
}

} // namespace

PageFindings AnalyseReaderPage(const QString &pageText, const QString &pageAddress, const Mode &mode,
                               const std::function<void()> &tagsCollected)
{
    EventPump pump;
    const PageMarkup markup = readPageMarkup(pageText, &pump);
    if (tagsCollected)
        tagsCollected();

    const QUrl base = pageBase(pageAddress, markup);
    const KeywordList imageKeywords = KeywordList::fromImageList(mode.blockImg());
    ImageCollector collector(base, imageKeywords);
    QList<qsizetype> imageLinks;
    const auto take = [&](const MarkupAttributes &attributes, const QString &address, qsizetype link) {
        if (collector.take(attributes, address) && link >= 0)
            imageLinks.append(link);
    };
    // Images and background pictures in page order.
    const QList<BackgroundPicture> backgrounds = backgroundPictures(markup);
    qsizetype background = 0;
    const auto takeBackgroundsBefore = [&](qsizetype images) {
        for (; background < backgrounds.size(); ++background) {
            const MarkupBlock &block = markup.blocks.at(backgrounds.at(background).block);
            if (block.imagesBefore > images)
                return;
            take(block.attributes, backgrounds.at(background).address, block.link);
        }
    };
    bool loneStandIn = false;
    for (qsizetype i = 0; i < markup.images.size(); ++i) {
        takeBackgroundsBefore(i);
        const MarkupImage &image = markup.images.at(i);
        const QString address = imageAddress(image.attributes);
        const qsizetype taken = collector.size();
        take(image.attributes, address, image.link);
        if (collector.size() > taken)
            loneStandIn = taken == 0 && isStandIn(image.attributes, address);
    }
    takeBackgroundsBefore(markup.images.size());

    QStringList images = collector.images();
    loneStandIn = loneStandIn && images.size() == 1;
    if (mode.scriptImg()) {
        ImageCollector listed(base, imageKeywords);
        for (const QString &address : scriptPictureAddresses(markup.scripts))
            listed.take(address);
        if (listWins(images, loneStandIn, listed.images()))
            images = listed.images();
    }

    const NextPageLinks links(base, pageAddress, KeywordList::fromLinkList(mode.blockUrl()));
    PageFindings findings{images, links.candidates(markup, imageLinks)};
    // A strip: the whole chapter shown at once, its pictures leading nowhere.
    findings.strip = images.size() >= 2 && links.aroundPictures(markup, imageLinks).isEmpty();
    return findings;
}
