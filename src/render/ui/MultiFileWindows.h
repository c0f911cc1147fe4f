#pragma once
// The multi-file display's windows: the controller "Load New in Multi File
// Drag and Drop Mode" (TForm89), which takes files dropped from the desktop,
// and the display windows TForm90 .. TForm99, each drawing the copy of its
// file taken when it opened, turning and zooming with the main view.
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

#include "render/MultiFileDisplay.h"
#include "render/ui/SlotViewWindow.h"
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
class TMultiDisplayWindow : public SlotViewWindow {
    Q_OBJECT
public:
    TMultiDisplayWindow(WindowHost& host, int n);
    int Number() const { return n_; }
    bool Current() const override;

protected:
    void SlotClicked() override;
    void StorePlace(const QRect& outer) override;
    void SlotClosed() override;
};

// File > "Load New Structure ( other than PDB )" > "Multi File ( in
// Drag-and-Drop Mode )".
void OpenMultiFileController(WindowHost& host);
void RegisterMultiFileWindows(WindowRegistry& r);

}  // namespace vx
