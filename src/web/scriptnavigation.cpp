/*
 * Finds the address that script code sends the browser to. It searches for "location" and
 * "window.open" as whole words and reads the string literal handed to them. scriptedAddress runs
 * both searches side by side and takes whichever match comes first. locationTarget and
 * wholeLiteral parse forward from the match and push `stop` past any literal they read. Both
 * searches resume from `stop`, so a name inside a string already read is not matched.
 * javascriptAddress drops the scheme and reuses scriptedAddress.
 */
#include "web/scriptnavigation.h"

#include "web/readeraddress.h"
#include "web/scriptliterals.h"

#include <algorithm>

namespace {

bool isIdentifierCharacter(QChar c)
{
    // "$" and "_" count as part of a name, so "$location" or "location_2" is not the name searched
    // for.
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

bool startsWord(QStringView code, qsizetype at)
{
    return at == 0 || !isIdentifierCharacter(code.at(at - 1));
}

bool endsWord(QStringView code, qsizetype at)
{
    return at >= code.size() || !isIdentifierCharacter(code.at(at));
}

// `token` at `pos` after blanks: the position after it, or -1.
qsizetype after(QStringView code, qsizetype pos, QStringView token)
{
    // Returns -1 when `token` is not the next thing in the code; wholeLiteral treats -1 as no
    // value.
    pos = skipScriptBlanks(code, pos);
    return code.mid(pos).startsWith(token) ? pos + token.size() : -1;
}

// The literal at `pos` (after blanks) when it is the whole value: no "+" joins it to more.
// `stop` is moved on to where reading ended.
std::optional<QString> wholeLiteral(QStringView code, qsizetype pos, qsizetype &stop)
{
    if (pos < 0)
        return std::nullopt;
    pos = skipScriptBlanks(code, pos);
    if (pos >= code.size() || (code.at(pos) != u'\'' && code.at(pos) != u'"' && code.at(pos) != u'`'))
        return std::nullopt;
    qsizetype end = pos;
    const auto literal = readScriptLiteral(code, pos, &end);
    // `stop` moves on even when the literal is then refused, so neither search looks inside it.
    stop = std::max(stop, end);
    // Any text holding "${" is taken as a template that builds the address and is refused,
    // whatever its quote.
    if (!literal || literal->text.contains(u"${"))
        return std::nullopt;
    end = skipScriptBlanks(code, end);
    // Refuses `'/c/' + n`. The literal must come right after the "=" or "(", so `base + '/x'`
    // already fails on its first character.
    if (end < code.size() && code.at(end) == u'+')
        return std::nullopt;
    const QString address = cleanAddress(literal->text);
    return address.isEmpty() ? std::nullopt : std::optional<QString>(address);
}

// What follows "location" at `pos`: "= x", ".href = x", ".assign(x)", ".replace(x)".
std::optional<QString> locationTarget(QStringView code, qsizetype pos, qsizetype &stop)
{
    if (const qsizetype dot = after(code, pos, u"."); dot >= 0) {
        for (const QStringView call : {u"assign", u"replace"}) {
            const qsizetype name = after(code, dot, call);
            // endsWord keeps "location.assignX" from matching. A missing "(" gives -1, which
            // wholeLiteral refuses.
            if (name >= 0 && endsWord(code, name))
                return wholeLiteral(code, after(code, name, u"("), stop);
        }
        const qsizetype href = after(code, dot, u"href");
        if (href < 0 || !endsWord(code, href))
            return std::nullopt;
        pos = href;
    }
    const qsizetype equals = after(code, pos, u"=");
    // A second "=" makes this the comparison "==" or "===", not an assignment.
    if (equals < 0 || (equals < code.size() && code.at(equals) == u'='))
        return std::nullopt;
    return wholeLiteral(code, equals, stop);
}

} // namespace

std::optional<QString> scriptedAddress(QStringView code)
{
    const QStringView location = u"location";
    const QStringView open = u"window.open";
    qsizetype nextLocation = code.indexOf(location);
    qsizetype nextOpen = code.indexOf(open);
    // In the code's order; a string read once is never read again from inside.
    while (nextLocation >= 0 || nextOpen >= 0) {
        // Takes the earlier of the two matches. Once one search has run out, the other is used
        // alone.
        const bool isOpen = nextLocation < 0 || (nextOpen >= 0 && nextOpen < nextLocation);
        const qsizetype at = isOpen ? nextOpen : nextLocation;
        const qsizetype wordEnd = at + (isOpen ? open.size() : location.size());
        // `stop` starts at least one character past the match. A match that is not a whole word,
        // or gives no address, still moves both searches on.
        qsizetype stop = at + 1;
        if (startsWord(code, at) && endsWord(code, wordEnd)) {
            auto address = isOpen ? wholeLiteral(code, after(code, wordEnd, u"("), stop)
                                  : locationTarget(code, wordEnd, stop);
            if (address)
                return address;
        }
        // Only a search whose next match lies before `stop` is run again; a later match stays
        // where it is. In `window.open('/p/location' + n)` the literal is refused, but `stop` is
        // already past it, so the "location" inside is passed over.
        if (nextLocation >= 0 && nextLocation < stop)
            nextLocation = code.indexOf(location, stop);
        if (nextOpen >= 0 && nextOpen < stop)
            nextOpen = code.indexOf(open, stop);
    }
    return std::nullopt;
}

std::optional<QString> javascriptAddress(QStringView href)
{
    const QString written = cleanAddress(href);
    const QString scheme = QStringLiteral("javascript:");
    // The scheme is matched in any case ("JavaScript:") after cleanAddress. The code after the
    // scheme is read as a script.
    if (!written.startsWith(scheme, Qt::CaseInsensitive))
        return std::nullopt;
    return scriptedAddress(QStringView(written).mid(scheme.size()));
}
