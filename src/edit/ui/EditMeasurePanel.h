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
    EditMeasurePanel(WindowHost& host, std::function<ModePanel&(Session&)> panel,
                     std::array<const char*, 4> fields, const char* label, const char* button, QWidget* parent);
    void Mirror() override;

private:
    void Execute();

    WindowHost& host_;
    std::function<ModePanel&(Session&)> panel_;
    QLabel* mode_ = nullptr;
    std::array<QLineEdit*, 4> fields_{};
    QPushButton* execute_ = nullptr;
};

}  // namespace vx
