#pragma once

#include <QList>
#include <QSet>

// Processes as /proc shows them: what a test or benchmark needs to see that a program's helpers,
// and the processes they started, have ended.

// The direct children of `parent`.
QList<qint64> childProcesses(qint64 parent);
// `root` and every process it started, found through their parents.
QSet<qint64> processTree(qint64 root);
// Whether any of them still runs (a zombie has ended: only its parent's wait is missing).
bool anyAlive(const QSet<qint64> &processes);
