#pragma once
// The window of "Simple Optimization of FMO Fragment" (form "Form150") over
// the form the session holds (s.Fmo.Form150). Closing it while a run is
// under way hides it at once and stops the run after its current job; the
// window closes for good when the run returns.
#include <memory>

#include "fmo/local/FragmentOptimiser.h"
#include "session/Session.h"
#include "session/ui/ToolWindow.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

namespace vx {

class TForm150 : public HeldFormWindow<FragmentOptimisationForm> {
    Q_OBJECT
public:
    explicit TForm150(WindowHost& host);
    ~TForm150() override;
    void Mirror() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QCheckBox* freeze_ = nullptr;
    QCheckBox* mp2_ = nullptr;
    QComboBox* opttol_ = nullptr;
    QComboBox* basis_ = nullptr;
    QComboBox* mult_ = nullptr;
    QRadioButton* caps_[2] = {};
    QRadioButton* mode_[3] = {};
    QPushButton* execute_ = nullptr;
    QPushButton* abort_ = nullptr;
    std::weak_ptr<FragmentOptimisationForm> held_;  // the form whose Changed calls this window
};

void ShowTForm150(WindowHost& host);

}  // namespace vx
