#pragma once
// The multi-file display's windows: the controller "Load New in Multi File
// Drag and Drop Mode" (TForm89), which takes files dropped from the desktop,
// and the display windows TForm90 .. TForm99, each drawing the copy of its
// file taken when it opened, turning and zooming with the main view.
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

#include "render/MultiFileDisplay.h"
#include "session/ui/ToolWindow.h"

class QDragEnterEvent;
class QDropEvent;

namespace vx {

class MirrorView;
class WindowRegistry;

class TForm89 : public HeldFormWindow<MultiFileForm> {
    Q_OBJECT
public:
    explicit TForm89(WindowHost& host);
    void Mirror() override;
    QListWidget* List() const { return list_; }
    // Local files dropped (what a drop from the desktop hands over).
    void DropFiles(const QList<QUrl>& urls);

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    QListWidget* list_ = nullptr;
    QPushButton* load_ = nullptr;
};

// Display window N (1..10) of the multi-file display: form "Form90" ..
// "Form99", captioned with its file's name. A click loads its file into the
// main view. It closes itself when its slot is closed or opened again.
class TMultiDisplayWindow : public QWidget, public MirroredWindow {
    Q_OBJECT
public:
    TMultiDisplayWindow(WindowHost& host, int n);
    ~TMultiDisplayWindow() override;
    void Mirror() override;
    int Number() const { return n_; }
    MirrorView* View() const { return view_; }
    // Whether this window is the one its slot shows now.
    bool Current() const;

protected:
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void ReportPlace();
    WindowHost& host_;
    int n_;
    int generation_;
    MirrorView* view_ = nullptr;
    bool placing_ = false;
};

// File > "Load New Structure ( other than PDB )" > "Multi File ( in
// Drag-and-Drop Mode )".
void OpenMultiFileController(WindowHost& host);
void RegisterMultiFileWindows(WindowRegistry& r);

}  // namespace vx
