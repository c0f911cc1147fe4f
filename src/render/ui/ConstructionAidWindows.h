/*
 * Declares two windows that hold their forms by value, so a form lives exactly as long as its
 * window. The base class reaches the form through the overrides for mirroring, closing and asking
 * whether it has closed.
 */
#pragma once
// "Tetrahedron Drawer" (TForm155) and "Box Drawer" (TForm165): the windows of
// the construction aids, mirroring their core forms.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>

#include "session/ui/ToolWindow.h"
#include "render/ConstructionAids.h"

namespace vx {

class TForm155 : public ToolWindow {
    Q_OBJECT
public:
    explicit TForm155(WindowHost& host);
    // Public because OpenTetrahedronDrawer opens the form and presets its combo texts from
    // outside.
    TetrahedronDrawerForm Form;
    void Mirror() override;

protected:
    void FormClose() override { Form.FormClose(); }
    bool FormClosed() const override { return Form.Closed; }

private:
    QComboBox* combos_[4] = {};
    QTableWidget* grid_ = nullptr;
    BarRow bars_[5];
    QCheckBox* drawEdge_ = nullptr;
    QCheckBox* labels_ = nullptr;
    QPushButton* draw_ = nullptr;
};

class TForm165 : public ToolWindow {
    Q_OBJECT
public:
    explicit TForm165(WindowHost& host);
    BoxDrawerForm Form;
    void Mirror() override;

protected:
    void FormClose() override { Form.FormClose(); }
    bool FormClosed() const override { return Form.Closed; }

private:
    // Entries 0 to 2 are the centre's X, Y and Z, entries 3 to 5 the edge lengths.
    BarRow bars_[6];
};

// TMainForm.TetrahedronDrawer1Click and TMainForm.BoxDrawer1Click.
void OpenTetrahedronDrawer(WindowHost& host);
void OpenBoxDrawer(WindowHost& host);

}  // namespace vx
