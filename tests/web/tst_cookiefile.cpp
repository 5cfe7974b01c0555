/*
 * Checks reading and writing of cookies in the tab-separated Netscape cookie-file format. Each
 * line holds seven fields: domain, subdomain flag, path, secure flag, expiry, name and value.
 * readCookies is tested line by line and readCookieFile on a whole file. writeCookies is checked
 * by reading its output back. Every call gets the same fixed current time, so expiry decisions
 * don't depend on the clock, and each cookie is turned into a one-line description so lists
 * compare as strings.
 */
#include "testfiles.h"
#include "web/cookiefile.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Fixed current time for every read and write: expiry 1600000000 is past, 1800000000 is future,
// and expiry 0 gives a session cookie with no "expires".
const QDateTime now = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);

// "name=value domain path [secure] [httponly] [expires N]": what a browser holds of the cookie.
QString described(const QNetworkCookie &cookie)
{
    // Name and value are bytes; fromLatin1 turns them into text one byte per character.
    QString text = QString::fromLatin1(cookie.name() + '=' + cookie.value()) + u' ' + cookie.domain() + u' ' +
                   cookie.path();
    if (cookie.isSecure())
        text += QStringLiteral(" secure");
    if (cookie.isHttpOnly())
        text += QStringLiteral(" httponly");
    // Only a cookie with an expiry date prints one, in seconds since the epoch.
    if (!cookie.isSessionCookie())
        text += QStringLiteral(" expires ") + QString::number(cookie.expirationDate().toSecsSinceEpoch());
    return text;
}

QStringList described(const QList<QNetworkCookie> &cookies)
{
    QStringList texts;
    for (const QNetworkCookie &cookie : cookies)
        texts.append(described(cookie));
    return texts;
}

} // namespace

class TestCookieFile final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("cookie"); // empty: no cookie from it
        // How many lines readCookies counted as malformed.
        QTest::addColumn<int>("malformed");
        QTest::newRow("host only") << QByteArray("comic.test\tFALSE\t/\tFALSE\t0\tsid\tabc")
                                   << "sid=abc comic.test /" << 0;
        QTest::newRow("with subdomains")
            << QByteArray(".comic.test\tTRUE\t/c/\tFALSE\t0\tsid\tabc") << "sid=abc .comic.test /c/" << 0;
        // The subdomain flag decides, not the leading dot: TRUE adds the dot even when the line
        // lacks it.
        QTest::newRow("subdomains flag without the dot")
            << QByteArray("comic.test\tTRUE\t/\tFALSE\t0\tsid\tabc") << "sid=abc .comic.test /" << 0;
        // FALSE drops a leading dot, so the cookie belongs to that host alone.
        QTest::newRow("dot without the flag is the host's alone")
            << QByteArray(".comic.test\tFALSE\t/\tFALSE\t0\tsid\tabc") << "sid=abc comic.test /" << 0;
        QTest::newRow("secure, expiring") << QByteArray("comic.test\tFALSE\t/\tTRUE\t1800000000\tsid\tabc")
                                          << "sid=abc comic.test / secure expires 1800000000" << 0;
        // The #HttpOnly_ prefix is not a comment: it marks the cookie HttpOnly, and the rest is
        // read as an ordinary line.
        QTest::newRow("HttpOnly") << QByteArray("#HttpOnly_.comic.test\tTRUE\t/\tFALSE\t0\tsid\tabc")
                                  << "sid=abc .comic.test / httponly" << 0;
        // TRUE and FALSE are accepted in any case.
        QTest::newRow("flags in lower case")
            << QByteArray("comic.test\tfalse\t/\ttrue\t0\tsid\tabc") << "sid=abc comic.test / secure" << 0;
        QTest::newRow("empty value") << QByteArray("comic.test\tFALSE\t/\tFALSE\t0\tsid\t")
                                     << "sid= comic.test /" << 0;
        // The value is the whole seventh field, blanks and "=" included.
        QTest::newRow("value with blanks and =")
            << QByteArray("comic.test\tFALSE\t/\tFALSE\t0\tsid\ta b=c") << "sid=a b=c comic.test /" << 0;
        // A trailing CR is stripped, so files with CR LF endings read the same as LF.
        QTest::newRow("CR LF") << QByteArray("comic.test\tFALSE\t/\tFALSE\t0\tsid\tabc\r")
                               << "sid=abc comic.test /" << 0;
        // Expiry before now: the cookie is dropped without counting the line as malformed.
        QTest::newRow("expired: left out, not malformed")
            << QByteArray("comic.test\tFALSE\t/\tFALSE\t1600000000\tsid\tabc") << "" << 0;
        // Comment and blank lines yield nothing and count nothing.
        QTest::newRow("comment") << QByteArray("# Netscape HTTP Cookie File") << "" << 0;
        QTest::newRow("blank") << QByteArray("  \t ") << "" << 0;
        // Each line of the wrong shape below yields no cookie and counts exactly one malformed
        // line.
        QTest::newRow("six fields") << QByteArray("comic.test\tFALSE\t/\tFALSE\t0\tsid") << "" << 1;
        QTest::newRow("eight fields") << QByteArray("comic.test\tFALSE\t/\tFALSE\t0\tsid\ta\tb") << "" << 1;
        QTest::newRow("blanks for tabs") << QByteArray("comic.test FALSE / FALSE 0 sid abc") << "" << 1;
        QTest::newRow("bad flag") << QByteArray("comic.test\tYES\t/\tFALSE\t0\tsid\tabc") << "" << 1;
        QTest::newRow("bad secure flag") << QByteArray("comic.test\tFALSE\t/\t1\t0\tsid\tabc") << "" << 1;
        QTest::newRow("bad expiry") << QByteArray("comic.test\tFALSE\t/\tFALSE\tsoon\tsid\tabc") << "" << 1;
        QTest::newRow("negative expiry")
            << QByteArray("comic.test\tFALSE\t/\tFALSE\t-5\tsid\tabc") << "" << 1;
        QTest::newRow("relative path") << QByteArray("comic.test\tFALSE\tc/\tFALSE\t0\tsid\tabc") << "" << 1;
        QTest::newRow("no domain") << QByteArray("\tFALSE\t/\tFALSE\t0\tsid\tabc") << "" << 1;
        QTest::newRow("no name") << QByteArray("comic.test\tFALSE\t/\tFALSE\t0\t\tabc") << "" << 1;
        // The prefix with nothing after it is malformed, not a comment.
        QTest::newRow("HttpOnly prefix on nothing") << QByteArray("#HttpOnly_") << "" << 1;
    }
    void lines()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, cookie);
        QFETCH(int, malformed);
        const CookieFileContents contents = readCookies(line, now);
        // A row yields exactly one cookie or none.
        QCOMPARE(described(contents.cookies), cookie.isEmpty() ? QStringList{} : QStringList{cookie});
        QCOMPARE(contents.malformedLines, malformed);
    }

    // A file as an extension exports it, CR LF and LF mixed: cookies in order, bad lines counted.
    void wholeFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cookies.txt"));
        // Nine lines. The two comments, the blank line and the expired cookie are skipped without
        // counting. "not a cookie" and the three-field line are the two malformed ones. The last
        // line has no line break and is still read.
        QVERIFY(writeBytes(path, "# Netscape HTTP Cookie File\r\n"
                                 "# https://curl.se/docs/http-cookies.html\r\n"
                                 "\r\n"
                                 ".comic.test\tTRUE\t/\tFALSE\t0\tsid\tabc\r\n"
                                 "not a cookie\n"
                                 "#HttpOnly_comic.test\tFALSE\t/\tTRUE\t1800000000\tmember\tyes\n"
                                 "comic.test\tFALSE\t/\tFALSE\t1\told\tgone\n"
                                 "comic.test\tFALSE\t/\n"
                                 "other.test\tFALSE\t/\tFALSE\t0\tlast\tline"));
        const CookieFileRead read = readCookieFile(path, now);
        // The read result tests true here; missingFile shows it false for a file that does not
        // exist.
        QVERIFY(read);
        QCOMPARE(described(read.contents.cookies),
                 (QStringList{QStringLiteral("sid=abc .comic.test /"),
                              QStringLiteral("member=yes comic.test / secure httponly expires 1800000000"),
                              QStringLiteral("last=line other.test /")}));
        QCOMPARE(read.contents.malformedLines, 2);
    }

    // What the browser held is written so that reading it back gives the same cookies; what would
    // break the file (a tab or a line break) or is already gone is left out.
    void writtenAsRead()
    {
        // Builds a cookie with path "/" on the given domain; some of the cookies below are then
        // changed further.
        auto cookie = [](const QByteArray &name, const QByteArray &value, const QString &domain) {
            QNetworkCookie made(name, value);
            made.setDomain(domain);
            made.setPath(QStringLiteral("/"));
            return made;
        };
        QNetworkCookie member = cookie("member", "yes", QStringLiteral(".comic.test"));
        member.setSecure(true);
        member.setHttpOnly(true);
        member.setExpirationDate(QDateTime::fromSecsSinceEpoch(1800000000, Qt::UTC));
        // A cookie on an IP address with its own path must come back as written.
        QNetworkCookie host = cookie("passed", "4127", QStringLiteral("127.0.0.1"));
        host.setPath(QStringLiteral("/bk"));
        QNetworkCookie expired = cookie("old", "1", QStringLiteral("comic.test"));
        expired.setExpirationDate(QDateTime::fromSecsSinceEpoch(1600000000, Qt::UTC));
        // Of these eight, only member and host come back. expired is past now, the tab and line
        // break values would split the line, and the empty domain, the one starting with a form
        // feed and the one starting with "#" are left out.
        const QList<QNetworkCookie> held{member, host, expired, cookie("tab", "a\tb", QStringLiteral("comic.test")),
                                         cookie("line", "a\nb", QStringLiteral("comic.test")),
                                         cookie("nowhere", "1", QString()),
                                         cookie("spaced", "1", QStringLiteral("\fcomic.test")),
                                         cookie("commented", "1", QStringLiteral("#comic.test"))};

        const CookieFileContents read = readCookies(writeCookies(held, now), now);
        // No malformed lines: the left-out cookies were not written at all, rather than written
        // badly.
        QCOMPARE(read.malformedLines, 0);
        // member comes back with its leading dot, so its subdomain flag was written TRUE; host has
        // none, so its flag was FALSE.
        QCOMPARE(described(read.cookies),
                 (QStringList{QStringLiteral("member=yes .comic.test / secure httponly expires 1800000000"),
                              QStringLiteral("passed=4127 127.0.0.1 /bk")}));
    }

    void missingFile()
    {
        QTemporaryDir dir;
        const CookieFileRead read = readCookieFile(dir.filePath(QStringLiteral("none.txt")), now);
        QVERIFY(!read);
        // A failed read carries a non-empty error message.
        QVERIFY(!read.error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCookieFile)
#include "tst_cookiefile.moc"
