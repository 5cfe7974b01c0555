#pragma once

#include <optional>
#include <QString>
#include <QStringList>

// What a comic archive's ComicInfo.xml says of its chapter besides the page count.
struct ComicInfo
{
    QString title;
    QString series; // a chapter of a series: its name
    QString number; // its number in the series, as the list gives it ("12", "2.5")
};

// Packs a chapter's images, in the order given, into a comic archive (a ZIP file) with a
// ComicInfo.xml that carries the title (and the series and number when known) and the page count.
// The archive is written under a temporary name and renamed once whole, so a file under its final
// name is never half an archive. Returns nullopt on success, otherwise what went wrong.
std::optional<QString> writeComicArchive(const QString &archivePath, const ComicInfo &info,
                                         const QStringList &imageFiles);
std::optional<QString> writeComicArchive(const QString &archivePath, const QString &title,
                                         const QStringList &imageFiles);

// The ComicInfo.xml of a chapter; Series and Number only when known.
QByteArray comicInfoXml(const ComicInfo &info, int pageCount);
QByteArray comicInfoXml(const QString &title, int pageCount);
