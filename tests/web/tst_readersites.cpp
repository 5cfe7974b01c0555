/*
 * Serves each fixture site from a loopback HTTP server and walks chapter 1 from its first page,
 * then compares the image list, the questions asked and the pages requested. SiteWalk owns the
 * server and the result text and starts the walk, using the fetcher, walk, board, input and mode
 * it gets from WalkParts. useReaderMode loads the preset Reader mode into that mode before run,
 * while normalReadsThemAsBefore leaves the mode as SiteWalk builds it. Expected addresses write
 * the server's own address as {origin}, since it is only known from server.url, and withOrigin
 * fills it in.
 */
#include "app/modefile.h"
#include "fixturesite.h"
#include "loopbackserver.h"
#include "walkparts.h"
#include "web/httppagefetcher.h"

#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

// Chapter 1 of each fixture site (tests/support/fixtures/sites), walked over HTTP as a user would
// walk it: with the preset Reader mode, and with the preset Normal mode as it has always read them.

namespace {

// The fetcher, walk, board, input and mode used here are not declared in this struct, so they come
// from WalkParts<HttpPageFetcher>; this struct adds the server the fetcher talks to and the text
// the walk writes its image list into.
struct SiteWalk : WalkParts<HttpPageFetcher>
{
    LoopbackServer server;
    QString result;

    SiteWalk() { fetcher.setTimeLimit(5s); }

    ImageWalk::Outcome run(const QString &site, const QString &firstPath)
    {
        // A missing fixture ends the whole program through qFatal instead of failing one row.
        if (!serveFixtureSite(server, site))
            qFatal("fixture site %s missing", qPrintable(site));
        const QString first = server.url(firstPath);
        // The task is added to the board before the walk starts; as the board's first task, it is
        // the one readerWalksChapterOne reads back as task(0). Each address the walk writes into
        // result ends with \r\n, as the expected texts show.
        return walk.BuildImageList(first, board.addTask(QStringLiteral("chapter"), first), result);
    }
    // Addresses on the server written as "{origin}/path".
    QString withOrigin(QString text) const { return text.replace(QStringLiteral("{origin}"), server.url({})); }
    QStringList fetchedTargets() const
    {
        QStringList targets;
        // Targets come in the order the server received them, with path and query as sent and
        // decoded as Latin-1. The expected lists hold pages only, so picture files are listed in
        // result but never requested.
        for (const LoopbackRequest &request : server.requests())
            targets.append(QString::fromLatin1(request.target));
        return targets;
    }
};

// The preset Reader mode, as start-up writes it.
void useReaderMode(Mode &mode)
{
    // The directory and what WriteReaderMode puts in it are removed when dir goes out of scope, so
    // LoadMode must have read everything into mode before this returns.
    QTemporaryDir dir;
    WriteReaderMode(dir.path());
    QVERIFY(LoadMode(dir.path(), QStringLiteral("Reader"), mode));
}

// Fills %1 of pattern with each number in turn: /paged/ch1/%1.html with 1, 2, 3 gives the three
// page paths.
QStringList numbered(const QString &pattern, const QStringList &numbers)
{
    QStringList list;
    for (const QString &number : numbers)
        list.append(pattern.arg(number));
    return list;
}

} // namespace

class TestReaderSites final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readerWalksChapterOne_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QStringList>("images");
        QTest::addColumn<QStringList>("fetched"); // every request, in order
        const QStringList three{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
        const QStringList five{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                               QStringLiteral("5")};

        // Three pages with one picture each; the walk stops at the chapter's last page without
        // asking for another.
        QTest::newRow("paged, next link beside the picture")
            << "paged" << "/paged/ch1/1.html" << numbered(QStringLiteral("{origin}/paged/img/ch1/0%1.jpg"), three)
            << numbered(QStringLiteral("/paged/ch1/%1.html"), three);
        // The last page's rel=next is requested, which shows chapter 2 starts there, yet none of
        // its pictures are listed.
        QTest::newRow("relative rel=next, the last one into chapter 2")
            << "relnext" << "/rel/c1/1/" << numbered(QStringLiteral("{origin}/rel/img/c1-%1.png"), three)
            << numbered(QStringLiteral("/rel/c1/%1/"), three) + QStringList{QStringLiteral("/rel/c2/1/")};
        // A single page whose pictures sit on another host; those addresses are kept whole.
        QTest::newRow("long strip at full addresses")
            << "strip" << "/strip/comic/ch1/" << numbered(QStringLiteral("http://cdn.strip.test/comic/ch1/00%1.jpg"), five)
            << QStringList{QStringLiteral("/strip/comic/ch1/")};
        // The addresses listed are the real pictures, not the placeholders that Normal mode
        // returns for the same page.
        QTest::newRow("lazy strip, placeholders in src")
            << "lazy" << "/lazy/ch1.html" << numbered(QStringLiteral("{origin}/lazy/img/ch1/0%1.jpg"), five)
            << QStringList{QStringLiteral("/lazy/ch1.html")};
        // Five pictures from two pages; the link to the series page at the end is never requested.
        QTest::newRow("line breaks in attributes, the strip's last link to the series page, never fetched")
            << "linebreaks" << "/nl/ch1/p1.html" << numbered(QStringLiteral("{origin}/nl/img/ch1/0%1.jpg"), five)
            << QStringList{QStringLiteral("/nl/ch1/p1.html"), QStringLiteral("/nl/ch1/p2.html")};
        QTest::newRow("pictures listed in a script")
            << "script" << "/sc/view/ch1.html" << numbered(QStringLiteral("{origin}/sc/img/c1/0%1.webp"), three)
            << QStringList{QStringLiteral("/sc/view/ch1.html")};
        // The advertisement that Normal mode lists, and asks about, is left out.
        QTest::newRow("advertisement beside the wrapped picture")
            << "advert" << "/ad/ch1/1.html" << numbered(QStringLiteral("{origin}/ad/img/ch1/0%1.jpg"), three)
            << numbered(QStringLiteral("/ad/ch1/%1.html"), three);
        // Two pictures per page, named relative to a base href; the pages differ only by query,
        // which fetchedTargets keeps.
        QTest::newRow("two pictures a page, base href")
            << "twoimages" << "/two/view.php?id=1-1"
            << numbered(QStringLiteral("{origin}/two/store/ch1/%1.jpg"),
                        {QStringLiteral("01a"), QStringLiteral("01b"), QStringLiteral("02a"), QStringLiteral("02b"),
                         QStringLiteral("03a"), QStringLiteral("03b")})
            << numbered(QStringLiteral("/two/view.php?id=1-%1"), three);
        // The redirecting link and its target are both requested, yet no chapter 2 picture is
        // listed, unlike in Normal mode.
        QTest::newRow("last page redirects into chapter 2")
            << "redirect" << "/rd/ch1/1.html" << numbered(QStringLiteral("{origin}/rd/img/ch1/0%1.jpg"), three)
            << numbered(QStringLiteral("/rd/ch1/%1.html"), three) +
                   QStringList{QStringLiteral("/rd/next?from=ch1"), QStringLiteral("/rd/ch2/1.html")};
        // The last link, to /, is requested and adds nothing to the list.
        QTest::newRow("last link to the site's root")
            << "siteroot" << "/root/comic/ch1/1.html" << numbered(QStringLiteral("{origin}/root/img/ch1/0%1.jpg"), three)
            << numbered(QStringLiteral("/root/comic/ch1/%1.html"), three) + QStringList{QStringLiteral("/")};
        // The commas in w_1440,q_90 are part of the address and do not end the srcset candidate;
        // the series page is requested last.
        QTest::newRow("largest picture of a srcset, commas in its path")
            << "srcset" << "/ss/manga/ch1/1.html" << numbered(QStringLiteral("{origin}/ss/cdn/w_1440,q_90/ch1/0%1.jpg"), three)
            << numbered(QStringLiteral("/ss/manga/ch1/%1.html"), three) + QStringList{QStringLiteral("/ss/manga/")};

        const QStringList four{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
        // Both packed rows request only the first page, because the whole list comes from the
        // unpacked script.
        QTest::newRow("packed script, file names and their folder")
            << "packed" << "/pk/manhua/12/1.html" << numbered(QStringLiteral("{origin}/pk/pic/12/1/00%1.jpg"), four)
            << QStringList{QStringLiteral("/pk/manhua/12/1.html")};
        QTest::newRow("packed script at radix 36, full addresses")
            << "packedradix" << "/pr/read/7/1/" << numbered(QStringLiteral("http://img.pr.test/comic/7/1/p0%1.webp"), three)
            << QStringList{QStringLiteral("/pr/read/7/1/")};
        QTest::newRow("pages drawn as backgrounds by inline styles")
            << "bginline" << "/bi/ch1.html" << numbered(QStringLiteral("{origin}/bi/img/ch1/0%1.jpg"), three)
            << QStringList{QStringLiteral("/bi/ch1.html")};
        QTest::newRow("pages drawn as backgrounds by <style> rules")
            << "bgstyle" << "/bs/ch1/1.html" << numbered(QStringLiteral("{origin}/bs/img/ch1/0%1.jpg"), three)
            << numbered(QStringLiteral("/bs/ch1/%1.html"), three);
        QTest::newRow("pages listed in a select box")
            << "selectpage" << "/sp/ch1/1.html" << numbered(QStringLiteral("{origin}/sp/img/ch1/0%1.jpg"), three)
            << numbered(QStringLiteral("/sp/ch1/%1.html"), three);
        // The relative values of the select are read against the chapter folder /sr/comic/5/,
        // giving /sr/comic/5/2.html and /sr/comic/5/3.html.
        QTest::newRow("pages listed in a select box, relative values")
            << "selectrelative" << "/sr/comic/5/" << numbered(QStringLiteral("{origin}/sr/pic/5/00%1.jpg"), three)
            << QStringList{QStringLiteral("/sr/comic/5/"), QStringLiteral("/sr/comic/5/2.html"),
                           QStringLiteral("/sr/comic/5/3.html")};
        // Four pages reached through navigation in scripts, each requested once.
        QTest::newRow("next pages behind scripts")
            << "scriptnext" << "/sn/ch1/1.html" << numbered(QStringLiteral("{origin}/sn/img/ch1/0%1.jpg"), four)
            << numbered(QStringLiteral("/sn/ch1/%1.html"), four);
        // The strip's Next leads to another chapter and is never requested; the row after it does
        // the same with rel=next.
        QTest::newRow("a strip whose Next is the next chapter")
            << "stripnext" << "/sx/series/hero/chapter-1" << numbered(QStringLiteral("{origin}/sx/cdn/hero/1/0%1.jpg"), four)
            << QStringList{QStringLiteral("/sx/series/hero/chapter-1")};
        QTest::newRow("a strip whose rel=next and 下一章 are the next chapter")
            << "stripcn" << "/tc/comic/88/1001.html" << numbered(QStringLiteral("{origin}/tc/pic/88/1001/%1.jpg"), three)
            << QStringList{QStringLiteral("/tc/comic/88/1001.html")};
        // The loading image in the picture box is not taken; the four pictures come from a script,
        // at full addresses on another host.
        QTest::newRow("a loader in the box, the list in a script")
            << "loader" << "/lo/comic/ch1" << numbered(QStringLiteral("https://img.lo.test/c/1/0%1.jpg"), four)
            << QStringList{QStringLiteral("/lo/comic/ch1")};
        QTest::newRow("a small GIF in the box, the list in a script")
            << "loadergif" << "/lg/ch1.html" << numbered(QStringLiteral("{origin}/lg/img/ch1/0%1.png"), three)
            << QStringList{QStringLiteral("/lg/ch1.html")};
        // The series folder contains banner, as does the advertisement's file name in the advert
        // row, and its pictures are still listed, from two pages.
        QTest::newRow("a keyword in the series' folder")
            << "kwfolder" << "/kw/manga/banner-of-the-stars/ch1/1.html"
            << numbered(QStringLiteral("{origin}/kw/manga/banner-of-the-stars/ch1/0%1.jpg"), {QStringLiteral("1"), QStringLiteral("2")})
            << numbered(QStringLiteral("/kw/manga/banner-of-the-stars/ch1/%1.html"), {QStringLiteral("1"), QStringLiteral("2")});
        // placeholder appears in the host and folder of the real pictures; the blank.gif and the
        // 300x250 advertisement from another host, which Normal mode lists, are dropped.
        QTest::newRow("a keyword in the host and folder")
            << "kwhost" << "/kh/ch1.html"
            << numbered(QStringLiteral("http://placeholder-cdn.kh.test/uploads/placeholder-king/ch1/0%1.jpg"), three)
            << QStringList{QStringLiteral("/kh/ch1.html")};
    }
    void readerWalksChapterOne()
    {
        QFETCH(QString, site);
        QFETCH(QString, first);
        QFETCH(QStringList, images);
        QFETCH(QStringList, fetched);
        SiteWalk walk;
        useReaderMode(walk.mode);
        QCOMPARE(walk.run(site, first), ImageWalk::Outcome::Finished);
        // Each address in result ends with \r\n, so splitting leaves an empty last item, matched
        // by the appended empty string. Joining with spaces lets withOrigin fill in every expected
        // address at once, which works because no address holds a space.
        QCOMPARE(walk.result.split(QStringLiteral("\r\n")), walk.withOrigin(images.join(u' ')).split(u' ') << QString());
        // Reader mode asks the user nothing on any of these sites.
        QCOMPARE(walk.input.asked.size(), 0);
        QCOMPARE(walk.fetchedTargets(), fetched);
        // The board's last state for the chapter task must be the message that all links were
        // found and downloading starts.
        QCOMPARE(walk.board.task(0).states.last(), QStringLiteral("链接已全部被找到!开始下载..."));
    }

    // What the Normal mode has always made of the same pages: questions left unanswered end the walk.
    void normalReadsThemAsBefore_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("questions");
        QTest::newRow("paged") << "paged" << "/paged/ch1/1.html" << "{origin}/paged/img/ch1/01.jpg\r\n" << 0;
        // Normal mode returns the relative src as written, without resolving it.
        QTest::newRow("relnext") << "relnext" << "/rel/c1/1/" << "../../img/c1-1.png\r\n" << 0;
        QTest::newRow("strip") << "strip" << "/strip/comic/ch1/"
                               << "http://cdn.strip.test/comic/ch1/001.jpg\r\nhttp://cdn.strip.test/comic/ch1/002.jpg\r\n"
                                  "http://cdn.strip.test/comic/ch1/003.jpg\r\nhttp://cdn.strip.test/comic/ch1/004.jpg\r\n"
                                  "http://cdn.strip.test/comic/ch1/005.jpg\r\n"
                               << 0;
        // Placeholders come back as they stand, including an inline data address and an empty
        // line.
        QTest::newRow("lazy") << "lazy" << "/lazy/ch1.html"
                              << "data:image/gif;base64,R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7\r\n"
                                 "{origin}/lazy/static/loading.gif\r\n\r\n{origin}/lazy/static/blank.gif\r\n"
                                 "{origin}/lazy/img/ch1/04.jpg\r\n{origin}/lazy/img/ch1/05.jpg\r\n"
                              << 0;
        // Line breaks and tabs inside the attributes stay part of each address.
        QTest::newRow("linebreaks") << "linebreaks" << "/nl/ch1/p1.html"
                                    << "\n\t\t\t\t/nl/img/ch1/01.jpg\n\t\t\t\r\n\t/nl/img/ch1/02.jpg\t\r\n"
                                       "\n/nl/img/ch1/03.jpg\r\n"
                                    << 0;
        QTest::newRow("script") << "script" << "/sc/view/ch1.html" << "{origin}/sc/static/loading.gif\r\n" << 0;
        // The banner is listed beside the picture, and one question is asked.
        QTest::newRow("advert") << "advert" << "/ad/ch1/1.html"
                                << "{origin}/ad/img/ch1/01.jpg\r\n{origin}/ad/ads/banner-300x250.jpg\r\n" << 1;
        // Bare relative names, and one question.
        QTest::newRow("twoimages") << "twoimages" << "/two/view.php?id=1-1" << "01a.jpg\r\n01b.jpg\r\n" << 1;
        // Here Normal mode goes on into chapter 2 and lists two of its pictures.
        QTest::newRow("redirect") << "redirect" << "/rd/ch1/1.html"
                                  << "{origin}/rd/img/ch1/01.jpg\r\n{origin}/rd/img/ch1/02.jpg\r\n"
                                     "{origin}/rd/img/ch1/03.jpg\r\n{origin}/rd/img/ch2/01.jpg\r\n"
                                     "{origin}/rd/img/ch2/02.jpg\r\n"
                                  << 0;
        // After the link to the site's root, a chapter 7 picture is listed twice.
        QTest::newRow("siteroot") << "siteroot" << "/root/comic/ch1/1.html"
                                  << "{origin}/root/img/ch1/01.jpg\r\n{origin}/root/img/ch1/02.jpg\r\n"
                                     "{origin}/root/img/ch1/03.jpg\r\n{origin}/root/img/ch7/02.jpg\r\n"
                                     "{origin}/root/img/ch7/02.jpg\r\n"
                                  << 0;
        // A single empty line, where Reader mode finds four pictures.
        QTest::newRow("packed") << "packed" << "/pk/manhua/12/1.html" << "\r\n" << 0;
        QTest::newRow("packedradix") << "packedradix" << "/pr/read/7/1/" << "{origin}/pr/static/blank.png\r\n" << 0;
        // No pictures at all, so the result is empty rather than one empty line.
        QTest::newRow("bginline") << "bginline" << "/bi/ch1.html" << "" << 0;
        QTest::newRow("bgstyle") << "bgstyle" << "/bs/ch1/1.html" << "" << 0;
        QTest::newRow("selectpage") << "selectpage" << "/sp/ch1/1.html" << "{origin}/sp/img/ch1/01.jpg\r\n" << 0;
        QTest::newRow("selectrelative") << "selectrelative" << "/sr/comic/5/" << "" << 0;
        QTest::newRow("scriptnext") << "scriptnext" << "/sn/ch1/1.html" << "{origin}/sn/img/ch1/01.jpg\r\n" << 0;
        QTest::newRow("stripnext") << "stripnext" << "/sx/series/hero/chapter-1"
                                   << "{origin}/sx/cdn/hero/1/01.jpg\r\n{origin}/sx/cdn/hero/1/02.jpg\r\n"
                                      "{origin}/sx/cdn/hero/1/03.jpg\r\n{origin}/sx/cdn/hero/1/04.jpg\r\n"
                                   << 0;
        QTest::newRow("stripcn") << "stripcn" << "/tc/comic/88/1001.html"
                                 << "{origin}/tc/pic/88/1001/1.jpg\r\n{origin}/tc/pic/88/1001/2.jpg\r\n"
                                    "{origin}/tc/pic/88/1001/3.jpg\r\n"
                                 << 0;
        QTest::newRow("loader") << "loader" << "/lo/comic/ch1" << "{origin}/lo/static/ring.svg\r\n" << 0;
        QTest::newRow("loadergif") << "loadergif" << "/lg/ch1.html" << "{origin}/lg/static/wait.gif\r\n" << 0;
        QTest::newRow("kwfolder") << "kwfolder" << "/kw/manga/banner-of-the-stars/ch1/1.html"
                                  << "{origin}/kw/manga/banner-of-the-stars/ch1/01.jpg\r\n"
                                     "{origin}/kw/manga/banner-of-the-stars/ch1/02.jpg\r\n"
                                  << 0;
        QTest::newRow("kwhost") << "kwhost" << "/kh/ch1.html"
                                << "http://placeholder-cdn.kh.test/uploads/placeholder-king/ch1/01.jpg\r\n"
                                   "http://placeholder-cdn.kh.test/uploads/placeholder-king/ch1/02.jpg\r\n"
                                   "http://placeholder-cdn.kh.test/uploads/placeholder-king/ch1/03.jpg\r\n"
                                   "{origin}/kh/static/blank.gif\r\nhttp://ads.kh.test/serve/300x250.jpg\r\n"
                                << 0;
    }
    void normalReadsThemAsBefore()
    {
        QFETCH(QString, site);
        QFETCH(QString, first);
        QFETCH(QString, result);
        QFETCH(int, questions);
        SiteWalk walk;
        // No mode is loaded, so the walk runs with mode as SiteWalk builds it.
        QCOMPARE(walk.run(site, first), ImageWalk::Outcome::Finished);
        // The raw text is compared, line ends and blanks included.
        QCOMPARE(walk.result, walk.withOrigin(result));
        // The walk still finishes when questions go unanswered, and their number is part of the
        // expected outcome.
        QCOMPARE(walk.input.asked.size(), questions);
    }
};

// Runs without a GUI application; the moc include supplies the Q_OBJECT code for the class in this
// file.
QTEST_GUILESS_MAIN(TestReaderSites)
#include "tst_readersites.moc"
