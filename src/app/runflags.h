#pragma once

#include <QObject>

// The pause button's link to a walk or transfer waiting on it: one record for the program,
// owned by the application and handed to whoever waits.
struct RunFlags final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RunFlags)

public:
    RunFlags() = default;

    bool pauseFlag = false;  // a pause has been asked for
    bool resumeFlag = false; // a paused transfer may go on
    bool shutdownWhenDone = false; // the main window's box: shut the computer down after the task

Q_SIGNALS:
    // The pause button was pressed: a transfer that waits on nobody's poll learns of it here.
    void pauseToggled();
};
