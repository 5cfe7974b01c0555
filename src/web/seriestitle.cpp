/*
 * Picks a series' name: og:title, else the <title>, cut at the earliest separator. It then returns
 * the first heading that namesSeries matches, or the first non-empty heading when no title is
 * left.
 */
#include "web/seriestitle.h"

#include "web/pagemarkup.h"

#include <array>

namespace {

constexpr std::array<QStringView, 9> separators{u"_", u" - ", u" | ", u"|", u"｜", u" – ", u" — ", u"——", u" :: "};

QString openGraphTitle(const PageMarkup &markup)
{
    for (const MarkupAttributes &meta : markup.metas) {
        const auto property = attributeValue(meta, u"property");
        // The first og:title meta decides even when its content is empty, which sends seriesTitle
        // on to <title>.
        if (property && property->trimmed().compare(QStringLiteral("og:title"), Qt::CaseInsensitive) == 0)
            return attributeValue(meta, u"content").value_or(QString()).simplified();
    }
    return {};
}

QString beforeSeparator(const QString &title)
{
    qsizetype cut = title.size();
    for (const QStringView separator : separators) {
        const qsizetype at = title.indexOf(separator);
        // The earliest separator wins, whatever its place in the list. One at position 0 is passed
        // over, so "_abc" stays whole.
        if (at > 0 && at < cut)
            cut = at;
    }
    return title.left(cut).trimmed();
}

// "海贼王" in "海贼王漫画" or "海贼王 在线漫画"; not a word of a longer name.
bool namesSeries(const QString &title, const QString &heading)
{
    // Title "最新海贼王" (5) and heading "海贼王" (3): there is no prefix match, but 3 × 2 ≥ 5 accepts it.
    // A one-character heading passes only inside a title of at most two characters.
    return (heading.size() >= 2 && title.startsWith(heading)) ||
           (title.contains(heading) && heading.size() * 2 >= title.size());
}

} // namespace

QString seriesTitle(const PageMarkup &markup)
{
    QString title = openGraphTitle(markup);
    if (title.isEmpty())
        title = markup.title.value_or(QString());
    title = beforeSeparator(title);
    for (const QString &heading : markup.headings) {
        if (!heading.isEmpty() && (title.isEmpty() || namesSeries(title, heading)))
            return heading;
    }
    return title;
}
