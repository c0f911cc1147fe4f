#pragma once
// The " Edit and Measure Molecule " group box that the "Local Structure
// Definer" and the "Closely Located Atoms" window host: the mode label, four
// atom-number fields and "Execute", mirroring one ModePanel of s.Modes and
// running the typed edits on it.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <functional>

#include "session/ui/WindowHost.h"

namespace vx {

struct ModePanel;

class EditMeasurePanel : public QGroupBox, public MirroredWindow {
    Q_OBJECT
public:
    // `panel` names the ModePanel of the hosting window (for instance
    // s.Modes.DefinerPanel); `fields` the object names of the four fields.
    // `note` is the line above "Execute"; `run` what "Execute" does (the
    // typed edit itself when empty).
    EditMeasurePanel(WindowHost& host, std::function<ModePanel&(Session&)> panel,
                     std::array<const char*, 4> fields, const char* label, const char* button, QWidget* parent,
                     const char* note = "--- Editable only when local structures are defined by atom number. ---",
                     std::function<void(Session&, ModePanel&)> run = {});
    void Mirror() override;

private:
    void Execute();

    WindowHost& host_;
    std::function<ModePanel&(Session&)> panel_;
    std::function<void(Session&, ModePanel&)> run_;
    QLabel* mode_ = nullptr;
    std::array<QLineEdit*, 4> fields_{};
    QPushButton* execute_ = nullptr;
};

}  // namespace vx
