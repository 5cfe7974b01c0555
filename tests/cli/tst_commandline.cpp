#include "loopbackserver.h"
#include "programrun.h"
#include "testfiles.h"
#include "testproxy.h"
#include "zipentries.h"

#include <csignal>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// A proxy address of a row: "%P" the working proxy, "%D" one that is down.
QString filled(QString text, const QString &proxy, const QString &down)
{
    return text.replace(QStringLiteral("%P"), proxy).replace(QStringLiteral("%D"), down);
}

QStringList filled(QStringList texts, const QString &proxy, const QString &down)
{
    for (QString &text : texts)
        text = filled(text, proxy, down);
    return texts;
}

// Files of the folder, Option.ini aside, that hold `text`.
QStringList filesHolding(const QString &folder, const QByteArray &text)
{
    QStringList found;
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (files.fileName() != u"Option.ini" && readBytes(path).contains(text))
            found.append(path);
    }
    return found;
}

// The names of the cookies a request carried, sorted.
QStringList cookieNames(const LoopbackRequest &request)
{
    QStringList names;
    for (const QByteArray &pair : request.header("Cookie").split(';')) {
        if (const QByteArray name = pair.trimmed().split('=').first(); !name.isEmpty())
            names.append(QString::fromLatin1(name));
    }
    names.sort();
    return names;
}

} // namespace

Q_DECLARE_METATYPE(TestProxy::Kind)

class TestCommandLine final : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_app;
    QString download(const QString &name) const { return m_app.filePath(QStringLiteral("Download/") + name); }
    // Option.ini with one fetch attempt a page, then `lines`.
    void writeOptions(const QString &lines)
    {
        QVERIFY(writeBytes(m_app.filePath(QStringLiteral("Option.ini")),
                           "Reset=1\r\nAutoOpen=0\r\nUsingMode=Normal\r\n" + lines.toUtf8()));
    }

private Q_SLOTS:
    void init() { QVERIFY(QDir(m_app.path()).removeRecursively() && QDir().mkpath(m_app.path())); }

    void usageErrorsSayWhat_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("said");
        QTest::newRow("unknown option") << QStringList{"get", "--bogus", "http://a/"} << QByteArray("--bogus");
        QTest::newRow("unreadable input file") << QStringList{"get", "-i", "/nonexistent/list.txt"}
                                               << QByteArray("/nonexistent/list.txt cannot be read");
        QTest::newRow("no such mode") << QStringList{"get", "--mode", "Nope", "http://a/"}
                                      << QByteArray("no mode named \"Nope\"");
        QTest::newRow("no such folder") << QStringList{"download", "nothing-here"} << QByteArray("nothing-here");
    }
    void usageErrorsSayWhat()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, said);
        Program program(m_app.path());
        const Run run = program.run(arguments);
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(said), run.err.constData());
    }

    void helpAndVersion()
    {
        Program program(m_app.path());
        Run run = program.run({QStringLiteral("--help")});
        QCOMPARE(run.status, 0);
        QVERIFY(run.out.contains("get URL... [-i FILE]"));
        run = Program(m_app.path()).run({QStringLiteral("--version")});
        QCOMPARE(run.out, QByteArray("tavrin 0.1.4\n"));
    }

    void chooseAnswersTheQuestionAndTheGbkTitleNamesTheFolder()
    {
        LoopbackServer server;
        // Page 1 offers two next pages; the second is the chapter's.
        server.setResponse(QStringLiteral("/c/1.html"),
                           LoopbackResponse::page("<html><head><meta charset=\"gbk\"><title>\xb5\xda" "1\xbb\xb0"
                                                  "</title></head><body><a href=\"/x/ad.html\"><img src=\"/ad.jpg\"></a>"
                                                  "<a href=\"/c/2.html\"><img src=\"/c/img/1.jpg\"></a></body></html>"));
        server.setResponse(QStringLiteral("/c/2.html"),
                           LoopbackResponse::page("<html><body><a href=\"/c/1.html\"><img src=\"/c/img/2.jpg\"></a>"
                                                  "</body></html>"));
        server.setResponse(QStringLiteral("/ad.jpg"), LoopbackResponse::page(imageBytes(99), "image/jpeg"));
        server.setResponse(QStringLiteral("/c/img/1.jpg"), LoopbackResponse::page(imageBytes(1), "image/jpeg"));
        server.setResponse(QStringLiteral("/c/img/2.jpg"), LoopbackResponse::page(imageBytes(2), "image/jpeg"));

        Program program(m_app.path());
        const Run run = program.run({QStringLiteral("get"), QStringLiteral("--download"), QStringLiteral("--choose"),
                                     QStringLiteral("2"), server.url(QStringLiteral("/c/1.html"))});
        QCOMPARE(run.status, 0);
        const QString folder = download(QStringLiteral("第1话"));
        const QByteArray list = (server.url(QStringLiteral("/ad.jpg")) + "\r\n" + server.url(QStringLiteral("/c/img/1.jpg")) +
                                 "\r\n" + server.url(QStringLiteral("/c/img/2.jpg")) + "\r\n\r\n")
                                    .toLatin1();
        QCOMPARE(readBytes(folder + QStringLiteral("/Down.lst")), list);
        QCOMPARE(readBytes(folder + QStringLiteral("/1.jpg")), imageBytes(99));
        QCOMPARE(readBytes(folder + QStringLiteral("/2.jpg")), imageBytes(1));
        QCOMPARE(readBytes(folder + QStringLiteral("/3.jpg")), imageBytes(2));
        QVERIFY2(run.err.contains("选择: 检测到了多条地址"), run.err.constData());
        QVERIFY2(run.err.contains("第1话: 3 images saved, 0 failed"), run.err.constData());
    }

    void inputFileOfTwoChaptersListOnly()
    {
        LoopbackServer server;
        serveChapter(server, QStringLiteral("a"), 2, "Alpha");
        serveChapter(server, QStringLiteral("b"), 3, "Beta");
        const QString input = m_app.filePath(QStringLiteral("chapters.txt"));
        QVERIFY(writeBytes(input, "# my list\n\n" + server.url(QStringLiteral("/a/1.html")).toLatin1() + "\r\n  " +
                                      server.url(QStringLiteral("/b/1.html")).toLatin1() + "  \n"));
        Program program(m_app.path());
        const Run run = program.run({QStringLiteral("get"), QStringLiteral("--list-only"), QStringLiteral("-i"), input});
        QCOMPARE(run.status, 0);
        QCOMPARE(readBytes(download(QStringLiteral("Alpha/Down.lst"))).count("\r\n"), 3);
        QCOMPARE(readBytes(download(QStringLiteral("Beta/Down.lst"))).count("\r\n"), 4);
        QVERIFY(!QFile::exists(download(QStringLiteral("Alpha/1.jpg"))));
        QVERIFY2(run.err.contains("Alpha: list of 2 images saved\nBeta: list of 3 images saved\n"), run.err.constData());
    }

    // Two chapters the site titles alike: each gets its folder and its own images, and --continue
    // on the second never takes the first's images for its own.
    void chaptersOfOneTitleKeepTheirOwnImages()
    {
        LoopbackServer server;
        serveChapter(server, QStringLiteral("one"), 2, "Comic - Read online");
        serveChapter(server, QStringLiteral("two"), 3, "Comic - Read online");
        for (int k = 1; k <= 3; ++k)
            server.setResponse(QStringLiteral("/two/img/%1.jpg").arg(k),
                               LoopbackResponse::page(imageBytes(10 + k), "image/jpeg"));
        const QString input = m_app.filePath(QStringLiteral("chapters.txt"));
        QVERIFY(writeBytes(input, server.url(QStringLiteral("/one/1.html")).toLatin1() + "\n"));

        const Run first = Program(m_app.path()).run({QStringLiteral("get"), QStringLiteral("--download"),
                                                     QStringLiteral("-i"), input});
        QVERIFY2(first.status == 0, first.err.constData());
        const Run second = Program(m_app.path())
                               .run({QStringLiteral("get"), QStringLiteral("--download"), QStringLiteral("--continue"),
                                     QStringLiteral("-j"), QStringLiteral("2"), server.url(QStringLiteral("/two/1.html"))});
        QVERIFY2(second.status == 0, second.err.constData());

        const QStringList files = {QStringLiteral("1.jpg"), QStringLiteral("2.jpg")};
        QCOMPARE(QDir(download(QStringLiteral("Comic - Read online"))).entryList(files, QDir::Files, QDir::Name), files);
        QCOMPARE(readBytes(download(QStringLiteral("Comic - Read online/1.jpg"))), imageBytes(1));
        for (int k = 1; k <= 3; ++k)
            QCOMPARE(readBytes(download(QStringLiteral("Comic - Read online (2)/%1.jpg").arg(k))), imageBytes(10 + k));
        QCOMPARE(server.requestCount(QStringLiteral("/two/img/1.jpg")), 1);
        QVERIFY2(second.err.contains("Comic - Read online: 3 images saved, 0 failed"), second.err.constData());
    }

    void savedListWithArchive()
    {
        LoopbackServer server;
        serveChapter(server, QStringLiteral("c"), 10);
        const QString folder = download(QStringLiteral("Saved"));
        QVERIFY(QDir().mkpath(folder));
        QByteArray list;
        for (int k = 1; k <= 10; ++k)
            list += server.url(QStringLiteral("/c/img/%1.jpg").arg(k)).toLatin1() + "\r\n";
        QVERIFY(writeBytes(folder + QStringLiteral("/down.lst"), list + "\r\n"));

        Program program(m_app.path());
        const Run run = program.run({QStringLiteral("download"), QStringLiteral("saved"), QStringLiteral("--cbz")});
        QCOMPARE(run.status, 0);
        const QList<std::pair<QString, QByteArray>> entries = zipEntries(folder + QStringLiteral(".cbz"));
        QCOMPARE(entries.size(), 11);
        for (int k = 1; k <= 10; ++k) {
            QCOMPARE(entries[k - 1].first, QStringLiteral("%1.jpg").arg(k, 2, 10, QLatin1Char('0')));
            QCOMPARE(entries[k - 1].second, imageBytes(k));
            QCOMPARE(readBytes(folder + u'/' + entries[k - 1].first), imageBytes(k));
        }
        QCOMPARE(entries[10].first, QStringLiteral("ComicInfo.xml"));
        QVERIFY(entries[10].second.contains("<PageCount>10</PageCount>"));
    }

    void failingImageMeansStatusOneAndNoArchive()
    {
        LoopbackServer server;
        serveChapter(server, QStringLiteral("c"), 3, "Broken");
        server.setResponse(QStringLiteral("/c/img/2.jpg"), LoopbackResponse::withStatus(404, "gone"));
        Program program(m_app.path());
        const Run run = program.run({QStringLiteral("get"), QStringLiteral("--download"), QStringLiteral("--cbz"),
                                     server.url(QStringLiteral("/c/1.html"))});
        QCOMPARE(run.status, 1);
        QVERIFY(!QFile::exists(download(QStringLiteral("Broken.cbz"))));
        QVERIFY(!QFile::exists(download(QStringLiteral("Broken/2.jpg"))));
        QVERIFY(QFile::exists(download(QStringLiteral("Broken/3.jpg"))));
        QVERIFY2(run.err.contains("Broken: 2 images saved, 1 failed"), run.err.constData());
        QVERIFY2(run.err.contains("HTTP 404"), run.err.constData());
    }

    void analyseASavedPage_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("out");
        const QByteArray lines = "http://host/p/1.jpg\n"
                                 "http://host/p/ad.jpg\n"
                                 "http://host/c/2.html\n"
                                 "http://host/x/ad.html\n";
        QTest::newRow("lines") << QStringList{} << lines;
        QTest::newRow("json") << QStringList{QStringLiteral("--json")}
                              << QByteArray("{\"candidates\":[\"http://host/c/2.html\",\"http://host/x/ad.html\"],"
                                            "\"images\":[\"http://host/p/1.jpg\",\"http://host/p/ad.jpg\"]}\n");
    }
    void analyseASavedPage()
    {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, out);
        // A GBK page as a browser saves it: the logo is dropped by the mode's keywords.
        const QString page = m_app.filePath(QStringLiteral("page.html"));
        QVERIFY(writeBytes(page, "<html><head><meta charset=\"gbk\"><title>\xb5\xda" "1\xbb\xb0</title></head><body>"
                                 "<img src=\"/img/logo.png\"><a href=\"/c/2.html\"><img src=\"/p/1.jpg\"></a>"
                                 "<a href=\"/x/ad.html\"><img class=\"ad\" src=\"/p/ad.jpg\"></a></body></html>"));
        Program program(m_app.path());
        const Run run = program.run(QStringList{QStringLiteral("analyse"), QStringLiteral("--first-address"),
                                                QStringLiteral("http://host/c/1.html"), page} +
                                    options);
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, out);
    }

    // The Reader mode for one run: a lazy picture and a next link beside it.
    void analyseWithTheReaderMode()
    {
        const QString page = m_app.filePath(QStringLiteral("reader.html"));
        QVERIFY(writeBytes(page, "<html><head><meta charset=\"utf-8\"></head><body>"
                                 "<img src=\"data:image/gif;base64,R0lGOD\" data-src=\" /p/1.jpg \">"
                                 "<a rel=\"next\" href=\"2.html\">\xe4\xb8\x8b\xe4\xb8\x80\xe9\xa1\xb5</a>"
                                 "</body></html>"));
        const Run run = Program(m_app.path()).run({QStringLiteral("analyse"), QStringLiteral("--mode"),
                                                   QStringLiteral("Reader"), QStringLiteral("--first-address"),
                                                   QStringLiteral("http://host/c/1.html"), page});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, QByteArray("http://host/p/1.jpg\nhttp://host/c/2.html\n"));
    }

    void analyseNeedsAFirstAddressForAFile()
    {
        const QString page = m_app.filePath(QStringLiteral("page.html"));
        QVERIFY(writeBytes(page, "<html></html>"));
        const Run run = Program(m_app.path()).run({QStringLiteral("analyse"), page});
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains("--first-address"), run.err.constData());
    }

    void interruptRemovesThePartialImage_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("ctrl-c") << int(SIGINT);
        QTest::newRow("sigterm") << int(SIGTERM);
    }
    void interruptRemovesThePartialImage()
    {
        QFETCH(int, signal);
        LoopbackServer server;
        serveChapter(server, QStringLiteral("c"), 2, "Slow");
        LoopbackResponse slow = LoopbackResponse::page(imageBytes(1, 400000), "image/jpeg");
        slow.bytesPerTick = 20000;
        slow.tick = 50ms;
        server.setResponse(QStringLiteral("/c/img/1.jpg"), slow);

        Program program(m_app.path());
        program.start({QStringLiteral("get"), QStringLiteral("--download"), server.url(QStringLiteral("/c/1.html"))});
        // Wait until the image is being written, then interrupt.
        QTRY_VERIFY_WITH_TIMEOUT(QDir(download(QStringLiteral("Slow"))).entryList(QDir::Files).size() >= 2, 20000);
        QTest::qWait(200);
        ::kill(pid_t(program.process().processId()), signal);
        const Run run = program.finish();
        QCOMPARE(run.status, 128 + signal);
        const QStringList left = QDir(download(QStringLiteral("Slow"))).entryList(QDir::Files);
        QCOMPARE(left, QStringList{QStringLiteral("Down.lst")});
        QVERIFY(readBytes(download(QStringLiteral("Slow/Down.lst"))).endsWith("\r\n\r\n"));
    }

    // Sites that refuse images without the page as Referer: a walked chapter sends each image's
    // page, a saved list the image's own site; pages and images carry the chosen User-Agent.
    void refererAndUserAgent()
    {
        LoopbackServer server;
        serveChapter(server, QStringLiteral("r"), 3, "Guarded");
        bool savedList = false;
        for (int k = 1; k <= 3; ++k) {
            const QByteArray page = server.url(QStringLiteral("/r/%1.html").arg(k)).toLatin1();
            const QByteArray site = server.url(QStringLiteral("/")).toLatin1();
            server.setHandler(QStringLiteral("/r/img/%1.jpg").arg(k), [&savedList, page, site, k](const LoopbackRequest &r) {
                if (r.header("Referer") != (savedList ? site : page))
                    return LoopbackResponse::withStatus(403, "<html>no hotlinking</html>");
                return LoopbackResponse::page(imageBytes(k), "image/jpeg");
            });
        }
        Program program(m_app.path());
        program.setEnvironment(QStringLiteral("TAVRIN_USER_AGENT"), QStringLiteral("TavrinTest/1.0"));
        Run run = program.run({QStringLiteral("get"), QStringLiteral("--download"), server.url(QStringLiteral("/r/1.html"))});
        QVERIFY2(run.status == 0, run.err.constData());
        for (int k = 1; k <= 3; ++k)
            QCOMPARE(readBytes(download(QStringLiteral("Guarded/%1.jpg").arg(k))), imageBytes(k));
        const QList<LoopbackRequest> requests = server.requests();
        for (const LoopbackRequest &request : requests)
            QCOMPARE(request.header("User-Agent"), QByteArray("TavrinTest/1.0"));
        // The walk's pages after the first name the page before.
        for (const LoopbackRequest &request : requests) {
            if (request.target == "/r/1.html")
                QVERIFY(!request.hasHeader("Referer"));
            if (request.target == "/r/2.html")
                QCOMPARE(request.header("Referer"), server.url(QStringLiteral("/r/1.html")).toLatin1());
            if (request.target == "/r/3.html")
                QCOMPARE(request.header("Referer"), server.url(QStringLiteral("/r/2.html")).toLatin1());
        }

        savedList = true;
        for (int k = 1; k <= 3; ++k)
            QVERIFY(QFile::remove(download(QStringLiteral("Guarded/%1.jpg").arg(k))));
        run = Program(m_app.path()).run({QStringLiteral("download"), QStringLiteral("Guarded")});
        QVERIFY2(run.status == 0, run.err.constData());
        for (int k = 1; k <= 3; ++k)
            QCOMPARE(readBytes(download(QStringLiteral("Guarded/%1.jpg").arg(k))), imageBytes(k));
    }

    void killedMidImageThenContinue_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("get --continue") << QStringLiteral("get");
        QTest::newRow("download --continue") << QStringLiteral("download");
    }
    // A kill leaves no file under an image's name that is not whole; --continue then fetches only
    // what is missing.
    void killedMidImageThenContinue()
    {
        QFETCH(QString, command);
        LoopbackServer server;
        serveChapter(server, QStringLiteral("k"), 3, "Killed");
        const QByteArray second = imageBytes(2, 400000);
        LoopbackResponse slow = LoopbackResponse::page(second, "image/jpeg");
        slow.bytesPerTick = 20000;
        slow.tick = 50ms;
        server.setResponses(QStringLiteral("/k/img/2.jpg"), {slow, LoopbackResponse::page(second, "image/jpeg")});

        Program program(m_app.path());
        program.start({QStringLiteral("get"), QStringLiteral("--download"), server.url(QStringLiteral("/k/1.html"))});
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(download(QStringLiteral("Killed/2.jpg.part"))).size() > 40000, 20000);
        ::kill(pid_t(program.process().processId()), SIGKILL);
        program.finish();
        QCOMPARE(QDir(download(QStringLiteral("Killed"))).entryList(QDir::Files, QDir::Name),
                 (QStringList{QStringLiteral("1.jpg"), QStringLiteral("2.jpg.part"), QStringLiteral("Down.lst")}));
        QCOMPARE(readBytes(download(QStringLiteral("Killed/1.jpg"))), imageBytes(1));

        const QString target = command == u"get" ? server.url(QStringLiteral("/k/1.html")) : QStringLiteral("Killed");
        const QStringList arguments = command == u"get"
                                          ? QStringList{QStringLiteral("get"), QStringLiteral("--download"), target}
                                          : QStringList{QStringLiteral("download"), target};
        const Run run = Program(m_app.path()).run(arguments + QStringList{QStringLiteral("--continue")});
        QVERIFY2(run.status == 0, run.err.constData());
        QCOMPARE(server.requestCount(QStringLiteral("/k/img/1.jpg")), 1);
        QCOMPARE(server.requestCount(QStringLiteral("/k/img/2.jpg")), 2);
        QCOMPARE(server.requestCount(QStringLiteral("/k/img/3.jpg")), 1);
        QCOMPARE(QDir(download(QStringLiteral("Killed"))).entryList(QDir::Files, QDir::Name),
                 (QStringList{QStringLiteral("1.jpg"), QStringLiteral("2.jpg"), QStringLiteral("3.jpg"),
                              QStringLiteral("Down.lst")}));
        QCOMPARE(readBytes(download(QStringLiteral("Killed/2.jpg"))), second);
        QCOMPARE(readBytes(download(QStringLiteral("Killed/3.jpg"))), imageBytes(3));
        QVERIFY2(run.err.contains("Killed: 3 images saved, 0 failed"), run.err.constData());
    }

    // The site's host name is made up: only the proxy can reach it. Each row gives the proxy
    // another way; a proxy that is down stands where a lower-ranking way names one.
    void chapterThroughTheProxy_data()
    {
        QTest::addColumn<TestProxy::Kind>("kind");
        QTest::addColumn<bool>("login");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("optionLine");
        QTest::addColumn<QStringList>("arguments");
        const auto http = TestProxy::Kind::Http;
        const auto socks = TestProxy::Kind::Socks5;
        QTest::newRow("http proxy, http_proxy") << http << false << QStringList{"http_proxy=%P"} << "" << QStringList{};
        QTest::newRow("socks5h proxy, ALL_PROXY") << socks << false << QStringList{"ALL_PROXY=%P"} << ""
                                                  << QStringList{};
        QTest::newRow("Option.ini over the environment, with a login")
            << http << true << QStringList{"http_proxy=%D"} << "Proxy=%P\r\n" << QStringList{};
        QTest::newRow("--proxy over both, with a login")
            << socks << true << QStringList{"all_proxy=%D"} << "Proxy=%D\r\n" << QStringList{"--proxy", "%P"};
    }
    void chapterThroughTheProxy()
    {
        QFETCH(TestProxy::Kind, kind);
        QFETCH(bool, login);
        QFETCH(QStringList, environment);
        QFETCH(QString, optionLine);
        QFETCH(QStringList, arguments);
        LoopbackServer server;
        serveChapter(server, QStringLiteral("c"), 3, "Proxied");
        TestProxy proxy(kind);
        proxy.route(QStringLiteral("comic.test"), server.port());
        if (login)
            proxy.requireLogin(QStringLiteral("reader"), QStringLiteral("open-sesame"));
        const QString address =
            login ? proxy.address(QStringLiteral("reader"), QStringLiteral("open-sesame")) : proxy.address();
        const QString down = QStringLiteral("http://reader:open-sesame@127.0.0.1:%1").arg(TestProxy::unusedPort());
        writeOptions(filled(optionLine, address, down));

        Program program(m_app.path(), environmentWith(filled(environment, address, down)));
        const Run run = program.run(QStringList{QStringLiteral("get"), QStringLiteral("--download")} +
                                    filled(arguments, address, down) +
                                    QStringList{QStringLiteral("http://comic.test/c/1.html")});
        QVERIFY2(run.status == 0, run.err.constData());
        for (int k = 1; k <= 3; ++k)
            QCOMPARE(readBytes(download(QStringLiteral("Proxied/%1.jpg").arg(k))), imageBytes(k));
        QCOMPARE(server.requests().size(), 7);
        QVERIFY(!proxy.requested().isEmpty());
        for (const QString &asked : proxy.requested())
            QCOMPARE(asked, QStringLiteral("comic.test:80"));
        QVERIFY(!run.err.contains("sesame"));
        QCOMPARE(filesHolding(m_app.path(), "sesame"), QStringList{});
    }

    // A clear failure naming the proxy by host and port, never its password, on the screen or in
    // any file but Option.ini.
    void proxyFailureIsNamed_data()
    {
        QTest::addColumn<bool>("up");
        QTest::addColumn<TestProxy::Kind>("kind");
        QTest::addColumn<QString>("password"); // "" for an address without a login
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("optionLine");
        QTest::newRow("http proxy refuses (407)")
            << true << TestProxy::Kind::Http << "" << QStringList{"http_proxy=%P"} << "";
        QTest::newRow("socks5 proxy refuses the password")
            << true << TestProxy::Kind::Socks5 << "wrong-sesame" << QStringList{} << "Proxy=%P\r\n";
        QTest::newRow("proxy down") << false << TestProxy::Kind::Http << "open-sesame"
                                    << QStringList{"HTTP_PROXY=%P"} << "";
    }
    void proxyFailureIsNamed()
    {
        QFETCH(bool, up);
        QFETCH(TestProxy::Kind, kind);
        QFETCH(QString, password);
        QFETCH(QStringList, environment);
        QFETCH(QString, optionLine);
        LoopbackServer server;
        serveChapter(server, QStringLiteral("c"), 2, "Never");
        TestProxy proxy(kind);
        proxy.route(QStringLiteral("comic.test"), server.port());
        proxy.requireLogin(QStringLiteral("reader"), QStringLiteral("open-sesame"));
        QString address = password.isEmpty() ? proxy.address() : proxy.address(QStringLiteral("reader"), password);
        quint16 port = proxy.port();
        if (!up) {
            port = TestProxy::unusedPort();
            address.replace(QStringLiteral(":%1").arg(proxy.port()), QStringLiteral(":%1").arg(port));
        }
        writeOptions(filled(optionLine, address, {}));

        Program program(m_app.path(), environmentWith(filled(environment, address, {})));
        const Run run = program.run({QStringLiteral("get"), QStringLiteral("--download"),
                                     QStringLiteral("http://comic.test/c/1.html")});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QStringLiteral("127.0.0.1:%1").arg(port).toUtf8()), run.err.constData());
        QVERIFY2(run.err.contains("代理服务器"), run.err.constData());
        QVERIFY(!run.err.contains("sesame"));
        QCOMPARE(filesHolding(m_app.path(), "sesame"), QStringList{});
        QCOMPARE(server.requests().size(), 0);
    }

    // The environment names a proxy that is down; each row sends the loopback site direct.
    void directOverTheEnvironment_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("optionLine");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("direct");
        QTest::newRow("nothing sends it direct") << QStringList{} << "" << QStringList{} << false;
        QTest::newRow("no_proxy names the host") << QStringList{"no_proxy=example.test,127.0.0.1"} << ""
                                                 << QStringList{} << true;
        QTest::newRow("Option.ini direct") << QStringList{} << "Proxy=direct\r\n" << QStringList{} << true;
        QTest::newRow("--no-proxy") << QStringList{} << "" << QStringList{"--no-proxy"} << true;
        QTest::newRow("--no-proxy over Option.ini")
            << QStringList{} << "Proxy=http://127.0.0.1:1\r\n" << QStringList{"--no-proxy"} << true;
    }
    void directOverTheEnvironment()
    {
        QFETCH(QStringList, environment);
        QFETCH(QString, optionLine);
        QFETCH(QStringList, arguments);
        QFETCH(bool, direct);
        LoopbackServer server;
        serveChapter(server, QStringLiteral("c"), 2, "Direct");
        writeOptions(optionLine);
        environment << QStringLiteral("http_proxy=127.0.0.1:%1").arg(TestProxy::unusedPort());

        Program program(m_app.path(), environmentWith(environment));
        const Run run = program.run(QStringList{QStringLiteral("get"), QStringLiteral("--download")} + arguments +
                                    QStringList{server.url(QStringLiteral("/c/1.html"))});
        QCOMPARE(run.status, direct ? 0 : 1);
        QCOMPARE(QFile::exists(download(QStringLiteral("Direct/2.jpg"))), direct);
        // The first page twice: for the title, then for the walk.
        QCOMPARE(server.requests().size(), direct ? 5 : 0);
    }

    // Images that answer 403 without the session cookie; the file holds it with cookies that must
    // not go (another domain, expired, secure only over http) and two malformed lines.
    void cookiesFile_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("optionLine");
        QTest::addColumn<bool>("withCookies");
        QTest::newRow("--cookies") << QStringList{"--cookies", "%F"} << "" << true;
        QTest::newRow("Option.ini Cookies=, from the app folder")
            << QStringList{} << "Cookies=cookies/mine.txt\r\n" << true;
        QTest::newRow("without cookies") << QStringList{} << "" << false;
    }
    void cookiesFile()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, optionLine);
        QFETCH(bool, withCookies);
        LoopbackServer server;
        serveChapter(server, QStringLiteral("c"), 3, "Members");
        for (int k = 1; k <= 3; ++k) {
            server.setHandler(QStringLiteral("/c/img/%1.jpg").arg(k), [k](const LoopbackRequest &request) {
                return request.header("Cookie").contains("session=member")
                           ? LoopbackResponse::page(imageBytes(k), "image/jpeg")
                           : LoopbackResponse::withStatus(403, "members only");
            });
        }
        const QString file = m_app.filePath(QStringLiteral("cookies/mine.txt"));
        const QByteArray bytes = "# Netscape HTTP Cookie File\r\n"
                                 "127.0.0.1\tFALSE\t/\tFALSE\t0\tsession\tmember\r\n"
                                 "other.test\tFALSE\t/\tFALSE\t0\telsewhere\tno\r\n"
                                 "127.0.0.1\tFALSE\t/\tFALSE\t1000000000\texpired\tno\r\n"
                                 "127.0.0.1\tFALSE\t/\tTRUE\t0\tsecure\tno\r\n"
                                 "#HttpOnly_127.0.0.1\tFALSE\t/c/\tFALSE\t4102444800\thttponly\tyes\r\n"
                                 "this is no cookie\r\n"
                                 "127.0.0.1\tFALSE\t/\tMAYBE\t0\tbad\tflag\n";
        QVERIFY(writeBytes(file, bytes));
        writeOptions(optionLine);

        Program program(m_app.path());
        const Run run = program.run(QStringList{QStringLiteral("get"), QStringLiteral("--download")} +
                                    arguments.replaceInStrings(QStringLiteral("%F"), file) +
                                    QStringList{server.url(QStringLiteral("/c/1.html"))});
        QCOMPARE(readBytes(file), bytes);
        if (!withCookies) {
            QCOMPARE(run.status, 1);
            QVERIFY2(run.err.contains("HTTP 403"), run.err.constData());
            return;
        }
        QVERIFY2(run.status == 0, run.err.constData());
        for (int k = 1; k <= 3; ++k)
            QCOMPARE(readBytes(download(QStringLiteral("Members/%1.jpg").arg(k))), imageBytes(k));
        QCOMPARE(server.requests().size(), 7);
        for (const LoopbackRequest &request : server.requests())
            QCOMPARE(cookieNames(request), (QStringList{"httponly", "session"}));
        QCOMPARE(run.err.count("2 行格式不对"), 1);
        QVERIFY2(run.err.contains("mine.txt"), run.err.constData());
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
