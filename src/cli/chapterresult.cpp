/*
 * Judges how a chapter's task ended by weighing the task's typed end against the list file and
 * image files found in its folder. judgeChapter counts the list's addresses when a list exists.
 * For a download it also counts the numbered image files that savedImageFiles finds on disk, so a
 * chapter is whole only when that count equals the report's. Each failure text is written for the
 * user, with a note in front when the walk passed its page limit.
 */
#include "cli/chapterresult.h"

#include "tasks/imagefilename.h"
#include "tasks/listfile.h"

namespace {

// Joins the failures as "image N: description" with "; ", N counted from one: failures at indexes
// 0 and 4 give "image 1: …; image 5: …".
QString downloadFailures(const DownloadReport &report)
{
    QStringList failures;
    for (const DownloadReport::Failure &failure : report.failures)
        failures.append(QStringLiteral("image %1: %2").arg(failure.image + 1).arg(failure.description));
    return failures.join(QStringLiteral("; "));
}

} // namespace

QStringList savedImageFiles(const QString &folder)
{
    // A list that cannot be read counts as an empty one, so the folder then yields no files at
    // all.
    const QStringList addresses = imageAddresses(readListFile(folder).value_or(QString()));
    QStringList files;
    for (qsizetype k = 0; k < addresses.size(); ++k) {
        // An empty path means that image is not on disk and is skipped, so the result may be
        // shorter than the list and leaves no gap for the missing ones.
        const QString path = existingImageFile(folder, qint32(k), qint32(addresses.size()), addresses.at(k));
        if (!path.isEmpty())
            files.append(path);
    }
    return files;
}

ChapterResult judgeChapter(const TaskResult &task, const QString &folder, bool listOnly)
{
    ChapterResult result;
    // The list is read only when there is a folder and a list file in it; otherwise images stays
    // 0.
    const bool listSaved = !folder.isEmpty() && !findListFile(folder).isEmpty();
    result.folder = folder;
    result.images = listSaved ? int(imageAddresses(readListFile(folder).value_or(QString())).size()) : 0;
    const QString tooLong = task.walkTooLong ? QStringLiteral("the walk passed its page limit; ") : QString();

    switch (task.end) {
    case TaskResult::End::ListSaved:
        // A saved list is success only in a list-only run, with at least one image and no
        // page-limit overrun; a run meant to download that stops at its list fails here.
        result.ok = listOnly && result.images > 0 && !task.walkTooLong;
        if (!result.ok)
            result.failure = tooLong + QStringLiteral("the list holds %1 images").arg(result.images);
        return result;
    case TaskResult::End::Downloaded: {
        const DownloadReport &report = task.download;
        result.downloaded = true;
        // The report's image count replaces the list's count from above.
        result.images = report.images;
        result.saved = int(savedImageFiles(folder).size());
        // Worked case: the report says 20 images and 18 files are on disk, so ok is false; with no
        // named failures and no stop, the message is "2 of 20 images missing".
        result.ok = report.end == DownloadReport::End::Completed && report.images > 0 && !task.walkTooLong &&
                    result.saved == report.images;
        // Named image failures come first, then a stop, then a bare missing count; a complete run
        // with every file present gets no message.
        if (!report.failures.isEmpty())
            result.failure = tooLong + downloadFailures(report);
        else if (report.end == DownloadReport::End::Stopped)
            result.failure = tooLong + QStringLiteral("the download was stopped");
        else if (!result.ok)
            result.failure = tooLong + QStringLiteral("%1 of %2 images missing").arg(report.images - result.saved).arg(report.images);
        return result;
    }
    case TaskResult::End::WalkFailed:
        result.failure = QStringLiteral("a page could not be fetched");
        return result;
    case TaskResult::End::NothingFound:
        result.failure = QStringLiteral("no image was found");
        return result;
    case TaskResult::End::CouldNotSave:
        result.failure = QStringLiteral("the task folder or its list could not be written");
        return result;
    case TaskResult::End::Stopped:
        result.failure = QStringLiteral("the task was stopped");
        return result;
    }
    // Reached only for an end value that no case names; the result keeps ok false and an empty
    // failure.
    return result;
}
