/*
 * Reads script text without running any JavaScript. unpackScripts undoes packer calls and returns
 * the texts it recovers, scriptPictureAddresses finds picture lists and the folder that goes
 * before them, and scriptedAddress and javascriptAddress find the literal address that navigation
 * code goes to. The helpers in the unnamed namespace build packer calls the way the packer prints
 * them, so each row gives only a payload, a radix, a count and the words. unpackAll spends a fresh
 * unpackedTextLimit budget on each call, while staysWithinItsBudget passes its own budget to see
 * how much each unpacked text costs.
 */
#include "web/packedscript.h"
#include "web/scriptnavigation.h"
#include "web/scriptpictures.h"

#include <QTest>

// What the reader takes from scripts without running them: packed scripts unpacked, picture lists
// (base address and file names), and the addresses that next buttons go to.

namespace {

// Makes text fit between single quotes in the generated JavaScript. Backslashes are doubled before
// quotes are escaped, because the other order would also double the backslash just put before each
// quote. Example: a'b\c becomes a\'b\\c.
QString escaped(QString text)
{
    return text.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
}

// A call as the common packer writes it, with its own decoding function in front.
QString packed(const QString &payload, int radix, int count, const QStringList &words, QChar separator = u'|')
{
    // All five values go in through one multi-argument arg call, which fills every placeholder in
    // a single pass, so a percent sign inside the payload or the words is never taken for a later
    // placeholder. The words are joined with the same separator that the generated split uses, so
    // a word holding that separator would come back as two words.
    return QStringLiteral("eval(function(p,a,c,k,e,d){e=function(c){return(c<a?'':e(parseInt(c/a)))+((c=c%a)>35?"
                          "String.fromCharCode(c+29):c.toString(36))};if(!''.replace(/^/,String)){while(c--)d[e(c)]="
                          "k[c]||e(c);k=[function(e){return d[e]}];e=function(){return'\\\\w+'};c=1};while(c--)if(k[c])"
                          "p=p.replace(new RegExp('\\\\b'+e(c)+'\\\\b','g'),k[c]);return p}('%1',%2,%3,'%4'.split('%5'),0,{}))")
        .arg(escaped(payload), QString::number(radix), QString::number(count), escaped(words.join(separator)), QString(separator));
}

// `size` words, all empty but those given.
QStringList wordList(qsizetype size, const QList<std::pair<qsizetype, QString>> &set)
{
    // QStringList(size) holds size empty strings, so word numbers up to size - 1 exist and unset
    // ones stay empty; each index in set must be below size.
    QStringList words(size);
    for (const auto &[index, word] : set)
        words[index] = word;
    return words;
}

QStringList unpackAll(const QString &script)
{
    // A fresh budget for every call; what is left of it is dropped, so rows never affect each
    // other.
    qsizetype budget = unpackedTextLimit;
    return unpackScripts(script, budget);
}

} // namespace

// Data-driven Qt Test cases: each slot ending in _data adds named rows, and QTest runs the slot of
// the same name without that suffix once per row, reading the columns with QFETCH.
class TestReaderScripts final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unpacksWords_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<int>("radix");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("text");

        // Radix 62 numbers words with 0-9, then a-z for 10-35, then A-Z for 36-61, so 0, a, A and
        // Z pick words 0, 10, 36 and 61.
        QTest::newRow("radix 62: digits, small and capital letters")
            << "0.a(A,Z)" << 62 << 62 << wordList(62, {{0, "x"}, {10, "ten"}, {36, "big"}, {61, "last"}})
            << "x.ten(big,last)";
        // In radix 36, 10 is 1×36+0 = 36, the last word of a count of 37, while z is 35.
        QTest::newRow("radix 36, two digits") << "10 z" << 36 << 37 << wordList(37, {{36, "x36"}, {35, "x35"}})
                                              << "x36 x35";
        // 12 and 3 in the source are read as word numbers, and the word 7 put in for 3 is not read
        // again.
        QTest::newRow("radix 10, numbers of the source are words too")
            << "12+3" << 10 << 13 << wordList(13, {{12, "total"}, {3, "7"}}) << "total+7";
        // An empty word does not replace its number, so 0 stays as written.
        QTest::newRow("an empty word keeps its number") << "0 1" << 62 << 2 << QStringList{"", "b"} << "0 b";
        // The count, not the length of the list, bounds the numbers: 5 stays, though the list has
        // a word at 5, because the count is 3.
        QTest::newRow("a number past the count stays") << "5 1" << 62 << 3 << wordList(6, {{5, "f"}, {1, "b"}})
                                                        << "5 b";
        // The reverse case: a count of 10 with only two words leaves 5 alone rather than reading
        // past the list.
        QTest::newRow("a number past the list stays") << "5 1" << 62 << 10 << QStringList{"a", "b"} << "5 b";
        // The packer's own numbering never writes a leading zero, so 01 is some other word and
        // stays.
        QTest::newRow("a leading zero is no number") << "01 1" << 62 << 2 << QStringList{"a", "b"} << "01 b";
        // In radix 10 the letter a is no digit, so only 9 is replaced.
        QTest::newRow("a digit past the radix") << "a 9" << 10 << 11 << wordList(11, {{10, "ten"}, {9, "nine"}})
                                                << "a nine";
        // Words are whole runs of letters, digits and underscores, as with \b in the packer's own
        // regular expression, so _1 and 1_ are words that are not numbers.
        QTest::newRow("underscores belong to words") << "_1 1_ 1" << 62 << 2 << QStringList{"a", "b"} << "_1 1_ b";
        // Forty z's would be an enormous number in radix 62, and it is left as text rather than
        // read as a word number.
        QTest::newRow("a long word is no number") << QString(40, u'z') << 62 << 3 << QStringList{"a", "b", "c"}
                                                  << QString(40, u'z');
        // Escaped quotes and backslashes in the generated call come back as written, and
        // characters outside ASCII pass through unchanged.
        QTest::newRow("quotes, backslashes and other scripts")
            << "0('/1/\\/2.jpg',\"话\")" << 62 << 3 << QStringList{"f", "p", "x"} << "f('/p/\\/x.jpg',\"话\")";
    }
    void unpacksWords()
    {
        QFETCH(QString, payload);
        QFETCH(int, radix);
        QFETCH(int, count);
        QFETCH(QStringList, words);
        QFETCH(QString, text);
        // The statement before the call shows that the call is found inside other code and that
        // plain code yields no text of its own: one row, one result.
        QCOMPARE(unpackAll(QStringLiteral("var x = 1;\n") + packed(payload, radix, count, words)), QStringList{text});
    }

    // What cannot be read as the packer writes it is left alone.
    void leavesUnreadableCallsAlone_data()
    {
        QTest::addColumn<QString>("script");
        // A well-formed call; each row below breaks one part of it.
        const QString call = packed(QStringLiteral("0 1"), 62, 2, {QStringLiteral("a"), QStringLiteral("b")});
        QTest::newRow("no split") << QString(call).replace(QStringLiteral(".split('|')"), QString());
        QTest::newRow("an empty separator") << QString(call).replace(QStringLiteral(".split('|')"), QStringLiteral(".split('')"));
        // Radix 1 and radix 95 are both refused, while 10, 36 and 62 in the rows above are read.
        QTest::newRow("radix 1") << QString(call).replace(QStringLiteral("',62,"), QStringLiteral("',1,"));
        QTest::newRow("radix 95") << QString(call).replace(QStringLiteral("',62,"), QStringLiteral("',95,"));
        QTest::newRow("a count that is no number") << QString(call).replace(QStringLiteral(",2,"), QStringLiteral(",c,"));
        // Cut off right after the payload, so its closing quote is missing.
        QTest::newRow("a payload that never ends") << call.left(call.indexOf(QStringLiteral("0 1")) + 3);
        QTest::newRow("a word list that is no string") << QString(call).replace(QStringLiteral("'a|b'"), QStringLiteral("w"));
        // The start of a packer function with no payload, radix, count or word list after it.
        QTest::newRow("the header alone") << QStringLiteral("eval(function(p,a,c,k,e,d){return p}(x))");
    }
    void leavesUnreadableCallsAlone()
    {
        QFETCH(QString, script);
        QCOMPARE(unpackAll(script), QStringList{});
    }

    void unpacksSeveralAndNested()
    {
        const QString inner = packed(QStringLiteral("0 1"), 62, 2, {QStringLiteral("in"), QStringLiteral("ner")});
        // The inner call is the second word of the outer one; the inner list is joined with |, so
        // the outer list uses # to keep the whole inner call as one word.
        const QString outer = packed(QStringLiteral("0(1)"), 62, 2, {QStringLiteral("run"), inner}, u'#');
        const QString second = packed(QStringLiteral("0"), 62, 1, {QStringLiteral("second")});
        // Unpacking goes depth-first: the outer text, then the call found inside it, then the next
        // call in the script.
        QCOMPARE(unpackAll(outer + QStringLiteral(";\n") + second),
                 (QStringList{QStringLiteral("run(") + inner + u')', QStringLiteral("in ner"), QStringLiteral("second")}));
        // Three deep at most.
        QString deep = QStringLiteral("x");
        // Five calls, each the single word of the next, each with its own separator so that no
        // word list splits a deeper one; only three of them come back.
        for (const QChar separator : QStringLiteral("|#~@$"))
            deep = packed(QStringLiteral("0"), 62, 1, {deep}, separator);
        QCOMPARE(unpackAll(deep).size(), 3);
    }

    // A call whose text would pass what is left of the budget is left alone, and costs nothing.
    void staysWithinItsBudget()
    {
        // Unpacks to 1000 copies of a 100-letter word and a space: 1000 × 101 = 101000 characters.
        const QString big = packed(QString(QStringLiteral("0 ")).repeated(1000), 62, 1, {QString(100, u'w')});
        const QString small = packed(QStringLiteral("0"), 62, 1, {QStringLiteral("small")});
        qsizetype budget = 50000;
        // 101000 is over 50000, so the big call is skipped and only the 5 characters of small are
        // charged: 50000 - 5 = 49995.
        QCOMPARE(unpackScripts(big + u';' + small, budget), QStringList{QStringLiteral("small")});
        QCOMPARE(budget, 50000 - 5);
        // A text exactly as long as the budget still fits and uses all of it.
        budget = 101000;
        QCOMPARE(unpackScripts(big, budget).size(), 1);
        QCOMPARE(budget, 0);
        // The limit of a page, by a payload thousands of times smaller.
        const QString huge = packed(QString(QStringLiteral("0 ")).repeated(50000), 62, 1, {QString(100, u'w')});
        // 50000 copies give 5,050,000 characters, more than unpackedTextLimit, so unpackAll
        // returns nothing.
        QCOMPARE(unpackAll(huge), QStringList{});
    }

    void picturesInScripts_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("pictures");
        // The folder comes after the list, as a path key in the same object, and goes in front of
        // each file name.
        QTest::newRow("file names and their folder after them")
            << R"(SMH.imgData({"files":["001.jpg","002.jpg.webp"],"path":"/pic/12/1/","status":1}))"
            << QStringList{"/pic/12/1/001.jpg", "/pic/12/1/002.jpg.webp"};
        QTest::newRow("folder before, at its full address")
            << "var chapterPath = 'https://img.host/comic/4/'; var chapterImages = ['a.png', 'b.png'];"
            << QStringList{"https://img.host/comic/4/a.png", "https://img.host/comic/4/b.png"};
        // 'x' is no folder, and of '/far/' and '/near/' the one closer to the list is used, even
        // though it comes after the list.
        QTest::newRow("the nearest folder of two") << "var a = '/far/', t = 'x'; var p = ['1.jpg']; var b = '/near/';"
                                                   << QStringList{"/near/1.jpg"};
        // A single slash is not enough to make a folder, so the name stays bare.
        QTest::newRow("a slash alone is no folder") << "var home = '/'; var p = ['1.jpg'];" << QStringList{"1.jpg"};
        QTest::newRow("a query or a fragment is no folder") << "var q = '?/h/', f = '#/h/'; var p = ['a\\u0040.jpg'];"
                                                            << QStringList{"a@.jpg"};
        // A name with a slash or a scheme already has its own folder, so '/img/' is not put in
        // front of it.
        QTest::newRow("addresses with a folder of their own stay")
            << "var base = '/img/'; var p = ['/other/1.jpg', 'http://cdn/2.jpg'];"
            << QStringList{"/other/1.jpg", "http://cdn/2.jpg"};
        QTest::newRow("file names without a folder stay") << "var p = ['1.jpg', '2.jpg'];"
                                                          << QStringList{"1.jpg", "2.jpg"};
        // Words: 0 show, 1 files, 2 01, 3 png, 4 02, 5 path, 6 pics, 7 9, so the payload unpacks
        // to show({"files":["01.png","02.png"],"path":"/pics/9/"}). The address in the script's
        // own text comes first, then those from its unpacked text.
        QTest::newRow("in a packed script, after the script's own")
            << "var cover = '/c/cover.jpg';" +
                   packed(R"(0({"1":["2.3","4.3"],"5":"/6/7/"}))", 62, 8,
                          {"show", "files", "01", "png", "02", "path", "pics", "9"})
            << QStringList{"/c/cover.jpg", "/pics/9/01.png", "/pics/9/02.png"};
    }
    void picturesInScripts()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, pictures);
        // scriptPictureAddresses takes a list of scripts; each row passes one.
        QCOMPARE(scriptPictureAddresses({script}), pictures);
    }

    void scriptedAddresses_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("address");
        QTest::newRow("location.href") << "location.href='2.html'" << "2.html";
        QTest::newRow("window.location with blanks") << "window . location = \"/c/2.html\" ;" << "/c/2.html";
        QTest::newRow("location.assign") << "location.assign('/c/3.html');" << "/c/3.html";
        // A backtick template with no ${} counts as a whole string.
        QTest::newRow("location.replace") << "document.location.replace(`?p=3`)" << "?p=3";
        // Only the first argument of window.open is the address.
        QTest::newRow("window.open") << "window.open( '/c/4.html' , '_self'); return false;" << "/c/4.html";
        // Order in the code, not the kind of call, decides which address is taken.
        QTest::newRow("the first in the code's order") << "window.open('/a.html'); location.href='/b.html'"
                                                       << "/a.html";
        QTest::newRow("a built address is none") << "location.href = '/c/' + next + '.html'" << "";
        QTest::newRow("a template with a value is none") << "location.href = `/c/${n}.html`" << "";
        QTest::newRow("a comparison is none") << "if (location.href == 'x') go()" << "";
        QTest::newRow("a variable is none") << "location.href = next" << "";
        // Each name must stand on its own: mylocation, reopen and xwindow.open end in a known name
        // but are not it.
        QTest::newRow("another name is none") << "mylocation = 'x.html'; reopen('y.html'); xwindow.open('z')" << "";
        // A built address does not stop the search, so the whole one after it is returned.
        QTest::newRow("a built one, then a whole one") << "location.href = base + 'x'; location.href = '/y.html'"
                                                       << "/y.html";
        QTest::newRow("a string never closed") << "location.href = '/x.html" << "";
        QTest::newRow("an empty string") << "location.href = ''" << "";
    }
    void scriptedAddresses()
    {
        QFETCH(QString, code);
        QFETCH(QString, address);
        // value_or turns no address into an empty string, which is why the rows with no address
        // expect empty text.
        QCOMPARE(scriptedAddress(code).value_or(QString()), address);
    }

    void javascriptAddresses()
    {
        // Blanks before the scheme are skipped, and the scheme is matched without regard to case.
        QCOMPARE(javascriptAddress(u" JavaScript:location.href='2.html'").value_or(QString()), QStringLiteral("2.html"));
        // A javascript: address with no navigation in it gives none.
        QVERIFY(!javascriptAddress(u"javascript:void(0)"));
        // Navigation code without the javascript: scheme in front is not a javascript address.
        QVERIFY(!javascriptAddress(u"/c/location.href='2.html'"));
    }
};

// Runs the tests with a QCoreApplication, no GUI; the moc include below supplies the Q_OBJECT code
// for the class declared in this .cpp file.
QTEST_GUILESS_MAIN(TestReaderScripts)
#include "tst_readerscripts.moc"
