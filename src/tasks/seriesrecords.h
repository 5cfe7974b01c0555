#pragma once

#include <functional>
#include <optional>
#include <QList>
#include <QString>

// A chapter of a followed series as recorded.
struct RecordedChapter
{
    QString address;
    QString title;
    bool fetched = false;    // its task ended whole
    bool passedOver = false; // listed when the series was followed and not asked for: no update fetches it
};

// A followed series with the counts of its recorded and fetched chapters.
struct FollowedSeries
{
    QString address;
    QString title;
    int chapters = 0;
    int fetched = 0;
    int toFetch = 0; // neither fetched nor passed over
};

// What became of an operation on the records.
struct RecordsOutcome
{
    enum class Status
    {
        Done,
        CannotOpen,    // the file cannot be opened (no permission, a folder)
        NotADatabase,  // the file is no SQLite database; it is left as it is
        ForeignSchema, // a database, but not these records; it is left as it is
        Failed,        // a read or write failed; a write left the records as they were
        NotFollowed,   // no followed series (or no recorded chapter of it) has that address or name
        Ambiguous,     // several followed series have that name
    };

    Status status = Status::Done;
    QString detail; // the database's own words for a failure
    int count = 0;  // what changed: chapters added or marked, series removed

    explicit operator bool() const { return status == Status::Done; }
};

// The records of followed series in one SQLite database: the series (address, title), their
// chapters as recorded (address, title, order) and which chapters were fetched whole. Every write
// is one transaction, so a crash or a full disk leaves the records as they were before it. A file
// that is no database of these records is reported and never written. Addresses are compared as
// the reader compares them (two spellings of one address are one).
class SeriesRecords
{
public:
    static constexpr const char *fileName = "Series.db";

    // The records' file in the app folder (an existing one found without regard to case).
    static QString fileIn(const QString &appFolder);

    explicit SeriesRecords(const QString &file);
    ~SeriesRecords();
    SeriesRecords(const SeriesRecords &) = delete;
    SeriesRecords &operator=(const SeriesRecords &) = delete;

    // Opens the file, making the records in it when it is new or empty. Every operation fails
    // with this outcome until it is Done.
    RecordsOutcome open();
    bool isOpen() const { return bool(m_opened); }
    QString file() const { return m_file; }

    // Follows the series (its title updated when it was followed already) and records those of
    // its chapters not yet recorded, fetched or passed over as each says; `count` is the number added.
    RecordsOutcome follow(const QString &address, const QString &title, const QList<RecordedChapter> &chapters);
    // Removes a followed series and its chapters, found by its address, else by its title.
    RecordsOutcome unfollow(const QString &addressOrTitle);

    struct Followed
    {
        RecordsOutcome outcome;
        QList<FollowedSeries> series; // in the order they were followed
    };
    Followed followed();

    struct Chapters
    {
        RecordsOutcome outcome;
        QList<RecordedChapter> chapters; // in reading order
    };
    Chapters chapters(const QString &seriesAddress);
    // The chapters an update fetches: neither fetched whole nor passed over.
    Chapters unfetched(const QString &seriesAddress);

    // Records the chapters of the list (in reading order) not yet recorded and takes the list's
    // order for those that were; chapters the list no longer shows are kept. `count` is the number added.
    RecordsOutcome addChapters(const QString &seriesAddress, const QList<RecordedChapter> &chapters);
    // Marks a recorded chapter as fetched whole.
    RecordsOutcome markFetched(const QString &seriesAddress, const QString &chapterAddress);

private:
    struct Header
    {
        qint64 id = 0;   // PRAGMA application_id
        int version = 0; // PRAGMA user_version
        int entries = 0; // tables, indexes and the rest
    };
    std::optional<Header> readHeader(RecordsOutcome &result);
    RecordsOutcome checkTables();
    RecordsOutcome createSchema();
    RecordsOutcome write(const std::function<RecordsOutcome()> &work);
    std::optional<qint64> seriesId(const QString &address, RecordsOutcome &outcome);
    RecordsOutcome recordChapters(qint64 series, const QList<RecordedChapter> &chapters);

    QString m_file;
    QString m_connection;
    RecordsOutcome m_opened{RecordsOutcome::Status::CannotOpen, QStringLiteral("not opened"), 0};
};
