#pragma once

#include "tasks/seriesoffer.h"

#include <functional>
#include <QList>
#include <QWidget>

class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class pexbutton;

// The series window: the chapters of a series' page given to "添加", or the new chapters of the
// followed series ("检查更新"), as check boxes with the new ones marked and checked. Its buttons
// check all, the new ones or none; "追更" says whether to follow the series. It only shows and
// forwards: "添加" asks its owner, who reads the choice, to add the chapters.
class SeriesWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SeriesWindow)

public:
    enum class Purpose
    {
        AddSeries, // one series' page, every chapter listed
        Updates,   // the followed series, their new chapters under each one's name
    };

    SeriesWindow(const QList<SeriesOffer> &offers, Purpose purpose, QWidget *parent = nullptr);

    const QList<SeriesOffer> &offers() const { return m_offers; }
    Purpose purpose() const { return m_purpose; }
    // The checked chapters of each offer, as indexes into its list, in its order.
    QList<QList<qsizetype>> checkedChapters() const;
    bool followChecked() const;
    bool startChecked() const;

    void checkAll()
    {
        checkWhere([](bool) { return true; });
    }
    void checkNew()
    {
        checkWhere([](bool fresh) { return fresh; });
    }
    void checkNone()
    {
        checkWhere([](bool) { return false; });
    }

    QListWidget &chapterList() const { return *m_list; }
    QCheckBox &followBox() const { return *m_follow; }
    QCheckBox &startBox() const { return *m_start; }

Q_SIGNALS:
    void addRequested();

private:
    void fillList();
    void addHeading(const SeriesOffer &offer);
    void addChapter(qsizetype offer, qsizetype chapter, bool fresh);
    void checkWhere(const std::function<bool(bool fresh)> &checked);
    void showCounts();
    QString summary() const;

    QList<SeriesOffer> m_offers;
    Purpose m_purpose;
    QLabel *m_title;
    QLabel *m_counts;
    QListWidget *m_list;
    QCheckBox *m_follow;
    QCheckBox *m_start;
};
