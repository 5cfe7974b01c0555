/*
 * Flips the shared pause flag and signals the change, setting resumeFlag when a pause is lifted.
 * It also stores the shutdown choice, cancelling a pending shutdown when the box is unchecked.
 */
#include "tasks/runcontrols.h"

#include "app/runflags.h"
#include "platform/shelllauncher.h"

void togglePause(RunFlags &flags)
{
    if (flags.pauseFlag) {
        flags.resumeFlag = true;
        flags.pauseFlag = false;
    } else {
        flags.pauseFlag = true;
    }
    Q_EMIT flags.pauseToggled();
}

void shutdownBoxClicked(RunFlags &flags, bool checked, ShellLauncher &launcher)
{
    flags.shutdownWhenDone = checked;
    if (!checked)
        launcher.cancelShutdown();
}
