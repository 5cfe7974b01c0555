#include "web/chapterlinks.h"

#include "web/chaptertitle.h"

#include <algorithm>
#include <cstdlib>
#include <QHash>
#include <QSet>
#include <utility>
#include <vector>

namespace {

struct Group
{
    qsizetype part = -1;     // the varying part
    QList<qsizetype> links;  // in page order, buttons left out
};

struct Tally
{
    int distinct = 0;
    int chapterLike = 0;
    int score() const { return distinct + 2 * chapterLike; }
};

Tally tally(const QList<IndexLink> &links, const QList<qsizetype> &members)
{
    std::vector<std::pair<int, bool>> ids;
    ids.reserve(members.size());
    for (const qsizetype member : members)
        ids.emplace_back(links.at(member).addressId, links.at(member).chapterLike);
    std::sort(ids.begin(), ids.end());
    Tally counted;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // The last of an address's links says whether any of them reads as a chapter.
        if (i + 1 == ids.size() || ids[i + 1].first != ids[i].first) {
            ++counted.distinct;
            counted.chapterLike += ids[i].second;
        }
    }
    return counted;
}

QHash<QString, Group> groupsByShape(const QList<IndexLink> &links)
{
    QHash<QString, Group> groups;
    groups.reserve(links.size() * 2);
    for (qsizetype i = 0; i < links.size(); ++i) {
        const IndexLink &link = links.at(i);
        if (link.sibling || link.button)
            continue;
        for (qsizetype part = 0; part < link.shape.partCount(); ++part) {
            const QString key = link.shape.varyingKey(part);
            if (key.isEmpty())
                continue;
            Group &group = groups[key];
            group.part = part;
            group.links.append(i);
        }
    }
    return groups;
}

// The best group's key; empty when no group holds a list.
QString bestShape(const QList<IndexLink> &links, const AddressShape &page, const QHash<QString, Group> &groups)
{
    QString best;
    Tally bestTally;
    qsizetype bestFirst = 0;
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        const Group &group = it.value();
        if (group.links.size() < 2)
            continue;
        const Tally counted = tally(links, group.links);
        const AddressShape &shape = links.at(group.links.first()).shape;
        if (counted.distinct < 2 || shape.namesOtherThanChapters(group.part) ||
            (counted.chapterLike * 2 < counted.distinct && !shape.carriesPage(page, group.part)))
            continue;
        const qsizetype first = links.at(group.links.first()).ordinal;
        // Ties go to the group that comes first, so the choice never depends on the hash's order.
        if (best.isEmpty() || counted.score() > bestTally.score() ||
            (counted.score() == bestTally.score() && first < bestFirst)) {
            best = it.key();
            bestTally = counted;
            bestFirst = first;
        }
    }
    return best;
}

struct Run
{
    QList<qsizetype> links;
    qsizetype rowGap = 0; // the links that stand between two chapters of the list's rows (the median)
};

// The group's links split where more links stand between two of them than the list's own rows
// hold (a date, a download link); the run with the best tally.
Run longestRun(const QList<IndexLink> &links, const QList<qsizetype> &members)
{
    QList<qsizetype> gaps;
    for (qsizetype i = 1; i < members.size(); ++i)
        gaps.append(links.at(members.at(i)).ordinal - links.at(members.at(i - 1)).ordinal - 1);
    QList<qsizetype> sorted = gaps;
    std::sort(sorted.begin(), sorted.end());
    const qsizetype median = sorted.isEmpty() ? 0 : sorted.at(sorted.size() / 2);
    const qsizetype allowed = std::max<qsizetype>(4, 3 * median);

    QList<qsizetype> best;
    int bestScore = 0;
    QList<qsizetype> run;
    const auto closeRun = [&] {
        if (const int score = tally(links, run).score(); best.isEmpty() || score > bestScore) {
            best = run;
            bestScore = score;
        }
        run.clear();
    };
    for (qsizetype i = 0; i < members.size(); ++i) {
        if (i > 0 && gaps.at(i - 1) > allowed)
            closeRun();
        run.append(members.at(i));
    }
    closeRun();
    return {best, median};
}

// Links inside the run on the list's path whose own shape is rare on the page and that name an
// extra, or carry a number alone in their shape: extras and specials named apart from the
// numbered chapters, not the links to a whole volume between them.
QList<qsizetype> oddLinksInside(const QList<IndexLink> &links, const QHash<QString, Group> &groups,
                                const Group &list, const QList<qsizetype> &run)
{
    const IndexLink &sample = links.at(run.first());
    const QString path = sample.shape.openKey(list.part);
    const qsizetype from = sample.ordinal;
    const qsizetype to = links.at(run.last()).ordinal;
    const int listSize = tally(links, run).distinct;
    const QSet<qsizetype> inRun(run.cbegin(), run.cend());
    QHash<QString, int> shapeSizes;
    const auto sizeOf = [&](const QString &key) {
        const auto found = shapeSizes.constFind(key);
        return found != shapeSizes.cend() ? *found : *shapeSizes.insert(key, tally(links, groups.value(key).links).distinct);
    };
    QList<qsizetype> odd;
    for (qsizetype i = 0; i < links.size(); ++i) {
        const IndexLink &link = links.at(i);
        if (link.ordinal <= from || link.ordinal >= to || inRun.contains(i) || link.sibling || link.button ||
            link.shape.partCount() != sample.shape.partCount() || link.shape.openKey(list.part) != path)
            continue;
        const QString own = link.shape.varyingKey(list.part);
        const int ownSize = own.isEmpty() ? 0 : sizeOf(own);
        if (ownSize * 2 < listSize && (namesExtra(link.title) || (ownSize <= 1 && chapterNumber(link.title))))
            odd.append(i);
    }
    return odd;
}

// Of each address, the link that reads as a chapter and stands among other chapters (no farther
// from them than the list's rows are from each other); then the kept links in page order.
QList<qsizetype> onePerAddress(const QList<IndexLink> &links, QList<qsizetype> members, qsizetype rowGap)
{
    std::sort(members.begin(), members.end());
    const auto neighbours = [&](qsizetype at) {
        const IndexLink &link = links.at(members.at(at));
        int count = 0;
        for (const qsizetype other : {at - 1, at + 1}) {
            if (other < 0 || other >= members.size())
                continue;
            const IndexLink &beside = links.at(members.at(other));
            count += beside.addressId != link.addressId && std::abs(beside.ordinal - link.ordinal) - 1 <= rowGap;
        }
        return count;
    };
    QHash<int, qsizetype> kept; // address → place in `members`
    for (qsizetype at = 0; at < members.size(); ++at) {
        const IndexLink &link = links.at(members.at(at));
        const auto found = kept.constFind(link.addressId);
        if (found == kept.cend()) {
            kept.insert(link.addressId, at);
            continue;
        }
        const IndexLink &held = links.at(members.at(*found));
        if (std::pair(link.chapterLike, neighbours(at)) > std::pair(held.chapterLike, neighbours(*found)))
            kept[link.addressId] = at;
    }
    QList<qsizetype> chosen;
    for (const qsizetype at : std::as_const(kept))
        chosen.append(members.at(at));
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

} // namespace

ChapterLinks chooseChapterLinks(const QList<IndexLink> &links, const AddressShape &page, const QString &knownShape)
{
    const QHash<QString, Group> groups = groupsByShape(links);
    const QString shape = knownShape.isEmpty() ? bestShape(links, page, groups) : knownShape;
    const auto found = groups.constFind(shape);
    if (shape.isEmpty() || found == groups.cend())
        return {};
    const Run run = longestRun(links, found->links);
    return {shape, onePerAddress(links, run.links + oddLinksInside(links, groups, *found, run.links), run.rowGap)};
}
