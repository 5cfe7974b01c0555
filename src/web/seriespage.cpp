/*
 * Decides whether a page is a series index. isSeriesPage needs a chapter list from
 * readChapterIndex. It then refuses pages that are themselves chapters (liesInAChapter). It also
 * refuses pages whose reading finds a picture with a sibling page beside it (showsOwnPicture). The
 * mode's reading runs only after the first two tests pass.
 */
#include "web/seriespage.h"

#include "web/addressshape.h"
#include "web/chapterindex.h"
#include "web/pagereading.h"
#include "web/readeraddress.h"

#include <QSet>
#include <QUrl>

namespace {

QString folderOf(const QUrl &url)
{
    const QString path = url.path();
    // "/c/5/2.html" gives "/c/5/"; a path without "/" gives an empty text.
    return path.left(path.lastIndexOf(u'/') + 1);
}

bool sameSite(const QUrl &a, const QUrl &b)
{
    // QUrl gives -1 for a port not written, so an address that writes its default port differs
    // from one that omits it.
    return a.scheme() == b.scheme() && a.host() == b.host() && a.port() == b.port();
}

// The page is a listed chapter, a page under a chapter's folder, or a chapter's page with a query
// of its own ("5.html" → "5.html?p=2").
bool liesInAChapter(const QUrl &page, const QList<IndexChapter> &chapters)
{
    const QString pageKey = addressKey(addressText(page));
    for (const IndexChapter &chapter : chapters) {
        const QUrl url(chapter.address);
        if (!sameSite(url, page))
            continue;
        if (addressKey(chapter.address) == pageKey)
            return true;
        const QString path = url.path();
        // The page's path must be longer than the folder's, so the folder itself matches only
        // through its key above.
        if (path.endsWith(u'/') && page.path().size() > path.size() && page.path().startsWith(path))
            return true;
        if (!url.hasQuery() && page.hasQuery() && page.path() == path)
            return true;
    }
    return false;
}

bool showsOwnPicture(const PageFindings &findings, const QUrl &page, const QList<IndexChapter> &chapters)
{
    if (findings.images.isEmpty())
        return false;
    QSet<QString> listed;
    for (const IndexChapter &chapter : chapters)
        listed.insert(addressKey(chapter.address));
    const AddressShape own(page);
    const QString pageKey = addressKey(addressText(page));
    for (const QString &candidate : findings.candidates) {
        const QUrl next = resolveAddress(page, cleanAddress(candidate));
        if (!next.isValid() || !sameSite(next, page))
            continue;
        const QString key = addressKey(addressText(next));
        // A candidate counts only when it is another page than this one and not a listed chapter.
        // It must also be in the same folder and have a sibling's shape. A cover linking to a
        // chapter, or a link to another series, fails these tests.
        if (key != pageKey && !listed.contains(key) && folderOf(next) == folderOf(page) &&
            AddressShape(next).isSiblingOf(own))
            return true;
    }
    return false;
}

} // namespace

bool isSeriesPage(const QString &pageText, const QString &pageAddress, const Mode &mode)
{
    const ChapterIndex index = readChapterIndex(pageText, pageAddress);
    if (!index)
        return false;
    const QUrl page(pageAddress);
    if (liesInAChapter(page, index.chapters))
        return false;
    return !showsOwnPicture(ReadPage(pageText, pageAddress, pageAddress, mode), page, index.chapters);
}
