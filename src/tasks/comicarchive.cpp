/*
 * Writes a comic archive with libzip under a ".part" name. Each image is added uncompressed under
 * its bare file name, and the generated ComicInfo.xml is added from memory. zip_close writes it
 * all out, and a rename then gives the file its final name. Any failure discards the archive,
 * removes the part file and returns a message.
 */
#include "tasks/comicarchive.h"

#include <cstdio>
#include <QFile>
#include <QFileInfo>
#include <zip.h>

namespace {

QString zipError(zip_t *archive)
{
    return QString::fromLocal8Bit(zip_strerror(archive));
}

// Adds one file as it is: pictures are compressed already.
std::optional<QString> addImage(zip_t *archive, const QString &path)
{
    // Offset 0 and length -1 take the whole file; libzip reads it only at zip_close, so the image
    // must still be there then.
    zip_source_t *source = zip_source_file(archive, QFile::encodeName(path).constData(), 0, -1);
    if (!source)
        return QStringLiteral("%1: %2").arg(path, zipError(archive));
    // Only the bare file name goes in, so two images with the same name in different folders make
    // zip_file_add fail.
    const QByteArray name = QFileInfo(path).fileName().toUtf8();
    const zip_int64_t index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // A source that zip_file_add refused still belongs to the caller.
        zip_source_free(source);
        return QStringLiteral("%1: %2").arg(path, zipError(archive));
    }
    zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    return std::nullopt;
}

std::optional<QString> addBuffer(zip_t *archive, const char *name, const QByteArray &bytes)
{
    zip_source_t *source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
    if (!source)
        return zipError(archive);
    if (zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(source);
        return zipError(archive);
    }
    return std::nullopt;
}

// The title as XML 1.0 text: markup characters escaped, and the characters XML cannot carry at
// all (control characters, U+FFFE, U+FFFF, a lone surrogate) left out, or readers reject the file.
QString xmlText(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A high surrogate followed by a low one is a valid pair and is kept whole; either half
        // alone is dropped below.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            kept.append(c).append(text.at(++i));
            continue;
        }
        const char16_t u = c.unicode();
        // For example U+0007 is dropped while tab, newline and carriage return stay.
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF || c.isSurrogate())
            continue;
        kept.append(c);
    }
    return kept.toHtmlEscaped();
}

// An element of its own when there is something to say.
QString element(const char *name, const QString &text)
{
    // An empty series or number leaves its element out entirely, while Title is always written,
    // even when empty.
    if (text.isEmpty())
        return {};
    const QString tag = QString::fromLatin1(name);
    return QStringLiteral("  <") + tag + u'>' + xmlText(text) + QStringLiteral("</") + tag +
           QStringLiteral(">\n");
}

} // namespace

QByteArray comicInfoXml(const ComicInfo &info, int pageCount)
{
    // Pieces joined, never placeholders filled: a "%2" in a page's title is the title's own text.
    // The schema wants its elements in this order.
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                           "<ComicInfo xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
                           "  <Title>") +
            xmlText(info.title) + QStringLiteral("</Title>\n") + element("Series", info.series) +
            element("Number", info.number) + QStringLiteral("  <PageCount>") + QString::number(pageCount) +
            QStringLiteral("</PageCount>\n</ComicInfo>\n"))
        .toUtf8();
}

QByteArray comicInfoXml(const QString &title, int pageCount)
{
    return comicInfoXml(ComicInfo{title, {}, {}}, pageCount);
}

std::optional<QString> writeComicArchive(const QString &archivePath, const QString &title,
                                         const QStringList &imageFiles)
{
    return writeComicArchive(archivePath, ComicInfo{title, {}, {}}, imageFiles);
}

std::optional<QString> writeComicArchive(const QString &archivePath, const ComicInfo &comicInfo,
                                         const QStringList &imageFiles)
{
    const QString partPath = archivePath + QStringLiteral(".part");
    // A leftover part from an earlier failed write is cleared first; ZIP_TRUNCATE also empties it
    // if it remains.
    QFile::remove(partPath);
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(partPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        // zip_open gives only an error code, so it is turned into text through a temporary
        // zip_error_t.
        zip_error_t details;
        zip_error_init_with_code(&details, error);
        const QString text = QString::fromLocal8Bit(zip_error_strerror(&details));
        zip_error_fini(&details);
        return QStringLiteral("%1: %2").arg(archivePath, text);
    }
    // The buffer must live until the archive is closed: libzip reads it then.
    const QByteArray info = comicInfoXml(comicInfo, int(imageFiles.size()));
    std::optional<QString> failure;
    for (const QString &path : imageFiles) {
        failure = addImage(archive, path);
        if (failure)
            break;
    }
    if (!failure)
        failure = addBuffer(archive, "ComicInfo.xml", info);
    if (failure) {
        // zip_discard frees the archive without writing anything.
        zip_discard(archive);
        QFile::remove(partPath);
        return failure;
    }
    if (zip_close(archive) != 0) {
        // A failed zip_close leaves the archive open, so its error is read first and it is still
        // discarded.
        const QString text = zipError(archive);
        zip_discard(archive);
        QFile::remove(partPath);
        return QStringLiteral("%1: %2").arg(archivePath, text);
    }
    // Reached only after a whole archive was written; on failure the part is removed and the final
    // name is left as it was.
    if (std::rename(QFile::encodeName(partPath).constData(), QFile::encodeName(archivePath).constData()) != 0) {
        QFile::remove(partPath);
        return QStringLiteral("%1: cannot be renamed into place").arg(archivePath);
    }
    return std::nullopt;
}
