/*
 * Checks that isSeriesPage tells a series' index from a chapter's page. Each row gives page HTML,
 * a path joined onto `origin` to form the page's address, and the expected verdict. The rows come
 * from saved fixture sites or are built here. Every row is judged twice, once with the preset mode
 * and once with the reader's mode, and must get the same verdict both times.
 */
#include "app/mode.h"
#include "fixturesite.h"
#include "web/seriespage.h"

#include <QTest>

// A page given to "add" is a series' index when it holds a chapter list and no comic image of
// its own; a chapter's page must never be taken for one, whatever lists it carries.

namespace {

// Each row's path is appended to this, so isSeriesPage always receives an absolute address on one
// host.
const QString origin = QStringLiteral("http://comic.test");

// The preset mode, and the reader's (lazy pictures, script pictures).
void setUp(Mode &mode, bool reader)
{
    // The blocked-address and blocked-image lists are the same in both passes; only the three
    // switches below change with `reader`.
    mode.setBlockUrl(QStringLiteral("javascript,void,download,class=,src="));
    mode.setBlockImg(QStringLiteral("logo,bar,icons,shadow,avatars"));
    // All three switches follow `reader`, so the preset pass turns every one off and the reader
    // pass turns every one on.
    mode.setReaderPage(reader);
    mode.setScriptImg(reader);
    mode.setChapterEnd(reader);
}

// A page of chapter 5 that lists every chapter of its series in a box beside its pictures (`pictures`).
QString chapterPageWithList(const QString &pictures, const QString &chapterLink)
{
    // Builds six links numbered 1 to 6. Each pass replaces every "#" in a fresh copy of
    // `chapterLink`, so "<a href=\"/c/#/\">第#话</a>" becomes "/c/1/" with text 第1话, up to "/c/6/".
    // Copying matters because QString::replace changes the string it is called on.
    QString list;
    for (int n = 1; n <= 6; ++n)
        list += QString(chapterLink).replace(QStringLiteral("#"), QString::number(n));
    // The chapter box comes before the pictures, so a chapter list is the first thing in the body.
    return QStringLiteral("<html><head><title>第5话</title></head><body><div class=\"chapters\">%1</div>%2"
                          "</body></html>")
        .arg(list, pictures);
}

} // namespace

class TestSeriesPage final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tellsSeriesFromChapters_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("series");
        // Each fixture row loads `file` from the saved site `site` through fixtureSitePage, then
        // pairs it with the page's path and verdict.
        const auto fixture = [](const char *row, const char *site, const char *file, const char *path,
                                bool series) {
            QTest::newRow(row) << fixtureSitePage(QString::fromLatin1(site), QString::fromLatin1(file))
                               << QString::fromLatin1(path) << series;
        };
        fixture("index: covers of other series beside the list", "index-newest", "index.html",
                "/manhua/1024/", true);
        fixture("index: a table", "index-table", "index.html", "/comic/view.php?id=77", true);
        fixture("index: its pager's first page", "index-paged", "1.html", "/series/55/", true);
        fixture("index: the list only in its data", "index-json", "index.html", "/title/9", true);
        fixture("index: volumes", "index-volumes", "index.html", "/book/3/", true);
        fixture("index: a cover and a next link to its second chapter", "linebreaks", "series.html", "/nl/",
                true);
        fixture("index: a cover", "srcset", "series.html", "/ss/manga/", true);
        fixture("chapter: a page in a link", "paged", "1.html", "/paged/ch1/1.html", false);
        fixture("chapter: a strip", "strip", "ch1.html", "/strip/comic/ch1/", false);
        fixture("chapter: a strip with next-chapter links", "stripnext", "chapter-1.html",
                "/sx/series/hero/chapter-1", false);
        fixture("chapter: its last page, links to the list and the next chapter", "twoimages", "3.html",
                "/two/view.php?id=1-3", false);
        fixture("chapter: a page list in a select box", "selectpage", "1.html", "/sp/ch1/1.html", false);

        // The address /c/5/all.html lies under /c/5/, which is one of the six listed chapters, so
        // the page is a chapter even though it carries the whole list.
        QTest::newRow("chapter: a strip that lies in a chapter of the list it shows")
            << chapterPageWithList(QStringLiteral("<img src=\"/img/5/1.jpg\"><img src=\"/img/5/2.jpg\">"),
                                   QStringLiteral("<a href=\"/c/#/\">第#话</a>"))
            << "/c/5/all.html" << false;
        // The picture links on to p2.html in the page's own folder, which marks a chapter page
        // even with a list of ch-1 to ch-6 beside it.
        QTest::newRow("chapter: its picture leads to its next page, the list beside it")
            << chapterPageWithList(
                   QStringLiteral("<a href=\"/comic/88/p2.html\"><img src=\"/img/5/1.jpg\"></a>"),
                   QStringLiteral("<a href=\"/comic/88/ch-#/\">第#话</a>"))
            << "/comic/88/p1.html" << false;
        // The cover links to c1.html, the same address as the list's first entry. A picture that
        // opens the first chapter must still leave the page an index.
        QTest::newRow("index: its cover opens the first chapter")
            << QStringLiteral(
                   "<html><head><title>海</title></head><body><a href=\"/s/7/c1.html\">"
                   "<img src=\"/cover/7.jpg\"></a><ul><li><a href=\"/s/7/c1.html\">第1话</a></li>"
                   "<li><a href=\"/s/7/c2.html\">第2话</a></li><li><a href=\"/s/7/c3.html\">第3话</a></li>"
                   "</ul></body></html>")
            << "/s/7/" << true;
        // With no chapter list there is nothing to add, so the answer is false in both modes.
        QTest::newRow("no list at all")
            << QStringLiteral("<html><body><p>nothing here</p></body></html>") << "/x/" << false;
    }
    void tellsSeriesFromChapters()
    {
        QFETCH(QString, page);
        QFETCH(QString, path);
        QFETCH(bool, series);
        // A new Mode is made for each pass, so no setting from the preset pass carries into the
        // reader pass. The message tells which pass failed.
        for (const bool reader : {false, true}) {
            Mode mode;
            setUp(mode, reader);
            QVERIFY2(isSeriesPage(page, origin + path, mode) == series,
                     reader ? "Reader mode" : "preset mode");
        }
    }
};

QTEST_GUILESS_MAIN(TestSeriesPage)
#include "tst_seriespage.moc"
