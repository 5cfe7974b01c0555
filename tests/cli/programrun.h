#pragma once

// The program itself, run as a user's script runs it, and the chapters it is pointed at on the
// loopback server: what the end-to-end tests of the command line share.

#include "loopbackserver.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTest>

inline QByteArray imageBytes(int n, int size = 3000)
{
    QByteArray bytes = "\xFF\xD8\xFF\xE0IMG" + QByteArray::number(n);
    while (bytes.size() < size)
        bytes += char('a' + (bytes.size() * 7 + n) % 26);
    return bytes;
}

// A chapter of `pages` pages under /<name>/: page k holds image k inside the link to page k + 1,
// the last page links back to the first. `title` is the title's bytes (any charset the page names).
inline void serveChapter(LoopbackServer &server, const QString &name, int pages,
                         const QByteArray &title = "chapter", const QByteArray &charset = "utf-8")
{
    for (int k = 1; k <= pages; ++k) {
        const QByteArray next =
            QStringLiteral("/%1/%2.html").arg(name).arg(k == pages ? 1 : k + 1).toLatin1();
        const QByteArray image = QStringLiteral("/%1/img/%2.jpg").arg(name).arg(k).toLatin1();
        server.setResponse(QStringLiteral("/%1/%2.html").arg(name).arg(k),
                           LoopbackResponse::page("<html><head><meta charset=\"" + charset + "\"><title>" +
                                                  title + "</title></head><body><a href=\"" + next +
                                                  "\"><img src=\"" + image + "\"></a></body></html>"));
        server.setResponse(QString::fromLatin1(image), LoopbackResponse::page(imageBytes(k), "image/jpeg"));
    }
}

struct Run
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// The test's own environment without any proxy variable, so a proxy of the machine running the
// tests never comes between the program and the loopback server; then `variables` ("NAME=value").
inline QProcessEnvironment environmentWith(const QStringList &variables = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : environment.keys()) {
        if (name.endsWith(QLatin1String("_proxy"), Qt::CaseInsensitive))
            environment.remove(name);
    }
    for (const QString &variable : variables) {
        const qsizetype equals = variable.indexOf(u'=');
        environment.insert(variable.left(equals), variable.mid(equals + 1));
    }
    return environment;
}

class Program
{
public:
    explicit Program(const QString &appFolder, const QProcessEnvironment &environment = environmentWith())
        : m_appFolder(appFolder)
    {
        m_process.setProcessEnvironment(environment);
    }

    void setEnvironment(const QString &name, const QString &value)
    {
        QProcessEnvironment environment = m_process.processEnvironment();
        environment.insert(name, value);
        m_process.setProcessEnvironment(environment);
    }

    // Starts the program; the test's event loop keeps running (the loopback server lives in it).
    void start(const QStringList &arguments)
    {
        m_process.setProgram(QStringLiteral(TAVRIN_PROGRAM));
        m_process.setArguments(QStringList{QStringLiteral("--app-folder"), m_appFolder} + arguments);
        m_process.start();
        QVERIFY(m_process.waitForStarted());
    }
    Run finish()
    {
        QSignalSpy done(&m_process, &QProcess::finished);
        if (m_process.state() != QProcess::NotRunning)
            done.wait(60000);
        return {m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1,
                m_process.readAllStandardOutput(), m_process.readAllStandardError()};
    }
    Run run(const QStringList &arguments)
    {
        start(arguments);
        return finish();
    }
    QProcess &process() { return m_process; }

private:
    QString m_appFolder;
    QProcess m_process;
};
