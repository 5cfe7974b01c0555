// A series' index page as the chapter list reads it: the links' shapes, buttons, the page's JSON
// data, the pager, then the same page standing for every page its pager names, and a range of
// chapters against the list found.

#include "fuzzcheck.h"
#include "tasks/chapterrange.h"
#include "web/chapterindex.h"
#include "web/chaptertitle.h"
#include "web/pagebody.h"
#include "web/pagefetcher.h"
#include "web/readeraddress.h"
#include "web/seriesindexreader.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <QSet>
#include <QUrl>

namespace {

const QStringList pageAddresses = {QStringLiteral("http://host/comic/12/"), QStringLiteral("https://host/book/3.html"),
                                   QStringLiteral("http://host"), QStringLiteral("https://h.example/view.php?id=77"),
                                   QStringLiteral("http://host/series/55/?page=2"), QStringLiteral("http://host/title/9")};

// Every page the pager names answers the same text, so pagers that name each other are met; no
// page is asked for twice.
class SamePageFetcher final : public PageFetcher
{
public:
    explicit SamePageFetcher(QString text) : m_text(std::move(text)) {}

    QString FetchPage(const QString &address) override
    {
        const QString key = addressKey(address);
        FUZZ_CHECK(!m_asked.contains(key));
        m_asked.insert(key);
        return m_text;
    }

private:
    QString m_text;
    QSet<QString> m_asked;
};

void checkIndex(const ChapterIndex &index, const QString &pageAddress)
{
    FUZZ_CHECK((index.verdict == ChapterIndex::Verdict::Found) == !index.chapters.isEmpty());
    const QUrl page(pageAddress);
    QSet<QString> seen;
    for (const IndexChapter &chapter : index.chapters) {
        const QUrl url(chapter.address, QUrl::StrictMode);
        FUZZ_CHECK(url.isValid() && url.host() == page.host() && !url.hasFragment());
        FUZZ_CHECK(url.scheme() == QStringLiteral("http") || url.scheme() == QStringLiteral("https"));
        FUZZ_CHECK(addressKey(chapter.address) != addressKey(pageAddress));
        FUZZ_CHECK(!seen.contains(addressKey(chapter.address)));
        seen.insert(addressKey(chapter.address));
        FUZZ_CHECK(chapter.title == chapter.title.simplified());
        FUZZ_CHECK(!isChapterButton(chapter.title));
    }
    QSet<QString> pages{addressKey(pageAddress)};
    for (const QString &further : index.furtherPages) {
        FUZZ_CHECK(QUrl(further).host() == page.host());
        FUZZ_CHECK(!pages.contains(addressKey(further)));
        pages.insert(addressKey(further));
    }
}

void checkRange(const QString &text, qsizetype listSize)
{
    const ChapterRange range = parseChapterRange(text, listSize);
    FUZZ_CHECK(range || range.indexes.isEmpty());
    for (qsizetype i = 0; i < range.indexes.size(); ++i) {
        FUZZ_CHECK(range.indexes.at(i) >= 0 && range.indexes.at(i) < listSize);
        FUZZ_CHECK(i == 0 || range.indexes.at(i - 1) < range.indexes.at(i));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    ensureApplication();
    FuzzedDataProvider input(data, size);
    const QString pageAddress = pageAddresses.at(input.ConsumeIntegralInRange<qsizetype>(0, pageAddresses.size() - 1));
    const QString range = QString::fromStdString(input.ConsumeRandomLengthString(16));
    const QString page = decodePageBody(QByteArray::fromStdString(input.ConsumeRemainingBytesAsString()));

    const ChapterIndex index = readChapterIndex(page, pageAddress);
    checkIndex(index, pageAddress);
    checkRange(range, index.chapters.size());
    for (const IndexChapter &chapter : index.chapters) {
        const std::optional<double> number = chapterNumber(chapter.title);
        FUZZ_CHECK(!number || number == chapter.number);
    }

    SamePageFetcher fetcher(page);
    const ChapterIndex whole = SeriesIndexReader(fetcher, 20).read(pageAddress);
    if (!page.isEmpty()) {
        checkIndex(whole, pageAddress);
        // The first page's list is all there, each chapter once, whatever the other pages add.
        QSet<QString> joined;
        for (const IndexChapter &chapter : whole.chapters)
            joined.insert(chapter.address);
        for (const IndexChapter &chapter : index.chapters)
            FUZZ_CHECK(joined.contains(chapter.address));
    }
    return 0;
}
