#pragma once
// "View Point Controller" (TForm84): mirrors the session's controller form
// (s.Anim.Form84). The read-out boxes follow every frame of the main view.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "render/ViewPointController.h"
#include "session/ui/ToolWindow.h"

namespace vx {

class TForm84 : public HeldFormWindow<ViewPointControllerForm> {
    Q_OBJECT
public:
    explicit TForm84(WindowHost& host);
    void Mirror() override;
    // The read-out boxes Edit5 .. Edit27 from the form.
    void MirrorReadouts();
    QScrollBar* Bar(int k) const { return bars_[size_t(k - 1)].Bar; }
    QLineEdit* Edit(int n) const;
    QCheckBox* LockBox() const { return lock_; }

private:
    std::array<BarRow, 4> bars_;
    std::array<QLineEdit*, ViewPointControllerForm::kReadouts> readouts_{};
    QCheckBox* lock_ = nullptr;
    QPushButton* default_ = nullptr;
};

// TMainForm.ViewController1Click.
void OpenViewPointController(WindowHost& host);

}  // namespace vx
