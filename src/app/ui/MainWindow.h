#pragma once
#include <QMainWindow>
#include <memory>

#include "app/Session.h"
#include "app/ui/QtPrompts.h"

namespace vx {

class MainView;
class TForm2;

// The main window: the 3D view, the menu tree and the scroll bars.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(Session& s, QWidget* parent = nullptr);
    ~TMainForm() override;

    Session& session() { return s_; }
    MainView* View() const { return view_; }
    TForm2* Worksheet() const { return form2_; }

    // Loads the file named on the command line (by its extension, as a
    // dropped file is).
    void CommandLineWakeUp(const QString& fileName);
    void FormPaint();

private:
    Session& s_;
    QtPrompts prompts_;
    MainView* view_ = nullptr;
    TForm2* form2_ = nullptr;
};

}  // namespace vx
