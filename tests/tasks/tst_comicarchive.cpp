/*
 * Checks writeComicArchive and comicInfoXml. An archive is built from image files in a temporary
 * folder and read back with zipEntries. The images must come first, in the order given, each under
 * its own name and byte for byte, followed by a ComicInfo.xml entry carrying the escaped title and
 * the image count. Other tests parse the XML directly to show that any title survives, with
 * characters XML cannot hold dropped, and that series and number get elements of their own. One
 * test shows that a failed write leaves an older archive at the path untouched and no .part file
 * behind.
 */
#include "tasks/comicarchive.h"
#include "testfiles.h"
#include "zipentries.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// The title and page count a comic reader finds in ComicInfo.xml; empty when it is no XML.
std::pair<QString, QString> readComicInfo(const QByteArray &xml)
{
    // Visits every start element in document order; a later Title or PageCount overwrites an
    // earlier one.
    QXmlStreamReader reader(xml);
    QString title;
    QString pages;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == u"Title")
            title = reader.readElementText();
        else if (reader.name() == u"PageCount")
            pages = reader.readElementText();
    }
    // A parse error discards both values, so malformed XML never equals an expected pair.
    if (reader.hasError())
        return {};
    return {title, pages};
}

} // namespace

class TestComicArchive final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void imagesInOrderThenComicInfo()
    {
        QTemporaryDir folder;
        QStringList files;
        // The names are out of sort order and one has no extension, so the test catches an archive
        // that sorts or renames its entries.
        for (const QString &name : {QStringLiteral("02.png"), QStringLiteral("01.jpg"), QStringLiteral("10")}) {
            files << folder.filePath(name);
            // Each body begins with its own name, so two swapped entries fail the byte comparison.
            QVERIFY(writeBytes(files.last(), "bytes of " + name.toLatin1() + QByteArray(5000, '\x7f')));
        }
        const QString path = folder.filePath(QStringLiteral("第1话 <A&B>.cbz"));
        // std::nullopt means the write reported no failure.
        QCOMPARE(writeComicArchive(path, QStringLiteral("第1话 <A&B>"), files), std::nullopt);

        const QList<std::pair<QString, QByteArray>> entries = zipEntries(path);
        QCOMPARE(entries.size(), 4);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(entries[i].first, QFileInfo(files[i]).fileName());
            QCOMPARE(entries[i].second, readBytes(files[i]));
        }
        QCOMPARE(entries[3].first, QStringLiteral("ComicInfo.xml"));
        // The title's <, & and > must appear escaped as &lt;, &amp; and &gt;.
        QVERIFY(entries[3].second.contains("<Title>第1话 &lt;A&amp;B&gt;</Title>"));
        QVERIFY(entries[3].second.contains("<PageCount>3</PageCount>"));
        // A successful write leaves no .part file beside the archive.
        QVERIFY(!QFile::exists(path + QStringLiteral(".part")));
    }

    void comicInfoCarriesAnyTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("read"); // the title a reader finds
        QTest::newRow("plain") << QStringLiteral("第1话") << QStringLiteral("第1话");
        QTest::newRow("markup and quotes") << QStringLiteral("<b>\"A\" & 'B'</b>") << QStringLiteral("<b>\"A\" & 'B'</b>");
        QTest::newRow("placeholders in the title") << QStringLiteral("第%2话 %1") << QStringLiteral("第%2话 %1");
        // Tab is allowed in XML and is kept; the other C0 control characters are removed.
        QTest::newRow("control characters left out")
            << QStringLiteral("a\x01" "b\x0B" "c\x1F\td") << QStringLiteral("abc\td");
        // U+FFFE and unpaired surrogates cannot appear in XML, so they are dropped rather than
        // making the document unreadable.
        QTest::newRow("noncharacters and a lone surrogate left out")
            << (QStringLiteral("x") + QChar(0xFFFE) + QChar(0xD800) + QStringLiteral("y") + QChar(0xDC00))
            << QStringLiteral("xy");
        // A surrogate pair forming one valid character outside the first plane passes through
        // whole.
        QTest::newRow("a character beyond the first plane kept")
            << QString::fromUcs4(U"漫画\U0001F600") << QString::fromUcs4(U"漫画\U0001F600");
    }
    void comicInfoCarriesAnyTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, read);
        // PageCount is read back as text, so 12 must come out as "12".
        QCOMPARE(readComicInfo(comicInfoXml(title, 12)), std::make_pair(read, QStringLiteral("12")));
    }

    // A chapter of a series: its series and number as elements of their own, in the schema's
    // order; a chapter without a number has no Number element.
    void seriesAndNumberOfAChapter_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("elements");
        QTest::newRow("numbered") << QStringLiteral("2.5")
                                  << QStringList{"Title=第2.5话 <番外>", "Series=星之旅人 & Co", "Number=2.5",
                                                 "PageCount=7"};
        QTest::newRow("no number") << QString()
                                   << QStringList{"Title=第2.5话 <番外>", "Series=星之旅人 & Co",
                                                  "PageCount=7"};
    }
    void seriesAndNumberOfAChapter()
    {
        QFETCH(QString, number);
        QFETCH(QStringList, elements);
        const ComicInfo info{QStringLiteral("第2.5话 <番外>"), QStringLiteral("星之旅人 & Co"), number};
        QXmlStreamReader reader(comicInfoXml(info, 7));
        QStringList read;
        // The first call steps onto the root. The loop then collects each child as name=text in
        // document order, so the comparison checks presence and order together.
        reader.readNextStartElement(); // ComicInfo
        while (reader.readNextStartElement())
            read.append(reader.name().toString() + u'=' + reader.readElementText());
        QVERIFY(!reader.hasError());
        QCOMPARE(read, elements);
        // Without a series the file is as it always was.
        QCOMPARE(comicInfoXml(ComicInfo{QStringLiteral("t"), {}, {}}, 1),
                 comicInfoXml(QStringLiteral("t"), 1));
        QVERIFY(!comicInfoXml(QStringLiteral("t"), 1).contains("Series"));
    }

    void missingImageLeavesNothing()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("c.cbz"));
        QVERIFY(writeBytes(path, "an older archive"));
        // The only listed image does not exist, so the write has to fail and return a description.
        const std::optional<QString> failure =
            writeComicArchive(path, QStringLiteral("c"), {folder.filePath(QStringLiteral("gone.jpg"))});
        QVERIFY(failure);
        // The older archive at the same path stays exactly as it was.
        QCOMPARE(readBytes(path), QByteArray("an older archive"));
        QVERIFY(!QFile::exists(path + QStringLiteral(".part")));
    }
};

QTEST_GUILESS_MAIN(TestComicArchive)
#include "tst_comicarchive.moc"
