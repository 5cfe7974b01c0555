/*
 * Builds the chapter-picking window as a list of check items, one for each shown chapter of each
 * offer; in Updates mode a bold heading that cannot be checked comes before each series. Each item
 * stores its offer index, its chapter index and whether it is new, so checkedChapters and the
 * all/new/none buttons work from the list alone. The fill and the bulk checks block the list's
 * signals, then refresh the counts once; a single click reaches showCounts through itemChanged.
 * "添加" only emits addRequested, and the owner then reads checkedChapters, followChecked and
 * startChecked.
 */
#include "windows/serieswindow.h"

#include "controls/button/pexbutton.h"
#include "controls/common/uifonts.h"
#include "windows/backgrounds.h"
#include "windows/bluebutton.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>

namespace {

constexpr int WindowWidth = 400;
constexpr int WindowHeight = 486;
// Where an item keeps its offer and its chapter (-1 for a series' heading).
constexpr int OfferRole = Qt::UserRole;
constexpr int ChapterRole = Qt::UserRole + 1;
// Whether a chapter is new; headings carry no value here.
constexpr int FreshRole = Qt::UserRole + 2;

// Text colour of new chapters.
const QColor newColour(33, 112, 228);

// Helpers that make a named child control at a fixed place in the window.
QLabel *label(QWidget *parent, const QString &name, const QRect &place)
{
    auto *shown = new QLabel(parent);
    shown->setObjectName(name);
    shown->setGeometry(place);
    shown->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return shown;
}

QCheckBox *checkBox(QWidget *parent, const QString &name, const QString &text, const QRect &place)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setGeometry(place);
    return box;
}

pexbutton *button(QWidget *parent, const QString &name, const QString &caption, const QRect &place)
{
    pexbutton *made = makeBlueButton(parent, name, caption, windowFont());
    made->setGeometry(place);
    return made;
}

} // namespace

// A top-level window of its own, with a title bar and only a close button.
SeriesWindow::SeriesWindow(const QList<SeriesOffer> &offers, Purpose purpose, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_offers(offers), m_purpose(purpose),
      m_title(label(this, QStringLiteral("Title"), QRect(16, 12, 368, 26))),
      m_counts(label(this, QStringLiteral("Counts"), QRect(16, 40, 368, 20))), m_list(new QListWidget(this)),
      m_follow(checkBox(this, QStringLiteral("Follow"), QStringLiteral("追更"), QRect(16, 408, 96, 20))),
      m_start(checkBox(this, QStringLiteral("StartNow"), QStringLiteral("添加后立即开始"),
                       QRect(120, 408, 200, 20)))
{
    setObjectName(QStringLiteral("SeriesWindow"));
    setWindowTitle(purpose == Purpose::AddSeries ? QStringLiteral("选择章节") : QStringLiteral("检查更新"));
    setFont(windowFont());
    paintWhite(*this);
    setFixedSize(WindowWidth, WindowHeight);

    m_title->setFont(windowFont(12));
    // AddSeries shows its first offer's title; Updates, or an empty list of offers, shows the
    // fixed heading text.
    m_title->setText(purpose == Purpose::AddSeries && !offers.isEmpty()
                         ? offers.first().index.title
                         : QStringLiteral("追更的漫画有新章节"));
    m_list->setObjectName(QStringLiteral("Chapters"));
    m_list->setGeometry(16, 66, 368, 296);
    // Following goes with one series' page; the followed series are followed already.
    m_follow->setVisible(purpose == Purpose::AddSeries);
    m_follow->setChecked(purpose == Purpose::AddSeries && !offers.isEmpty() && offers.first().followed);
    m_start->setChecked(true);
    // In Updates the hidden "追更" box leaves its place at x 16 to "添加后立即开始".
    if (purpose == Purpose::Updates)
        m_start->move(16, 408);

    connect(button(this, QStringLiteral("CheckAll"), QStringLiteral("全选"), QRect(16, 370, 80, 28)),
            &pexbutton::Click, this, &SeriesWindow::checkAll);
    connect(button(this, QStringLiteral("CheckNew"), QStringLiteral("选新章节"), QRect(104, 370, 96, 28)),
            &pexbutton::Click, this, &SeriesWindow::checkNew);
    connect(button(this, QStringLiteral("CheckNone"), QStringLiteral("全不选"), QRect(208, 370, 80, 28)),
            &pexbutton::Click, this, &SeriesWindow::checkNone);
    // "添加" only emits the signal; "取消" closes the window and adds nothing.
    connect(button(this, QStringLiteral("Add"), QStringLiteral("添加"), QRect(200, 440, 88, 32)),
            &pexbutton::Click, this, &SeriesWindow::addRequested);
    connect(button(this, QStringLiteral("Cancel"), QStringLiteral("取消"), QRect(296, 440, 88, 32)),
            &pexbutton::Click, this, &QWidget::close);
    fillList();
    // Connected after the first fill, so every later check click recounts the whole list.
    connect(m_list, &QListWidget::itemChanged, this, &SeriesWindow::showCounts);
}

void SeriesWindow::fillList()
{
    const QSignalBlocker quiet(m_list);
    for (qsizetype o = 0; o < m_offers.size(); ++o) {
        const SeriesOffer &offer = m_offers.at(o);
        if (m_purpose == Purpose::Updates)
            addHeading(offer);
        // `shown` holds indexes into the offer's chapter list; a chapter is new when it is also in
        // `fresh`.
        for (const qsizetype chapter : offer.shown)
            addChapter(o, chapter, offer.fresh.contains(chapter));
    }
    showCounts();
}

void SeriesWindow::addHeading(const SeriesOffer &offer)
{
    auto *heading = new QListWidgetItem(offer.index.title, m_list);
    // Enabled only, so the heading can be neither checked nor selected; ChapterRole -1 makes the
    // check and read loops skip it.
    heading->setFlags(Qt::ItemIsEnabled);
    QFont bold = windowFont();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setBackground(QColor(232, 240, 252));
    heading->setData(ChapterRole, -1);
}

void SeriesWindow::addChapter(qsizetype offer, qsizetype chapter, bool fresh)
{
    const IndexChapter &shown = m_offers.at(offer).index.chapters.at(chapter);
    auto *item = new QListWidgetItem(fresh ? shown.title + QStringLiteral("  【新】") : shown.title, m_list);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    // New chapters start checked and the others unchecked, so "添加" at once takes just the new
    // ones.
    item->setCheckState(fresh ? Qt::Checked : Qt::Unchecked);
    item->setToolTip(shown.address);
    if (fresh)
        item->setForeground(newColour);
    item->setData(OfferRole, offer);
    item->setData(ChapterRole, chapter);
    item->setData(FreshRole, fresh);
}

void SeriesWindow::checkWhere(const std::function<bool(bool fresh)> &checked)
{
    {
        const QSignalBlocker quiet(m_list);
        for (int row = 0; row < m_list->count(); ++row) {
            QListWidgetItem *item = m_list->item(row);
            // Headings (ChapterRole -1) are skipped; the predicate gets each chapter's new flag.
            if (item->data(ChapterRole).toLongLong() >= 0)
                item->setCheckState(checked(item->data(FreshRole).toBool()) ? Qt::Checked : Qt::Unchecked);
        }
    }
    // The blocker has gone out of scope by now, so itemChanged did not fire per row, and the
    // counts refresh once here.
    showCounts();
}

QList<QList<qsizetype>> SeriesWindow::checkedChapters() const
{
    // Sized to the offers so each offer gets a list, empty if none are checked; rows are read in
    // list order, so checked chapters 4 and 7 of offer 0 and none of offer 1 give {{4, 7}, {}}.
    QList<QList<qsizetype>> chosen(m_offers.size());
    for (int row = 0; row < m_list->count(); ++row) {
        const QListWidgetItem *item = m_list->item(row);
        const qsizetype chapter = item->data(ChapterRole).toLongLong();
        if (chapter >= 0 && item->checkState() == Qt::Checked)
            chosen[item->data(OfferRole).toLongLong()].append(chapter);
    }
    return chosen;
}

bool SeriesWindow::followChecked() const
{
    return m_follow->isChecked();
}

bool SeriesWindow::startChecked() const
{
    return m_start->isChecked();
}

void SeriesWindow::showCounts()
{
    m_counts->setText(summary());
}

QString SeriesWindow::summary() const
{
    // Shown and new totals come from the offers, the checked total from the list: a page with 120
    // shown, 3 new and 3 checked reads "共 120 话，新章节 3 话，已选 3 话".
    qsizetype shown = 0;
    qsizetype fresh = 0;
    for (const SeriesOffer &offer : m_offers) {
        shown += offer.shown.size();
        fresh += offer.fresh.size();
    }
    qsizetype checked = 0;
    for (const QList<qsizetype> &chosen : checkedChapters())
        checked += chosen.size();
    // Updates counts series and new chapters instead of shown chapters.
    if (m_purpose == Purpose::Updates)
        return QStringLiteral("%1 部漫画，%2 个新章节，已选 %3 个")
            .arg(m_offers.size())
            .arg(fresh)
            .arg(checked);
    return QStringLiteral("共 %1 话，新章节 %2 话，已选 %3 话").arg(shown).arg(fresh).arg(checked);
}
