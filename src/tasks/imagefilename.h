#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The number image `index` (from 0) of `count` images is saved under: from 1, padded with "0" to
// the digits of `count`.
QString imageFileStem(qint32 index, qint32 count);

// The name image `index` of `count` is fetched under: its number and its address's extension, the
// path's (never the query's) when it names a picture, else none and the picture's first bytes give
// it; so a name is never longer than a number and a short extension.
QString imageFileName(qint32 index, qint32 count, const QString &address);

// The image addresses of a list text (each address followed by CR LF); a last address without its
// CR LF counts too.
QStringList imageAddresses(const QString &listText);

// The names of all images of a list, in order.
QStringList imageFileNames(const QStringList &addresses);

// The file in a folder that holds image `index` of `count` whole: under its address's extension,
// or, when the address names none, under the one its picture gave. Empty when there is none.
QString existingImageFile(const QString &folder, qint32 index, qint32 count, const QString &address);
