#pragma once

#include "tasks/imagefile.h"
#include "tasks/imageoutcome.h"
#include "web/transfer.h"

#include <chrono>
#include <optional>
#include <QByteArray>
#include <QObject>
#include <QString>

class QNetworkAccessManager;

// One image of a task, fetched by one request at a time and driven by its reply's signals: it
// judges the answer, writes the body into its part file as it comes, and ends with an outcome. It
// never waits: the engine decides when it asks (and asks again after a failed try), it only moves
// bytes. The part file gets the image's name only from the engine, once the job is done: whole (the
// announced length, a 206 that ends at the first try's total) and a picture by its first bytes.
class ImageJob final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImageJob)

public:
    struct Target
    {
        qint32 index = 0;  // in the list, from 0
        QString address;
        QString referer;
        QString stemPath;  // the folder and the image's number, without extension
        QString extension; // from the address's path when it names a picture; else the picture decides
    };

    ImageJob(QNetworkAccessManager &network, const Target &target, QObject *parent = nullptr);
    // Drops the request and removes the part file.
    ~ImageJob() override;

    const Target &target() const { return m_target; }
    // Asks for the image: from where the part file ends when the server takes ranges, else whole.
    void request();
    // Tries after the first that a failing image gets.
    void setMaxRetries(int retries) { m_maxRetries = retries; }
    // Drops the request and removes the part file; nothing more is signalled.
    void abandon();
    // A held job reads nothing, so its server is held back.
    void setHeld(bool held);
    bool isRequested() const { return m_requested; }
    // Failed tries so far.
    int failures() const { return m_failures; }
    // Where the image stands: bytes in the part file, and the image's whole size once known.
    qint64 written() const { return m_written; }
    std::optional<qint64> total() const { return m_total; }
    // Bytes received since the last call, for the speed figure.
    qint64 takeReceived() { return std::exchange(m_received, 0); }
    // Where a done image's part file goes.
    QString finalPath() const;
    QString partPath() const { return ImageFile::partPath(m_target.stemPath + m_target.extension); }
    Transfer &transfer() { return m_transfer; }

Q_SIGNALS:
    // More of the body is in the part file.
    void progressed();
    // This try failed and another may not: the engine asks again once it sees fit.
    void tryFailed(const ImageTryFailure &failure);
    // The image is over: done (its part file closed, whole), or failed for good.
    void ended(const ImageOutcome &outcome);

private:
    void onHead();
    void onReadyRead();
    void onBodyEnded();
    void onRequestFailed();
    bool takeBody();
    bool checkFirstBytes(bool bodyOver);
    void finishBody();
    bool endsCut();
    void retry(const QString &description, std::optional<std::chrono::milliseconds> retryAfter = std::nullopt,
               bool startOver = false);
    void fail(const QString &description);
    void end(const ImageOutcome &outcome);
    bool openPart();

    Transfer m_transfer;
    Target m_target;
    ImageFile m_file;
    bool m_requested = false;
    bool m_held = false;
    bool m_bodyOver = false;    // the answer's body is over; what is left of it waits to be read
    bool m_reading = false;     // the head was judged: the body goes to the part file
    bool m_resumable = false;   // the server takes ranges: a later try may ask for the rest
    bool m_checked = false;     // the image's first bytes were judged a picture
    int m_failures = 0;
    int m_maxRetries = 1;
    qint64 m_written = 0;       // bytes in the part file
    qint64 m_askedFrom = 0;     // where the last request asked the body to begin
    qint64 m_tryLength = -1;    // what this try's body should hold; -1 when unknown
    qint64 m_tryRead = 0;       // what this try's body held so far
    qint64 m_received = 0;
    std::optional<qint64> m_total; // the image's size, as the first answer that told it said
    QByteArray m_validator;     // the first answer's ETag or Last-Modified, for If-Range
    QByteArray m_firstBytes;    // the image's first bytes, to judge it a picture
    QString m_pictureExtension; // what its first bytes say it is
    std::optional<qint64> m_cutSize; // a whole body without length that looked cut: its size
};
