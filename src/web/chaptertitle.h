#pragma once

#include <optional>
#include <QStringView>

// The number a chapter's title carries: "第12话", "Chapter 12" and "12話" give 12, "第12.5话"
// 12.5, "第十二话" 12; a volume's number only when the title names nothing else ("第3卷").
// nullopt for a title without a number and for an extra that names none of its own ("番外").
std::optional<double> chapterNumber(QStringView title);

// True when a title reads as an entry of a chapter list: it is a number, or speaks of a chapter,
// a volume or an extra ("第3话", "Ep. 3", "12"; not "3. 山海异闻" of a ranking).
bool soundsLikeChapter(QStringView title);

// True when a title names an extra chapter: "番外", "特别篇", "Extra", "Special", "Side story".
bool namesExtra(QStringView title);

// True when a link's words are a button's that repeats a chapter of the list or leads from one
// chapter to the next: "开始阅读", "最新一话", "Read latest", "下一话".
bool isChapterButton(QStringView title);
