/*
 * Keeps four atom-number fields, a mode label and a button in step with one ModePanel. Typing
 * copies the fields into the panel, Execute runs the edit on it, and Mirror copies the panel back
 * to the widgets. The panel is looked up through panel_ at each use, from the host's session at
 * that moment, so no reference to it is stored.
 */
#include "edit/ui/EditMeasurePanel.h"

#include <QGridLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "edit/EditState.h"
#include "edit/TypedEdits.h"
#include "session/Session.h"
#include "session/ui/WaitsFor.h"

namespace vx {

EditMeasurePanel::EditMeasurePanel(WindowHost& host, std::function<ModePanel&(Session&)> panel,
                                   std::array<const char*, 4> fields, const char* label, const char* button,
                                   QWidget* parent, const char* note, std::function<void(Session&, ModePanel&)> run)
    : QGroupBox(" Edit and Measure Molecule ", parent), host_(host), panel_(std::move(panel)), run_(std::move(run)) {
    auto* top = new QVBoxLayout(this);
    mode_ = new QLabel(this);
    mode_->setObjectName(label);
    mode_->setStyleSheet("QLabel { color: red; font-weight: bold; }");
    top->addWidget(mode_);
    auto* grid = new QGridLayout;
    for (int k = 0; k < 4; ++k) {
        grid->addWidget(new QLabel(QString("Atom%1").arg(k + 1), this), 0, k);
        fields_[size_t(k)] = new QLineEdit(this);
        fields_[size_t(k)]->setObjectName(fields[size_t(k)]);
        fields_[size_t(k)]->setMaximumWidth(60);
        grid->addWidget(fields_[size_t(k)], 1, k);
    }
    top->addLayout(grid);
    auto* hint = new QLabel(note, this);
    hint->setObjectName("Label28");
    top->addWidget(hint);
    execute_ = new QPushButton("Execute", this);
    execute_->setObjectName(button);
    top->addWidget(execute_);
    for (QLineEdit* f : fields_)
        connect(f, &QLineEdit::textChanged, this, [this] {
            ModePanel& p = panel_(host_.session());
            for (size_t k = 0; k < 4; ++k) p.Fields[k] = fields_[k]->text().toStdString();
        });
    connect(execute_, &QPushButton::clicked, this, [this] { Execute(); });
    Mirror();
}

// Reads the fields, runs the edit, then empties the texts in the panel; Mirror carries the empty
// texts to the widgets.
void EditMeasurePanel::Execute() {
    Session& s = host_.session();
    ModePanel& p = panel_(s);
    for (size_t k = 0; k < 4; ++k) p.Fields[k] = fields_[k]->text().toStdString();
    if (run_) run_(s, p);
    else host_.Guarded([&] { ExecuteTypedEdit(s, p); });
    // An error leaves the button usable and the fields emptied.
    p.ButtonEnabled = true;
    for (std::string& f : p.Fields) f.clear();
    Mirror();
}

void EditMeasurePanel::Mirror() {
    const ModePanel& p = panel_(host_.session());
    mode_->setText(QString::fromStdString(p.Label));
    for (size_t k = 0; k < 4; ++k) {
        // Without the blocker, setText would fire textChanged, whose handler copies all four
        // fields into the panel. After Execute, emptying the first field would then write the old
        // texts of the other three back, and they would never be cleared.
        const QSignalBlocker block(fields_[k]);
        ShowWaitsFor(fields_[k], p.FieldEnabled[k], ModePanel::FieldWhy);
        // Equal text is left alone because setText moves the cursor to the end, which would
        // disturb someone typing.
        if (fields_[k]->text() != QString::fromStdString(p.Fields[k]))
            fields_[k]->setText(QString::fromStdString(p.Fields[k]));
    }
    ShowWaitsFor(execute_, p.ButtonEnabled, ModePanel::ButtonWhy);
}

}  // namespace vx
