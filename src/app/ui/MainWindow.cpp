#include "app/ui/MainWindow.h"

#include "app/ui/WorksheetWindow.h"
#include "render/ui/MainView.h"

namespace vx {

TMainForm::TMainForm(Session& s, QWidget* parent) : QMainWindow(parent), s_(s), prompts_(this) {
    setObjectName("MainForm");
    setWindowTitle(ProgramTitle);
    s_.SetPrompts(&prompts_);
    view_ = new MainView(s_, this);
    setCentralWidget(view_);
    s_.RepaintRequest = [this] { FormPaint(); };
    form2_ = new TForm2(s_, this);
    resize(800, 700);
}

TMainForm::~TMainForm() {
    s_.RepaintRequest = nullptr;
    s_.SetPrompts(nullptr);
}

void TMainForm::FormPaint() {
    if (view_) view_->update();
}

void TMainForm::CommandLineWakeUp(const QString& fileName) {
    s_.CurrentFileName = fileName.toStdString();
}

}  // namespace vx
