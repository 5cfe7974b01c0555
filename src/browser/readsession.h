#pragma once

#include <chrono>
#include <QByteArray>
#include <QObject>

class BrowserProfile;
class PageRender;
class QSocketNotifier;
class QWebEngineView;
struct RenderedPage;

// The helper's side of its talk with the program: one JSON object a line. The program writes
// {"read": address, "referer": address}; the helper answers {"page": {"address", "html"}} or
// {"failed": reason}, and tells every cookie the browser holds as {"cookie": raw form} whenever it
// sees one. It starts with {"ready": true}; the end of its input ends it, its cookies written out.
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
    void answer(const RenderedPage &page);
    void end();

    BrowserProfile &m_profile;
    QWebEngineView *m_view = nullptr;
    PageRender *m_render = nullptr;
    QSocketNotifier *m_input = nullptr;
    QByteArray m_buffer;
    bool m_reading = false;
};
