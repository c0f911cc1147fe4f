#pragma once
// The window of Utilities > "Reassign Atom Numbers" (Form63) over the core
// form s.Reassign (edit/AtomRenumbering.h).
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>

#include "session/ui/ToolWindow.h"

namespace vx {

// "Reassign Atom Numbers": the table of old and new numbers that clicks fill.
class TForm63 : public ToolWindow {
    Q_OBJECT
public:
    explicit TForm63(WindowHost& host);
    void Mirror() override;

protected:
    void FormClose() override;
    bool FormClosed() const override;

private:
    QTableWidget* grid_ = nullptr;
    QComboBox* start_ = nullptr;
    QPushButton* reassign_ = nullptr;
};

// Shows the open window, or a new one (a closed one is on its way out).
void ShowTForm63(WindowHost& host);

}  // namespace vx
