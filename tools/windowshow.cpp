// Shows one of the secondary windows over a scratch app folder, for looking at it under Xvfb.
//
//   windowshow form2|form3|form4            shows the window
//   windowshow series|updates               the series window: a series' page, or what is new
//   windowshow form3 --save FILE            saves the window's picture as a PNG and ends
//
// The scratch folder holds the preset mode, two modes of its own and a few task folders. Web pages
// and folders the window would open are only printed.

#include "app/mode.h"
#include "app/modefile.h"
#include "app/optionfile.h"
#include "app/settings.h"
#include "controls/tasklist/zanvolist.h"
#include "platform/shelllauncher.h"
#include "platform/textfile.h"
#include "web/httppagefetcher.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/form4.h"
#include "windows/qtinputbox.h"
#include "windows/qtmessagebox.h"
#include "windows/serieswindow.h"

#include <cstdio>
#include <memory>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Stands in for the shell: each request prints one line on stdout and flushes it at once, so a
// watcher sees it right away and nothing is opened.
class PrintingLauncher final : public ShellLauncher
{
public:
    void showFolder(const QString &path) override { print("folder", path); }
    void openWebAddress(const QString &address) override { print("web", address); }
    void scheduleShutdown() override { print("shutdown", {}); }
    void cancelShutdown() override { print("cancel shutdown", {}); }

private:
    static void print(const char *what, const QString &detail)
    {
        std::printf("would open %s %s\n", what, qPrintable(detail));
        std::fflush(stdout);
    }
};

void fillScratchFolder(const QString &appFolder, Settings &settings, Mode &mode, MessageBox &messages)
{
    // Written before LoadSettings runs, so the settings read back these options.
    writeTextFile(
        appFolder + QStringLiteral("/Option.ini"),
        {QStringLiteral("Reset=5"), QStringLiteral("AutoOpen=1"), QStringLiteral("UsingMode=Normal")});
    // The preset mode is written first; the same Mode object is then saved under two names, once
    // with down mode on and once off, giving two differing modes.
    WriteDefaultMode(appFolder, mode);
    mode.setDownMode(true);
    SaveMode(appFolder, QStringLiteral("漫画站"), mode);
    mode.setDownMode(false);
    SaveMode(appFolder, QStringLiteral("Gallery"), mode);
    // Runs only after the option file and modes exist, so settings and mode are loaded from the
    // scratch folder.
    LoadSettings(appFolder, settings, mode, messages);
    const QString download = downloadFolder(appFolder);
    // Three task folders, of which only the first gets a Down.lst, holding one address.
    for (const QString &task :
         {QStringLiteral("第一话 出发"), QStringLiteral("第二话"), QStringLiteral("Extra")})
        QDir(download).mkpath(task);
    writeTextFile(download + QStringLiteral("/第一话 出发/Down.lst"),
                  {QStringLiteral("http://127.0.0.1/1.jpg")});
}

ChapterIndex sampleSeries(const QString &title, const QString &address, const QStringList &chapters)
{
    ChapterIndex index;
    index.verdict = ChapterIndex::Verdict::Found;
    index.title = title;
    for (qsizetype i = 0; i < chapters.size(); ++i)
        index.chapters.append(
            {chapters.at(i), double(i + 1), address + QStringLiteral("%1.html").arg(i + 1)});
    return index;
}

// A followed series with three chapters new since, or the new chapters of two followed series.
std::unique_ptr<QWidget> seriesWindow(bool updates)
{
    const QStringList star{
        QStringLiteral("第1话 启程"),     QStringLiteral("第2话 港口"),  QStringLiteral("第3话 雨夜"),
        QStringLiteral("第4话 灯塔"),     QStringLiteral("第5话 旧友"),  QStringLiteral("第6话 风暴"),
        QStringLiteral("第7话 沉船"),     QStringLiteral("第8话 海图"),  QStringLiteral("第9话 岛屿"),
        QStringLiteral("第10话 守夜人"),  QStringLiteral("第11话 约定"), QStringLiteral("第12话 归途"),
        QStringLiteral("番外 海边的一天")};
    const QString starAddress = QStringLiteral("http://manhua.example/comic/1024/");
    const ChapterIndex starIndex = sampleSeries(QStringLiteral("星之旅人"), starAddress, star);
    // The add-series view offers all thirteen chapter indices, 0 to 12, and passes {10, 11, 12},
    // the last three, as the second list.
    if (!updates) {
        QList<qsizetype> all;
        for (qsizetype i = 0; i < star.size(); ++i)
            all.append(i);
        return std::make_unique<SeriesWindow>(
            QList<SeriesOffer>{{starAddress, starIndex, all, {10, 11, 12}, true}},
            SeriesWindow::Purpose::AddSeries);
    }
    const QString tideAddress = QStringLiteral("http://other.example/tide/");
    const ChapterIndex tideIndex = sampleSeries(
        QStringLiteral("潮汐之间"), tideAddress,
        {QStringLiteral("第1话"), QStringLiteral("第2话"), QStringLiteral("第3话"), QStringLiteral("第4话")});
    // The updates view lists two series, each offering two chapter indices, passed in both lists.
    return std::make_unique<SeriesWindow>(
        QList<SeriesOffer>{{starAddress, starIndex, {11, 12}, {11, 12}, true},
                           {tideAddress, tideIndex, {2, 3}, {2, 3}, true}},
        SeriesWindow::Purpose::Updates);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const QString which = args.value(1);
    // Index 0 is the program name, so a positive index means --save was given. A missing file name
    // after it yields an empty string, which turns saving off.
    const qsizetype saveAt = args.indexOf(QStringLiteral("--save"));
    const QString saveTo = saveAt > 0 ? args.value(saveAt + 1) : QString();
    const QStringList known{QStringLiteral("form2"), QStringLiteral("form3"), QStringLiteral("form4"),
                            QStringLiteral("series"), QStringLiteral("updates")};
    // A missing or unknown first argument prints the usage line and exits with status 2.
    if (!known.contains(which)) {
        std::fprintf(stderr, "usage: windowshow form2|form3|form4|series|updates [--save FILE]\n");
        return 2;
    }

    QTemporaryDir scratch;
    Settings settings;
    Mode mode;
    QtMessageBox messages;
    QtInputBox input;
    PrintingLauncher launcher;
    HttpPageFetcher fetcher;
    // Only the Form4 window uses this list.
    ZanvoList board;
    fillScratchFolder(scratch.path(), settings, mode, messages);

    std::unique_ptr<QWidget> window;
    // Names that passed the check above and match no earlier branch can only be form4, which the
    // final else builds.
    if (which == u"form2")
        window = std::make_unique<Form2>(fetcher, messages, launcher);
    else if (which == u"form3")
        window = std::make_unique<Form3>(scratch.path(), settings, mode, messages, input, launcher);
    else if (which == u"series" || which == u"updates")
        window = seriesWindow(which == u"updates");
    else
        window = std::make_unique<Form4>(scratch.path(), board, messages);
    messages.setParent(window.get());
    input.setParent(window.get());
    window->show();

    if (!saveTo.isEmpty()) {
        // The 300 ms delay lets the shown window lay itself out and paint before it is grabbed.
        // Quitting then makes exec return. Capturing window by reference is valid because main
        // outlives the event loop.
        QTimer::singleShot(300, window.get(), [&window, saveTo] {
            window->grab().save(saveTo);
            QApplication::quit();
        });
    }
    return QApplication::exec();
}
