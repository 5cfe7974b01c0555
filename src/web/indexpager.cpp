#include "web/indexpager.h"

#include "web/readeraddress.h"

#include <algorithm>
#include <array>
#include <QSet>

namespace {

constexpr std::array<QStringView, 9> nextWords{u"下一页", u"下页", u"下一頁", u"后页", u"next", u"›", u"»",
                                               u">", u"次へ"};

bool saysNextPage(const QString &title)
{
    const QString lower = title.toLower();
    if (lower.contains(QStringLiteral("chapter")) || lower.contains(u'话') || lower.contains(u'話'))
        return false;
    for (const QStringView word : nextWords) {
        if (lower == word || (word.size() > 1 && lower.contains(word)))
            return true;
    }
    return false;
}

// The page number a link's text is; 0 when it is none.
int pageNumber(const QString &title)
{
    if (title.isEmpty() || title.size() > 6)
        return 0;
    for (const QChar c : title) {
        if (c < u'0' || c > u'9')
            return 0;
    }
    return title.toInt();
}

// The shape in which the run of digits reading `number` varies (the last such run); empty when
// the address carries no such run.
QString numberedShape(const AddressShape &shape, qint64 number)
{
    QString found;
    for (const AddressShape::NumberRun &run : shape.numberRuns()) {
        if (run.value == number)
            found = run.key;
    }
    return found;
}

// The number the address carries in the shape's varying run; -1 when it has not that shape.
qint64 numberIn(const AddressShape &shape, const QString &key)
{
    for (const AddressShape::NumberRun &run : shape.numberRuns()) {
        if (run.key == key)
            return run.value;
    }
    return -1;
}

struct Numbered
{
    qsizetype link;
    int number;
    QString shape;
};

// The first numbered links that share one shape, in page order.
QList<Numbered> numberedPages(const QList<IndexLink> &links, qsizetype listEnd)
{
    QList<Numbered> found;
    for (qsizetype i = 0; i < links.size(); ++i) {
        const IndexLink &link = links.at(i);
        const int number = link.ordinal > listEnd ? pageNumber(link.title) : 0;
        if (number <= 0)
            continue;
        // Some pagers count from 0 in the address.
        QString shape = numberedShape(link.shape, number);
        if (shape.isEmpty())
            shape = numberedShape(link.shape, number - 1);
        if (!shape.isEmpty())
            found.append({i, number, shape});
    }
    if (found.isEmpty())
        return {};
    const QString first = found.first().shape;
    found.removeIf([&first](const Numbered &numbered) { return numbered.shape != first; });
    return found;
}

void addPage(IndexPager &pager, QSet<QString> &seen, const QString &address, int number)
{
    const QString key = addressKey(address);
    if (seen.contains(key))
        return;
    seen.insert(key);
    pager.pages.append({address, number});
}

// A next page without numbers beside it: the page's sibling, or the page's address with one
// numbered part more.
bool followsPage(const AddressShape &page, const IndexLink &link)
{
    if (link.sibling)
        return true;
    if (link.shape.partCount() != page.partCount() + 1)
        return false;
    for (qsizetype extra = 0; extra < link.shape.partCount(); ++extra) {
        qsizetype same = 0;
        for (qsizetype i = 0, j = 0; i < link.shape.partCount() && j < page.partCount(); ++i) {
            if (i == extra)
                continue;
            if (link.shape.part(i) != page.part(j++))
                break;
            ++same;
        }
        if (same == page.partCount() && !link.shape.varyingKey(extra).isEmpty())
            return true;
    }
    return false;
}

} // namespace

IndexPager findIndexPager(const QList<IndexLink> &links, qsizetype listEnd, const QString &pageAddress)
{
    IndexPager pager;
    const QString ownKey = addressKey(pageAddress);
    const AddressShape own{QUrl(ownKey)};
    QSet<QString> seen{ownKey};
    const QList<Numbered> numbered = numberedPages(links, listEnd);

    QSet<int> numbers;
    int offset = 0; // page number minus the number in the address
    if (!numbered.isEmpty()) {
        const Numbered &sample = numbered.first();
        offset = sample.number - int(numberIn(links.at(sample.link).shape, sample.shape));
        for (const Numbered &page : numbered)
            numbers.insert(page.number);
        const qint64 inOwn = numberIn(own, numbered.first().shape);
        if (inOwn >= 0)
            pager.ownNumber = int(inOwn) + offset;
        else
            while (numbers.contains(pager.ownNumber))
                ++pager.ownNumber;
        for (const Numbered &page : numbered) {
            if (page.number != pager.ownNumber)
                addPage(pager, seen, links.at(page.link).address, page.number);
        }
    }
    for (const IndexLink &link : links) {
        if (link.ordinal <= listEnd || !saysNextPage(link.title))
            continue;
        if (numbered.isEmpty()) {
            if (followsPage(own, link))
                addPage(pager, seen, link.address, pager.ownNumber + 1);
        } else if (const qint64 number = numberIn(link.shape, numbered.first().shape); number >= 0) {
            addPage(pager, seen, link.address, int(number) + offset);
        }
    }
    std::stable_sort(pager.pages.begin(), pager.pages.end(),
                     [](const PagerLink &a, const PagerLink &b) { return a.number < b.number; });
    return pager;
}
