#pragma once

#include "web/chapterindex.h"
#include "web/pagefetcher.h"

#include <optional>
#include <QString>
#include <QtGlobal>

class Mode;
class Settings;
class StatusLine;
class TaskBoard;
class WindowLock;

// Makes a task from the address of a chapter's first page: fetches the page (retrying as the
// settings say, with the window locked), takes its title and adds the task to the board.
class TaskCreation
{
public:
    TaskCreation(PageFetcher &fetcher, TaskBoard &board, StatusLine &statusLine, WindowLock &lock,
                 const Settings &settings, const Mode &mode);

    // `address` is the box's text; it is completed in place (the box shows what was fetched).
    // Returns the new task's index; nullopt when the board has no index left.
    std::optional<qint16> create(QString &address);

    // What adding an address made: a task, or a series' index to choose chapters from.
    struct Created
    {
        std::optional<qint16> task;
        std::optional<ChapterIndex> series; // the address is a series' page: its whole index
    };
    // As create, except that a series' page (a chapter list and no comic image of its own) adds
    // no task: its index is read over all its pages and handed back. Neither comes when the
    // board is full or a page of the index cannot be had (the status line says so).
    Created createOrFindSeries(QString &address);

private:
    FetchedPage fetchWithRetries(const QString &address);
    std::optional<qint16> addTask(const QString &page, const QString &address);
    std::optional<ChapterIndex> readSeries(const FetchedPage &first);

    PageFetcher &m_fetcher;
    TaskBoard &m_board;
    StatusLine &m_statusLine;
    WindowLock &m_lock;
    const Settings &m_settings;
    const Mode &m_mode;
};
