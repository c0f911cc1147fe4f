#pragma once
// An FMO control panel window (TForm156, TForm154, TForm103, TForm140): the
// fragmentation controls on the left, the input options to their right (shown
// when the panel is widened by "Show FMO Input Options"). It mirrors the panel
// form the session holds (fmo/panels/FmoPanelForm.h) and hands the user's events to it.
#include <QSize>

#include "fmo/panels/FmoPanelForm.h"
#include "gamess/ui/ControlBinder.h"
#include "session/ui/ToolWindow.h"

class QGroupBox;

namespace vx {

class TFmoPanelWindow : public HeldFormWindow<FmoPanelForm> {
    Q_OBJECT
public:
    explicit TFmoPanelWindow(WindowHost& host, const PanelProfile& profile);
    void Mirror() override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Resized();
    void ResizeToForm(const FmoPanelForm& f);

    ControlBinder left_, options_;
    QGroupBox* nonBonded_ = nullptr;
    QGroupBox* optionsHalf_ = nullptr;
    // The least sizes that show every control, without and with the options.
    QSize narrow_, wide_;
    int appliedSizeRequests_ = 0;
};

// Opens the panel of form `formName` on a new panel form (or brings the open
// one to the front).
void ShowFmoPanel(WindowHost& host, const char* formName);

}  // namespace vx
