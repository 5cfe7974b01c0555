/*
 * Decides whether a chapter list runs newest first by a vote over each pair of neighbours, and
 * reverses the list if so. step compares two chapters by their numbers when both have them and
 * they differ. Otherwise it compares the digit runs in their addresses, one by one.
 */
#include "web/readingorder.h"

#include <algorithm>
#include <QUrl>

namespace {

// The runs of digits in the address's path and query, as numbers.
QList<qint64> addressNumbers(const QString &address)
{
    const QUrl url(address);
    // The "?" between path and query ends a number at the end of the path, so "/c/120" gives 120.
    const QString text = url.path(QUrl::FullyEncoded) + u'?' + url.query(QUrl::FullyEncoded);
    QList<qint64> numbers;
    qint64 current = -1;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            // The value is capped at 10^12, so a long run of digits cannot overflow qint64.
            current = std::min<qint64>((current < 0 ? 0 : current * 10) + (c.unicode() - u'0'), 1'000'000'000'000);
        } else if (current >= 0) {
            numbers.append(current);
            current = -1;
        }
    }
    return numbers;
}

// +1 when `later` follows `earlier` in reading order, -1 when it comes before, 0 when unknown.
int step(const IndexChapter &earlier, const IndexChapter &later)
{
    if (earlier.number && later.number && *earlier.number != *later.number)
        return *later.number > *earlier.number ? 1 : -1;
    const QList<qint64> a = addressNumbers(earlier.address);
    const QList<qint64> b = addressNumbers(later.address);
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (i >= a.size())
            return 1; // "chapter-10-5" after "chapter-10"
        if (i >= b.size())
            return -1;
        if (a.at(i) != b.at(i))
            return b.at(i) > a.at(i) ? 1 : -1;
    }
    return 0;
}

} // namespace

bool readsNewestFirst(const QList<IndexChapter> &chapters)
{
    // A vote of 0, or a list of fewer than two chapters, gives false, so the order is kept.
    int balance = 0;
    for (qsizetype i = 1; i < chapters.size(); ++i)
        balance += step(chapters.at(i - 1), chapters.at(i));
    return balance < 0;
}

QList<IndexChapter> inReadingOrder(QList<IndexChapter> chapters)
{
    if (readsNewestFirst(chapters))
        std::reverse(chapters.begin(), chapters.end());
    return chapters;
}
