#pragma once

class QPainter;
class QSize;
class QWidget;

// The pictures behind the main window and the new-task panel, drawn in code.
void paintMainWindowBackground(QPainter &painter, const QSize &size);
void paintNewTaskPanelBackground(QPainter &painter, const QSize &size);

// The plain white of the smaller windows (about, settings, series).
void paintWhite(QWidget &window);
