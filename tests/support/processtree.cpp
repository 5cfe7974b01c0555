/*
 * Reads /proc to find which processes a given one started and whether any of a set still runs.
 * childrenOfAll scans every numeric /proc entry once and groups each pid under the parent pid in
 * its stat line. childProcesses and processTree each take a fresh snapshot, so a process started
 * after the call is not seen. processTree walks that snapshot breadth-first from the root.
 * anyAlive rereads each stat file, so a process whose file is gone counts as ended.
 */
#include "processtree.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace {

// The fields of /proc/<pid>/stat after the command's name, which may hold spaces itself.
QList<QByteArray> statFields(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // A process can end between the directory listing and this read; the empty list that follows
    // tells callers it is gone.
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    // The name is closed by the last ')' because the name itself may hold one; +2 skips it and the
    // following space, so field 0 is the state letter and field 1 the parent pid.
    return text.mid(text.lastIndexOf(')') + 2).split(' ');
}

QHash<qint64, QList<qint64>> childrenOfAll()
{
    QHash<qint64, QList<qint64>> children;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        const QList<QByteArray> fields = statFields(pid);
        // Entries too short to hold a parent pid are skipped rather than filed under parent 0.
        if (fields.size() > 1)
            children[fields.at(1).toLongLong()].append(pid);
    }
    return children;
}

} // namespace

QList<qint64> childProcesses(qint64 parent)
{
    return childrenOfAll().value(parent);
}

QSet<qint64> processTree(qint64 root)
{
    const QHash<qint64, QList<qint64>> children = childrenOfAll();
    QSet<qint64> tree{root};
    QList<qint64> pending{root};
    while (!pending.isEmpty()) {
        for (qint64 child : children.value(pending.takeFirst())) {
            tree.insert(child);
            pending.append(child);
        }
    }
    return tree;
}

bool anyAlive(const QSet<qint64> &processes)
{
    for (qint64 pid : processes) {
        const QList<QByteArray> fields = statFields(pid);
        // Field 0 is the state letter: "Z" is a zombie, which counts as ended, and an unreadable
        // file counts as gone.
        if (!fields.isEmpty() && fields.first() != "Z")
            return true;
    }
    return false;
}
