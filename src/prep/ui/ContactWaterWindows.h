#pragma once
// "Find Contacting Waters" (TForm131) and "Find Contacting Waters ( in Multi
// Job Mode )" (TForm132): they stay open for further runs; closing one
// during a search stops the search, and the window goes once it has ended.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "prep/ContactWaters.h"
#include "session/ui/ToolWindow.h"

namespace vx {

// What both windows share: the criterion bar and box, the progress label
// and the search and close buttons.
class ContactWaterWindowBase : public ToolWindow {
    Q_OBJECT
public:
    ContactWaterWindowBase(WindowHost& host, const char* formName, const QString& caption,
                           ContactWaterFormBase& form);

protected:
    void FormClose() override;
    bool FormClosed() const override { return base_.Closed; }
    void closeEvent(QCloseEvent* e) override;
    // The criterion bar row ("ScrollBar1", the box `editName`, "Angstroms");
    // called once the form is constructed.
    void AddCriterionRow(QBoxLayout* top, const char* editName);
    // The progress label and the two buttons.
    void AddSearchButtons(QBoxLayout* top, const char* searchName, const char* closeName);
    void MirrorBase();
    // Runs a search, then closes the window when it was closed meanwhile.
    void RunSearch(const std::function<void()>& search);
    virtual void Search() = 0;

    ContactWaterFormBase& base_;
    QScrollBar* bar_ = nullptr;
    QLineEdit* criterion_ = nullptr;
    QLabel* progress_ = nullptr;
    QPushButton* search_ = nullptr;
    QPushButton* close_ = nullptr;
    bool closeAfterRun_ = false;
};

class TForm131 : public ContactWaterWindowBase {
    Q_OBJECT
public:
    explicit TForm131(WindowHost& host);
    ContactWaterForm Form;
    void Mirror() override;

protected:
    void Search() override;

private:
    QLineEdit* paths_[2] = {nullptr, nullptr};
};

class TForm132 : public ContactWaterWindowBase {
    Q_OBJECT
public:
    explicit TForm132(WindowHost& host);
    MultiContactWaterForm Form;
    void Mirror() override;

protected:
    void Search() override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    QListWidget* lists_[2] = {nullptr, nullptr};
    QRadioButton* radios_[2] = {nullptr, nullptr};
    QPushButton* delete_ = nullptr;
};

void OpenTForm131(WindowHost& host);
void OpenTForm132(WindowHost& host);

}  // namespace vx
