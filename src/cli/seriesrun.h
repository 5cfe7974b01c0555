#pragma once

#include "tasks/seriesrecords.h"
#include "web/chapterindex.h"

#include <optional>
#include <QList>
#include <QStringList>

struct CliSession;

// What the series commands share: reading a series' index, choosing its chapters by a range,
// opening the records, and running chapters' tasks to their end. Each says on standard error
// what went wrong.

// The series' whole index (over its pager); nullopt when it cannot be had or holds no chapter list.
std::optional<ChapterIndex> readSeriesIndex(CliSession &session, const QString &address);

// The chapters `range` names in the list; nullopt when it names none the list has (the message
// says which chapters exist).
std::optional<QList<qsizetype>> chaptersInRange(CliSession &session, const QString &range,
                                                const ChapterIndex &index);

// Opens the records of followed series; false when they cannot be read (the file is kept).
bool openRecords(CliSession &session);
// The records' trouble in the user's words.
QString recordsProblem(const SeriesRecords &records, const RecordsOutcome &outcome);

// Sets the mode's download switch from --list-only / --download; true when only lists are saved.
bool listOnlyRun(CliSession &session);

// Runs the tasks in turn (each a series' chapter), until a stop signal. Appends a summary line
// for each; true when every chapter arrived whole and was recorded so.
bool runSeriesTasks(CliSession &session, const QList<qint16> &tasks, bool listOnly, QStringList &summaries);
