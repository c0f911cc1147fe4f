#pragma once
// "Closely Located Atoms" (Form121) and its viewer (Form122, created hidden
// at start and kept for the whole run; shown and hidden by the search
// window). Both mirror s.Tools and run the handlers of tools/CloselyLocatedAtoms.h.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include "render/ui/SnapshotViewerWindow.h"
#include "session/ui/ToolWindow.h"
#include "tools/ToolsState.h"

namespace vx {

class EditMeasurePanel;

class TForm122 : public SnapshotViewerWindow {
    Q_OBJECT
public:
    explicit TForm122(WindowHost& host);
    void Mirror() override;
    // The picture of "Save As": drawn now, the client area less 16 pixels
    // in width (the zoom bar's side); null before the view has a context.
    QImage Picture();

protected:
    void closeEvent(QCloseEvent* e) override;
};

class TForm121 : public HeldFormWindow<CloselyLocatedForm> {
    Q_OBJECT
public:
    explicit TForm121(WindowHost& host);
    void Mirror() override;

private:
    void SavePicture();

    QComboBox* reference_ = nullptr;
    BarRow distance_;
    QCheckBox* bonded_ = nullptr;
    QPushButton *find_ = nullptr, *viewer_ = nullptr, *saveAs_ = nullptr, *savePdb_ = nullptr;
    QTableWidget* grid_ = nullptr;
    EditMeasurePanel* panel_ = nullptr;
    QCheckBox* labels_ = nullptr;
    QButtonGroup* format_ = nullptr;
};

void ShowTForm121(WindowHost& host);
QWidget* CreateTForm122(WindowHost& host);

}  // namespace vx
