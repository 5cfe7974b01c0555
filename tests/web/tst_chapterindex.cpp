/*
 * Checks how chapter lists are read from series index pages. readChapterIndex is run on stored
 * fixture pages and on hand-written pages that are not indexes. SeriesIndexReader follows a paged
 * index, once through a real loopback server and once through a fake fetcher with a page missing.
 * chapterNumber is checked on single titles. Results are compared as one line per chapter, with
 * the site's origin replaced by {origin} so expected lines don't depend on the server's port.
 */
#include "fakepagefetcher.h"
#include "fixturesite.h"
#include "loopbackserver.h"
#include "web/chapterindex.h"
#include "web/chaptertitle.h"
#include "web/httppagefetcher.h"
#include "web/seriesindexreader.h"

#include <QTest>

using namespace std::chrono_literals;

// Series index pages of our own (tests/support/fixtures/sites/index-*), each with the things a
// real one puts beside its list: buttons, sidebars of other series, tags, comments, pagers.

namespace {

// Address the fixture pages are read as coming from, and the prefix that lines() shortens.
const QString origin = QStringLiteral("http://comic.test");

// A chapter as one line: "title | number | address", "-" for no number.
QStringList lines(const QList<IndexChapter> &chapters, const QString &siteOrigin)
{
    QStringList out;
    for (const IndexChapter &chapter : chapters) {
        QString address = chapter.address;
        // Only an address starting with the origin is shortened; any other is kept whole, so a
        // link to another site would show in full.
        if (address.startsWith(siteOrigin))
            address.replace(0, siteOrigin.size(), QStringLiteral("{origin}"));
        // A missing number prints "-", and QString::number prints 12.0 as "12" and 2.5 as "2.5",
        // e.g. "Chapter 2.5: Interlude | 2.5 | {origin}/manga/sky-garden/chapter-2-5/".
        out.append(QStringLiteral("%1 | %2 | %3")
                       .arg(chapter.title, chapter.number ? QString::number(*chapter.number) : QStringLiteral("-"),
                            address));
    }
    return out;
}

} // namespace

class TestChapterIndex final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsEachIndex_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("chapters");

        // Titles of the newest-first fixture. The expected list is ascending, so the reader must
        // give chapters oldest first whatever order the page shows.
        const QStringList newest{QStringLiteral("第1话 启程"),   QStringLiteral("第2话 港口"), QStringLiteral("第3话 雨夜"),
                                 QStringLiteral("第4话 灯塔"),   QStringLiteral("第5话 旧友"), QStringLiteral("第6话 风暴"),
                                 QStringLiteral("第7话 沉船"),   QStringLiteral("第8话 海图"), QStringLiteral("第9话 岛屿"),
                                 QStringLiteral("第10话 守夜人"), QStringLiteral("第11话 约定"), QStringLiteral("第12话 归途")};
        QStringList newestLines;
        for (int n = 1; n <= 12; ++n)
            newestLines.append(
                QStringLiteral("%1 | %2 | {origin}/manhua/1024/%3.html").arg(newest.at(n - 1)).arg(n).arg(88000 + n));
        QTest::newRow("newest first, buttons, sidebar of other series, a title over lines")
            << "index-newest" << "/manhua/1024/" << "星之旅人" << newestLines;

        const QStringList names{QStringLiteral("Arrival"),      QStringLiteral("The Old Mill"), QStringLiteral("Lanterns"),
                                QStringLiteral("Crossing"),     QStringLiteral("Ash and Salt"), QStringLiteral("The Archive"),
                                QStringLiteral("Night Market"), QStringLiteral("Return"),       QStringLiteral("Harvest")};
        QStringList tableLines;
        // The number appears in the title and in the ch= query, e.g. n = 3 gives "Chapter 3:
        // Lanterns | 3 | {origin}/comic/read.php?id=77&ch=3".
        for (int n = 1; n <= 9; ++n)
            tableLines.append(QStringLiteral("Chapter %1: %2 | %1 | {origin}/comic/read.php?id=77&ch=%1").arg(n).arg(names.at(n - 1)));
        QTest::newRow("oldest first in a table with dates and groups, a comment linking a chapter")
            << "index-table" << "/comic/view.php?id=77" << "The Lantern Road" << tableLines;

        QStringList volumeLines;
        const QString seasons = QStringLiteral("春夏秋冬风花雪月星");
        for (int n = 1; n <= 9; ++n)
            volumeLines.append(QStringLiteral("第%1章 %2 | %1 | {origin}/book/3/chapter-%1/").arg(n).arg(seasons.at(n - 1)));
        QTest::newRow("volumes, newest first, whole-volume links between them")
            << "index-volumes" << "/book/3/" << "四季书" << volumeLines;

        // The unnumbered extra keeps its place between chapters 3 and 4, and 2.5 and 4.5 stay
        // between their neighbours. Addresses resolve against the page's base address.
        QTest::newRow("decimal and extra chapters between numbered ones, base address")
            << "index-extras" << "/manga/sky-garden/" << "Sky Garden"
            << QStringList{QStringLiteral("Chapter 1 | 1 | {origin}/manga/sky-garden/chapter-1/"),
                           QStringLiteral("Chapter 2 | 2 | {origin}/manga/sky-garden/chapter-2/"),
                           QStringLiteral("Chapter 2.5: Interlude | 2.5 | {origin}/manga/sky-garden/chapter-2-5/"),
                           QStringLiteral("Vol.1 Chapter 3 | 3 | {origin}/manga/sky-garden/chapter-3/"),
                           QStringLiteral("番外 海边的一天 | - | {origin}/manga/sky-garden/extra-1/"),
                           QStringLiteral("Chapter 4 | 4 | {origin}/manga/sky-garden/chapter-4/"),
                           QStringLiteral("Chapter 4.5 | 4.5 | {origin}/manga/sky-garden/chapter-4-5/"),
                           QStringLiteral("Chapter 5 | 5 | {origin}/manga/sky-garden/chapter-5/")};

        // The chapters exist only in the page's embedded JSON data, not as links in its markup.
        QTest::newRow("framework page, the list only in its JSON data")
            << "index-json" << "/title/9" << "Night Radio"
            << QStringList{QStringLiteral("Ep. 1 - The Signal | 1 | {origin}/title/9/episode/9101"),
                           QStringLiteral("Ep. 2 - Static | 2 | {origin}/title/9/episode/9102"),
                           QStringLiteral("Ep. 3 - Frequency | 3 | {origin}/title/9/episode/9103"),
                           QStringLiteral("Ep. 4 - Dead Air | 4 | {origin}/title/9/episode/9104"),
                           QStringLiteral("Ep. 5 - Broadcast | 5 | {origin}/title/9/episode/9105")};
    }
    void readsEachIndex()
    {
        QFETCH(QString, site);
        QFETCH(QString, path);
        QFETCH(QString, title);
        QFETCH(QStringList, chapters);
        // The fixture is read as if fetched from origin + path, so its relative links resolve
        // against that address.
        const ChapterIndex index = readChapterIndex(fixtureSitePage(site, QStringLiteral("index.html")), origin + path);
        QCOMPARE(index.verdict, ChapterIndex::Verdict::Found);
        QCOMPARE(index.title, title);
        QCOMPARE(lines(index.chapters, origin), chapters);
        // These fixtures are single-page indexes, so no further pages are named.
        QVERIFY(index.furtherPages.isEmpty());
    }

    void pagesThatAreNoIndex_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("address");
        QTest::newRow("empty") << "" << "http://comic.test/";
        // Only a previous link, a next link and a link to the contents: neighbours, not a list.
        QTest::newRow("a chapter's page with its neighbours")
            << "<html><body><a href=\"/c/12/4.html\">上一话</a> <img src=\"/p/5/01.jpg\"> <a href=\"/c/12/6.html\">下一话</a>"
               " <a href=\"/c/12/\">目录</a></body></html>"
            << "http://comic.test/c/12/5.html";
        // Newest chapters of three different series, each beside its series link, plus user links.
        QTest::newRow("a home page of other series' newest chapters")
            << "<html><body><a href=\"/c/1/\">A</a> <a href=\"/c/1/301.html\">第30话</a><a href=\"/c/2/\">B</a> "
               "<a href=\"/c/2/455.html\">第4话</a><a href=\"/c/3/\">C</a> <a href=\"/c/3/127.html\">第9话</a>"
               "<a href=\"/user/5\">u</a><a href=\"/user/6\">v</a><a href=\"/user/7\">w</a></body></html>"
            << "http://comic.test/";
        QTest::newRow("tags and users only")
            << "<html><body><a href=\"/tag/1\">1</a><a href=\"/tag/2\">2</a><a href=\"/tag/3\">3</a>"
               "<a href=\"/member/10\">a</a><a href=\"/member/11\">b</a></body></html>"
            << "http://comic.test/c/1/";
        // The links would be fine, but the page address is not a web address, so no list is
        // reported.
        QTest::newRow("no web address") << "<a href=\"/c/1.html\">1</a><a href=\"/c/2.html\">2</a>" << "about:blank";
    }
    void pagesThatAreNoIndex()
    {
        QFETCH(QString, page);
        QFETCH(QString, address);
        const ChapterIndex index = readChapterIndex(page, address);
        QCOMPARE(index.verdict, ChapterIndex::Verdict::NoChapterList);
        QVERIFY(index.chapters.isEmpty());
    }

    // Reads a three-page index through a real server. The reader follows the pages the first one
    // names, fetches each once and joins their chapters: 4 from the first page and 8 from the
    // other two give 12.
    void pagedIndexFetchesEachPageOnce()
    {
        LoopbackServer server;
        QVERIFY(serveFixtureSite(server, QStringLiteral("index-paged")));
        HttpPageFetcher fetcher;
        fetcher.setTimeLimit(5s);
        const QString first = server.url(QStringLiteral("/series/55/"));

        const ChapterIndex index = SeriesIndexReader(fetcher).read(first);
        QCOMPARE(index.verdict, ChapterIndex::Verdict::Found);
        QCOMPARE(index.title, QStringLiteral("潮汐之间"));
        QStringList expected;
        for (int n = 1; n <= 12; ++n)
            expected.append(QStringLiteral("第%1话 | %1 | {origin}/series/55/c/%2.html").arg(n).arg(1000 + n));
        // server.url({}) is the server's root address, used as the origin to shorten.
        QCOMPARE(lines(index.chapters, server.url({})), expected);
        QCOMPARE(index.furtherPages, QStringList({server.url(QStringLiteral("/series/55/?page=2")),
                                                   server.url(QStringLiteral("/series/55/?page=3"))}));
        for (const QString &target : {QStringLiteral("/series/55/"), QStringLiteral("/series/55/?page=2"),
                                      QStringLiteral("/series/55/?page=3")})
            QCOMPARE(server.requestCount(target), 1);
        // No other request at all, so no chapter page is fetched while the index is read.
        QCOMPARE(server.requests().size(), 3);

        // The first page alone says where the others are.
        const ChapterIndex firstPage = readChapterIndex(fetcher.FetchPage(first), first);
        // This extra fetch comes after the request counts were checked, so it does not change
        // them.
        QCOMPARE(firstPage.chapters.size(), 4);
        QCOMPARE(firstPage.furtherPages, index.furtherPages);
    }

    void pagedIndexWithAPageMissingFails()
    {
        FakePageFetcher fetcher;
        const QString base = QStringLiteral("http://comic.test/series/55/");
        // Only pages 1 and 2 are stored. Page 3 is still requested, and its failure fails the
        // whole read instead of returning the chapters of the first two.
        fetcher.setPage(base, fixtureSitePage(QStringLiteral("index-paged"), QStringLiteral("1.html")));
        fetcher.setPage(base + QStringLiteral("?page=2"), fixtureSitePage(QStringLiteral("index-paged"), QStringLiteral("2.html")));
        const ChapterIndex index = SeriesIndexReader(fetcher).read(base);
        QCOMPARE(index.verdict, ChapterIndex::Verdict::FetchFailed);
        // The failed read names the address it could not fetch.
        QCOMPARE(index.address, base + QStringLiteral("?page=3"));
        QCOMPARE(fetcher.fetched, QStringList({base, base + QStringLiteral("?page=2"), base + QStringLiteral("?page=3")}));

        FakePageFetcher nothing;
        // A fetcher with no pages fails on the first address and names it.
        const ChapterIndex unfetched = SeriesIndexReader(nothing).read(base);
        QCOMPARE(unfetched.verdict, ChapterIndex::Verdict::FetchFailed);
        QCOMPARE(unfetched.address, base);
    }

    void chapterNumber_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<double>("number"); // -1 for none
        QTest::newRow("第N话") << "第12话 归途" << 12.0;
        QTest::newRow("decimal") << "第12.5话" << 12.5;
        // Chinese numerals including a zero placeholder: 一百零五 reads as 105.
        QTest::newRow("chinese numerals") << "第一百零五话" << 105.0;
        QTest::newRow("ten and two") << "第十二回" << 12.0;
        QTest::newRow("number then mark") << "12話" << 12.0;
        // When a volume and a chapter are both given, the chapter's number is taken; a volume
        // alone gives its own number, as in the row for 第3卷.
        QTest::newRow("volume before chapter") << "第2卷 第15话" << 15.0;
        QTest::newRow("english volume and chapter") << "Vol.2 Ch.15" << 15.0;
        QTest::newRow("chapter with a decimal") << "Chapter 10.5: Rest" << 10.5;
        QTest::newRow("a volume alone") << "第3卷" << 3.0;
        QTest::newRow("extra") << "番外 海边的一天" << -1.0;
        // An extra with a chapter number gets that number, unlike the unnumbered extra above.
        QTest::newRow("extra numbered as a chapter") << "第20.5话 番外" << 20.5;
        // The date's parts are passed over and the plain number after it is taken.
        QTest::newRow("date beside a plain number") << "2021-03-01 17" << 17.0;
        QTest::newRow("no number") << "The Beginning" << -1.0;
        QTest::newRow("fullwidth digits") << "第１２话" << 12.0;
    }
    void chapterNumber()
    {
        QFETCH(QString, title);
        QFETCH(double, number);
        const std::optional<double> found = ::chapterNumber(title);
        // value_or(-1) maps no number to the data's -1 marker; QCOMPARE compares doubles fuzzily,
        // so 12.5 and 10.5 match.
        QCOMPARE(found.value_or(-1), number);
    }
};

QTEST_GUILESS_MAIN(TestChapterIndex)
#include "tst_chapterindex.moc"
