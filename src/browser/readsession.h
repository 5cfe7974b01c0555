#pragma once

#include <chrono>
#include <optional>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QUrl>

class BrowserProfile;
class PageRender;
class QSocketNotifier;
class QWebEngineView;
struct RenderedPage;

// The helper's side of its talk with the program: one JSON object a line. The program writes
// {"id": n, "read": address, "referer": address}; the helper reads the pages in the order asked
// and answers each {"id": n, "page": {"address", "html"}} or {"id": n, "failed": reason}, and tells
// every cookie the browser holds as {"cookie": raw form} whenever it sees one. It starts with
// {"ready": true}; the end of its input ends it, its cookies written out.
class ReadSession final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReadSession)

public:
    ReadSession(BrowserProfile &profile, std::chrono::milliseconds pageLimit, QObject *parent = nullptr);
    ~ReadSession() override;

    void start();

private:
    void readInput();
    void handleLine(const QByteArray &line);
    void readNext();
    void answer(const RenderedPage &page);
    void end();

    BrowserProfile &m_profile;
    QWebEngineView *m_view = nullptr;
    PageRender *m_render = nullptr;
    QSocketNotifier *m_input = nullptr;
    struct Request
    {
        qint64 id;
        QUrl address;
        QUrl referer;
    };

    QByteArray m_buffer;
    QList<Request> m_queue;
    std::optional<qint64> m_reading; // the request whose page is being read

};
