/*
 * Indexes the background pictures that CSS rules give by class or id. read strips comments from
 * each sheet, and readSheet walks its rules. A plain rule counts only when backgroundImage reads a
 * picture from its declarations; each of its selectors then goes to addSelector. addSelector keeps
 * the last compound when it is an optional element name plus one class or id. It stores that key
 * with a specificity and a rising order shared by all sheets. background looks up an element's id
 * and classes, with and without its name, and takes the best rule.
 */
#include "web/stylerules.h"

#include "web/cssbackground.h"

#include <algorithm>
#include <array>

namespace {

// At-rules whose block holds ordinary rules.
constexpr std::array<QStringView, 4> groupingRules{u"@media", u"@supports", u"@layer", u"@container"};

bool isNameCharacter(QChar c)
{
    // Every non-ASCII character counts as part of a name.
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c.unicode() >= 0x80;
}

bool isCombinator(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'>' || c == u'+' ||
           c == u'~';
}

// The first of `stops` at or after `pos` outside quotes; the text's size when none.
qsizetype findOutsideQuotes(QStringView css, qsizetype pos, QStringView stops)
{
    QChar quote;
    for (; pos < css.size(); ++pos) {
        const QChar c = css.at(pos);
        if (!quote.isNull()) {
            // Inside quotes a backslash skips the next character, so an escaped quote does not
            // close the string. Outside quotes a backslash has no meaning here.
            if (c == u'\\')
                ++pos;
            else if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (stops.contains(c)) {
            return pos;
        }
    }
    // An unclosed quote swallows the rest of the text, giving the text's size.
    return css.size();
}

// Past the block whose "{" stands at `open`, nested blocks included.
qsizetype skipBlock(QStringView css, qsizetype open)
{
    int depth = 0;
    for (qsizetype pos = open; pos < css.size(); pos = findOutsideQuotes(css, pos + 1, u"{}")) {
        // Example: "a{b{}}c" from the "{" at 1. Depth goes 1, 2, 1, 0, and the result is 6, the
        // "c".
        depth += css.at(pos) == u'{' ? 1 : -1;
        if (depth == 0)
            return pos + 1;
    }
    return css.size();
}

bool isGroupingRule(QStringView prelude)
{
    for (const QStringView name : groupingRules) {
        // "@mediafoo" fails on the character after the name; "@media screen" passes.
        if (prelude.startsWith(name, Qt::CaseInsensitive) &&
            (prelude.size() == name.size() || !isNameCharacter(prelude.at(name.size()))))
            return true;
    }
    return false;
}

QString key(QStringView element, QChar kind, QStringView name)
{
    return element.toString() + kind + name.toString();
}

} // namespace

StyleRules StyleRules::read(const QStringList &sheets)
{
    StyleRules rules;
    for (const QString &sheet : sheets)
        rules.readSheet(withoutCssComments(sheet));
    return rules;
}

// Reads rule after rule; a grouping rule's "{" is stepped into and its "}" read as a stray one.
void StyleRules::readSheet(QStringView sheet)
{
    qsizetype pos = 0;
    while (pos < sheet.size()) {
        const qsizetype stop = findOutsideQuotes(sheet, pos, u"{};");
        // Text after the last brace or semicolon holds no rule.
        if (stop >= sheet.size())
            return;
        const QStringView prelude = sheet.mid(pos, stop - pos).trimmed();
        if (sheet.at(stop) != u'{') {
            // A ";" ends a statement at-rule such as "@import"; a "}" closes a grouping block that
            // was stepped into.
            pos = stop + 1;
        } else if (prelude.startsWith(u'@')) {
            // Other at-rules ("@font-face", "@keyframes") are skipped whole, nested blocks
            // included.
            pos = isGroupingRule(prelude) ? stop + 1 : skipBlock(sheet, stop);
        } else {
            // The declarations end at the next brace. An unclosed block runs to the end, and `pos`
            // past the end stops the loop.
            const qsizetype close = findOutsideQuotes(sheet, stop + 1, u"{}");
            if (close < sheet.size() && sheet.at(close) == u'{') {
                pos = skipBlock(sheet, stop); // nested rules are not read
                continue;
            }
            const std::optional<QString> picture = backgroundImage(sheet.mid(stop + 1, close - stop - 1));
            if (picture) {
                // The selector list is split on every comma.
                for (const QStringView selector : prelude.split(u','))
                    addSelector(selector.trimmed(), *picture);
            }
            pos = close + 1;
        }
    }
}

void StyleRules::addSelector(QStringView selector, const QString &picture)
{
    qsizetype start = selector.size();
    // Walks back from the end to the last combinator: ".reader div.page" gives "div.page".
    while (start > 0 && !isCombinator(selector.at(start - 1)))
        --start;
    const QStringView compound = selector.mid(start);
    qsizetype pos = 0;
    while (pos < compound.size() && isNameCharacter(compound.at(pos)))
        ++pos;
    const QString element = compound.left(pos).toString().toLower();
    // With no "." or "#" after the element name (a lone "div", "*.page", "[x]"), the selector is
    // left out.
    if (pos >= compound.size() || (compound.at(pos) != u'.' && compound.at(pos) != u'#'))
        return;
    const QChar kind = compound.at(pos);
    const QStringView name = compound.mid(pos + 1);
    // The rest must be a single name, which leaves out ".a.b", ".a:hover" and "#x[y]".
    if (name.isEmpty() || !std::all_of(name.begin(), name.end(), isNameCharacter))
        return;
    // "div.page" gets 11, ".page" 10, "#p1" 100 and "div#p1" 101.
    const int specificity = (kind == u'#' ? 100 : 10) + (element.isEmpty() ? 0 : 1);
    // A later rule with the same key replaces the earlier one.
    m_rules.insert(key(element, kind, name), {picture, specificity, m_order++});
}

std::optional<QString> StyleRules::background(const QString &element,
                                              const MarkupAttributes &attributes) const
{
    const Rule *best = nullptr;
    const auto consider = [&](QChar kind, QStringView name) {
        // Each name is looked up both without and with the element, since "div.page" and ".page"
        // are stored apart.
        for (const QString &lookup : {key(u"", kind, name), key(element, kind, name)}) {
            const auto found = m_rules.constFind(lookup);
            // Higher specificity wins, and the later order breaks ties. For a div of class "page",
            // a ".page" (10) written last still loses to an earlier "div.page" (11).
            if (found != m_rules.cend() && (!best || std::pair(found->specificity, found->order) >
                                                         std::pair(best->specificity, best->order)))
                best = &*found;
        }
    };
    if (m_rules.isEmpty())
        return std::nullopt;
    if (const auto id = attributeValue(attributes, u"id"); id && !id->isEmpty())
        consider(u'#', *id);
    if (const auto classes = attributeValue(attributes, u"class")) {
        const QString names = classes->simplified();
        // The class text is simplified, so any run of blanks splits it.
        for (const QStringView name : QStringView(names).split(u' ', Qt::SkipEmptyParts))
            consider(u'.', name);
    }
    if (!best)
        return std::nullopt;
    return best->picture;
}
