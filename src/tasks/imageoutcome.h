#pragma once

#include <chrono>
#include <optional>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QtGlobal>

// How one try at an image went wrong, when another try may go right.
struct ImageTryFailure
{
    QString description;
    std::optional<std::chrono::milliseconds> retryAfter; // what the server asked for
    bool continued = false; // no failure: the answer ended short of the image, the rest is asked for at once
};

// How an image ended.
struct ImageOutcome
{
    enum class Kind
    {
        Done,     // whole and a picture: its part file waits for its name
        Failed,   // for good: nothing under its name
        NoAnswer, // no answer came, try after try: the task stops where it is
    };

    Kind kind = Kind::Done;
    QString description; // Failed, NoAnswer: why, for the user
};

// How a task's download ended, for whoever reports on it: the window's bar has its texts, the
// command line its summary and exit status.
struct DownloadReport
{
    enum class End
    {
        Completed,      // every image arrived
        WithFailures,   // every image was tried; `failures` did not arrive
        RequestFailed,  // a request got no answer: the task stopped there
        Stopped,        // removed, or the program quits
    };

    struct Failure
    {
        qint32 image = 0; // from 0
        QString description;
    };

    End end = End::Stopped;
    qint32 images = 0;  // in the list
    qint32 saved = 0;   // under their names in the folder, kept ones included
    QList<Failure> failures;
};

Q_DECLARE_METATYPE(ImageTryFailure)
Q_DECLARE_METATYPE(ImageOutcome)
Q_DECLARE_METATYPE(DownloadReport)
