// Background pictures of any page: blocks' inline styles and the rules of its <style> sheets; and
// styles made around an address from the input, from which that address is read back.

#include "fuzzcheck.h"
#include "web/backgroundpictures.h"
#include "web/cssbackground.h"
#include "web/pagemarkup.h"
#include "web/readeraddress.h"
#include "web/stylerules.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {

// What an address may hold to be read back from every form below: no quotes, backslashes,
// parentheses, braces, blanks or comment marks.
QString plainAddress(const QString &text)
{
    QString address;
    for (const QChar c : text) {
        if (c.unicode() > 0x20 && !QStringView(u"\"'\\(){}*").contains(c))
            address += c;
    }
    return address;
}

void checkPage(const QString &page)
{
    const PageMarkup markup = readPageMarkup(page);
    for (const BackgroundPicture &picture : backgroundPictures(markup)) {
        FUZZ_CHECK(picture.block >= 0 && picture.block < markup.blocks.size());
        FUZZ_CHECK(!picture.address.isEmpty() && cleanAddress(picture.address) == picture.address);
        const QString &element = markup.blocks.at(picture.block).element;
        FUZZ_CHECK(element != u"html" && element != u"body" && element == element.toLower());
    }
    // The page read as one sheet.
    const StyleRules rules = StyleRules::read({page});
    for (const MarkupBlock &block : markup.blocks) {
        if (const auto picture = rules.background(block.element, block.attributes))
            FUZZ_CHECK(cleanAddress(*picture) == *picture);
    }
}

void checkAddress(const QString &address)
{
    for (const QString &form :
         {QStringLiteral("background:url(%1)"), QStringLiteral(" background-image : url( '%1' ) "),
          QStringLiteral("color: red; BACKGROUND: #fff url(\"%1\") no-repeat; width: 1px")})
        FUZZ_CHECK(backgroundImage(form.arg(address)) == address);
    const StyleRules rules = StyleRules::read(
        {QStringLiteral(
             ".a { color: red }\n@media print { #p1, .reader div.page { background: url(\"%1\") } }")
             .arg(address)});
    FUZZ_CHECK(rules.background(QStringLiteral("div"),
                                {{QStringLiteral("class"), QStringLiteral("x page")}}) == address);
    FUZZ_CHECK(rules.background(QStringLiteral("span"), {{QStringLiteral("id"), QStringLiteral("p1")}}) ==
               address);
    FUZZ_CHECK(
        !rules.background(QStringLiteral("span"), {{QStringLiteral("class"), QStringLiteral("page")}}));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const QString address = plainAddress(QString::fromStdString(input.ConsumeRandomLengthString(64)));
    if (!address.isEmpty())
        checkAddress(address);
    checkPage(QString::fromStdString(input.ConsumeRemainingBytesAsString()));
    return 0;
}
