/*
 * Tests SeriesWindow on its own and also wired into the main window through WindowRig. Helpers
 * build ChapterIndex values with numbered chapters, read fixture pages from resources, print list
 * rows with their check marks, and serve a twelve-chapter series on the fake fetcher. The
 * standalone tests check how offers become rows, which rows start checked, the counts label and
 * the three check buttons. The rig tests follow a series page through the window to tasks and
 * followed-series records, run the update check from the settings window, and show that records
 * which cannot be read are reported and left byte for byte as they were.
 */
#include "layoutcheck.h"
#include "tasks/chapterchoice.h"
#include "tasks/taskcore.h"
#include "testfiles.h"
#include "web/pagebody.h"
#include "windowrig.h"
#include "windows/form3.h"
#include "windows/serieswindow.h"
#include "windows/statuslabel.h"

#include <QCheckBox>
#include <QFile>
#include <QListWidget>

// The series window: a series' chapters as check boxes, the new ones marked; it only shows and
// forwards, the main window adds what was chosen through the core.

namespace {

const QString starAddress = QStringLiteral("http://comic.test/manhua/1024/");

QString fixturePage(const QString &site, const QString &file)
{
    QFile in(QStringLiteral(":/sites/%1/%2").arg(site, file));
    // A missing resource yields an empty string. Otherwise the raw bytes go through
    // decodePageBody, as a fetched page would.
    return in.open(QIODevice::ReadOnly) ? decodePageBody(in.readAll()) : QString();
}

// Chapter n gets the name 第n话, the number n and the series address followed by "n.html". A count
// of 0 gives a found index with no chapters.
ChapterIndex seriesOf(const QString &title, const QString &address, int count)
{
    ChapterIndex index;
    index.verdict = ChapterIndex::Verdict::Found;
    index.title = title;
    for (int n = 1; n <= count; ++n)
        index.chapters.append(
            {QStringLiteral("第%1话").arg(n), double(n), address + QStringLiteral("%1.html").arg(n)});
    return index;
}

QStringList rows(const QListWidget &list)
{
    QStringList out;
    for (int row = 0; row < list.count(); ++row) {
        const QListWidgetItem *item = list.item(row);
        // Series header rows are not checkable and get no box prefix, so they read as bare titles.
        const bool checkable = item->flags() & Qt::ItemIsUserCheckable;
        out.append(
            (checkable ? (item->checkState() == Qt::Checked ? QStringLiteral("[x] ") : QStringLiteral("[ ] "))
                       : QString()) +
            item->text());
    }
    return out;
}

void clickButton(const QWidget &window, const char *name)
{
    auto *button = window.findChild<pexbutton *>(QString::fromLatin1(name));
    // QVERIFY2 inside a void helper returns only from the helper. The calling test carries on
    // after recording the failure.
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
}

// 星之旅人 at its fixture page, its chapters one page of one picture each.
void serveStar(FakePageFetcher &fetcher)
{
    fetcher.setPage(starAddress, fixturePage(QStringLiteral("index-newest"), QStringLiteral("index.html")));
    // Chapter pages are served at 88001 to 88012, and each holds one picture numbered 1 to 12.
    for (int n = 1; n <= 12; ++n)
        fetcher.setPage(starAddress + QStringLiteral("%1.html").arg(88000 + n),
                        QStringLiteral("<img src=\"http://comic.test/img/%1.jpg\">").arg(n));
}

} // namespace

class TestSeriesWindow final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listMarksTheNewChaptersAndItsButtonsCheck()
    {
        const SeriesOffer offer{
            starAddress, seriesOf(QStringLiteral("星之旅人"), starAddress, 4), {0, 1, 2, 3}, {2, 3}, true};
        SeriesWindow window({offer}, SeriesWindow::Purpose::AddSeries);
        QCOMPARE(window.windowTitle(), QStringLiteral("选择章节"));
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("Title"))->text(), QStringLiteral("星之旅人"));
        QCOMPARE(rows(window.chapterList()),
                 (QStringList{"[ ] 第1话", "[ ] 第2话", "[x] 第3话  【新】", "[x] 第4话  【新】"}));
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("Counts"))->text(),
                 QStringLiteral("共 4 话，新章节 2 话，已选 2 话"));
        QVERIFY(window.followBox().isChecked());
        QVERIFY(!window.followBox().isHidden());

        clickButton(window, "CheckAll");
        // checkedChapters gives one list of chapter indexes per offer, and it keeps an empty list
        // for an offer with nothing checked.
        QCOMPARE(window.checkedChapters(), (QList<QList<qsizetype>>{{0, 1, 2, 3}}));
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("Counts"))->text(),
                 QStringLiteral("共 4 话，新章节 2 话，已选 4 话"));
        clickButton(window, "CheckNone");
        QCOMPARE(window.checkedChapters(), (QList<QList<qsizetype>>{{}}));
        // CheckNew re-checks only the chapters marked new.
        clickButton(window, "CheckNew");
        QCOMPARE(window.checkedChapters(), (QList<QList<qsizetype>>{{2, 3}}));
        window.chapterList().item(0)->setCheckState(Qt::Checked);
        QCOMPARE(window.checkedChapters(), (QList<QList<qsizetype>>{{0, 2, 3}}));
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("Counts"))->text(),
                 QStringLiteral("共 4 话，新章节 2 话，已选 3 话"));
    }

    void updatesListEachSeriesUnderItsName()
    {
        const QString tide = QStringLiteral("http://b.test/tide/");
        const QList<SeriesOffer> offers{
            {starAddress, seriesOf(QStringLiteral("星之旅人"), starAddress, 5), {4}, {4}, true},
            {tide, seriesOf(QStringLiteral("潮汐"), tide, 3), {1, 2}, {1, 2}, true}};
        SeriesWindow window(offers, SeriesWindow::Purpose::Updates);
        QCOMPARE(window.windowTitle(), QStringLiteral("检查更新"));
        // In Updates only the chapters in each offer's third field get rows, each under a header
        // row with its series title.
        QCOMPARE(rows(window.chapterList()), (QStringList{"星之旅人", "[x] 第5话  【新】", "潮汐",
                                                          "[x] 第2话  【新】", "[x] 第3话  【新】"}));
        QVERIFY(window.followBox().isHidden());
        // Header rows count as list rows, so row 3 is 第2话 of 潮汐 (chapter index 1). The result is
        // therefore {4} and {2}.
        window.chapterList().item(3)->setCheckState(Qt::Unchecked);
        QCOMPARE(window.checkedChapters(), (QList<QList<qsizetype>>{{4}, {2}}));
        clickButton(window, "CheckNone");
        // CheckNone leaves the header rows in place.
        QCOMPARE(rows(window.chapterList()).first(), QStringLiteral("星之旅人"));
    }

    // As the program's other windows: white, its texts whole, nothing over anything else.
    void looksLikeTheOtherWindows()
    {
        const SeriesOffer offer{
            starAddress, seriesOf(QStringLiteral("星之旅人"), starAddress, 40), {}, {}, false};
        SeriesWindow window({offer}, SeriesWindow::Purpose::AddSeries);
        QCOMPARE(window.palette().color(QPalette::Window), QColor(Qt::white));
        for (const char *name : {"CheckAll", "CheckNew", "CheckNone", "Add", "Cancel"})
            QCOMPARE(window.findChild<pexbutton *>(QString::fromLatin1(name))->BackColor(),
                     quint32(33 + 112 * 256 + 228 * 65536));
        checkLayout(&window);
    }

    // "添加" on a series' page adds no task but opens the window; the chapters chosen there become
    // tasks in reading order, each in its series' folder, and the series is followed.
    void addOnASeriesPageAddsTheChosenChapters()
    {
        WindowRig rig;
        serveStar(rig.fetcher);
        rig.click(QStringLiteral("Command1"));
        rig.panel().setAddress(starAddress);
        rig.click(QStringLiteral("pexbutton1"));
        // A series page adds no task by itself: it only opens the window.
        QCOMPARE(rig.window->taskList().Count(), 0);
        SeriesWindow *window = rig.window->seriesWindow();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->chapterList().count(), 12);
        // Nothing of it was fetched: every chapter is new.
        QCOMPARE(window->checkedChapters().first().size(), 12);

        clickButton(*window, "CheckNone");
        // The rows are checked out of order, yet the tasks come out in reading order: 3, 6, 12.
        for (const int row : {11, 2, 5})
            window->chapterList().item(row)->setCheckState(Qt::Checked);
        window->followBox().setChecked(true);
        // With start unchecked, the tasks are only added and wait as 就绪.
        window->startBox().setChecked(false);
        clickButton(*window, "Add");
        QVERIFY(!window->isVisible());
        TaskCore &core = rig.window->core();
        QStringList titles;
        for (qint16 task = 0; task < 3; ++task) {
            titles.append(rig.window->taskList().GetTitle(task));
            QCOMPARE(rig.window->taskList().Down(task)->Tagged(), QStringLiteral("就绪"));
        }
        QCOMPARE(titles, (QStringList{"第3话 雨夜", "第6话 风暴", "第12话 归途"}));
        QCOMPARE(core.start.folderOf(2),
                 rig.appFolder.filePath(QStringLiteral("Download/星之旅人/第12话 归途")));
        QCOMPARE(rig.window->statusLabel().text(), QStringLiteral("已添加 3 个章节"));
        const FollowedSeries followed = core.records.followed().series.value(0);
        QCOMPARE(followed.title, QStringLiteral("星之旅人"));
        // The followed record holds all 12 chapters, 3 of them still to fetch.
        QCOMPARE(std::tuple(followed.chapters, followed.toFetch), std::tuple(12, 3));

        // Started at once, one after another, in list-only mode: each chapter's list in its folder.
        rig.panel().setAddress(starAddress);
        rig.click(QStringLiteral("Command1"));
        rig.click(QStringLiteral("pexbutton1"));
        window = rig.window->seriesWindow();
        // On the second visit, the three chapters added but not yet fetched come back checked, and
        // the follow box stays ticked.
        QCOMPARE(window->checkedChapters().first(), (QList<qsizetype>{2, 5, 11}));
        QVERIFY(window->followBox().isChecked());
        clickButton(*window, "CheckNone");
        window->chapterList().item(0)->setCheckState(Qt::Checked);
        clickButton(*window, "Add");
        // QTRY_VERIFY polls until the runner is idle, because the started chapter runs on the
        // event loop.
        QTRY_VERIFY(rig.window->core().runner.isIdle());
        QCOMPARE(readBytes(rig.appFolder.filePath(QStringLiteral("Download/星之旅人/第1话 启程/Down.lst"))),
                 QByteArray("http://comic.test/img/1.jpg\r\n\r\n"));
        // After chapter 1's list is fetched, only the three earlier unstarted chapters remain
        // unfetched.
        QCOMPARE(core.records.unfetched(starAddress).chapters.size(), 3);
    }

    // "检查更新" in the settings window reads the followed series; the new chapter is offered,
    // and added.
    void checkUpdatesFromTheSettingsWindow()
    {
        WindowRig rig;
        serveStar(rig.fetcher);
        TaskCore &core = rig.window->core();
        QVERIFY(core.records.open());
        ChapterIndex known = seriesOf(QStringLiteral("星之旅人"), starAddress, 0);
        // The known chapters have empty names and numbers 1 to 11 at the served addresses.
        // Following them leaves only chapter 12 as new.
        for (int n = 1; n <= 11; ++n)
            known.chapters.append(
                {QString(), double(n), starAddress + QStringLiteral("%1.html").arg(88000 + n)});
        QVERIFY(core.records.follow(starAddress, QStringLiteral("星之旅人"), chaptersToFollow(known, {})));

        rig.click(QStringLiteral("Command3"));
        clickButton(rig.window->settingsWindow(), "pexbutton8");
        // The button only signals the main window, which reads the series afterwards. That is why
        // the window is awaited with QTRY.
        QTRY_VERIFY(rig.window->seriesWindow());
        SeriesWindow &window = *rig.window->seriesWindow();
        QCOMPARE(window.purpose(), SeriesWindow::Purpose::Updates);
        QCOMPARE(rows(window.chapterList()), (QStringList{"星之旅人", "[x] 第12话 归途  【新】"}));
        QCOMPARE(rig.window->statusLabel().text(), QStringLiteral("1 部漫画有新章节"));
        window.startBox().setChecked(false);
        clickButton(window, "Add");
        QCOMPARE(rig.window->taskList().Count(), 1);
        QCOMPARE(rig.window->taskList().GetTitle(0), QStringLiteral("第12话 归途"));
        QCOMPARE(core.records.followed().series.size(), 1);
    }

    void unreadableRecordsAreToldAndKept()
    {
        WindowRig rig;
        const QString file = rig.appFolder.filePath(QStringLiteral("Series.db"));
        // 4800 bytes of plain text stand in for a records file.
        const QByteArray garbage = QByteArray("not the records\n").repeated(300);
        QVERIFY(writeBytes(file, garbage));
        clickButton(rig.window->settingsWindow(), "pexbutton8");
        QCOMPARE(rig.messages.shown.size(), 1);
        QVERIFY(rig.messages.shown.first().text.startsWith(QStringLiteral("无法读取或写入追更记录:")));
        QCOMPARE(rig.messages.shown.first().icon, MessageBox::Icon::Warning);
        // No series window opens, and the unreadable file is still byte-for-byte what was written.
        QVERIFY(!rig.window->seriesWindow());
        QCOMPARE(readBytes(file), garbage);
    }
};

QTEST_MAIN(TestSeriesWindow)
#include "tst_serieswindow.moc"
