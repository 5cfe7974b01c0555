#pragma once

#include "tasks/imagewalk.h"
#include "tasks/seriesadding.h"
#include "tasks/seriesrecords.h"
#include "tasks/seriestasks.h"
#include "tasks/taskactions.h"
#include "tasks/taskcreation.h"
#include "tasks/taskrunner.h"
#include "tasks/taskstart.h"
#include "tasks/walkpausestate.h"

// The task side of the program wired once, the same for the window, the command line and the
// tests: each brings its own list, status line, dialogs and downloader. Hand it the list through
// a GuardedTaskBoard, as the downloader gets it.
struct TaskCore
{
    struct Services
    {
        QString appFolder;
        PageFetcher &fetcher;
        TaskBoard &board;
        StatusLine &statusLine;
        InputBox &inputBox;
        MessageBox &messages;
        ShellLauncher &launcher;
        WindowLock &windowLock;
        ImageDownloader &downloader;
        const Settings &settings;
        const Mode &mode;
        RunFlags &flags;
    };

    explicit TaskCore(const Services &s)
        : walk(s.fetcher, s.board, s.statusLine, s.inputBox, s.settings, s.mode, s.flags, pauseState),
          creation(s.fetcher, s.board, s.statusLine, s.windowLock, s.settings, s.mode),
          start(s.appFolder, walk, s.downloader, s.board, s.statusLine, s.messages, s.launcher, s.settings,
                s.mode, s.flags),
          runner(start, s.board, s.downloader), actions(runner, s.flags, s.launcher, s.messages),
          records(SeriesRecords::fileIn(s.appFolder)), seriesTasks(s.appFolder, s.board, start, runner),
          seriesAdding(seriesTasks, runner, records)
    {
        // Opened when first needed: a run that follows nothing never makes the file.
        seriesTasks.setRecords(&records);
    }

    WalkPauseState pauseState;
    ImageWalk walk;
    TaskCreation creation;
    TaskStart start;
    TaskRunner runner;
    TaskActions actions;
    SeriesRecords records;
    SeriesTasks seriesTasks;
    SeriesAdding seriesAdding;
};
