/*
 * Pulls the string literals out of script text and undoes their backslash escapes. scriptLiterals
 * scans for a quote, hands it to readScriptLiteral, and resumes where that read stopped, so a
 * quote inside a literal never opens another. readScriptLiteral copies characters up to the
 * matching quote and passes each backslash to readEscape; the loop then steps past the position
 * readEscape returns.
 */
#include "web/scriptliterals.h"

#include "web/hexdigit.h"

namespace {

bool isQuote(QChar c)
{
    return c == u'"' || c == u'\'' || c == u'`';
}

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r';
}

// `digits` hex digits from `at`: their value, or -1.
int hexUnit(QStringView text, qsizetype at, int digits)
{
    // Too few characters left, or a digit that hexValue rejects, gives -1. Otherwise the digits
    // add up in base 16, so "4e2d" gives 0x4e2d.
    if (text.size() - at < digits)
        return -1;
    int unit = 0;
    for (qsizetype i = at; i < at + digits; ++i) {
        const int digit = hexValue(text.at(i));
        if (digit < 0)
            return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

// The escape whose letter stands at `pos` (just after the backslash), appended to `literal`;
// returns the position of its last character.
qsizetype readEscape(QStringView text, qsizetype pos, QString &literal)
{
    const QChar escaped = text.at(pos);
    switch (escaped.unicode()) {
    case u'n':
        literal += u'\n';
        return pos;
    case u'r':
        literal += u'\r';
        return pos;
    case u't':
        literal += u'\t';
        return pos;
    case u'\n':
        return pos; // a line continued
    case u'\r':
        // A backslash before "\r\n" swallows both characters, so a continued line adds nothing to
        // the text.
        return pos + 1 < text.size() && text.at(pos + 1) == u'\n' ? pos + 1 : pos;
    case u'u':
    case u'x': {
        const int digits = escaped == u'u' ? 4 : 2;
        const int unit = hexUnit(text, pos + 1, digits);
        if (unit >= 0) {
            literal += QChar(char16_t(unit));
            return pos + digits;
        }
        // Too few or bad digits ("\xZ1") fall through and keep only the letter; the digits are
        // then read as plain text.
        break;
    }
    default:
        break;
    }
    literal += escaped; // "\/", "\"", "\\" and the rest stand for the character itself
    return pos;
}

} // namespace

std::optional<ScriptLiteral> readScriptLiteral(QStringView script, qsizetype open, qsizetype *end)
{
    const QChar quote = script.at(open);
    ScriptLiteral literal;
    literal.begin = open;
    for (qsizetype pos = open + 1; pos < script.size(); ++pos) {
        const QChar c = script.at(pos);
        if (c == quote) {
            literal.end = pos + 1;
            if (end)
                *end = literal.end;
            return literal;
        }
        // A line break ends an ordinary literal as unclosed. The scan resumes at the break, so the
        // text read before it is not searched again.
        if (isLineBreak(c) && quote != u'`') {
            if (end)
                *end = pos;
            return std::nullopt;
        }
        // A backslash that is the script's last character is kept as it is.
        if (c != u'\\' || pos + 1 >= script.size())
            literal.text += c;
        else
            pos = readEscape(script, pos + 1, literal.text);
    }
    // A literal left open to the end reports the script's size, which stops the caller's scan.
    if (end)
        *end = script.size();
    return std::nullopt;
}

QList<ScriptLiteral> scriptLiterals(QStringView script)
{
    QList<ScriptLiteral> literals;
    qsizetype pos = 0;
    while (pos < script.size()) {
        if (!isQuote(script.at(pos))) {
            ++pos;
            continue;
        }
        qsizetype end = pos + 1;
        if (auto literal = readScriptLiteral(script, pos, &end))
            literals.append(std::move(*literal));
        pos = end;
    }
    return literals;
}

qsizetype skipScriptBlanks(QStringView script, qsizetype from)
{
    qsizetype pos = from;
    while (pos < script.size() &&
           (script.at(pos) == u' ' || script.at(pos) == u'\t' || isLineBreak(script.at(pos))))
        ++pos;
    return pos;
}
