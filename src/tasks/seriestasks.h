#pragma once

#include "tasks/seriesrecords.h"
#include "web/chapterindex.h"

#include <optional>
#include <QHash>
#include <QObject>

class TaskBoard;
class TaskRunner;
class TaskStart;
struct TaskResult;

// A chapter of a series as its task carries it.
struct SeriesChapter
{
    QString seriesAddress; // the series' page, as followed or given
    QString seriesTitle;
    IndexChapter chapter;
};

// Makes the tasks of a series' chapters: one a chapter, added in reading order, each titled by
// its chapter and kept in Download/<series>/<chapter>/ (names cleaned as task titles are). When
// one ends whole its chapter is marked fetched in the records, if any are given.
class SeriesTasks final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SeriesTasks)

public:
    SeriesTasks(const QString &appFolder, TaskBoard &board, TaskStart &start, TaskRunner &runner,
                QObject *parent = nullptr);

    // The records that chapters ended whole are marked in; none until given.
    void setRecords(SeriesRecords *records) { m_records = records; }

    // Adds a task for each chosen chapter (indexes into the list), in the list's order, each
    // once. Returns the tasks made; fewer when the board has no index left.
    QList<qint16> add(const QString &seriesAddress, const ChapterIndex &series,
                      const QList<qsizetype> &chosen);

    std::optional<SeriesChapter> chapterOf(qint16 task) const;

Q_SIGNALS:
    // A chapter's task ended: `whole` when it counts as fetched; `marked` says how marking it in
    // the records went (NotFollowed for a series that is not followed, or without records).
    void chapterEnded(qint16 task, bool whole, const RecordsOutcome &marked);

private:
    void onTaskFinished(qint16 task, const TaskResult &result);
    QString chapterFolder(const QString &seriesTitle, const QString &chapterTitle) const;

    QString m_appFolder;
    TaskBoard &m_board;
    TaskStart &m_start;
    SeriesRecords *m_records = nullptr;
    QHash<qint16, SeriesChapter> m_chapters;
};
