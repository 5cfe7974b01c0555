/*
 * Creates board tasks from an address the user gives: the address is completed, its page fetched
 * with retries while the window is locked, and the page's title names the new task.
 * createOrFindSeries instead reads the chapter index when the page is a series page and makes no
 * task. Both take the address by reference and leave its completed form there for the caller.
 */
#include "tasks/taskcreation.h"

#include "app/settings.h"
#include "app/taskboard.h"
#include "platform/statusline.h"
#include "tasks/newtaskaddress.h"
#include "tasks/windowlock.h"
#include "web/pagefetcher.h"
#include "web/seriesindexreader.h"
#include "web/seriespage.h"

namespace {

// Unlocks on every way out, an exception from a nested handler included.
class LockHeld
{
public:
    explicit LockHeld(WindowLock &lock) : m_lock(lock) { m_lock.lock(); }
    ~LockHeld() { m_lock.unlock(); }
    // Copying is deleted, so each lock has exactly one matching unlock.
    LockHeld(const LockHeld &) = delete;
    LockHeld &operator=(const LockHeld &) = delete;

private:
    WindowLock &m_lock;
};

} // namespace

TaskCreation::TaskCreation(PageFetcher &fetcher, TaskBoard &board, StatusLine &statusLine, WindowLock &lock,
                           const Settings &settings, const Mode &mode)
    : m_fetcher(fetcher), m_board(board), m_statusLine(statusLine), m_lock(lock), m_settings(settings),
      m_mode(mode)
{
}

std::optional<qint16> TaskCreation::create(QString &address)
{
    m_statusLine.setText(QStringLiteral("获取标题中..."));
    // The caller's string is replaced, so it ends up holding the completed address.
    address = completeTaskAddress(address);
    const FetchedPage page = fetchWithRetries(address);
    m_statusLine.setText(QStringLiteral("就绪"));
    return addTask(page.text, address);
}

TaskCreation::Created TaskCreation::createOrFindSeries(QString &address)
{
    m_statusLine.setText(QStringLiteral("获取标题中..."));
    address = completeTaskAddress(address);
    const FetchedPage page = fetchWithRetries(address);
    m_statusLine.setText(QStringLiteral("就绪"));
    // An empty page, after every retry failed, or a page that is no series still goes to addTask
    // as a single task.
    if (page.text.isEmpty() || !isSeriesPage(page.text, page.address, m_mode))
        return {addTask(page.text, address), std::nullopt};
    // A series makes no task; its index is nullopt when it could not be read.
    return {std::nullopt, readSeries(page)};
}

// The rest of a paged index is read with the window locked, as the first page was.
std::optional<ChapterIndex> TaskCreation::readSeries(const FetchedPage &first)
{
    m_statusLine.setText(QStringLiteral("读取章节列表中..."));
    ChapterIndex index;
    {
        // The lock is released before the status line is updated.
        LockHeld held(m_lock);
        index = SeriesIndexReader(m_fetcher).read(first);
    }
    if (!index) {
        m_statusLine.setText(QStringLiteral("无法读取章节列表: ") + index.address);
        return std::nullopt;
    }
    m_statusLine.setText(QStringLiteral("就绪"));
    return index;
}

std::optional<qint16> TaskCreation::addTask(const QString &page, const QString &address)
{
    qint16 index = 0;
    // Add fills index with the new task's number; a refusal is shown on the status line and gives
    // nullopt.
    if (!m_board.Add(ExtractTitle(page), address, index, false, QStringLiteral("就绪"))) {
        m_statusLine.setText(QStringLiteral("任务列表已满，无法添加任务"));
        return std::nullopt;
    }
    m_board.Cpro(index, 0);
    return index;
}

// At most 1 + Reset fetches; a Reset below 0 makes no retry rather than retrying for ever.
FetchedPage TaskCreation::fetchWithRetries(const QString &address)
{
    LockHeld held(m_lock);
    // failures counts fetches that came back empty: with Reset 2 the loop fetches at most three
    // times, and the retry text shows 1, then 2.
    for (int failures = 0;; ++failures) {
        FetchedPage page = m_fetcher.FetchPageAndAddress(address);
        // A page with text ends the loop at once; the page from the last allowed try is returned
        // even when empty.
        if (!page.text.isEmpty() || failures >= m_settings.reset())
            return page;
        m_statusLine.setText(QStringLiteral("第%1次失败，重试...").arg(failures + 1));
    }
}
