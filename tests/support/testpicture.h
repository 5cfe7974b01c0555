#pragma once

// A real picture for the browser to show and the engine to fetch: a PNG of one colour, chosen by
// its name, so a picture fetched whole can be told from another. Needs Qt GUI.

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

inline QByteArray pngPicture(const QString &name, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(int(qHash(name) % 360), 200, 220));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
