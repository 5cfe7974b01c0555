#pragma once

#include <QByteArray>
#include <QString>

// What kind of picture a body is, told by its first bytes as image viewers tell it.
enum class PictureFormat
{
    None, // not a picture this program knows
    Jpeg,
    Png,
    Gif,
    WebP,
    Avif,
    Heif,
    Bmp,
    JpegXl,
    Ico,
    Svg,
};

// The format the body's first bytes give; the first few hundred bytes are enough.
PictureFormat pictureFormat(QByteArrayView bodyStart);

// The file extension a format is saved under, with its ".": ".jpg", ".png" …; empty for None.
QString pictureExtension(PictureFormat format);

// The extension of an address's path (never its query or fragment), with its ".", when it names a
// picture this program knows (".jpg", ".jpeg", ".png", ".gif", ".webp", ".avif", ".heic", ".heif",
// ".bmp", ".jxl", ".ico", ".svg", ".jfif", in any case), as written; empty otherwise.
QString pictureExtensionOfAddress(const QString &address);

// The first words of a body that is no picture, for the failure text: a text answer (JSON, XML,
// plain text) shows what it said, anything else how many bytes came.
QString notPictureDescription(QByteArrayView bodyStart, qint64 size);
