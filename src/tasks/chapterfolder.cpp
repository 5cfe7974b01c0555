#include "tasks/chapterfolder.h"

#include "tasks/listfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Far more than any title has chapters of: past it the title's folder itself is taken.
constexpr int maxSiblings = 9999;

std::optional<QString> readMark(const QString &folder)
{
    QFile file(QDir(folder).filePath(chapterMarkName()));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll()).trimmed();
}

bool isFreeFor(const QString &folder, const QString &firstAddress, const QString &listText)
{
    const QFileInfo info(folder);
    if (!info.exists())
        return true;
    if (!info.isDir())
        return false;
    if (const std::optional<QString> mark = readMark(folder))
        return *mark == firstAddress;
    // A folder of an older run carries no mark: it is this chapter's when it holds no list or this
    // same list.
    if (findListFile(folder).isEmpty())
        return true;
    return readListFile(folder) == listText;
}

} // namespace

QString chapterMarkName()
{
    return QStringLiteral(".tavrin-chapter");
}

QString chapterFolder(const QString &base, const QString &firstAddress, const QString &listText)
{
    for (int n = 1; n <= maxSiblings; ++n) {
        const QString candidate = n == 1 ? base : base + QStringLiteral(" (%1)").arg(n);
        if (isFreeFor(candidate, firstAddress, listText))
            return candidate;
    }
    return base;
}

bool claimChapterFolder(const QString &folder, const QString &firstAddress)
{
    if (!QDir().mkpath(folder))
        return false;
    if (readMark(folder) == firstAddress)
        return true;
    QSaveFile mark(QDir(folder).filePath(chapterMarkName()));
    return mark.open(QIODevice::WriteOnly) && mark.write(firstAddress.toUtf8() + "\n") >= 0 && mark.commit();
}
