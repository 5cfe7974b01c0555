/*
 * Names image files by their place in the list: the 1-based number padded to the width of the
 * count, plus the extension the address gives. imageAddresses() splits a list text into addresses.
 * existingImageFile() finds a file already saved for an image.
 */
#include "tasks/imagefilename.h"

#include "tasks/pictureformat.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

QString imageFileStem(qint32 index, qint32 count)
{
    // A count of 120 gives 3 digits, so index 4 becomes "005" and index 119 becomes "120".
    const int digits = int(QString::number(count).size());
    return QStringLiteral("%1").arg(index + 1, digits, 10, QLatin1Char('0'));
}

QString imageFileName(qint32 index, qint32 count, const QString &address)
{
    return imageFileStem(index, count) + pictureExtensionOfAddress(address);
}

QStringList imageAddresses(const QString &listText)
{
    // "a\r\nb\r\n" splits into a, b and ""; the empty last piece is dropped. An empty text gives
    // one empty piece, which is dropped too, leaving no addresses.
    QStringList pieces = listText.split(QStringLiteral("\r\n"));
    // The piece after the final CR LF is empty; without a final CR LF it is the last address.
    if (pieces.last().isEmpty())
        pieces.removeLast();
    return pieces;
}

QStringList imageFileNames(const QStringList &addresses)
{
    QStringList names;
    const qint32 count = qint32(addresses.size());
    names.reserve(count);
    for (qint32 k = 0; k < count; ++k)
        names.append(imageFileName(k, count, addresses.at(k)));
    return names;
}

QString existingImageFile(const QString &folder, qint32 index, qint32 count, const QString &address)
{
    const QDir dir(folder);
    const QString stem = imageFileStem(index, count);
    const QString extension = pictureExtensionOfAddress(address);
    if (!extension.isEmpty()) {
        const QString path = dir.filePath(stem + extension);
        // When the address gives an extension, only that name counts, and it must be a file, not a
        // folder.
        return QFileInfo(path).isFile() ? path : QString();
    }
    // Otherwise each format from Jpeg to Svg is tried in the enum's order, and the first file
    // found wins.
    for (int f = int(PictureFormat::Jpeg); f <= int(PictureFormat::Svg); ++f) {
        const QString path = dir.filePath(stem + pictureExtension(PictureFormat(f)));
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}
