#include "web/packedscript.h"

#include "web/scriptliterals.h"

#include <algorithm>
#include <optional>
#include <QScopeGuard>

namespace {

const QString packerHeader = QStringLiteral("function(p,a,c,k,e,");
constexpr int maxDepth = 3;
constexpr int maxRadix = 62;

struct PackedCall
{
    QString payload;
    int radix = 0;
    qsizetype count = 0;
    QStringList words;
};

bool isWordCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'_';
}

// A digit as the packer writes numbers: 0-9, then a-z, then A-Z; -1 for anything else.
int digitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'z')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'Z')
        return u - u'A' + 36;
    return -1;
}

// The word's number in the radix when it is one below `count` as the packer writes it (no
// leading zero); -1 otherwise.
qsizetype wordNumber(QStringView word, int radix, qsizetype count)
{
    if (word.size() > 1 && word.front() == u'0')
        return -1;
    qsizetype number = 0;
    for (const QChar c : word) {
        const int digit = digitValue(c);
        if (digit < 0 || digit >= radix)
            return -1;
        number = number * radix + digit;
        if (number >= count)
            return -1; // also keeps a long word from overflowing
    }
    return number;
}

class ArgumentReader
{
public:
    ArgumentReader(QStringView text, qsizetype pos) : m_text(text), m_pos(pos) {}

    qsizetype position() const { return m_pos; }

    bool expect(QStringView token)
    {
        m_pos = skipScriptBlanks(m_text, m_pos);
        if (!m_text.mid(m_pos).startsWith(token))
            return false;
        m_pos += token.size();
        return true;
    }
    std::optional<QString> literal()
    {
        m_pos = skipScriptBlanks(m_text, m_pos);
        if (m_pos >= m_text.size())
            return std::nullopt;
        const QChar quote = m_text.at(m_pos);
        if (quote != u'\'' && quote != u'"')
            return std::nullopt;
        auto read = readScriptLiteral(m_text, m_pos, &m_pos);
        return read ? std::optional<QString>(std::move(read->text)) : std::nullopt;
    }
    // A whole number of at most nine digits.
    std::optional<qsizetype> number()
    {
        m_pos = skipScriptBlanks(m_text, m_pos);
        const qsizetype start = m_pos;
        qsizetype value = 0;
        while (m_pos < m_text.size() && m_text.at(m_pos).isDigit() && m_text.at(m_pos).unicode() < 128 &&
               m_pos - start < 9)
            value = value * 10 + (m_text.at(m_pos++).unicode() - u'0');
        if (m_pos == start || (m_pos < m_text.size() && isWordCharacter(m_text.at(m_pos))))
            return std::nullopt;
        return value;
    }

private:
    QStringView m_text;
    qsizetype m_pos;
};

// The arguments of a call whose payload literal opens at `open`; `end` is set to where reading
// stopped.
std::optional<PackedCall> readArguments(QStringView script, qsizetype open, qsizetype &end)
{
    ArgumentReader reader(script, open);
    const auto stop = qScopeGuard([&] { end = reader.position(); });
    PackedCall call;
    auto payload = reader.literal();
    if (!payload || !reader.expect(u","))
        return std::nullopt;
    const auto radix = reader.number();
    if (!radix || *radix < 2 || *radix > maxRadix || !reader.expect(u","))
        return std::nullopt;
    const auto count = reader.number();
    if (!count || !reader.expect(u","))
        return std::nullopt;
    const auto words = reader.literal();
    if (!words || !reader.expect(u".") || !reader.expect(u"split") || !reader.expect(u"("))
        return std::nullopt;
    const auto separator = reader.literal();
    if (!separator || separator->isEmpty() || !reader.expect(u")"))
        return std::nullopt;
    call.payload = std::move(*payload);
    call.radix = int(*radix);
    call.count = *count;
    call.words = words->split(*separator);
    return call;
}

// The payload with its words replaced; nullopt when it would grow past `limit`.
std::optional<QString> unpack(const PackedCall &call, qsizetype limit)
{
    const qsizetype count = std::min(call.count, call.words.size());
    const QStringView payload(call.payload);
    QString text;
    text.reserve(std::min(payload.size(), limit));
    qsizetype pos = 0;
    while (pos < payload.size()) {
        if (!isWordCharacter(payload.at(pos))) {
            text += payload.at(pos++);
        } else {
            const qsizetype start = pos;
            while (pos < payload.size() && isWordCharacter(payload.at(pos)))
                ++pos;
            const QStringView word = payload.mid(start, pos - start);
            const qsizetype number = wordNumber(word, call.radix, count);
            if (number >= 0 && !call.words.at(number).isEmpty())
                text += call.words.at(number);
            else
                text += word;
        }
        if (text.size() > limit)
            return std::nullopt;
    }
    return text;
}

// The arguments follow the packer's function body: the first "}(" before a quote.
qsizetype argumentsAfter(QStringView script, qsizetype from)
{
    for (qsizetype at = script.indexOf(u"}(", from); at >= 0; at = script.indexOf(u"}(", at + 2)) {
        const qsizetype open = skipScriptBlanks(script, at + 2);
        if (open < script.size() && (script.at(open) == u'\'' || script.at(open) == u'"'))
            return open;
    }
    return -1;
}

void unpackInto(QStringView script, qsizetype &budget, int depth, QStringList &texts)
{
    qsizetype pos = 0;
    for (;;) {
        const qsizetype header = script.indexOf(packerHeader, pos);
        if (header < 0)
            return;
        const qsizetype open = argumentsAfter(script, header + packerHeader.size());
        if (open < 0)
            return; // no later header has arguments either
        // Headers before the arguments stand inside this call's body, and what was read as its
        // arguments is read once: the search goes on after them.
        qsizetype end = open;
        const std::optional<PackedCall> call = readArguments(script, open, end);
        pos = std::max(open + 1, end);
        if (!call)
            continue;
        const std::optional<QString> text = unpack(*call, budget);
        if (!text)
            continue;
        budget -= text->size();
        texts.append(*text);
        if (depth + 1 < maxDepth)
            unpackInto(*text, budget, depth + 1, texts);
    }
}

} // namespace

QStringList unpackScripts(QStringView script, qsizetype &budget)
{
    QStringList texts;
    unpackInto(script, budget, 0, texts);
    return texts;
}
