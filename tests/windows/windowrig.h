/*
 * Builds a MainWindow over a scratch app folder with a fake page fetcher, scripted dialogs, a
 * recording launcher and a FakeDownloader, so window tests can drive it without a network. The
 * downloader factory stores the engine it makes in downloader, and quitProgram only counts calls
 * in quits. button sends each name to the panel or the window, and click and clickBar send a left
 * click at (5, 5).
 */
#pragma once

#include "app/mode.h"
#include "app/runflags.h"
#include "app/settings.h"
#include "controls/button/pexbutton.h"
#include "controls/downbar/zanvodownbar.h"
#include "controls/tasklist/zanvolist.h"
#include "fakedownloader.h"
#include "fakepagefetcher.h"
#include "recordinglauncher.h"
#include "scriptedinputbox.h"
#include "scriptedmessagebox.h"
#include "windows/mainwindow.h"
#include "windows/newtaskpanel.h"

#include <memory>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// The main window over a scratch app folder, with a scripted fetcher, dialogs and downloader.
struct WindowRig
{
    QTemporaryDir appFolder;
    Settings settings;
    Mode mode;
    RunFlags flags;
    FakePageFetcher fetcher;
    ScriptedMessageBox messages;
    ScriptedInputBox input;
    RecordingLauncher launcher;
    // Non-owning, since the made engine is handed to the window. It stays null until the factory
    // runs and points at the newest engine if the factory runs again.
    FakeDownloader *downloader = nullptr;
    QString clipboard;
    int quits = 0;
    // Declared last, so it is destroyed before the members it was given references to.
    std::unique_ptr<MainWindow> window;

    WindowRig()
    {
        QDir(appFolder.path()).mkpath(QStringLiteral("Download"));
        window = std::make_unique<MainWindow>(
            MainWindow::Services{appFolder.path(), settings, mode, flags, fetcher, messages, input, launcher,
                                 [this](TaskBoard &, StatusLine &) {
                                     auto made = std::make_unique<FakeDownloader>();
                                     downloader = made.get();
                                     return made;
                                 }});
        window->clipboardText = [this] { return clipboard; };
        window->quitProgram = [this] { ++quits; };
    }

    // The window's own buttons and the panel's (the other windows have buttons of the same names).
    pexbutton &button(const QString &name) const
    {
        // Only these three names are looked up in the panel; every other name is looked up among
        // the window's direct children.
        const bool inPanel = name == u"pexbutton1" || name == u"pexbutton2" || name == u"pexbutton5";
        const QWidget *owner = inPanel ? static_cast<QWidget *>(&panel()) : window.get();
        return *owner->findChild<pexbutton *>(name, Qt::FindDirectChildrenOnly);
    }
    void click(const QString &name) const
    {
        QTest::mouseClick(&button(name), Qt::LeftButton, {}, QPoint(5, 5));
    }
    void clickBar(qint16 index) const
    {
        QTest::mouseClick(window->taskList().Down(index), Qt::LeftButton, {}, QPoint(5, 5));
    }
    NewTaskPanel &panel() const { return window->newTaskPanel(); }
};
