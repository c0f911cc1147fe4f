#pragma once
// "Highlight Specified Atom" (Form49): the atom list, its coordinates and
// the coordinate-set choice; mirrors s.Tools.Form49.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "session/ui/ToolWindow.h"
#include "tools/ToolsState.h"

namespace vx {

class TForm49 : public HeldFormWindow<HighlightForm> {
    Q_OBJECT
public:
    explicit TForm49(WindowHost& host);
    void Mirror() override;

private:
    QComboBox* atom_ = nullptr;
    QLabel *x_ = nullptr, *y_ = nullptr, *z_ = nullptr;
    QCheckBox* six_ = nullptr;
    QButtonGroup* set_ = nullptr;
};

void ShowTForm49(WindowHost& host);

}  // namespace vx
