#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

// What the download benchmarks share: their images and their lists.

// An image body of `size` bytes, distinct for each number, shaped as a JPEG (its markers at both
// ends): the engine keeps only pictures.
inline QByteArray benchImage(int number, qint64 size)
{
    QByteArray body(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < body.size(); ++i)
        body[i] = char(number * 31 + i * 13 + i / 97);
    body.replace(0, 4, "\xFF\xD8\xFF\xE0");
    body.replace(body.size() - 2, 2, "\xFF\xD9");
    return body;
}

// One address a line, each line ended by `lineEnd` (CR LF for the engine, LF for the peers).
inline bool writeList(const QString &path, const QStringList &addresses, const char *lineEnd)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QString &address : addresses)
        file.write(address.toLatin1() + lineEnd);
    return true;
}
