/*
 * Checks parseChapterRange. It turns typed chapter-range text and the length of a chapter list
 * into a ChapterRange. The result holds a verdict, the chosen zero-based indexes, the item at
 * fault and the list size it was judged against. parse_data supplies each case as a row, and parse
 * runs the parser once per row and compares every field. So each row must state the whole expected
 * result, with empty indexes and an empty item where nothing applies.
 */
#include "tasks/chapterrange.h"

#include <QTest>

using Verdict = ChapterRange::Verdict;

class TestChapterRange final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("range");
        QTest::addColumn<int>("listSize");
        QTest::addColumn<Verdict>("verdict");
        QTest::addColumn<QList<qsizetype>>("indexes");
        QTest::addColumn<QString>("item"); // the item at fault

        // "all" is bounded only by the list size and yields 0 to size minus one, so a list of 0
        // chapters gives no indexes yet still counts as Chosen.
        QTest::newRow("all") << "all" << 3 << Verdict::Chosen << QList<qsizetype>{0, 1, 2} << "";
        QTest::newRow("all in capitals, blanks") << " ALL " << 2 << Verdict::Chosen << QList<qsizetype>{0, 1} << "";
        QTest::newRow("all of nothing") << "all" << 0 << Verdict::Chosen << QList<qsizetype>{} << "";
        // Chapters count from 1 while indexes count from 0. With 13 chapters, "1-5,8,12-" gives 0
        // to 4, then 7, then 11 and 12, because the open end runs to the last chapter.
        QTest::newRow("spans, one, open end")
            << "1-5,8,12-" << 13 << Verdict::Chosen << QList<qsizetype>{0, 1, 2, 3, 4, 7, 11, 12} << "";
        // Indexes come back sorted, each once: 8, 2 to 4 and 3 overlap and collapse to 1, 2, 3, 7.
        QTest::newRow("overlaps and order taken apart")
            << "8, 2-4 ,3" << 10 << Verdict::Chosen << QList<qsizetype>{1, 2, 3, 7} << "";
        QTest::newRow("open end at the last chapter") << "5-" << 5 << Verdict::Chosen << QList<qsizetype>{4} << "";
        QTest::newRow("one chapter as a span") << "3-3" << 3 << Verdict::Chosen << QList<qsizetype>{2} << "";

        // One item beyond the list rejects the whole range: no indexes are kept, and item repeats
        // the offending piece as it was written.
        QTest::newRow("past the end") << "1-5,12" << 10 << Verdict::OutsideList << QList<qsizetype>{} << "12";
        QTest::newRow("span past the end") << "8-11" << 10 << Verdict::OutsideList << QList<qsizetype>{} << "8-11";
        QTest::newRow("open end past the end") << "12-" << 10 << Verdict::OutsideList << QList<qsizetype>{} << "12-";
        QTest::newRow("chapter 0") << "0-2" << 10 << Verdict::OutsideList << QList<qsizetype>{} << "0-2";
        // A number too long for any integer counts as outside the list, not as malformed.
        QTest::newRow("too long a number") << "99999999999999999999999" << 10 << Verdict::OutsideList
                                           << QList<qsizetype>{} << "99999999999999999999999";
        QTest::newRow("empty list") << "1" << 0 << Verdict::OutsideList << QList<qsizetype>{} << "1";

        // In the Malformed rows, a descending span, a missing start, a minus sign, a word and a
        // decimal name the item as written, but empty input or an empty item leaves item empty.
        QTest::newRow("backwards") << "5-1" << 10 << Verdict::Malformed << QList<qsizetype>{} << "5-1";
        QTest::newRow("empty") << "" << 10 << Verdict::Malformed << QList<qsizetype>{} << "";
        QTest::newRow("empty item") << "1,,3" << 10 << Verdict::Malformed << QList<qsizetype>{} << "";
        QTest::newRow("word") << "1,first" << 10 << Verdict::Malformed << QList<qsizetype>{} << "first";
        QTest::newRow("open start") << "-3" << 10 << Verdict::Malformed << QList<qsizetype>{} << "-3";
        QTest::newRow("negative") << "2--3" << 10 << Verdict::Malformed << QList<qsizetype>{} << "2--3";
        QTest::newRow("decimal") << "2.5" << 10 << Verdict::Malformed << QList<qsizetype>{} << "2.5";
    }
    void parse()
    {
        QFETCH(QString, range);
        QFETCH(int, listSize);
        QFETCH(Verdict, verdict);
        QFETCH(QList<qsizetype>, indexes);
        QFETCH(QString, item);
        const ChapterRange parsed = parseChapterRange(range, listSize);
        QCOMPARE(parsed.verdict, verdict);
        QCOMPARE(parsed.indexes, indexes);
        QCOMPARE(parsed.item, item);
        // The column holds an int, so it is widened to qsizetype to match the field.
        QCOMPARE(parsed.listSize, qsizetype(listSize));
    }
};

QTEST_GUILESS_MAIN(TestChapterRange)
#include "tst_chapterrange.moc"
