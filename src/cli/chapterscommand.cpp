/*
 * Runs the chapters command. It reads a series' index page through the session and prints that
 * page's chapters to standard output, oldest first. The output is either one compact JSON object
 * holding the series title and each chapter's title and address, or one tab-separated line per
 * chapter. When the index cannot be read, nothing is printed and the failed exit status is
 * returned.
 */
#include "cli/clisession.h"
#include "cli/commands.h"
#include "cli/exitstatus.h"
#include "cli/seriesrun.h"

#include <cstdio>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

void print(const QByteArray &bytes)
{
    // Flushed at once so the output reaches a pipe or file before the process goes on.
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

QByteArray asJson(const ChapterIndex &index)
{
    QJsonArray chapters;
    for (const IndexChapter &chapter : index.chapters)
        chapters.append(QJsonObject{{QStringLiteral("title"), chapter.title},
                                    {QStringLiteral("address"), chapter.address}});
    const QJsonObject series{{QStringLiteral("title"), index.title}, {QStringLiteral("chapters"), chapters}};
    // Compact form puts the whole object on one line, closed by a newline.
    return QJsonDocument(series).toJson(QJsonDocument::Compact) + '\n';
}

// One a line: its number in the list, its title, its address, separated by tabs.
QByteArray asLines(const ChapterIndex &index)
{
    QByteArray out;
    for (qsizetype i = 0; i < index.chapters.size(); ++i) {
        const IndexChapter &chapter = index.chapters.at(i);
        // Numbers count from one, so the first chapter prints as "1<tab>title<tab>address".
        out += QStringLiteral("%1\t%2\t%3\n").arg(i + 1).arg(chapter.title, chapter.address).toUtf8();
    }
    return out;
}

} // namespace

int runChapters(CliSession &session)
{
    const std::optional<ChapterIndex> index = readSeriesIndex(session, session.options.series);
    // An index that cannot be read gives the failed status with nothing on standard output.
    if (!index)
        return ExitStatus::failed;
    print(session.options.json ? asJson(*index) : asLines(*index));
    return ExitStatus::ok;
}
