/*
 * Builds the frameless main window, sends its list clicks and task buttons to the actions of
 * TaskCore, and runs the two series flows: adding a series from an address, and checking the
 * followed series for new chapters. Both flows end in a SeriesWindow, whose "添加" calls back into
 * addChosenChapters. The constructor's initialisers run in the header's declaration order. The
 * list and status label exist before the board, downloader and core that are built on them, and
 * the settings window's own message and input boxes exist before Form3 takes them. Exit asks one
 * question, whether it comes from the x button or from the desktop's close.
 */
#include "windows/mainwindow.h"

#include "controls/button/pexbutton.h"
#include "controls/common/uifonts.h"
#include "controls/tasklist/zanvolist.h"
#include "platform/messagebox.h"
#include "tasks/followedseriescheck.h"
#include "tasks/guardedtaskboard.h"
#include "tasks/imagedownloader.h"
#include "tasks/newtaskaddress.h"
#include "tasks/taskcore.h"
#include "windows/backgrounds.h"
#include "windows/form2.h"
#include "windows/browserloginprompt.h"
#include "windows/form3.h"
#include "windows/form4.h"
#include "windows/inputlock.h"
#include "windows/mainwindowbuttons.h"
#include "windows/newtaskpanel.h"
#include "windows/qtinputbox.h"
#include "windows/qtmessagebox.h"
#include "windows/statuslabel.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QWindow>

namespace {

// A label that starts the window system's move while the left button is held on it.
class TitleStrip final : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    // Only the left button moves the window, and only once the top-level window has a native
    // handle; the drag is handed to the window system, and other buttons do nothing here.
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && window()->windowHandle())
            window()->windowHandle()->startSystemMove();
    }
};

} // namespace

// Qt::FramelessWindowHint removes the system title bar, so Label5 acts as the drag strip and the
// minimise and exit buttons are drawn as pexbuttons at the window's top right.
MainWindow::MainWindow(const Services &services, QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint), m_services(services), m_list(new ZanvoList(this)),
      m_downs(new NewTaskPanel(this)), m_label2(new StatusLabel(this)), m_text1(new QPlainTextEdit(this)),
      m_das(new QCheckBox(QStringLiteral("任务完成后关闭计算机"), this)), m_label5(new TitleStrip(this)),
      m_minimise(makeTitleButton(this, QStringLiteral("pexbutton7"), QStringLiteral("-"), 312, 0, 73, 32)),
      m_exit(makeTitleButton(this, QStringLiteral("pexbutton6"), QStringLiteral("x"), 384, 0, 77, 32)),
      m_command1(makeTaskButton(this, QStringLiteral("Command1"), QStringLiteral("+ 添加任务"), 24, 448, 105, 25)),
      m_command2(makeTaskButton(this, QStringLiteral("Command2"), QStringLiteral("√ 启动任务"), 168, 448, 113, 25)),
      m_command4(
          makeTaskButton(this, QStringLiteral("Command4"), QStringLiteral("|｜暂停/继续任务"), 320, 448, 113, 25)),
      m_delete(makeTaskButton(this, QStringLiteral("pexbutton3"), QStringLiteral("× 删除任务"), 24, 496, 105, 25)),
      m_command3(makeTaskButton(this, QStringLiteral("Command3"), QStringLiteral("□ 下载设置"), 168, 496, 113, 25)),
      m_help(makeTaskButton(this, QStringLiteral("pexbutton4"), QStringLiteral("? 帮助"), 320, 496, 113, 25)),
      m_lock(std::make_unique<InputLock>(this)), m_board(std::make_unique<GuardedTaskBoard>(*m_list)),
      m_downloader(services.makeDownloader(*m_board, *m_label2)),
      m_core(std::make_unique<TaskCore>(TaskCore::Services{services.appFolder, services.fetcher, *m_board, *m_label2,
                                                           services.inputBox, services.messages, services.launcher,
                                                           *m_lock, *m_downloader, services.settings, services.mode,
                                                           services.flags})),
      m_form3Messages(std::make_unique<QtMessageBox>()), m_form3Input(std::make_unique<QtInputBox>()),
      m_form3(std::make_unique<Form3>(services.appFolder, services.settings, services.mode, *m_form3Messages,
                                      *m_form3Input, services.launcher, this))
{
    // The settings window's questions open over it.
    m_form3Messages->setParent(m_form3.get());
    m_form3Input->setParent(m_form3.get());
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tavrin下载器"));
    setFixedSize(461, 562);
    // Defaults for the two replaceable hooks: pickUpClipboard calls clipboardText and exitProgram
    // calls quitProgram, so both hold a callable before the window can be activated or closed.
    clipboardText = [] { return QGuiApplication::clipboard()->text(); };
    quitProgram = [] { QCoreApplication::exit(0); };
    placeControls();
    connectControls();
}

MainWindow::~MainWindow()
{
    // The windows that add tasks go before the list; the downloader may still hold a transfer
    // that reports to the list: it goes before the list too.
    m_check.reset();
    m_seriesWindow.reset();
    m_form4.reset();
    m_form2.reset();
    m_form3.reset();
    // TaskCore was given a reference to the downloader, so the core goes first; the list itself is
    // a child widget, deleted by QWidget's destructor after every member is gone.
    m_core.reset();
    m_downloader.reset();
}

TaskBoard &MainWindow::board() const
{
    return *m_board;
}

void MainWindow::placeControls()
{
    m_label5->setObjectName(QStringLiteral("Label5"));
    m_label5->setGeometry(0, 0, 313, 33);
    m_list->setObjectName(QStringLiteral("ZanvoList1"));
    m_list->setGeometry(0, 40, 460, 384);
    m_downs->setGeometry(48, 144, 369, 170);
    m_downs->hide();
    // Raised after hiding so that, once shown, the panel (48..417 by 144..314) sits above the
    // list, which covers 0..460 by 40..424.
    m_downs->raise();
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->move(8, 536);
    m_label2->setText(QStringLiteral("就绪"));
    m_das->setObjectName(QStringLiteral("das"));
    m_das->setFont(windowFont());
    m_das->setGeometry(304, 536, 157, 17);
    m_text1->setObjectName(QStringLiteral("Text1"));
    // Text1 sits at y 600, below the window's fixed height of 562; connectControls routes the list
    // text into it.
    m_text1->setGeometry(16, 600, 681, 145);
    m_text1->setReadOnly(true);
}

void MainWindow::connectControls()
{
    // The lambdas keep a reference to the core's actions; the task buttons and the list's click go
    // straight to them.
    TaskActions &actions = m_core->actions;
    connect(m_list, &ZanvoList::taskClicked, this, [&actions](qint16 index) { actions.select(index); });
    connect(m_command1, &pexbutton::Click, this, &MainWindow::openNewTaskPanel);
    connect(m_command2, &pexbutton::Click, this, [&actions] { actions.startSelected(); });
    connect(m_command4, &pexbutton::Click, this, [&actions] { actions.togglePause(); });
    connect(m_delete, &pexbutton::Click, this, [&actions] { actions.deleteSelected(); });
    connect(m_das, &QCheckBox::toggled, this, [&actions](bool checked) { actions.setShutdownWhenDone(checked); });
    connect(m_minimise, &pexbutton::Click, this, &QWidget::showMinimized);
    connect(m_exit, &pexbutton::Click, this, &MainWindow::exitProgram);
    connect(m_downs, &NewTaskPanel::addClicked, this, &MainWindow::addTask);
    connect(m_downs, &NewTaskPanel::cancelClicked, this, &MainWindow::cancelNewTask);
    connect(m_downs, &NewTaskPanel::openListClicked, this, &MainWindow::showLoadList);
    connect(m_command3, &pexbutton::Click, this, &MainWindow::showSettings);
    connect(m_help, &pexbutton::Click, this, &MainWindow::showAbout);
    connect(m_form3.get(), &Form3::checkFollowedClicked, this, &MainWindow::checkFollowedSeries);
    // The core's start step hands its list text here, and it replaces whatever Text1 held.
    m_core->start.onListText = [this](const QString &text) { m_text1->setPlainText(text); };
}

void MainWindow::openNewTaskPanel()
{
    m_downs->show();
    // Opening the panel also offers an address taken from the clipboard.
    pickUpClipboard();
}

void MainWindow::pickUpClipboard()
{
    // clipboardPickUp weighs the clipboard's text against the address already in the box; no value
    // leaves the box untouched, and a value replaces the address, which is then selected.
    const std::optional<QString> picked = clipboardPickUp(clipboardText(), m_downs->address());
    if (!picked)
        return;
    m_downs->setAddress(*picked);
    m_downs->selectAddress();
}

void MainWindow::addTask()
{
    QString address = m_downs->address();
    // The box shows the completed address even when the window goes away meanwhile.
    const QPointer<NewTaskPanel> panel = m_downs;
    // The call may change `address`, and the panel may be destroyed while it runs; if the panel is
    // gone, nothing further happens and no series window opens.
    const TaskCreation::Created created = m_core->creation.createOrFindSeries(address);
    if (!panel)
        return;
    panel->setAddress(address);
    panel->hide();
    // Only an address that led to a series' chapter index opens the chapter picker.
    if (created.series)
        openSeries(address, *created.series);
}

void MainWindow::openSeries(const QString &address, const ChapterIndex &index)
{
    RecordsOutcome read;
    const SeriesOffer offer = m_core->seriesAdding.offer(address, index, read);
    // A records problem is reported, but the window still opens with the offer as built.
    if (!read)
        tellRecordsProblem(read);
    openSeriesWindow({offer}, SeriesWindow::Purpose::AddSeries);
}

void MainWindow::openSeriesWindow(const QList<SeriesOffer> &offers, SeriesWindow::Purpose purpose)
{
    // Each call replaces the previous series window, destroying it together with its connections,
    // so only the newest window's "添加" reaches addChosenChapters.
    m_seriesWindow = std::make_unique<SeriesWindow>(offers, purpose, this);
    connect(m_seriesWindow.get(), &SeriesWindow::addRequested, this, &MainWindow::addChosenChapters);
    m_seriesWindow->show();
    m_seriesWindow->raise();
}

void MainWindow::addChosenChapters()
{
    SeriesWindow &window = *m_seriesWindow;
    // One list per offer, in the offers' order, so chosen.at(i) always exists for offer i.
    const QList<QList<qsizetype>> chosen = window.checkedChapters();
    // The followed series of an update stay followed.
    const bool follow = window.purpose() == SeriesWindow::Purpose::Updates || window.followChecked();
    // Counts the tasks each add made, not the chapters checked: adds that make 3 and 2 tasks show
    // "已添加 5 个章节".
    qsizetype added = 0;
    RecordsOutcome problem;
    for (qsizetype i = 0; i < window.offers().size(); ++i) {
        const SeriesAdding::Added result =
            m_core->seriesAdding.add(window.offers().at(i), chosen.at(i), follow, window.startChecked());
        added += result.tasks.size();
        if (!result.records)
            problem = result.records;
    }
    window.close();
    m_label2->setText(QStringLiteral("已添加 %1 个章节").arg(added));
    if (!problem)
        tellRecordsProblem(problem);
}

void MainWindow::setBrowserLogin(BrowserLogin &login)
{
    // The prompt asks through the settings window's input box, so its question opens over that
    // window; a second call replaces the prompt and its connection.
    m_loginPrompt = std::make_unique<BrowserLoginPrompt>(login, *m_form3Input, *m_label2);
    connect(m_form3.get(), &Form3::browserLoginClicked, m_loginPrompt.get(), &BrowserLoginPrompt::ask);
}

void MainWindow::checkFollowedSeries()
{
    // One check at a time: while one runs, the click does nothing; a finished check is replaced by
    // a new one.
    if (m_check && m_check->isRunning())
        return;
    m_check = std::make_unique<FollowedSeriesCheck>(m_services.fetcher, m_core->records,
                                                    FollowedSeriesCheck::windowHostInterval);
    connect(m_check.get(), &FollowedSeriesCheck::finished, this, &MainWindow::showUpdates);
    // When the records cannot be read, the problem is told and the status line keeps its text.
    if (const RecordsOutcome started = m_check->start(); !started) {
        tellRecordsProblem(started);
        return;
    }
    m_label2->setText(QStringLiteral("检查更新中..."));
}

void MainWindow::showUpdates()
{
    QStringList unread;
    for (const SeriesUpdate &update : m_check->updates()) {
        // A series whose chapter list or record could not be read is named in the status line.
        if (!update.index || !update.recorded)
            unread.append(update.series.title);
    }
    const QList<SeriesOffer> offers = m_check->offers();
    // The first case that applies wins: with three followed series, one unreadable, the line names
    // that one even when the other two have new chapters, and the window still opens for those.
    if (m_check->updates().isEmpty())
        m_label2->setText(QStringLiteral("还没有追更的漫画"));
    else if (!unread.isEmpty())
        m_label2->setText(QStringLiteral("无法读取章节列表: ") + unread.join(QStringLiteral("、")));
    else if (offers.isEmpty())
        m_label2->setText(QStringLiteral("追更的漫画没有新章节"));
    else
        m_label2->setText(QStringLiteral("%1 部漫画有新章节").arg(offers.size()));
    if (!offers.isEmpty())
        openSeriesWindow(offers, SeriesWindow::Purpose::Updates);
}

// The records are the user's: one that cannot be read is said once, and left as it is.
void MainWindow::tellRecordsProblem(const RecordsOutcome &outcome)
{
    // Lines of the message are joined with CRLF, and the records path is shown with the platform's
    // separators.
    const QString crlf = QStringLiteral("\r\n");
    m_services.messages.show(QStringLiteral("无法读取或写入追更记录:") + crlf +
                                 QDir::toNativeSeparators(m_core->records.file()) + crlf + outcome.detail +
                                 crlf + QStringLiteral("文件保持原样。"),
                             applicationTitle(), MessageBox::Buttons::Ok, MessageBox::Icon::Warning);
}

void MainWindow::cancelNewTask()
{
    // Cancel puts the default address back before hiding, so the next open starts from it.
    m_downs->setAddress(defaultTaskAddress());
    m_downs->hide();
}

void MainWindow::showSettings()
{
    // Made at start, so only shown and brought to the front.
    m_form3->show();
    m_form3->raise();
}

void MainWindow::showAbout()
{
    // Made on first use and kept, so later clicks show the same window.
    if (!m_form2)
        m_form2 = std::make_unique<Form2>(m_services.fetcher, m_services.messages, m_services.launcher, this);
    m_form2->show();
    m_form2->raise();
}

void MainWindow::showLoadList()
{
    if (!m_form4)
        m_form4 = std::make_unique<Form4>(m_services.appFolder, *m_board, m_services.messages, this);
    m_form4->show();
    m_form4->raise();
    // Opening the load list also hides the new-task panel.
    m_downs->hide();
}

void MainWindow::exitProgram()
{
    if (!m_core->actions.confirmExit())
        return;
    // Set before quitting so that any close event that follows is accepted rather than asked
    // again.
    m_exiting = true;
    quitProgram();
}

void MainWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintMainWindowBackground(painter, size());
    // Grey band from y 424 to the bottom (424 + 138 = 562) behind the task buttons at y 448 and
    // 496.
    painter.fillRect(0, 424, 461, 138, QColor(192, 192, 192));
}

void MainWindow::changeEvent(QEvent *event)
{
    // Each time the window becomes active, the clipboard is offered to the new-task box again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        pickUpClipboard();
    QWidget::changeEvent(event);
}

// The desktop's own close (a task bar's menu) asks the same question as the exit button.
void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_exiting) {
        event->accept();
        return;
    }
    // An unconfirmed close is refused here; exitProgram asks, and on Yes sets m_exiting so the
    // close that follows the quit goes through.
    event->ignore();
    exitProgram();
}
