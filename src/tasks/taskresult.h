#pragma once

#include "tasks/imageoutcome.h"

#include <QMetaType>

// How a started task ended, for whoever reports on it beyond its bar: the command line's summary
// and exit status are made from this, never from the bar's texts.
struct TaskResult
{
    enum class End
    {
        Stopped,      // removed, or the program quit
        WalkFailed,   // a page stayed empty for every attempt: no list
        NothingFound, // the walk found no image
        CouldNotSave, // the task folder or its list file could not be written
        ListSaved,    // list-only: the list is the result
        Downloaded,   // the downloader ran: `download` says how it ended
    };

    End end = End::Stopped;
    bool walkTooLong = false; // the walk passed its page limit; its list holds what it found
    DownloadReport download;

    // The chapter arrived as asked: its list saved (list-only) or every image of it downloaded.
    bool whole() const
    {
        return !walkTooLong && (end == End::ListSaved ||
                                (end == End::Downloaded && download.end == DownloadReport::End::Completed));
    }
};

Q_DECLARE_METATYPE(TaskResult)
