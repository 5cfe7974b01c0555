/*
 * Tests the reader's page analysis through QTest data-driven slots. Each *_data slot fills named
 * rows of markup and expected results, and the slot of the same name without the suffix fetches
 * one row at a time, loads a fresh Reader preset Mode and compares the PageFindings' images,
 * candidates or strip flag. Pages are wrapped into a small HTML document and read as if found at
 * pageAddress, so every relative address in an expectation is resolved against that address. The
 * ChapterBounds rows check each static helper, then feed the same addresses through enter so that
 * the helper and the stateful object must give the same answer.
 */
#include "app/mode.h"
#include "app/modefile.h"
#include "web/chapterbounds.h"
#include "web/cssbackground.h"
#include "web/pagereading.h"
#include "web/readeranalysis.h"

#include <QTemporaryDir>
#include <QTest>

// One page read by the reader's rules, with the preset Reader mode's keyword lists.

namespace {

const QString pageAddress = QStringLiteral("http://host/comic/ch1/2.html");

// Writes the preset into a temporary directory and loads it back by name, so the tests read the
// same files WriteReaderMode produces. QVERIFY returns only from this helper, so when loading
// fails, the failure is recorded but the calling test still runs with whatever mode holds.
void loadReaderPreset(Mode &mode)
{
    // The directory and its files are deleted when dir leaves scope at the end of the function, so
    // LoadMode has to finish reading them before then.
    QTemporaryDir dir;
    WriteReaderMode(dir.path());
    QVERIFY(LoadMode(dir.path(), QStringLiteral("Reader"), mode));
}

// Each row supplies only the fragment under test. Rows that write their own body or html tags end
// up with those tags nested inside this body.
QString body(const QString &markup)
{
    return QStringLiteral("<html><head><title>t</title></head><body>") + markup + QStringLiteral("</body></html>");
}

// Builds a new Mode on every call, so no keyword state or switch setting carries over from one row
// to the next.
PageFindings readWithReaderPreset(const QString &markup)
{
    Mode mode;
    loadReaderPreset(mode);
    return AnalyseReaderPage(body(markup), pageAddress, mode);
}

} // namespace

// QtTest runs each private slot as a test. A slot named X_data supplies the rows for slot X, and X
// reads each column with QFETCH by its name and type.
class TestReaderAnalysis final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // These rows fix the order in which an img's address is chosen: a lazy-loading attribute, then
    // the widest srcset entry, then src. Blank or data: values fall through to the next source.
    // The preset's keywords drop placeholders, decorations and advertisements, and the result
    // keeps page order with each address once.
    void images_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QStringList>("images");
        const QString a = QStringLiteral("http://host/p/a.jpg");
        const QString b = QStringLiteral("http://host/p/b.jpg");

        QTest::newRow("src") << "<img src=\"/p/a.jpg\">" << QStringList{a};
        // data-original wins even though src is written before it.
        QTest::newRow("lazy attribute over src") << "<img src=\"/p/b.jpg\" data-original=\"/p/a.jpg\">" << QStringList{a};
        // Both attributes are lazy ones, yet data-src wins although data-echo comes first in the
        // tag, so the preference follows a fixed attribute order, not the order of writing.
        QTest::newRow("lazy attributes in their order")
            << "<img data-echo=\"/p/b.jpg\" data-src=\"/p/a.jpg\">" << QStringList{a};
        // A lazy attribute holding only a blank and a line break counts as absent, so src decides.
        QTest::newRow("blank lazy attribute, then src") << "<img data-src=\" \n\" src=\"/p/a.jpg\">" << QStringList{a};
        QTest::newRow("data: placeholder") << "<img src=\"data:image/gif;base64,R0lG\">" << QStringList{};
        // An empty src and an img with no src at all both give nothing.
        QTest::newRow("empty src") << "<img src=\"\" alt=\"x\"><img>" << QStringList{};
        // This address is dropped by the preset's keywords through its file name.
        QTest::newRow("loading picture") << "<img src=\"/static/loading.gif\">" << QStringList{};
        // Neither the loading attribute nor the alt text marks a placeholder; only the address is
        // judged.
        QTest::newRow("native lazy loading is no placeholder")
            << "<img src=\"/p/a.jpg\" loading=\"lazy\" alt=\"loading\">" << QStringList{a};
        // All whitespace inside the value is removed, including the line break in the middle of
        // "/p/\na.jpg", which gives /p/a.jpg.
        QTest::newRow("line breaks, tabs and blanks") << "<img\n\tsrc=\"\n\t\t/p/\na.jpg\t \n\">" << QStringList{a};
        // Single quotes, no quotes, and upper-case tag and attribute names are all read.
        QTest::newRow("quotes of every kind, any case")
            << "<IMG SRC='/p/a.jpg'><img src=/p/b.jpg>" << QStringList{a, b};
        // &amp; is decoded to & before the address is resolved.
        QTest::newRow("character references") << "<img src=\"/p/a.jpg?x=1&amp;y=2\">"
                                              << QStringList{QStringLiteral("http://host/p/a.jpg?x=1&y=2")};
        QTest::newRow("relative, protocol-relative, other host")
            << "<img src=\"../p/a.jpg\"><img src=\"//cdn.host/b.jpg\"><img src=\"https://cdn2/c.png\">"
            << QStringList{QStringLiteral("http://host/comic/p/a.jpg"), QStringLiteral("http://cdn.host/b.jpg"),
                           QStringLiteral("https://cdn2/c.png")};
        // base href replaces the page address as the base for resolving relative addresses.
        QTest::newRow("base href") << "<base href=\"http://cdn.host/ch1/\"><img src=\"a.jpg\">"
                                   << QStringList{QStringLiteral("http://cdn.host/ch1/a.jpg")};
        // The first img gives /p/a.jpg through data-src, so its blank.gif src is never considered.
        // The noscript copy repeats /p/a.jpg, and /p/b.jpg#x equals /p/b.jpg once the fragment is
        // dropped, so two addresses remain.
        QTest::newRow("each once, noscript copy included")
            << "<img data-src=\"/p/a.jpg\" src=\"/s/blank.gif\"><noscript><img src=\"/p/a.jpg\"></noscript>"
               "<img src=\"/p/b.jpg#x\"><img src=\"/p/b.jpg\">"
            << QStringList{a, b};
        // Only real tags count: img text inside a comment, a script or an attribute value is never
        // parsed as an element.
        QTest::newRow("not in comments, scripts or attribute values")
            << "<!-- <img src=\"/p/x.jpg\"> --><script>var s = '<img src=\"/p/y.jpg\">';</script>"
               "<div title=\"<img src='/p/z.jpg'>\"></div><img src=\"/p/a.jpg\">"
            << QStringList{a};
        // A javascript: address and an about: address give no picture.
        QTest::newRow("other schemes") << "<img src=\"javascript:void(0)\"><img src=\"about:blank\">" << QStringList{};
        // The /ads/ address is dropped by the keywords, and the comic picture after it is kept.
        QTest::newRow("advertisement") << "<img src=\"/ads/banner.jpg\"><img src=\"/p/a.jpg\">" << QStringList{a};
        // The first two are dropped by their class and id. The classes lazyload and comic match no
        // keyword, so the third picture is kept.
        QTest::newRow("decoration by class or id")
            << "<img class=\"site-logo\" src=\"/up/h.png\"><img id=\"Avatars-1\" src=\"/up/u.png\">"
               "<img class=\"lazyload comic\" src=\"/p/a.jpg\">"
            << QStringList{a};
        // The 1600w entry beats the 800w entry and also beats src, even though src names b.jpg.
        QTest::newRow("largest of srcset over src")
            << "<img src=\"/p/b.jpg\" srcset=\"/p/b.jpg 800w, /p/a.jpg 1600w\">" << QStringList{a};
        // The srcset holds only a data: entry, so data-srcset decides. Its 2x entry beats its 1x
        // entry, and the line break after the comma is ignored.
        QTest::newRow("data-srcset over a placeholder srcset")
            << "<img src=\"data:image/gif;base64,R0lG\" srcset=\"data:image/gif;base64,R0lG 1x\" "
               "data-srcset=\"/p/b.jpg 1x,\n /p/a.jpg 2x\">"
            << QStringList{a};
        // A srcset that holds only a data: entry gives way to src.
        QTest::newRow("data: srcset leaves src")
            << "<img srcset=\"data:image/gif;base64,R0lG\" src=\"/p/a.jpg\">" << QStringList{a};
        // A lazy attribute ranks above srcset, whatever density srcset gives.
        QTest::newRow("lazy attribute over srcset")
            << "<img data-src=\"/p/a.jpg\" srcset=\"/p/b.jpg 2x\">" << QStringList{a};
        // A srcset made of blanks and a comma has no entry at all, so src decides.
        QTest::newRow("empty srcset") << "<img srcset=\" , \" src=\"/p/a.jpg\">" << QStringList{a};
    }
    // Loads the preset inline rather than through readWithReaderPreset, which has the same effect,
    // and compares only the images.
    void images()
    {
        QFETCH(QString, markup);
        QFETCH(QStringList, images);
        Mode mode;
        loadReaderPreset(mode);
        QCOMPARE(AnalyseReaderPage(body(markup), pageAddress, mode).images, images);
    }

    // CSS background pictures, from style attributes and from style blocks, join the img pictures
    // in the order their elements appear in the page.
    void backgroundPictures_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QStringList>("images");
        const QString a = QStringLiteral("http://host/p/a.jpg");
        const QString b = QStringLiteral("http://host/p/b.jpg");

        // A height declaration before the picture does not matter, and neither does upper-case
        // URL( inside a shorthand with a colour and a repeat around it. The three elements give a,
        // b and c in document order.
        QTest::newRow("inline style, in page order with images")
            << "<div style=\"height:900px; background-image: url('/p/a.jpg')\"></div><img src=\"/p/b.jpg\">"
               "<span style=\"background:#000 URL(/p/c.jpg) no-repeat\"></span>"
            << QStringList{a, b, QStringLiteral("http://host/p/c.jpg")};
        // A rule inside @media still applies. The relative url "b.jpg" in the style block resolves
        // against the page, giving /comic/ch1/b.jpg. The class list "page page-b" matches .page-b
        // through one of its classes.
        QTest::newRow("rules for an id and a class, inside @media")
            << "<style>#pa { background-image: url(\"/p/a.jpg\") }\n@media screen { .page-b { background: url(b.jpg) } }"
               "</style><div id=\"pa\"></div><div class=\"page page-b\"></div>"
            << QStringList{a, QStringLiteral("http://host/comic/ch1/b.jpg")};
        // Only the last part of each selector is matched. "div.pg" applies to the div but not to
        // the p with the same class. ".x" applies to the b even though no .other ancestor exists.
        QTest::newRow("the last part of a selector, with an element name")
            << "<style>.reader > div.pg { background: url(/p/a.jpg) } .other .x { background: url(/p/b.jpg) }</style>"
               "<p class=\"pg\"></p><div class=\"pg\"></div><b class=\"x\"></b>"
            << QStringList{a, b};
        // Trace: the first div matches #one and .c, and the id wins, giving a. The second div's
        // tab-separated classes match .c and .e with equal weight; .e comes later in the sheet,
        // giving b. The third div's inline style beats .c, giving c. Nothing matches .d.
        QTest::newRow("an id over a class, the later of equals, inline over rules")
            << "<style>#one { background: url(/p/a.jpg) } .c { background: url(/p/x.jpg) }"
               ".d { background: url(/p/y.jpg) } .e { background-image: url(/p/b.jpg) }</style>"
               "<div id=\"one\" class=\"c\"></div><div class=\"e\tc\"></div><div class=\"c\" style=\"background: url(/p/c.jpg)\"></div>"
            << QStringList{a, b, QStringLiteral("http://host/p/c.jpg")};
        // The later .n rule sets none over the earlier url. Inline, the later gradient declaration
        // replaces the url. Neither element gives a picture.
        QTest::newRow("none, a colour or a gradient sets none")
            << "<style>.n { background: url(/p/x.jpg) } .n { background: none }</style><div class=\"n\"></div>"
               "<div style=\"background: url(/p/y.jpg); background-image: linear-gradient(red, blue)\"></div>"
            << QStringList{};
        // A hover state, an attribute selector, a compound .a.b, a rule inside @font-face and a
        // commented-out rule all match nothing, even though each element carries the matching
        // class or attribute.
        QTest::newRow("states, attributes, several classes and other at-rules are no rule")
            << "<style>.h:hover { background: url(/p/x.jpg) } [data-p] { background: url(/p/y.jpg) }"
               ".a.b { background: url(/p/z.jpg) } @font-face { .f { background: url(/p/w.jpg) } }"
               "/* .c { background: url(/p/v.jpg) } */</style>"
               "<div class=\"h\" data-p=\"1\"></div><div class=\"a b\"></div><div class=\"f c\"></div>"
            << QStringList{};
        // Backgrounds on body and html are left out, whether they come from a rule or an inline
        // style. These tags sit inside the body that the body() helper adds.
        QTest::newRow("the page's backdrop is none")
            << "<style>body { background: url(/p/x.jpg) }</style><body style=\"background: url(/p/y.jpg)\">"
               "<html class=\"x\" style=\"background-image: url(/p/z.jpg)\">"
            << QStringList{};
        // The site-logo class, the icons file name and the data: url are dropped. /p/a.jpg appears
        // both as a background and as an img, and it is listed once.
        QTest::newRow("keywords, data: and each once")
            << "<div class=\"site-logo\" style=\"background: url(/up/h.png)\"></div>"
               "<div style=\"background: url(/s/icons.png)\"></div>"
               "<div style=\"background: url(data:image/png;base64,iVBO)\"></div>"
               "<div style=\"background: url(/p/a.jpg)\"></div><img src=\"/p/a.jpg\">"
            << QStringList{a};
    }
    // Uses the helper, which loads a fresh preset for each row.
    void backgroundPictures()
    {
        QFETCH(QString, markup);
        QFETCH(QStringList, images);
        QCOMPARE(readWithReaderPreset(markup).images, images);
    }

    // backgroundImage returns no value when no background declaration exists. It returns an empty
    // string when the last background declaration sets no picture. Otherwise it returns the first
    // layer's url, with quotes removed and CSS escapes decoded.
    void backgroundDeclarations_data()
    {
        QTest::addColumn<QString>("declarations");
        QTest::addColumn<QString>("picture"); // "-" for no say
        QTest::newRow("none said") << "color: red; background-color: #fff" << "-";
        // The expected value shows both the backslash-quote and the hex escape decoded inside the
        // quoted url.
        QTest::newRow("quoted, with escapes") << "background-image: url(\"/p/a\\\"\\2f b.jpg\")" << "/p/a\"/b.jpg";
        QTest::newRow("unquoted, blanks around") << "background: url(  /p/a.jpg  ) repeat-x" << "/p/a.jpg";
        // Only the first of several comma-separated layers is returned.
        QTest::newRow("the first layer") << "background-image: url(a.jpg), url(b.jpg)" << "a.jpg";
        // A semicolon inside url( ) does not end the declaration, so the whole data: address is
        // kept.
        QTest::newRow("a semicolon inside") << "background: url(data:image/png;base64,AAA); color: red"
                                            << "data:image/png;base64,AAA";
        QTest::newRow("the last declaration") << "background: url(a.jpg); background-image: url('b.jpg')" << "b.jpg";
        // A later shorthand holding only a colour resets the result to an empty string, not to no
        // value.
        QTest::newRow("a later none") << "background-image: url(a.jpg); background: #000" << "";
        // Comments are removed before the declarations are read, so the commented url is never
        // seen.
        QTest::newRow("a comment") << "background: /* url(x.jpg) */ url(a.jpg)" << "a.jpg";
        QTest::newRow("upper case, !important") << "BACKGROUND-IMAGE : URL(a.jpg) !important" << "a.jpg";
        // An unclosed quote and parenthesis still give the text up to the end.
        QTest::newRow("never closed") << "background: url('a.jpg" << "a.jpg";
        // myurl( does not count as url(. The declaration still names background, so the result is
        // an empty string rather than no value.
        QTest::newRow("no url but a name like it") << "background: myurl(a.jpg)" << "";
    }
    // value_or maps the missing value to "-", so rows with no background declaration stay distinct
    // from rows whose picture is an empty string.
    void backgroundDeclarations()
    {
        QFETCH(QString, declarations);
        QFETCH(QString, picture);
        const std::optional<QString> found = backgroundImage(declarations);
        QCOMPARE(found.value_or(QStringLiteral("-")), picture);
    }

    // Picture keywords name a picture by its file name, class or id, or a folder of that very name;
    // a keyword written with "/" keeps to the whole address.
    void pictureKeywords_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QStringList>("images");
        // A folder or query that only contains a keyword inside a longer name keeps its picture.
        QTest::newRow("a series folder holding a keyword")
            << "<img src=\"/manga/banner-of-the-stars/ch1/01.jpg\"><img src=\"/uploads/placeholder-king/2.png?v=bar\">"
            << QStringList{QStringLiteral("http://host/manga/banner-of-the-stars/ch1/01.jpg"),
                           QStringLiteral("http://host/uploads/placeholder-king/2.png?v=bar")};
        // A host name that holds a keyword keeps its picture. The protocol-relative address takes
        // the page's http scheme.
        QTest::newRow("a host holding a keyword")
            << "<img src=\"http://bar.cdn/p/1.jpg\"><img src=\"//logo-cdn.host/p/2.jpg\">"
            << QStringList{QStringLiteral("http://bar.cdn/p/1.jpg"), QStringLiteral("http://logo-cdn.host/p/2.jpg")};
        // All three pictures are dropped by their file names.
        QTest::newRow("the file name") << "<img src=\"/s/top-BAR.png\"><img src=\"/s/blank.gif\"><img src=\"/s/1x1.png\">"
                                       << QStringList{};
        // Each folder is named exactly by a keyword, so both pictures are dropped.
        QTest::newRow("a folder named by a keyword") << "<img src=\"/static/avatars/17.png\"><img src=\"/icons/home.png\">"
                                                     << QStringList{};
        // Both pictures are dropped by keywords written with "/", which are looked for in the
        // whole address, host included.
        QTest::newRow("a keyword with slashes") << "<img src=\"/ads/300x250.jpg\"><img src=\"http://ads.host/1.jpg\">"
                                                << QStringList{};
    }
    void pictureKeywords()
    {
        QFETCH(QString, markup);
        QFETCH(QStringList, images);
        QCOMPARE(readWithReaderPreset(markup).images, images);
    }

    // Next-page candidates are ranked in this order: links around a picture, then a page list,
    // then rel=next, then next text, class or title. Addresses are also taken from scripts that
    // set the location. Chapter links are excluded at every level.
    void nextPages_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QStringList>("candidates");
        const QString three = QStringLiteral("http://host/comic/ch1/3.html");
        // A comic picture that most rows place inside or beside the links under test.
        const QString picture = QStringLiteral("<img src=\"/p/2.jpg\">");

        QTest::newRow("link around the picture") << "<a href=\"3.html\">" + picture + "</a>" << QStringList{three};
        // The picture sits outside any link, and the only link has no sign of a next page, so
        // there is no candidate.
        QTest::newRow("picture outside any link") << picture + "<a href=\"/about.html\">about</a>" << QStringList{};
        QTest::newRow("link without href") << "<a data-index=\"3\">" + picture + "</a>" << QStringList{};
        // Trace: a fragment-only link, an empty href, a javascript: href with a leading blank and
        // mixed case, the page itself with a fragment, and a link to a picture address. Each one
        // is refused.
        QTest::newRow("never #, empty, javascript:, the page itself or a picture")
            << "<a href=\"#p3\">" + picture + "</a><a href=\"\"><img src=\"/p/b.jpg\"></a>"
               "<a href=\" JavaScript:next()\"><img src=\"/p/c.jpg\"></a><a href=\"2.html#top\"><img src=\"/p/d.jpg\"></a>"
               "<a href=\"/p/e-big.jpg\"><img src=\"/p/e.jpg\"></a>"
            << QStringList{};
        // Repeated slashes in the path do not hide that the link leads to the page itself.
        QTest::newRow("the page itself with its slashes tripled")
            << "<a href=\"http://host///comic/ch1/2.html\">" + picture + "</a>" << QStringList{};
        // "3.html" and "./3.html" resolve to the same address, which is listed once. Two pictures
        // inside one link also give only one candidate.
        QTest::newRow("identical links once")
            << "<a href=\"3.html\"><img src=\"/p/a.jpg\"><img src=\"/p/b.jpg\"></a><a href=\"./3.html\">" + picture +
                   "</a>"
            << QStringList{three};
        // Two distinct picture links are both kept, in page order.
        QTest::newRow("two different links") << "<a href=\"3.html\">" + picture + "</a><a href=\"4.html\"><img src=\"/p/b.jpg\"></a>"
                                             << QStringList{three, QStringLiteral("http://host/comic/ch1/4.html")};
        // The advertisement link is dropped by the keywords, so only the comic's link remains.
        QTest::newRow("advertisement in a link beside the picture")
            << "<a href=\"3.html\">" + picture + "</a><a href=\"http://ads.example/c?1\"><img src=\"/ads/x.jpg\"></a>"
            << QStringList{three};
        // The numeric references decode to & and 2, and the line breaks and blanks are removed,
        // giving 3.html?a=1&b=2.
        QTest::newRow("numeric references, line breaks") << "<a href=\"\n  3.html?a=1&#38;b=&#x32;\n\">" + picture + "</a>"
                                                         << QStringList{three + QStringLiteral("?a=1&b=2")};
        // The /download/ link is refused by the link keywords even though it wraps the picture.
        QTest::newRow("link keyword") << "<a href=\"/download/3.zip\">" + picture + "</a>" << QStringList{};
        // rel is matched regardless of case, and prev is ignored. "../ch1/3.html" resolves back to
        // 3.html in this chapter.
        QTest::newRow("rel=next on <link>, relative")
            << "<link rel=\"prev\" href=\"1.html\"><link rel=\"Next\" href=\"../ch1/3.html\">" + picture << QStringList{three};
        // "next" among several rel words counts. The query-only "?p=3" keeps the page's path and
        // replaces only the query.
        QTest::newRow("rel=next among other words, on <a>")
            << picture + "<a rel=\"nofollow next\" href=\"?p=3\">›</a>"
            << QStringList{QStringLiteral("http://host/comic/ch1/2.html?p=3")};
        // rel=next wins even though the link with next text comes first.
        QTest::newRow("rel=next over next text")
            << picture + "<a href=\"4.html\">下一页</a><a rel=\"next\" href=\"3.html\">3</a>" << QStringList{three};
        // The previous-page text is ignored, and the blanks around the next-page text do not
        // prevent a match.
        QTest::newRow("next text") << picture + "<a href=\"1.html\">上一页</a><a href=\"3.html\"> 下一页 </a>"
                                   << QStringList{three};
        // The class nav-next counts even though the link has no text.
        QTest::newRow("next class") << picture + "<a class=\"btn nav-next\" href=\"3.html\"><i></i></a>" << QStringList{three};
        // The title attribute counts, whatever the link shows.
        QTest::newRow("next title") << picture + "<a title=\"Next Page\" href=\"3.html\">&raquo;</a>" << QStringList{three};
        // 5.html is never listed, because a picture link outranks next text.
        QTest::newRow("picture links win over next text")
            << "<a href=\"3.html\">" + picture + "</a><a href=\"5.html\">next</a>" << QStringList{three};
        // The picture's link goes nowhere, so it yields no candidate, and the next text decides.
        QTest::newRow("a picture link that is no next page leaves it to the next text")
            << "<a href=\"javascript:void(0)\">" + picture + "</a><a href=\"3.html\">Next</a>" << QStringList{three};
        // Next-chapter text, the class next-chapter, "Next Chapter", a chapter title over "next"
        // text, and another chapter wording are each refused.
        QTest::newRow("chapter links never")
            << picture + "<a href=\"/comic/ch2/1.html\">下一章</a><a class=\"next-chapter\" href=\"/c/2/\">Next</a>"
                         "<a href=\"/c/3/\">Next Chapter</a><a href=\"/c/4/\" title=\"下一话\">next</a>"
                         "<a href=\"/c/5/\">下一回</a>"
            << QStringList{};
        // A chapter title is refused even on a link around the picture.
        QTest::newRow("chapter link around the picture") << "<a href=\"/comic/ch2/1.html\" title=\"Next chapter\">" +
                                                                picture + "</a>"
                                                         << QStringList{};
        // A title that names both a chapter and a page still counts as a page link.
        QTest::newRow("a page of a chapter is a page")
            << "<a href=\"3.html\" title=\"第1话 第3页\">" + picture + "</a>" << QStringList{three};
        // A new a start tag closes the one before it, so the picture belongs only to the 3.html
        // link.
        QTest::newRow("links do not nest") << "<a href=\"/home\">home<a href=\"3.html\">" + picture + "</a></a>"
                                           << QStringList{three};
        // A root-relative base href resolves against the page's host, which sends 3.html into
        // /other/.
        QTest::newRow("base href") << "<base href=\"/other/\"><a href=\"3.html\">" + picture + "</a>"
                                   << QStringList{QStringLiteral("http://host/other/3.html")};

        // The address is taken from the string literal assigned to location.href in onclick.
        QTest::newRow("a button that sets location.href")
            << picture + "<button type=\"button\" onclick=\"location.href='3.html'\">下一页</button>" << QStringList{three};
        // A plain assignment to location works too, on an input button with next in its value.
        QTest::newRow("an input button") << picture + "<input type=\"button\" value=\"Next\" onclick=\"location='3.html'\">"
                                         << QStringList{three};
        // &quot; is decoded before the script's address is read.
        QTest::newRow("a javascript: link calling location.assign")
            << picture + "<a href=\"javascript:location.assign(&quot;3.html&quot;)\">下一页</a>" << QStringList{three};
        // window.open with '_self' counts, and onclick outranks a javascript:void href.
        QTest::newRow("onclick over a javascript:void link")
            << picture + "<a href=\"javascript:void(0)\" onclick=\"window.open('3.html','_self')\" title=\"next\">&gt;</a>"
            << QStringList{three};
        // onclick outranks an href of "#".
        QTest::newRow("onclick over an href")
            << picture + "<a href=\"#\" onclick=\"location.href='3.html'; return false\">next</a>" << QStringList{three};
        // The button's next-page text counts for the link that encloses it.
        QTest::newRow("a button inside a link is what the link shows")
            << picture + "<a href=\"3.html\"><button class=\"btn\">下一页</button></a><a href=\"/\">home</a>" << QStringList{three};
        // A button with an onclick address counts as a link around the picture it holds.
        QTest::newRow("a picture in a button") << "<button onclick=\"location.href='3.html'\">" + picture + "</button>"
                                               << QStringList{three};
        // go(1), next() and an address built by concatenation give no literal address, so there is
        // no candidate.
        QTest::newRow("scripts that go nowhere they say")
            << picture + "<button onclick=\"go(1)\">下一页</button><a href=\"javascript:next()\">next</a>"
                         "<a href=\"javascript:location.href='/c/'+n\">next</a>"
            << QStringList{};
        // An address taken from a script still goes through the link keywords.
        QTest::newRow("a script's address meets the link keywords")
            << picture + "<a href=\"javascript:location.href='/download/3.zip'\">next</a>" << QStringList{};
        // Chapter text on the button refuses the address it sets.
        QTest::newRow("a script's address to another chapter")
            << picture + "<button onclick=\"location.href='/comic/ch2/1.html'\">下一章</button>" << QStringList{};

        // Three page options. The second option's value is this page, and it is marked selected.
        const QString pageOptions = QStringLiteral("<option value=\"/comic/ch1/1.html\">1</option>"
                                                   "<option value=\"/comic/ch1/2.html\" selected>2</option>"
                                                   "<option value=\"/comic/ch1/3.html\">3</option>");
        // The selected option is 2.html, so the option after it, 3.html, is the next page.
        QTest::newRow("a page list: the option after the selected one")
            << picture + "<select onchange=\"location.href=this.value\">" + pageOptions + "</select>" << QStringList{three};
        // Upper-case tags, unquoted values and unclosed options are read. No option is selected,
        // so the option that resolves to this page marks the position and 3.html follows it. The
        // page list beats rel=next to /c/9.html.
        QTest::newRow("a page list: relative values, this page's option, over rel=next")
            << "<link rel=\"next\" href=\"/c/9.html\">" + picture +
                   "<SELECT NAME=p><OPTION VALUE=1.html>1<OPTION VALUE=2.html>2<OPTION VALUE=3.html>3</SELECT>"
            << QStringList{three};
        // Options without a value give their text. No option is selected or matches this page, so
        // the first option is taken as current and 4.html is next.
        QTest::newRow("a page list: the first option when nothing says which")
            << picture + "<select onchange=\"window.location=this.value\"><option>3.html</option><option>4.html</option></select>"
            << QStringList{QStringLiteral("http://host/comic/ch1/4.html")};
        // The selected option is the last one, so the list says there is no next page, and the
        // next-page text link is not used.
        QTest::newRow("a page list on its last page: no next page, whatever a link says")
            << picture + "<select><option value=\"1.html\">1</option><option value=\"2.html\" selected>2</option></select>"
                         "<a href=\"/comic/ch2/1.html\">下一页</a>"
            << QStringList{};
        // A select named chapter and a select whose options carry chapter text are not page lists,
        // so the 3.html next-text link decides.
        QTest::newRow("a list of chapters is no page list")
            << picture + "<select name=\"chapter\" onchange=\"location.href=this.value\"><option value=\"/c/1/\" selected>"
                         "1</option><option value=\"/c/2/\">2</option></select>"
                         "<select onchange=\"location.href=this.value\"><option value=\"/c/1/\" selected>第1话</option>"
                         "<option value=\"/c/2/\">第2话</option></select><a href=\"3.html\">下一页</a>"
            << QStringList{three};
        // Options that name no pages do not make a page list, and there is no other link.
        QTest::newRow("a select that says no page is no page list")
            << picture + "<select name=\"sort\"><option value=\"new\">new</option><option value=\"hot\">hot</option></select>"
            << QStringList{};
        // The picture link gives 3.html, which outranks the page list's 5.html.
        QTest::newRow("pictures in links come first")
            << "<a href=\"3.html\">" + picture + "</a><select onchange=\"location.href=this.value\">"
                                                   "<option value=\"2.html\" selected>2</option><option value=\"5.html\">5</option></select>"
            << QStringList{three};
        // A background picture inside a link counts as a picture in that link.
        QTest::newRow("a background picture in a link")
            << "<a href=\"3.html\"><div style=\"background-image:url(/p/2.jpg)\"></div></a>" << QStringList{three};
    }
    // Compares only the candidates; the images are covered by other rows.
    void nextPages()
    {
        QFETCH(QString, markup);
        QFETCH(QStringList, candidates);
        Mode mode;
        loadReaderPreset(mode);
        QCOMPARE(AnalyseReaderPage(body(markup), pageAddress, mode).candidates, candidates);
    }

    // Whatever a page holds, it is read to its end: what stands before the damage is found.
    void brokenMarkup_data()
    {
        // Each tail is appended after a well-formed picture link, and the expectations stay the
        // same for every row.
        QTest::addColumn<QString>("tail");
        QTest::newRow("comment never closed") << "<!-- <img src=\"/p/x.jpg\">";
        QTest::newRow("quote never closed") << "<img src=\"/p/x.jpg>";
        QTest::newRow("tag never closed") << "<img src=/p/x.jpg";
        QTest::newRow("bare <") << "<";
        QTest::newRow("bare </") << "</";
        QTest::newRow("end tag never closed") << "</a";
        QTest::newRow("script never closed") << "<script>var a = ['/p/x.jpg";
        // Character references that are out of range, zero, empty, unterminated or unknown.
        QTest::newRow("odd references") << "<a href=\"&#xFFFFFFFF;&#0;&#;&#x;&amp&unknown;&#55296;\">next</a>";
        // A lone surrogate in an attribute and one in text, plus a NUL character inside the link
        // text.
        QTest::newRow("lone surrogates and nul") << QString::fromUtf16(u"<a href=\"\xD800\">\0next\xDC00</a>");
        QTest::newRow("attribute names only") << "<img = == \"\" '' / / src>";
        // 1 << 20 gives 1048576 characters of one attribute value whose quote and tag are never
        // closed.
        QTest::newRow("a megabyte of one attribute") << "<img src=\"" + QString(1 << 20, u'x') + "\"";
    }
    void brokenMarkup()
    {
        QFETCH(QString, tail);
        Mode mode;
        loadReaderPreset(mode);
        // Script pictures are switched off so that the markup alone decides the images, whatever a
        // tail's script holds.
        mode.setScriptImg(false);
        // The good link and picture come before the broken tail, and the test expects them to be
        // found in full.
        const PageFindings findings =
            AnalyseReaderPage(QStringLiteral("<a href=\"3.html\"><img src=\"/p/a.jpg\"></a>") + tail, pageAddress, mode);
        QCOMPARE(findings.images, QStringList{QStringLiteral("http://host/p/a.jpg")});
        QCOMPARE(findings.candidates, QStringList{QStringLiteral("http://host/comic/ch1/3.html")});
    }

    // Addresses are resolved against the address where the page was found, not the one asked for.
    void resolvesAgainstThePageAfterRedirects()
    {
        Mode mode;
        loadReaderPreset(mode);
        const PageFindings findings = ReadPage(body(QStringLiteral("<a href=\"3.html\"><img src=\"p.jpg\"></a>")),
                                               QStringLiteral("https://new.host/read/7/2.html"),
                                               QStringLiteral("http://old.host/c/1.html"), mode);
        QCOMPARE(findings.images, QStringList{QStringLiteral("https://new.host/read/7/p.jpg")});
        QCOMPARE(findings.candidates, QStringList{QStringLiteral("https://new.host/read/7/3.html")});
    }

    // The readerPage and scriptImg switches decide when pictures listed in scripts are used. In
    // reader mode the list is used only when the markup's pictures look like placeholders, or when
    // the list contains the markup's picture along with more.
    void scriptPictures_data()
    {
        QTest::addColumn<bool>("readerPage");
        QTest::addColumn<bool>("scriptImg");
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QStringList>("images");
        const QString list = QStringLiteral(
            "<script>var d = {\"pages\":[\"http:\\/\\/cdn.host\\/1.jpg\",\"\\/p\\/2.PNG?v=3\",\"\\u002Fp\\u002F3.webp\"],"
            "\"cover\":\"\"}; // it's the reader's list\n"
            "var again = ['http://cdn.host/1.jpg', \"/static/loading.gif\", \".jpg\", \"a picture.jpg\", x + \".png\"];"
            "</script>");
        // The escapes are decoded, relative entries are resolved against the page, and the
        // upper-case extension and the query are kept.
        const QStringList found{QStringLiteral("http://cdn.host/1.jpg"), QStringLiteral("http://host/p/2.PNG?v=3"),
                                QStringLiteral("http://host/p/3.webp")};
        // The only img is a loading spinner, which is dropped, so the script list fills in.
        QTest::newRow("reader, spinner only") << true << true << "<img src=\"/s/loading.gif\">" + list << found;
        QTest::newRow("reader, switch off") << true << false << "<img src=\"/s/loading.gif\">" + list << QStringList{};
        // The markup already has a real picture, so the script list is ignored.
        QTest::newRow("reader, the markup has a picture")
            << true << true << "<img src=\"/p/0.jpg\">" + list << QStringList{QStringLiteral("http://host/p/0.jpg")};
        // Plain reading with no img at all uses the list.
        QTest::newRow("plain reading, no image tag")
            << false << true << list
            << QStringList{QStringLiteral("http://cdn.host/1.jpg"), QStringLiteral("http://host/p/2.PNG?v=3"),
                           QStringLiteral("http://host/p/3.webp")};
        QTest::newRow("plain reading, switch off") << false << false << list << QStringList{};

        // A stand-in while the script loads the pages, or the first page of those it lists.
        QTest::newRow("reader, a loader by its class") << true << true << "<img class=\"loader\" src=\"/s/ring.png\">" + list
                                                       << found;
        // An SVG file with a query counts as a placeholder.
        QTest::newRow("reader, an SVG") << true << true << "<div id=\"box\"><img src=\"/s/wait.svg?v=2\"></div>" + list
                                        << found;
        // A lone picture 32px wide counts as a placeholder.
        QTest::newRow("reader, a lone small picture") << true << true << "<img src=\"/s/w.gif\" width=\"32px\">" + list
                                                      << found;
        // A small picture next to a real picture is kept, and both markup pictures are listed
        // while the script list is ignored.
        QTest::newRow("reader, a small picture beside another")
            << true << true << "<img src=\"/s/w.gif\" width=\"32\"><img src=\"/p/0.jpg\">" + list
            << QStringList{QStringLiteral("http://host/s/w.gif"), QStringLiteral("http://host/p/0.jpg")};
        // The list contains the markup's picture and more, so the list replaces it, and 1.jpg
        // appears once.
        QTest::newRow("reader, the list holds the markup's picture and more")
            << true << true << "<img src=\"http://cdn.host/1.jpg\">" + list << found;
        // The list sits inside a packed eval script, and the rows expect the two addresses it
        // yields.
        const QString packedList = QStringLiteral(
            "<script>eval(function(p,a,c,k,e,d){e=function(c){return c};if(!''.replace(/^/,String)){while(c--)d[c]=k[c]"
            "||c;k=[function(e){return d[e]}];e=function(){return'\\\\w+'};c=1};while(c--)if(k[c])p=p.replace(new "
            "RegExp('\\\\b'+e(c)+'\\\\b','g'),k[c]);return p}('0 1=[\\'/2/3.4\\',\\'/2/5.4\\'];',10,6,"
            "'var|pages|p|a|jpg|b'.split('|'),0,{}))</script>");
        const QStringList unpacked{QStringLiteral("http://host/p/a.jpg"), QStringLiteral("http://host/p/b.jpg")};
        // The empty src gives nothing in the markup, so the packed list fills in.
        QTest::newRow("reader, a packed list") << true << true << "<img src=\"\">" + packedList << unpacked;
        QTest::newRow("plain reading, a packed list") << false << true << packedList << unpacked;
    }
    // Both switches are set after the preset loads, so they override whatever the preset holds.
    // The asked address 1.html differs from the found address.
    void scriptPictures()
    {
        QFETCH(bool, readerPage);
        QFETCH(bool, scriptImg);
        QFETCH(QString, markup);
        QFETCH(QStringList, images);
        Mode mode;
        loadReaderPreset(mode);
        mode.setReaderPage(readerPage);
        mode.setScriptImg(scriptImg);
        QCOMPARE(ReadPage(body(markup), pageAddress, QStringLiteral("http://host/comic/ch1/1.html"), mode).images,
                 images);
    }

    // The chapter's part of the address, from its first two pages, and a third page in or out.
    void chapterPart_data()
    {
        // part is the expected common part of first and second. inside says whether third falls
        // within that part.
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("third");
        QTest::addColumn<bool>("inside");
        // The common part ends at the folder, so 3.html in the same folder is inside.
        QTest::newRow("numbered files") << "http://h/c/1/1.html" << "http://h/c/1/2.html" << "http://h/c/1/"
                                        << "http://h/c/1/3.html" << true;
        QTest::newRow("the next chapter") << "http://h/c/1/1.html" << "http://h/c/1/2.html" << "http://h/c/1/"
                                          << "http://h/c/2/1.html" << false;
        QTest::newRow("a number cut in the middle") << "http://h/c/101.html" << "http://h/c/102.html" << "http://h/c/"
                                                    << "http://h/c/110.html" << true;
        QTest::newRow("chapter index, then its pages") << "http://h/c/7/" << "http://h/c/7/2" << "http://h/c/7/"
                                                       << "http://h/c/7/3" << true;
        // When the common part ends right after a number, the whole number "7" is kept.
        QTest::newRow("a whole number kept") << "http://h/c/7" << "http://h/c/7?p=2" << "http://h/c/7"
                                             << "http://h/c/7?p=3" << true;
        // 70 is a longer number than 7, not a continuation of it, so a digit after the part means
        // outside.
        QTest::newRow("a longer number is another") << "http://h/c/7" << "http://h/c/7?p=2" << "http://h/c/7"
                                                    << "http://h/c/70?p=1" << false;
        // The part includes the query up to "p=", so a different c value is outside.
        QTest::newRow("query") << "http://h/r.php?c=3&p=1" << "http://h/r.php?c=3&p=2" << "http://h/r.php?c=3&p="
                               << "http://h/r.php?c=4&p=1" << false;
        // The case of the scheme and host, the dot segments and the fragment are normalised before
        // the address is compared.
        QTest::newRow("spelt otherwise") << "http://h/c/1/1.html" << "http://h/c/1/2.html" << "http://h/c/1/"
                                         << "HTTP://H/c/1/x/../3.html#top" << true;
    }
    // enter accepts the first two pages, its answer for the third page matches inside, hasFetched
    // agrees with that answer, and entering an already fetched page again returns false.
    void chapterPart()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, part);
        QFETCH(QString, third);
        QFETCH(bool, inside);
        QCOMPARE(ChapterBounds::commonPart(first, second), part);
        ChapterBounds bounds;
        QVERIFY(bounds.enter(first, first));
        QVERIFY(bounds.enter(second, second));
        QCOMPARE(bounds.chapterPart(), part);
        QCOMPARE(bounds.enter(third, third), inside);
        QCOMPARE(bounds.hasFetched(third), inside);
        QVERIFY(!bounds.enter(second, second));
    }

    // A strip shows several comic pictures, none of them in a link to a next page.
    void stripPages_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<bool>("strip");
        // An img and a background picture count as two pictures, and the next link holds no
        // picture.
        QTest::newRow("several pictures") << "<img src=\"/p/1.jpg\"><div style=\"background:url(/p/2.jpg)\"></div>"
                                             "<a href=\"3.html\">Next</a>"
                                          << true;
        // A single picture does not make a strip.
        QTest::newRow("one picture") << "<img src=\"/p/1.jpg\"><a href=\"3.html\">Next</a>" << false;
        // A picture inside a next link rules out a strip.
        QTest::newRow("in a next link") << "<a href=\"3.html\"><img src=\"/p/1.jpg\"></a><img src=\"/p/2.jpg\">" << false;
        // A link that leads nowhere does not count as a next link, so its two pictures make a
        // strip.
        QTest::newRow("in a link that leads nowhere")
            << "<a href=\"javascript:void(0)\"><img src=\"/p/1.jpg\"><img src=\"/p/2.jpg\"></a>" << true;
    }
    void stripPages()
    {
        QFETCH(QString, markup);
        QFETCH(bool, strip);
        QCOMPARE(readWithReaderPreset(markup).strip, strip);
    }

    // Whether a strip page's next link continues its chapter, before two pages give the chapter's part.
    void stripNextStaysInChapter_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("next");
        QTest::addColumn<bool>("stays");
        // The page is a file in the chapter's folder, so a sibling file stays in the chapter.
        QTest::newRow("a page's name: its folder") << "http://h/c/12/1.html" << "http://h/c/12/p2.html" << true;
        QTest::newRow("a page's name: another folder") << "http://h/c/12/1.html" << "http://h/c/13/1.html" << false;
        // index_2 is treated as a later page of the same folder's index.
        QTest::newRow("index: its folder") << "http://h/c/12/index.html" << "http://h/c/12/index_2.html" << true;
        QTest::newRow("the chapter's folder: a page in it") << "http://h/c/12/" << "http://h/c/12/2" << true;
        QTest::newRow("the chapter's folder: the next") << "http://h/c/12/" << "http://h/c/13/" << false;
        // The last segment names the chapter, so chapter-13 is the next chapter.
        QTest::newRow("a chapter's name: the next") << "http://h/s/hero/chapter-12" << "http://h/s/hero/chapter-13"
                                                    << false;
        // An address below chapter-12 stays in that chapter.
        QTest::newRow("a chapter's name: below it") << "http://h/s/hero/chapter-12" << "http://h/s/hero/chapter-12/2"
                                                    << true;
        // chapter-12 does not continue chapter-1, because the number is longer.
        QTest::newRow("a chapter's name: a longer number") << "http://h/s/chapter-1" << "http://h/s/chapter-12" << false;
        // Numbered files in one folder count as separate chapters here.
        QTest::newRow("a numbered chapter file: the next") << "http://h/comic/88/1001.html"
                                                           << "http://h/comic/88/1002.html" << false;
        // A _2 suffix marks a page of chapter 1001.
        QTest::newRow("a numbered chapter file: its part") << "http://h/comic/88/1001.html"
                                                           << "http://h/comic/88/1001_2.html" << true;
        // An added page parameter with the same cid stays in the chapter, whatever the order of
        // the query parameters.
        QTest::newRow("a page number in the query") << "http://h/read.php?cid=12" << "http://h/read.php?page=2&cid=12"
                                                    << true;
        QTest::newRow("a chapter number in the query") << "http://h/read.php?cid=12&p=1" << "http://h/read.php?cid=13&p=1"
                                                       << false;
        // A different host is always outside.
        QTest::newRow("another host") << "http://h/c/12/1.html" << "http://other/c/12/2.html" << false;
    }
    // After a single enter, insideChapter has to filter the candidate list the same way the static
    // helper decides.
    void stripNextStaysInChapter()
    {
        QFETCH(QString, page);
        QFETCH(QString, next);
        QFETCH(bool, stays);
        QCOMPARE(ChapterBounds::stripStaysInChapter(page, next), stays);
        ChapterBounds bounds;
        QVERIFY(bounds.enter(page, page));
        QCOMPARE(bounds.insideChapter(page, {next}), stays ? QStringList{next} : QStringList{});
    }

    // Hostile pages are read to their end, and what they hold in the right places is found.
    void hostilePages_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QStringList>("images");
        QTest::addColumn<QStringList>("candidates");
        const QString a = QStringLiteral("http://host/p/a.jpg");
        const QString three = QStringLiteral("http://host/comic/ch1/3.html");
        // The packed payload is repeated 50000 times, and the picture's width of 20 would make it
        // a placeholder. The row expects only the markup's picture, so the oversized packed text
        // yields no list.
        QTest::newRow("a packed text that would grow past its limit")
            << "<img src=\"/p/a.jpg\" width=\"20\"><script>eval(function(p,a,c,k,e,d){return p}('" +
                   QString(QStringLiteral("\\'/p/0.jpg\\' ")).repeated(50000) + "',62,1,'" + QString(100, u'b') +
                   "'.split('|'),0,{}))</script>"
            << QStringList{a} << QStringList{};
        // 100000 nested divs each carry the same background, which is listed once. The next link
        // after the nesting is still found.
        QTest::newRow("deeply nested blocks")
            << QString(QStringLiteral("<div class=\"n\" style=\"background: url(/p/a.jpg)\">")).repeated(100000) +
                   "<a href=\"3.html\">next</a>"
            << QStringList{a} << QStringList{three};
        // 100000 options come before the selected 2.html, so its successor 3.html must still be
        // found.
        QTest::newRow("an endless option list")
            << "<img src=\"/p/a.jpg\"><select onchange=\"location.href=this.value\">" +
                   QString(QStringLiteral("<option value=\"x.html\">x")).repeated(100000) +
                   "<option value=\"2.html\" selected>2<option value=\"3.html\">3</select>"
            << QStringList{a} << QStringList{three};
        // 20000 rules .c0 to .c19999, and a class string of x0 to x19999 that matches none of
        // them.
        QString rules;
        QString classes;
        for (int i = 0; i < 20000; ++i) {
            rules += QStringLiteral(".c%1 { background: url(/p/%1.jpg) }\n").arg(i);
            classes += QStringLiteral(" x%1").arg(i);
        }
        QString pictures;
        QString list;
        QStringList all;
        // The loop runs to 20000 inclusive: the markup gets pictures 0 to 19999 and the list gets
        // 0 to 20000. The list holds every markup picture and one more, so it replaces them, as in
        // the row where the list holds the markup's picture and more.
        for (int i = 0; i <= 20000; ++i) {
            if (i < 20000)
                pictures += QStringLiteral("<img src=\"/p/%1.jpg\">").arg(i);
            list += QStringLiteral("'/p/%1.jpg',").arg(i);
            all.append(QStringLiteral("http://host/p/%1.jpg").arg(i));
        }
        QTest::newRow("many pictures, all of them in a longer list")
            << pictures + "<script>var pages = [" + list + "];</script>" << all << QStringList{};
        // Only the c7 class added at the end matches a rule, so the result is 7.jpg.
        QTest::newRow("many rules, many classes")
            << "<style>" + rules + "</style><div class=\"" + classes + " c7\"></div>"
            << QStringList{QStringLiteral("http://host/p/7.jpg")} << QStringList{};
    }
    void hostilePages()
    {
        QFETCH(QString, markup);
        QFETCH(QStringList, images);
        QFETCH(QStringList, candidates);
        const PageFindings findings = readWithReaderPreset(markup);
        QCOMPARE(findings.images, images);
        QCOMPARE(findings.candidates, candidates);
    }
};

// Runs the tests without a GUI application. The moc include is needed because Q_OBJECT is declared
// in this .cpp file.
QTEST_GUILESS_MAIN(TestReaderAnalysis)
#include "tst_readeranalysis.moc"
