/*
 * Checks two helpers with data tables. imageFileName names the image at a zero-based index from
 * the list's length and its address. imageAddresses splits a list text into addresses. A name is
 * the one-based number, padded to as many digits as the count, followed by the extension of the
 * address path's last segment when that segment has a usable one. Address lists are split on CR LF
 * only.
 */
#include "tasks/imagefilename.h"

#include <QTest>

class TestImageFileName final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void name_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("name");

        const QString jpg = QStringLiteral("http://img.example.com/comic/007.jpg");
        // Padding follows the digits of the count: 9 images give 9.jpg, 10 give 01.jpg to 10.jpg,
        // 120 give 001.jpg, and 100 end at 100.jpg.
        QTest::newRow("one of 1") << 0 << 1 << jpg << QStringLiteral("1.jpg");
        QTest::newRow("last of 9") << 8 << 9 << jpg << QStringLiteral("9.jpg");
        QTest::newRow("first of 10") << 0 << 10 << jpg << QStringLiteral("01.jpg");
        QTest::newRow("last of 10") << 9 << 10 << jpg << QStringLiteral("10.jpg");
        QTest::newRow("first of 120") << 0 << 120 << jpg << QStringLiteral("001.jpg");
        QTest::newRow("last of 100") << 99 << 100 << jpg << QStringLiteral("100.jpg");
        // Index 1 of 3 gives 2, and the query after .png is left out.
        QTest::newRow("query string left out")
            << 1 << 3 << QStringLiteral("http://h.com/a.png?w=800&t=1") << QStringLiteral("2.png");
        // A 400-character signature in the query never reaches the name; only the path's .webp is
        // kept.
        QTest::newRow("long signed query")
            << 0 << 1
            << QStringLiteral("https://cdn.example/c/1/007.webp?X-Amz-Algorithm=AWS4-HMAC-SHA256&X-Amz-Signature=") +
                   QString(400, QLatin1Char('f'))
            << QStringLiteral("1.webp");
        // A dot that appears only after the question mark gives no extension.
        QTest::newRow("dot only in the query") << 0 << 1 << QStringLiteral("http://h.com/img?name=a.jpg")
                                               << QStringLiteral("1");
        QTest::newRow("fragment left out") << 0 << 1 << QStringLiteral("http://h.com/a.gif#top") << QStringLiteral("1.gif");
        QTest::newRow("upper case kept") << 0 << 1 << QStringLiteral("http://h.com/A.JPG") << QStringLiteral("1.JPG");
        // No extension is taken from a script path. The name stays bare here, and the picture's
        // own bytes choose the extension later.
        QTest::newRow("script extension: the picture decides")
            << 0 << 1 << QStringLiteral("http://h.com/image.php?id=3") << QStringLiteral("1");
        // An extension 300 characters long is dropped, as is a dot with nothing after it.
        QTest::newRow("long made-up extension") << 0 << 1 << QStringLiteral("http://h.com/a.") + QString(300, QLatin1Char('x'))
                                                << QStringLiteral("1");
        // Only the last path segment can give an extension, so a dot in the host or in a folder
        // gives none. Index 3 of 5 is named 4.
        QTest::newRow("dot only in the host: extension dropped")
            << 0 << 5 << QStringLiteral("http://127.0.0.1:8080/image") << QStringLiteral("1");
        QTest::newRow("dot in a folder: extension dropped")
            << 3 << 5 << QStringLiteral("http://h.com/v1.2/image") << QStringLiteral("4");
        QTest::newRow("no dot at all") << 0 << 1 << QStringLiteral("http://localhost/img") << QStringLiteral("1");
        QTest::newRow("dot at the end") << 0 << 1 << QStringLiteral("http://h.com/a.") << QStringLiteral("1");
        // A parent-folder path inside the query does not reach the name.
        QTest::newRow("dotted parent in the query")
            << 0 << 1 << QStringLiteral("http://h.com/get?f=../../x") << QStringLiteral("1");
    }
    void name()
    {
        QFETCH(int, index);
        QFETCH(int, count);
        QFETCH(QString, address);
        QFETCH(QString, name);
        QCOMPARE(imageFileName(index, count, address), name);
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("addresses");
        // Empty text gives no addresses at all, not one empty address.
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("one") << QStringLiteral("http://a/1.jpg\r\n") << QStringList({QStringLiteral("http://a/1.jpg")});
        // Empty lines stay as empty entries, which keeps the third address at index 2.
        QTest::newRow("empty line kept in the middle")
            << QStringLiteral("http://a/1.jpg\r\n\r\nhttp://a/3.jpg\r\n")
            << QStringList({QStringLiteral("http://a/1.jpg"), QString(), QStringLiteral("http://a/3.jpg")});
        // A missing CR LF at the end loses no address, and a trailing one adds no empty entry.
        QTest::newRow("last without its CR LF")
            << QStringLiteral("http://a/1.jpg\r\nhttp://a/2.jpg")
            << QStringList({QStringLiteral("http://a/1.jpg"), QStringLiteral("http://a/2.jpg")});
        // Only CR LF separates addresses, so a lone LF stays inside the address.
        QTest::newRow("a lone LF is part of the address")
            << QStringLiteral("http://a/1.jpg\nx\r\n") << QStringList({QStringLiteral("http://a/1.jpg\nx")});
    }
    void addresses()
    {
        QFETCH(QString, list);
        QFETCH(QStringList, addresses);
        QCOMPARE(imageAddresses(list), addresses);
    }
};

QTEST_GUILESS_MAIN(TestImageFileName)
#include "tst_imagefilename.moc"
