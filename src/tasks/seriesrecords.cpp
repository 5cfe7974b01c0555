/*
 * Keeps the followed-series records in an SQLite file reached through a Qt SQL connection whose
 * name is unique to each SeriesRecords. open must come first: it sorts the file by its application
 * id, user version and entry count, then checks the tables or creates the schema, and keeps the
 * outcome in m_opened, which every public operation returns unchanged while it is not Done. Every
 * write puts its statements inside write, which wraps them in one transaction and rolls back when
 * any step fails. Addresses pass through addressKey before they are stored or looked up, so
 * lookups match the stored form.
 */
#include "tasks/seriesrecords.h"

#include "platform/casepath.h"
#include "web/readeraddress.h"

#include <atomic>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// "Tavr": marks the file as these records, beside the schema's version.
constexpr qint64 applicationId = 0x54617672;
// Stored as user_version; open accepts a file only when both this and applicationId match exactly,
// so a file of any other version counts as a foreign schema.
constexpr int schemaVersion = 1;
// A chapter's `fetched` column: what an update does with it.
constexpr int toFetch = 0;
constexpr int fetchedWhole = 1;
constexpr int passedOver = 2;
// SQLite's code for a file that is no database.
const QString notADatabaseCode = QStringLiteral("26");

using Status = RecordsOutcome::Status;

RecordsOutcome outcome(Status status, const QString &detail = {}, int count = 0)
{
    return {status, detail, count};
}

// Only SQLite's not-a-database code becomes NotADatabase; every other error is Failed, and the
// error's text becomes the detail either way.
RecordsOutcome failure(const QSqlError &error)
{
    const Status status = error.nativeErrorCode() == notADatabaseCode ? Status::NotADatabase : Status::Failed;
    return outcome(status, error.text());
}

// A query run with its values bound in order; on failure `result` says why.
bool run(QSqlQuery &query, const QString &statement, const QVariantList &values, RecordsOutcome &result)
{
    // Values are bound by position, so their order must follow the ? placeholders; a failed
    // prepare or exec overwrites result.
    if (!query.prepare(statement)) {
        result = failure(query.lastError());
        return false;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        result = failure(query.lastError());
        return false;
    }
    return true;
}

// A page may give no title at all; the column still takes an empty one, never NULL.
QString textOf(const QString &title)
{
    return title.isNull() ? QStringLiteral("") : title;
}

int stateOf(const RecordedChapter &chapter)
{
    // Fetched is tested first, so a chapter flagged both fetched and passed over is stored as
    // fetched whole.
    return chapter.fetched ? fetchedWhole : chapter.passedOver ? passedOver : toFetch;
}

QString connectionName()
{
    // The counter is atomic, so instances made on different threads still get distinct names: the
    // first is suffixed 0, the next 1, and so on.
    static std::atomic<int> next{0};
    return QStringLiteral("tavrin-series-records-%1").arg(next++);
}

} // namespace

QString SeriesRecords::fileIn(const QString &appFolder)
{
    return pathIgnoringCase(appFolder, QString::fromLatin1(fileName));
}

SeriesRecords::SeriesRecords(const QString &file) : m_file(file), m_connection(connectionName()) {}

SeriesRecords::~SeriesRecords()
{
    // Only open adds the connection, so an instance that was never opened has nothing to release.
    if (!QSqlDatabase::contains(m_connection))
        return;
    {
        // The handle lives in its own scope so it is destroyed before removeDatabase, which warns
        // while a handle to the connection still exists.
        QSqlDatabase database = QSqlDatabase::database(m_connection, false);
        database.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

RecordsOutcome SeriesRecords::open()
{
    const QFileInfo info(m_file);
    // A folder or other non-file at the path is refused before any connection is made.
    if (info.exists() && !info.isFile()) {
        m_opened = outcome(Status::CannotOpen, QStringLiteral("not a file"));
        return m_opened;
    }
    // Only a file that held nothing becomes the records: anything else is somebody's data.
    const bool fresh = !info.exists() || info.size() == 0;
    // A second open reuses this instance's connection instead of adding the same name again.
    QSqlDatabase database = QSqlDatabase::contains(m_connection)
                                ? QSqlDatabase::database(m_connection, false)
                                : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    if (!database.isValid()) {
        m_opened = outcome(Status::CannotOpen, QStringLiteral("no SQLite driver"));
        return m_opened;
    }
    database.setDatabaseName(m_file);
    // A statement waits up to five seconds for a lock held by another connection before it fails
    // as busy.
    database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!database.open()) {
        m_opened = outcome(Status::CannotOpen, database.lastError().text());
        return m_opened;
    }
    RecordsOutcome result;
    const std::optional<Header> header = readHeader(result);
    // An unreadable header keeps that failure; our id and version lead to the table check; a fresh
    // file with id, version and entries all zero gets the schema; anything else, such as our id
    // with another version, is foreign and left untouched.
    if (!header)
        m_opened = result;
    else if (header->id == applicationId && header->version == schemaVersion)
        m_opened = checkTables();
    else if (fresh && header->id == 0 && header->version == 0 && header->entries == 0)
        m_opened = createSchema();
    else
        m_opened = outcome(Status::ForeignSchema,
                           QStringLiteral("application id %1, version %2").arg(header->id).arg(header->version));
    // On failure the connection is closed but stays registered, so a later open reuses it.
    if (!m_opened)
        database.close();
    return m_opened;
}

// One query object runs all three reads in turn; a failed run sets result and gives nullopt.
std::optional<SeriesRecords::Header> SeriesRecords::readHeader(RecordsOutcome &result)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    Header header;
    if (!run(query, QStringLiteral("PRAGMA application_id"), {}, result) || !query.next())
        return std::nullopt;
    header.id = query.value(0).toLongLong();
    if (!run(query, QStringLiteral("PRAGMA user_version"), {}, result) || !query.next())
        return std::nullopt;
    header.version = query.value(0).toInt();
    // sqlite_master lists every table, index, view and trigger, so zero means the database holds
    // no schema at all.
    if (!run(query, QStringLiteral("SELECT COUNT(*) FROM sqlite_master"), {}, result) || !query.next())
        return std::nullopt;
    header.entries = query.value(0).toInt();
    return header;
}

// The records' tables with the columns they are read by; a file marked as the records without
// them is somebody else's.
RecordsOutcome SeriesRecords::checkTables()
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    RecordsOutcome result;
    // LIMIT 0 returns no rows, so each select fails only when a named table or column is missing;
    // that failure becomes ForeignSchema with SQLite's message kept as the detail.
    for (const QString &statement :
         {QStringLiteral("SELECT id, address, title FROM series LIMIT 0"),
          QStringLiteral("SELECT series, address, title, position, fetched FROM chapters LIMIT 0")}) {
        if (!run(query, statement, {}, result))
            return outcome(Status::ForeignSchema, result.detail);
    }
    return result;
}

RecordsOutcome SeriesRecords::createSchema()
{
    return write([this] {
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        RecordsOutcome result;
        for (const QString &statement :
             {QStringLiteral("CREATE TABLE series (id INTEGER PRIMARY KEY, address TEXT NOT NULL UNIQUE, "
                             "title TEXT NOT NULL)"),
              QStringLiteral("CREATE TABLE chapters (series INTEGER NOT NULL REFERENCES series(id), "
                             "address TEXT NOT NULL, title TEXT NOT NULL, position INTEGER NOT NULL, "
                             "fetched INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (series, address))"),
              QStringLiteral("PRAGMA application_id = %1").arg(applicationId),
              QStringLiteral("PRAGMA user_version = %1").arg(schemaVersion)}) {
            if (!run(query, statement, {}, result))
                return result;
        }
        return result;
    });
}

RecordsOutcome SeriesRecords::write(const std::function<RecordsOutcome()> &work)
{
    QSqlDatabase database = QSqlDatabase::database(m_connection, false);
    // A failure to begin returns before work runs, so nothing is written.
    if (!database.transaction())
        return failure(database.lastError());
    RecordsOutcome result = work();
    // Commit is tried only for a Done result; a failed commit turns the result into a failure,
    // which then rolls back.
    if (result && !database.commit())
        result = failure(database.lastError());
    if (!result)
        database.rollback();
    return result;
}

std::optional<qint64> SeriesRecords::seriesId(const QString &address, RecordsOutcome &result)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // The address is keyed the same way it was stored, so two spellings of one page find the same
    // row.
    if (!run(query, QStringLiteral("SELECT id FROM series WHERE address = ?"), {addressKey(address)}, result))
        return std::nullopt;
    // No row is not a query failure: it becomes NotFollowed, so callers can tell an unknown series
    // from a broken file.
    if (!query.next()) {
        result = outcome(Status::NotFollowed);
        return std::nullopt;
    }
    return query.value(0).toLongLong();
}

// Counts the series' chapters before and after the inserts, so count is the number of rows new to
// the records: 10 recorded and a list of 12 holding those 10 gives 2. Callers run it inside write.
RecordsOutcome SeriesRecords::recordChapters(qint64 series, const QList<RecordedChapter> &chapters)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    RecordsOutcome result;
    const auto recorded = [&]() -> std::optional<int> {
        if (!run(query, QStringLiteral("SELECT COUNT(*) FROM chapters WHERE series = ?"), {series}, result) ||
            !query.next())
            return std::nullopt;
        return query.value(0).toInt();
    };
    const std::optional<int> before = recorded();
    if (!before)
        return result;
    // position is the chapter's place in the given list, so the list's order becomes the reading
    // order.
    for (qsizetype position = 0; position < chapters.size(); ++position) {
        const RecordedChapter &chapter = chapters.at(position);
        // A chapter already recorded keeps its title and fetched state and takes only its new
        // position, so following again never clears a fetched or passed-over mark.
        if (!run(query,
                 QStringLiteral("INSERT INTO chapters (series, address, title, position, fetched) "
                                "VALUES (?, ?, ?, ?, ?) "
                                "ON CONFLICT (series, address) DO UPDATE SET position = excluded.position"),
                 {series, addressKey(chapter.address), textOf(chapter.title), position, stateOf(chapter)},
                 result))
            return result;
    }
    const std::optional<int> after = recorded();
    if (!after)
        return result;
    return outcome(Status::Done, {}, *after - *before);
}

RecordsOutcome SeriesRecords::follow(const QString &address, const QString &title,
                                     const QList<RecordedChapter> &chapters)
{
    // The stored open outcome is returned, so a file that is unopened or foreign is never written.
    if (!m_opened)
        return m_opened;
    return write([&] {
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        RecordsOutcome result;
        // The upsert keeps an existing series' id, so chapters recorded under it stay attached;
        // the id is then read back by address.
        if (!run(query,
                 QStringLiteral("INSERT INTO series (address, title) VALUES (?, ?) "
                                "ON CONFLICT (address) DO UPDATE SET title = excluded.title"),
                 {addressKey(address), textOf(title)}, result))
            return result;
        const std::optional<qint64> series = seriesId(address, result);
        return series ? recordChapters(*series, chapters) : result;
    });
}

RecordsOutcome SeriesRecords::unfollow(const QString &addressOrTitle)
{
    if (!m_opened)
        return m_opened;
    return write([&] {
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        RecordsOutcome result;
        // An address names one series; a title several may share, and then it names none of them.
        QList<qint64> found;
        // The address lookup runs first; the title lookup, on the trimmed text, runs only when no
        // address matched.
        for (const auto &[statement, value] :
             {std::pair(QStringLiteral("SELECT id FROM series WHERE address = ?"), addressKey(addressOrTitle)),
              std::pair(QStringLiteral("SELECT id FROM series WHERE title = ?"), addressOrTitle.trimmed())}) {
            if (!run(query, statement, {value}, result))
                return result;
            while (query.next())
                found.append(query.value(0).toLongLong());
            if (!found.isEmpty())
                break;
        }
        if (found.isEmpty())
            return outcome(Status::NotFollowed);
        // Two or more matches delete nothing and report in count how many series share the title.
        if (found.size() > 1)
            return outcome(Status::Ambiguous, {}, int(found.size()));
        // Chapters go before their series, since they reference its id; both deletes share the
        // transaction.
        if (!run(query, QStringLiteral("DELETE FROM chapters WHERE series = ?"), {found.first()}, result) ||
            !run(query, QStringLiteral("DELETE FROM series WHERE id = ?"), {found.first()}, result))
            return result;
        return outcome(Status::Done, {}, 1);
    });
}

SeriesRecords::Followed SeriesRecords::followed()
{
    Followed answer;
    if (!m_opened) {
        answer.outcome = m_opened;
        return answer;
    }
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // The LEFT JOIN keeps a series with no chapters, counted as zero; SUM over each comparison
    // counts the matching rows, and COALESCE turns the NULL sum of an empty series into 0. The two
    // bound values fill the comparisons in order, fetched whole then to fetch.
    if (!run(query,
             QStringLiteral(
                 "SELECT s.address, s.title, COUNT(c.address), COALESCE(SUM(c.fetched = ?), 0), "
                 "COALESCE(SUM(c.fetched = ?), 0) "
                 "FROM series s LEFT JOIN chapters c ON c.series = s.id GROUP BY s.id ORDER BY s.id"),
             {fetchedWhole, toFetch}, answer.outcome))
        return answer;
    while (query.next())
        answer.series.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toInt(),
                              query.value(3).toInt(), query.value(4).toInt()});
    return answer;
}

SeriesRecords::Chapters SeriesRecords::chapters(const QString &seriesAddress)
{
    Chapters answer;
    if (!m_opened) {
        answer.outcome = m_opened;
        return answer;
    }
    // An unknown series leaves outcome as NotFollowed and the list empty.
    const std::optional<qint64> series = seriesId(seriesAddress, answer.outcome);
    if (!series)
        return answer;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // rowid breaks ties between equal positions, as when a chapter kept from an older list and a
    // newly recorded one share a position.
    if (!run(query,
             QStringLiteral("SELECT address, title, fetched FROM chapters WHERE series = ? ORDER BY position, rowid"),
             {*series}, answer.outcome))
        return answer;
    while (query.next()) {
        // The stored state maps back to the two flags; toFetch sets neither.
        const int state = query.value(2).toInt();
        answer.chapters.append({query.value(0).toString(), query.value(1).toString(), state == fetchedWhole,
                                state == passedOver});
    }
    return answer;
}

SeriesRecords::Chapters SeriesRecords::unfetched(const QString &seriesAddress)
{
    Chapters answer = chapters(seriesAddress);
    // The outcome from chapters is kept, so an unknown series still reports NotFollowed here.
    answer.chapters.removeIf(
        [](const RecordedChapter &chapter) { return chapter.fetched || chapter.passedOver; });
    return answer;
}

RecordsOutcome SeriesRecords::addChapters(const QString &seriesAddress, const QList<RecordedChapter> &chapters)
{
    if (!m_opened)
        return m_opened;
    // Unlike follow, this needs the series to be followed already; otherwise it returns
    // NotFollowed and writes nothing.
    return write([&] {
        RecordsOutcome result;
        const std::optional<qint64> series = seriesId(seriesAddress, result);
        return series ? recordChapters(*series, chapters) : result;
    });
}

RecordsOutcome SeriesRecords::markFetched(const QString &seriesAddress, const QString &chapterAddress)
{
    if (!m_opened)
        return m_opened;
    return write([&] {
        RecordsOutcome result;
        const std::optional<qint64> series = seriesId(seriesAddress, result);
        if (!series)
            return result;
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        if (!run(query, QStringLiteral("UPDATE chapters SET fetched = ? WHERE series = ? AND address = ?"),
                 {fetchedWhole, *series, addressKey(chapterAddress)}, result))
            return result;
        // Zero rows affected means the chapter was never recorded for that series and gives
        // NotFollowed with count 0; a chapter already fetched still matches and counts 1.
        const int marked = query.numRowsAffected();
        return outcome(marked > 0 ? Status::Done : Status::NotFollowed, {}, marked);
    });
}
