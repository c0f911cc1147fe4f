#pragma once
// "Polypeptide Builder" (TForm29) and "Polynucleotide Builder" (TForm32):
// each owns its Qt-free form (build/PeptideBuilder.h, build/NucleicBuilder.h),
// mirrors it into its controls and hands Build, Minimize and Optimize to the
// TINKER jobs (build/BuilderJobs.h). Neither closes while its job runs.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <vector>

#include "prep/NucleicBuilder.h"
#include "prep/PeptideBuilder.h"
#include "session/ui/ToolWindow.h"

namespace vx {

class TForm29 : public ToolWindow {
    Q_OBJECT
public:
    explicit TForm29(WindowHost& host);
    PeptideBuilderForm Form;
    void Mirror() override;

protected:
    void FormClose() override;
    bool FormClosed() const override { return Form.Closed; }
    void closeEvent(QCloseEvent* e) override;

private:
    void Job(int job);
    void Presets(const std::function<void()>& change);
    std::vector<QPushButton*> residues_;  // in the order of kPeptideResidues
    QPushButton *ace_, *for_, *nme_, *nh2_, *terminate_, *cyclize_, *backSpace_, *build_, *minimize_, *optimize_;
    QCheckBox *oneLetter_, *dChirality_, *inverse_;
    QRadioButton* family_[3];
    QComboBox *helix_, *strand_, *turn_, *turnResidue_;
    BarRow bars_[3];
    QTableWidget* table_;
    QLineEdit *name_, *forceField_;
    bool running_ = false;
};

class TForm32 : public ToolWindow {
    Q_OBJECT
public:
    explicit TForm32(WindowHost& host);
    NucleicBuilderForm Form;
    void Mirror() override;

protected:
    void FormClose() override;
    bool FormClosed() const override { return Form.Closed; }
    void closeEvent(QCloseEvent* e) override;

private:
    void Job(int job);
    std::vector<QPushButton*> bases_;
    QPushButton *backSpace_, *terminate_, *build_, *minimize_, *optimize_;
    QRadioButton* forms_[3];
    QCheckBox* double_;
    QTableWidget* table_;
    QLineEdit *name_, *forceField_;
    bool running_ = false;
};

// The openers (the menu commands disable their items once a window shows).
void ShowTForm29(WindowHost& host);
void ShowTForm32(WindowHost& host);

}  // namespace vx
