#pragma once
#include <QWidget>

#include "session/Session.h"
#include "render/Labels.h"

class QComboBox;
class QLineEdit;
class QScrollBar;

namespace vx {

// "Label Properties": label colour, offset and size, and the range of atom
// numbers that carry labels. Each control applies at once; "Cancel" restores
// what the window found, "Apply" and the close box keep the values.
class TForm56 : public QWidget {
    Q_OBJECT
public:
    TForm56(Session& s, QWidget* owner);
    QScrollBar* Bar(int k) const { return bars_[k - 1]; }
    QLineEdit* Edit(int k) const { return edits_[k - 1]; }
    QComboBox* ComboBox1() const { return from_; }
    QComboBox* ComboBox2() const { return to_; }
    LabelPropertiesBackup Backup;
    // Fills the atom lists and selects the labelled range (no handler runs).
    void FillRange();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void RangeChanged();
    Session& s_;
    QScrollBar* bars_[7] = {};
    QLineEdit* edits_[7] = {};
    QComboBox* from_ = nullptr;
    QComboBox* to_ = nullptr;
};

// TMainForm.LabelProperties1Click: opens the window (owned by `owner`,
// named "Form56") with its bars and lists set from the settings.
TForm56* LabelProperties1Click(Session& s, QWidget* owner);

}  // namespace vx
