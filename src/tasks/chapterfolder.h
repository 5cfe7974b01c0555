#pragma once

#include <QString>

// A task folder belongs to one chapter, known by the first address its list was walked from, kept
// in a small file beside the list. Many sites title every chapter alike, so a title's folder that
// holds another chapter is left alone and the chapter goes to "<title> (2)", "(3)" …

// The folder under `base` (the title's folder; its numbered siblings) that holds the chapter first
// walked from `firstAddress`, or the first that is free: empty, unclaimed, or holding this very
// list from before chapters were marked. `listText` is the chapter's new list.
QString chapterFolder(const QString &base, const QString &firstAddress, const QString &listText);

// Marks `folder` as the chapter's (made when missing). False when it cannot be written.
bool claimChapterFolder(const QString &folder, const QString &firstAddress);

// The name of the mark in a task folder.
QString chapterMarkName();
