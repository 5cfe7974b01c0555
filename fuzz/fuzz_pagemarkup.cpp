// The reader's parts on their own, as fast as they go: the markup reading, character references,
// the picture lists in scripts and the clean-up and comparison of addresses.

#include "fuzzcheck.h"
#include "web/characterreferences.h"
#include "web/pagemarkup.h"
#include "web/readeraddress.h"
#include "web/scriptpictures.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <QSet>

namespace {

// Within one element, each attribute name must be non-empty, lower case and unique. The set holds
// the names already seen.
void checkAttributes(const MarkupAttributes &attributes)
{
    QSet<QString> names;
    for (const MarkupAttribute &attribute : attributes) {
        FUZZ_CHECK(!attribute.name.isEmpty() && attribute.name == attribute.name.toLower());
        FUZZ_CHECK(!names.contains(attribute.name));
        names.insert(attribute.name);
    }
}

void checkMarkup(const QString &page)
{
    const PageMarkup markup = readPageMarkup(page);
    for (const MarkupLink &link : markup.links) {
        checkAttributes(link.attributes);
        FUZZ_CHECK(link.text == link.text.simplified());
    }
    for (const MarkupImage &image : markup.images) {
        checkAttributes(image.attributes);
        // -1 marks an image outside any link. Any other value is an index into `links`, and that
        // link must be an anchor.
        FUZZ_CHECK(image.link >= -1 && image.link < markup.links.size());
        FUZZ_CHECK(image.link < 0 || markup.links.at(image.link).anchor);
    }
    // Scripts and styles must appear verbatim in the page, so they are cut from it and not
    // decoded.
    for (const QString &script : markup.scripts)
        FUZZ_CHECK(page.contains(script));
    FUZZ_CHECK(!markup.title || *markup.title == markup.title->simplified());
    for (const QString &heading : markup.headings)
        FUZZ_CHECK(heading == heading.simplified());
    for (const MarkupAttributes &meta : markup.metas)
        checkAttributes(meta);
    for (const QString &style : markup.styles)
        FUZZ_CHECK(page.contains(style));
    // Blocks come in order, so the count of images before each block never goes down and never
    // passes the number of images found.
    qsizetype imagesBefore = 0;
    for (const MarkupBlock &block : markup.blocks) {
        checkAttributes(block.attributes);
        FUZZ_CHECK(block.link >= -1 && block.link < markup.links.size());
        FUZZ_CHECK(block.imagesBefore >= imagesBefore && block.imagesBefore <= markup.images.size());
        imagesBefore = block.imagesBefore;
    }
    for (const MarkupSelect &select : markup.selects) {
        checkAttributes(select.attributes);
        for (const MarkupOption &option : select.options) {
            checkAttributes(option.attributes);
            FUZZ_CHECK(option.text == option.text.simplified());
        }
    }

    // Every address taken from the scripts must name a picture, hold no space, and already be
    // clean, so cleaning it again changes nothing.
    for (const QString &address : scriptPictureAddresses(markup.scripts)) {
        FUZZ_CHECK(namesPicture(address) && !address.contains(u' '));
        FUZZ_CHECK(cleanAddress(address) == address);
    }
}

void checkReferences(const QString &text)
{
    const QString decoded = decodeCharacterReferences(text);
    // A reference is never shorter than what it stands for, and a browser never makes half a
    // character of one.
    FUZZ_CHECK(decoded.size() <= text.size());
    // Decoding may carry over unpaired surrogates from the input but must never make new ones.
    FUZZ_CHECK(hasUnpairedSurrogate(text) || !hasUnpairedSurrogate(decoded));
    // Without '&' there is no reference to decode, so the text must come back unchanged.
    if (!text.contains(u'&'))
        FUZZ_CHECK(decoded == text);
}

void checkAddress(const QString &text)
{
    const QString clean = cleanAddress(text);
    // Cleaning is idempotent and strips tabs and line breaks.
    FUZZ_CHECK(cleanAddress(clean) == clean);
    FUZZ_CHECK(!clean.contains(u'\t') && !clean.contains(u'\n') && !clean.contains(u'\r'));
    // Two spellings of one address compare equal: the key of a key is itself.
    const QString key = addressKey(clean);
    FUZZ_CHECK(addressKey(key) == key);
    // The address is resolved against a fixed https page. Any valid result must be http or https,
    // so no other scheme comes out.
    const QUrl resolved = resolveAddress(QUrl(QStringLiteral("https://host/c/1/2.html")), clean);
    if (resolved.isValid())
        FUZZ_CHECK(resolved.scheme() == QStringLiteral("http") || resolved.scheme() == QStringLiteral("https"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    // The first up to 64 bytes serve as both the address and the reference text. The rest of the
    // input is the page.
    const QString address = QString::fromStdString(input.ConsumeRandomLengthString(64));
    const QString page = QString::fromStdString(input.ConsumeRemainingBytesAsString());
    checkAddress(address);
    checkReferences(address);
    checkMarkup(page);
    return 0;
}
