// A Netscape cookies.txt as browser extensions export it (and as anyone may edit it), and as the
// browser's profile writes it back: what was read is written so that it reads back the same.

#include "fuzzcheck.h"
#include "web/cookiefile.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    // A moment between 1970 and 2100, so that the expiry fields on both sides of it are read.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(input.ConsumeIntegralInRange<qint64>(0, 4102444800), Qt::UTC);
    const QByteArray bytes = QByteArray::fromStdString(input.ConsumeRemainingBytesAsString());
    const CookieFileContents contents = readCookies(bytes, now);

    const qsizetype lines = bytes.count('\n') + 1;
    FUZZ_CHECK(contents.malformedLines >= 0 && contents.cookies.size() + contents.malformedLines <= lines);
    for (const QNetworkCookie &cookie : contents.cookies) {
        FUZZ_CHECK(!cookie.name().isEmpty());
        FUZZ_CHECK(!cookie.domain().isEmpty() && cookie.domain() != QStringLiteral("."));
        FUZZ_CHECK(cookie.domain() == cookie.domain().toLower());
        FUZZ_CHECK(cookie.path().startsWith(u'/'));
        // Only cookies still valid are taken.
        FUZZ_CHECK(cookie.isSessionCookie() || cookie.expirationDate() > now);
    }

    const QByteArray written = writeCookies(contents.cookies, now);
    const CookieFileContents again = readCookies(written, now);
    FUZZ_CHECK(again.malformedLines == 0);
    // What cannot be written is left out; every other cookie comes back as it was.
    qsizetype kept = 0;
    static const QRegularExpression hostName(QStringLiteral("^\\.?[a-z0-9-]+(\\.[a-z0-9-]+)*$"));
    for (const QNetworkCookie &cookie : contents.cookies) {
        // Every cookie a site could have set is writable.
        const QByteArray fields = cookie.name() + cookie.value() + cookie.path().toUtf8();
        if (hostName.match(cookie.domain()).hasMatch() && !fields.contains('\t') && !fields.contains('\r'))
            FUZZ_CHECK(isWritableCookie(cookie));
        if (!isWritableCookie(cookie))
            continue;
        FUZZ_CHECK(kept < again.cookies.size());
        const QNetworkCookie &back = again.cookies.at(kept++);
        FUZZ_CHECK(back.name() == cookie.name() && back.value() == cookie.value());
        FUZZ_CHECK(back.domain() == cookie.domain() && back.path() == cookie.path());
        FUZZ_CHECK(back.isSecure() == cookie.isSecure() && back.isHttpOnly() == cookie.isHttpOnly());
        FUZZ_CHECK(back.isSessionCookie() == cookie.isSessionCookie());
    }
    FUZZ_CHECK(kept == again.cookies.size());
    return 0;
}
