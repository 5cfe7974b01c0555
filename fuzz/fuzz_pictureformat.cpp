// The first bytes of an image answer, as the engine judges them a picture, and the text it shows
// when they are none; a Content-Range header as a resumed answer is judged by.

#include "fuzzcheck.h"
#include "tasks/imageresponse.h"
#include "tasks/pictureformat.h"

#include <fuzzer/FuzzedDataProvider.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const QString header = QString::fromUtf8(input.ConsumeRandomLengthString(64));
    const QByteArray body = QByteArray::fromStdString(input.ConsumeRemainingBytesAsString());

    const PictureFormat format = pictureFormat(body);
    const QString extension = pictureExtension(format);
    FUZZ_CHECK((format == PictureFormat::None) == extension.isEmpty());
    // A picture's start stays one whatever follows it.
    if (format != PictureFormat::None && format != PictureFormat::Svg)
        FUZZ_CHECK(pictureFormat(body + QByteArray("tail")) == format);
    const QString description = notPictureDescription(body, body.size());
    FUZZ_CHECK(!description.isEmpty() && description.size() <= 80);

    if (const std::optional<ContentRange> range = contentRange(header)) {
        FUZZ_CHECK(range->first >= 0 && range->last >= range->first);
        FUZZ_CHECK(!range->total || range->last < *range->total);
        FUZZ_CHECK(contentRangeStart(header) == range->first);
    }
    return 0;
}
