#pragma once
// The MOPAC window (TForm61, Calculations > "MOPAC") and its custom keyword
// window (TForm62, "MOPAC Custom Keywords"): widgets over the core forms of
// inputs/MopacForm.h. The keyword window is a child of the MOPAC window and
// goes with it.
#include "gamess/ui/ControlBinder.h"
#include "inputs/MopacForm.h"
#include "session/ui/ToolWindow.h"

class QButtonGroup;
class QTableWidget;

namespace vx {

class TForm61 : public HeldFormWindow<MopacForm> {
    Q_OBJECT
public:
    explicit TForm61(WindowHost& host);
    void Mirror() override;
    QTableWidget* Grid() const { return grid_; }

protected:
    // Refused while the window's job runs.
    void closeEvent(QCloseEvent* e) override;

private:
    void MirrorGrid(const MopacForm& f);

    ControlBinder binder_;
    QTableWidget* grid_ = nullptr;
};

class TForm62 : public HeldFormWindow<MopacKeywordsForm> {
    Q_OBJECT
public:
    TForm62(WindowHost& host, QWidget* owner);
    void Mirror() override;

private:
    QButtonGroup* sets_ = nullptr;
};

// Opens the windows on the forms that MOPACClick and "Custom Keywords" made
// (forms "Form61" and "Form62").
void ShowTForm61(WindowHost& host);
void ShowTForm62(WindowHost& host);

}  // namespace vx
