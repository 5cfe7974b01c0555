/*
 * Finds the picture a CSS declaration block sets as its background. backgroundImage strips the
 * comments and splits the block into declarations. For each background or background-image
 * property, firstUrl finds the first url( token. urlValue then reads its quoted or bare value,
 * decoding escapes through readCssEscape, and passes the result to cleanAddress.
 */
#include "web/cssbackground.h"

#include "web/hexdigit.h"

#include "web/readeraddress.h"

namespace {

bool isCssBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

qsizetype skipCssBlanks(QStringView css, qsizetype pos)
{
    while (pos < css.size() && isCssBlank(css.at(pos)))
        ++pos;
    return pos;
}

// A CSS escape whose backslash stands at `pos`, appended to `text`; returns the position after it.
qsizetype readCssEscape(QStringView css, qsizetype pos, QString &text)
{
    ++pos;
    // A backslash at the very end appends nothing.
    if (pos >= css.size())
        return pos;
    // Reads up to six hex digits and one blank after them: "\26 B" appends U+0026 and reading
    // resumes at "B".
    char32_t code = 0;
    qsizetype digits = 0;
    while (digits < 6 && pos + digits < css.size() && hexValue(css.at(pos + digits)) >= 0)
        code = code * 16 + char32_t(hexValue(css.at(pos + digits++)));
    // Not a hex escape, so the character is taken as written, except an escaped newline, which is
    // dropped.
    if (digits == 0) {
        if (css.at(pos) != u'\n')
            text += css.at(pos);
        return pos + 1;
    }
    pos += digits;
    if (pos < css.size() && isCssBlank(css.at(pos)))
        ++pos;
    // Zero, code points past U+10FFFF and surrogates become U+FFFD.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        code = 0xFFFD;
    text += QString::fromUcs4(&code, 1);
    return pos;
}

// The value of the url( whose parenthesis is just before `pos`.
QString urlValue(QStringView css, qsizetype pos)
{
    pos = skipCssBlanks(css, pos);
    QString value;
    // A quoted value ends at its matching quote; an unterminated one stops at a newline or at the
    // end.
    const QChar quote = pos < css.size() ? css.at(pos) : QChar();
    if (quote == u'"' || quote == u'\'') {
        for (++pos; pos < css.size() && css.at(pos) != quote && css.at(pos) != u'\n';) {
            if (css.at(pos) == u'\\')
                pos = readCssEscape(css, pos, value);
            else
                value += css.at(pos++);
        }
        return cleanAddress(value);
    }
    // A bare value ends at the closing parenthesis or at the first blank.
    while (pos < css.size() && css.at(pos) != u')' && !isCssBlank(css.at(pos))) {
        if (css.at(pos) == u'\\')
            pos = readCssEscape(css, pos, value);
        else
            value += css.at(pos++);
    }
    return cleanAddress(value);
}

// The address of the value's first url(…); empty when it has none.
QString firstUrl(QStringView value)
{
    for (qsizetype at = value.indexOf(u"url(", 0, Qt::CaseInsensitive); at >= 0;
         at = value.indexOf(u"url(", at + 4, Qt::CaseInsensitive)) {
        // The url( must start a word, so one preceded by a letter, digit or hyphen is skipped and
        // the search resumes past it.
        const bool startsWord = at == 0 || !(value.at(at - 1).isLetterOrNumber() || value.at(at - 1) == u'-');
        if (startsWord)
            return urlValue(value, at + 4);
    }
    return {};
}

} // namespace

QString withoutCssComments(QStringView css)
{
    QString text;
    text.reserve(css.size());
    qsizetype pos = 0;
    while (pos < css.size()) {
        // Each comment becomes one space so the tokens on either side stay apart; an unclosed
        // comment drops the rest of the text.
        const qsizetype open = css.indexOf(u"/*", pos);
        if (open < 0) {
            text += css.mid(pos);
            break;
        }
        text += css.mid(pos, open - pos);
        const qsizetype close = css.indexOf(u"*/", open + 2);
        if (close < 0)
            break;
        text += u' ';
        pos = close + 2;
    }
    return text;
}

QStringList cssDeclarations(QStringView declarations)
{
    QStringList found;
    QChar quote;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype pos = 0; pos < declarations.size(); ++pos) {
        const QChar c = declarations.at(pos);
        // Inside quotes a backslash skips the next character and a newline ends the quote.
        // Semicolons there, or within parentheses, do not split.
        if (!quote.isNull()) {
            if (c == u'\\')
                ++pos;
            else if (c == quote || c == u'\n')
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')' && depth > 0) {
            --depth;
        } else if (c == u';' && depth == 0) {
            found.append(declarations.mid(start, pos - start).toString());
            start = pos + 1;
        }
    }
    // The text after the last semicolon is always appended, so "a:1;" yields "a:1" and an empty
    // string.
    found.append(declarations.mid(start).toString());
    return found;
}

std::optional<QString> backgroundImage(QStringView declarations)
{
    std::optional<QString> picture;
    for (const QString &declaration : cssDeclarations(withoutCssComments(declarations))) {
        const qsizetype colon = declaration.indexOf(u':');
        if (colon < 0)
            continue;
        const QString property = declaration.left(colon).trimmed().toLower();
        // Later declarations replace earlier ones. A value without url( gives an empty string
        // rather than nullopt.
        if (property == u"background-image" || property == u"background")
            picture = firstUrl(QStringView(declaration).mid(colon + 1));
    }
    return picture;
}
