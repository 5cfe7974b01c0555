/*
 * Turns range text into the list indexes it names, or into a verdict plus the offending item.
 * "all" short-circuits; otherwise each comma item becomes a span, is checked against the list size
 * and is gathered into a set.
 */
#include "tasks/chapterrange.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <QSet>

namespace {

// Beyond every list, so a number too long to hold still reads as outside it.
constexpr qsizetype beyondAny = std::numeric_limits<qsizetype>::max();

std::optional<qsizetype> number(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    qsizetype value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Saturates instead of overflowing: once value passes (max - 9) / 10 it becomes beyondAny
        // and stays there, so an overlong number reads as outside the list, not as a wrapped small
        // one.
        value = value > (beyondAny - 9) / 10 ? beyondAny : value * 10 + (c.unicode() - u'0');
    }
    return value;
}

struct Span
{
    qsizetype first = 0;
    qsizetype last = 0; // -1 for the list's end
};

std::optional<Span> span(QStringView item, qsizetype listSize)
{
    const qsizetype dash = item.indexOf(u'-');
    if (dash < 0) {
        const auto only = number(item);
        return only ? std::optional(Span{*only, *only}) : std::nullopt;
    }
    const auto first = number(item.left(dash));
    if (!first)
        return std::nullopt;
    const QStringView rest = item.mid(dash + 1);
    // An open end stops at the list's end but never before first: "12-" on a 10-chapter list gives
    // 12 to 12, reported as outside rather than as nothing.
    if (rest.trimmed().isEmpty())
        return Span{*first, std::max(listSize, *first)};
    const auto last = number(rest);
    if (!last || *last < *first)
        return std::nullopt;
    return Span{*first, *last};
}

ChapterRange fault(ChapterRange::Verdict verdict, QStringView item, qsizetype listSize)
{
    ChapterRange range;
    range.verdict = verdict;
    range.item = item.trimmed().toString();
    range.listSize = listSize;
    return range;
}

} // namespace

ChapterRange parseChapterRange(const QString &text, qsizetype listSize)
{
    ChapterRange range;
    range.listSize = listSize;
    if (text.trimmed().compare(QStringLiteral("all"), Qt::CaseInsensitive) == 0) {
        range.verdict = ChapterRange::Verdict::Chosen;
        for (qsizetype i = 0; i < listSize; ++i)
            range.indexes.append(i);
        return range;
    }
    QSet<qsizetype> chosen;
    // An empty item, as from a trailing comma, fails number() and makes the whole text malformed.
    for (const QStringView item : QStringView(text).split(u',')) {
        const std::optional<Span> named = span(item, listSize);
        if (!named)
            return fault(ChapterRange::Verdict::Malformed, item, listSize);
        // first < 1 catches "0" and "0-3"; a backwards span never reaches here, since span()
        // rejects it.
        if (named->first < 1 || named->last > listSize)
            return fault(ChapterRange::Verdict::OutsideList, item, listSize);
        for (qsizetype position = named->first; position <= named->last; ++position)
            chosen.insert(position - 1);
    }
    range.verdict = ChapterRange::Verdict::Chosen;
    range.indexes = QList<qsizetype>(chosen.cbegin(), chosen.cend());
    std::sort(range.indexes.begin(), range.indexes.end());
    return range;
}
