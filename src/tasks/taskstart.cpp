/*
 * Starts one task in a fixed order: it chooses the folder, gets the list text, writes the list
 * file, then hands the list to the downloader or shows where the list lies. The list text is
 * either read from a saved list file or walked by ImageWalk into a folder made for the chapter.
 * run wraps runTask so that a MissingTaskError from any step becomes Stopped. Two hashes keyed by
 * task index keep folders: m_chosenFolders from setTaskFolder, and m_chapterFolders from finished
 * walks. forgetTask clears both, so a reused index starts fresh.
 */
#include "tasks/taskstart.h"

#include "app/mode.h"
#include "app/optionfile.h"
#include "app/runflags.h"
#include "app/settings.h"
#include "app/taskboard.h"
#include "platform/casepath.h"
#include "platform/messagebox.h"
#include "platform/shelllauncher.h"
#include "platform/statusline.h"
#include "tasks/chapterfolder.h"
#include "tasks/cleanfoldername.h"
#include "tasks/imagedownloader.h"
#include "tasks/listfile.h"
#include "tasks/savedlist.h"
#include "tasks/imagewalk.h"

#include <QDir>

namespace {

const QString crlf = QStringLiteral("\r\n");

} // namespace

TaskStart::TaskStart(const QString &appFolder, ImageWalk &walk, ImageDownloader &downloader, TaskBoard &board,
                     StatusLine &statusLine, MessageBox &messages, ShellLauncher &launcher,
                     const Settings &settings, const Mode &mode, const RunFlags &flags)
    : m_appFolder(appFolder), m_walk(walk), m_downloader(downloader), m_board(board), m_statusLine(statusLine),
      m_messages(messages), m_launcher(launcher), m_settings(settings), m_mode(mode), m_flags(flags)
{
}

TaskStart::Outcome TaskStart::run(qint16 index)
{
    try {
        return runTask(index);
    } catch (const MissingTaskError &) {
        // The user removed the task while it was being started: nothing is left to report to.
        return Outcome::Stopped;
    }
}

QString TaskStart::folderOf(qint16 index) const
{
    const QString title = m_board.GetTitle(index);
    if (m_board.GetURL(index) != savedListAddress())
        return m_chapterFolders.value(index, m_chosenFolders.value(index, titleFolder(title)));
    return m_chosenFolders.value(index, folderInDownload(title));
}

void TaskStart::forgetTask(qint16 index)
{
    m_chosenFolders.remove(index);
    m_chapterFolders.remove(index);
}

// A title that leaves no name (none came, or only characters a name cannot hold) still gets a
// folder of its own: the list never lands in Download itself.
QString TaskStart::titleFolder(const QString &title) const
{
    const QString name = CleanFolderName(title);
    return folderInDownload(name.isEmpty() ? QStringLiteral("未命名") : name);
}

QString TaskStart::folderInDownload(const QString &folderName) const
{
    const QString download = downloadFolder(m_appFolder);
    // An empty name yields Download itself; titleFolder never passes one.
    if (folderName.isEmpty())
        return download;
    return pathIgnoringCase(download, folderName);
}

TaskStart::Outcome TaskStart::runTask(qint16 index)
{
    const bool savedList = m_board.GetURL(index) == savedListAddress();
    QString folder = folderOf(index);
    std::optional<QString> listText;
    QStringList imagePages; // a saved list does not know them
    // Reset first, so lastWalkTooLong speaks of this run only.
    m_walkTooLong = false;
    if (savedList) {
        listText = readListFile(folder);
    } else {
        // Rebuilt without m_chapterFolders: a new walk starts from the title's folder and places
        // its chapter anew from the fresh list.
        folder = m_chosenFolders.value(index, titleFolder(m_board.GetTitle(index)));
        if (!QDir().mkpath(folder)) {
            failVisibly(index, QStringLiteral("无法创建任务文件夹"), folder);
            return Outcome::CouldNotSave;
        }
        // Stays NothingFound for an empty walk, and walkedList turns it into Stopped or
        // WalkFailed; it only matters when no list text comes back.
        Outcome failure = Outcome::NothingFound;
        listText = walkedList(index, imagePages, failure);
        if (!listText || listText->isEmpty())
            return failure;
        // The title's folder may hold another chapter of the same title: this one goes beside it.
        folder = chapterFolder(folder, m_walk.firstAddress(), *listText);
        if (!claimChapterFolder(folder, m_walk.firstAddress())) {
            failVisibly(index, QStringLiteral("无法创建任务文件夹"), folder);
            return Outcome::CouldNotSave;
        }
        // From here on, folderOf for this index returns the folder the chapter went to.
        m_chapterFolders.insert(index, folder);
    }
    // Reached with an unreadable or empty saved list.
    if (!listText || listText->isEmpty())
        return Outcome::NothingFound;

    const std::optional<QString> listPath = writeListFile(folder, *listText);
    if (!listPath) {
        failVisibly(index, QStringLiteral("无法保存图片列表"), folder);
        return Outcome::CouldNotSave;
    }
    // A saved list always goes to the downloader, in either mode, and its imagePages stay empty.
    if (m_mode.downMode() || savedList) {
        m_downloader.start(index, *listText, folder, imagePages);
        return Outcome::Downloading;
    }
    finishListOnly(index, folder, *listPath);
    return Outcome::ListSaved;
}

std::optional<QString> TaskStart::walkedList(qint16 index, QStringList &imagePages, Outcome &failure)
{
    m_board.ChangeState(index, QStringLiteral("获取地址中..."));
    QString listText;
    const ImageWalk::Outcome outcome = m_walk.BuildImageList(m_board.GetURL(index), index, listText, imagePages);
    if (outcome == ImageWalk::Outcome::TaskMissing) {
        failure = Outcome::Stopped;
        return std::nullopt;
    }
    if (outcome == ImageWalk::Outcome::Failed)
        failure = Outcome::WalkFailed;
    // A walk that passed its page limit still returns what it found, and the run goes on with it.
    m_walkTooLong = outcome == ImageWalk::Outcome::TooLong;
    // The hook sees every walk's text, empty and failed ones too, before runTask checks it.
    if (onListText)
        onListText(listText);
    return listText;
}

// What the start leaves open fails where the user looks: the task's bar and the status line.
void TaskStart::failVisibly(qint16 index, const QString &state, const QString &path)
{
    m_board.ChangeState(index, state);
    m_statusLine.setText(state + QStringLiteral(": ") + QDir::toNativeSeparators(path));
}

void TaskStart::finishListOnly(qint16 index, const QString &folder, const QString &listPath)
{
    m_messages.show(QStringLiteral("文件列表存放于:") + crlf + QDir::toNativeSeparators(listPath) + crlf +
                        QStringLiteral("如需要自动下载,请进入设置中设置."),
                    applicationTitle(), MessageBox::Buttons::Ok, MessageBox::Icon::Information);
    m_board.ChangeState(index, QStringLiteral("列表获取完毕"));
    if (m_settings.opensFolderWhenDone())
        m_launcher.showFolder(folder);
    if (m_flags.shutdownWhenDone)
        m_launcher.scheduleShutdown();
}
