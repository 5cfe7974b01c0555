/*
 * Reads one JSON request per line from standard input, queues the requests, and renders them one
 * at a time with a PageRender on a view sized like a reading screen. Each answer is written back
 * as a line on standard output. readInput gathers bytes into m_buffer and hands out whole lines to
 * handleLine, which checks them and queues them. readNext starts a render only when none is under
 * way, and answer sends the result and calls readNext again. Cookies the profile reports are
 * forwarded as they arrive.
 */
#include "browser/readsession.h"

#include "browser/browserprofile.h"
#include "browser/pagerender.h"
#include "browser/safepage.h"

#include <cstdio>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QWebEngineView>
#include <unistd.h>

namespace {

void send(const QJsonObject &message)
{
    // Compact JSON has no newlines, so one message is exactly one line; flushing at once lets the
    // program read it without waiting for the buffer to fill.
    const QByteArray line = QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
}

} // namespace

ReadSession::ReadSession(BrowserProfile &profile, std::chrono::milliseconds pageLimit, QObject *parent)
    : QObject(parent), m_profile(profile), m_view(new QWebEngineView)
{
    // The view has no parent and is deleted in the destructor; page dialogs are suppressed since
    // nobody could answer them.
    auto *page = new SafePage(profile.profile(), SafePage::Dialogs::Suppressed, m_view);
    m_view->setPage(page);
    // A window of a reading size, on the off-screen platform: what a reader shows in one screen.
    m_view->resize(1280, 1000);
    m_render = new PageRender(*page, profile, pageLimit, this);
    connect(m_render, &PageRender::finished, this, &ReadSession::answer);
    connect(&profile, &BrowserProfile::cookieSeen, this, [](const QNetworkCookie &cookie) {
        send({{QStringLiteral("cookie"), QString::fromUtf8(cookie.toRawForm(QNetworkCookie::Full))}});
    });
}

ReadSession::~ReadSession()
{
    delete m_view;
}

void ReadSession::start()
{
    m_view->show();
    m_input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_input, &QSocketNotifier::activated, this, &ReadSession::readInput);
    send({{QStringLiteral("ready"), true}});
}

void ReadSession::readInput()
{
    char chunk[65536];
    // 0 means end of input and a negative value a read error; both end the session. A chunk may
    // hold part of a line or several lines.
    const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (got <= 0) {
        end();
        return;
    }
    m_buffer.append(chunk, qsizetype(got));
    // Each complete line is cut from the front, and a trailing partial line waits in the buffer
    // for the next read.
    for (qsizetype at = m_buffer.indexOf('\n'); at >= 0; at = m_buffer.indexOf('\n')) {
        const QByteArray line = m_buffer.left(at);
        m_buffer.remove(0, at + 1);
        handleLine(line);
    }
}

void ReadSession::handleLine(const QByteArray &line)
{
    // A line that is not a JSON object yields an empty object, so id is 0 and the address invalid,
    // answered as failed "request".
    const QJsonObject request = QJsonDocument::fromJson(line).object();
    const qint64 id = request.value(QStringLiteral("id")).toInteger();
    const QUrl address(request.value(QStringLiteral("read")).toString(), QUrl::StrictMode);
    if (!address.isValid() || (address.scheme() != u"http" && address.scheme() != u"https")) {
        send({{QStringLiteral("id"), id}, {QStringLiteral("failed"), QStringLiteral("request")}});
        return;
    }
    // A missing referer gives an empty QUrl, for which PageRender sends no header.
    m_queue.append({id, address, QUrl(request.value(QStringLiteral("referer")).toString())});
    readNext();
}

void ReadSession::readNext()
{
    if (m_reading || m_queue.isEmpty())
        return;
    const Request next = m_queue.takeFirst();
    m_reading = next.id;
    m_render->start(next.address, next.referer);
}

void ReadSession::answer(const RenderedPage &page)
{
    const qint64 id = m_reading.value_or(0);
    m_reading.reset();
    if (page.ok)
        send({{QStringLiteral("id"), id},
              {QStringLiteral("page"),
               QJsonObject{{QStringLiteral("address"), page.address}, {QStringLiteral("html"), page.html}}}});
    else
        send({{QStringLiteral("id"), id}, {QStringLiteral("failed"), page.failure}});
    readNext();
}

void ReadSession::end()
{
    // The helper's end writes the cookies out.
    m_input->setEnabled(false);
    // The notifier was disabled first because standard input at its end stays readable and would
    // keep firing until the loop returns.
    QCoreApplication::quit();
}
