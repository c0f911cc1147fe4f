/*
 * Shows the Z-matrix form held in the session as a window with a legend, an atom table and the
 * form's own controls spread over three grids. Table and control events pass through Act to the
 * form, and Mirror brings its caption, colour, control states and rows back to the widgets. The
 * form has to sit in the session's Form86 slot before the window is opened, since nothing here
 * makes one.
 */
#include "gamess/ui/ZMatrixWindow.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "gamess/ui/GeometryTable.h"
#include "session/Session.h"
#include "common/ui/QtText.h"

namespace vx {

namespace {

// Lends the session's form without passing on ownership; null when none is held.
ZMatrixForm* HeldForm86(Session& s) { return s.Gamess.Form86.get(); }

}  // namespace

TForm86::TForm86(WindowHost& host, QWidget* dialog)
    : HeldFormWindow(host, "Form86", "Z-Matrix and Relaxed PES Scan Options", HeldForm86, ReleaseZMatrixForm),
      binder_([this](const std::function<void(FormEvents&)>& event) {
          Act([&](ZMatrixForm& f) { event(f); });
      }) {
    // Owned by the options dialog: it goes when the dialog goes.
    if (dialog) setParent(dialog, windowFlags() | Qt::WindowMinimizeButtonHint);
    ZMatrixForm* form = Form();
    // Without a form the window is still built, but no controls are bound and the grids around the
    // table stay empty.
    if (form) form->FormCreate(logicalDpiY());

    auto* top = new QVBoxLayout(this);
    auto* legend = new QHBoxLayout;
    AddGeometryLegend(this, legend, {"i1", "i2", "i3"}, "torsion");
    top->addLayout(legend);

    grid_ = AddGeometryTable<ZMatrixForm>(this, top, ZMatrixGrid::ColCount,
                                          [this](const std::function<void(ZMatrixForm&)>& h) { Act(h); });
    for (int c = 0; c < ZMatrixGrid::ColCount; ++c) grid_->setColumnWidth(c, ZMatrixGrid::ColWidths[size_t(c)]);

    auto* upper = new QWidget(this);
    auto* upperGrid = new QGridLayout(upper);
    upperGrid->setContentsMargins(0, 0, 0, 0);
    auto* surf = new QGroupBox(" $SURF ", this);
    surf->setObjectName("GroupBox1");
    auto* surfGrid = new QGridLayout(surf);
    auto* lower = new QWidget(this);
    auto* lowerGrid = new QGridLayout(lower);
    lowerGrid->setContentsMargins(0, 0, 0, 0);
    top->addWidget(upper);
    top->addWidget(surf);
    top->addWidget(lower);
    if (form)
        for (const ControlEntry& e : form->Controls()) {
            // The box name is matched exactly, blanks included. Outside that box, Button2 and
            // Button3 go below it and the remaining controls above it.
            QGridLayout* g = e.Box == " $SURF " ? surfGrid : e.Control->Name == "Button2" || e.Control->Name == "Button3"
                                                                  ? lowerGrid
                                                                  : upperGrid;
            binder_.Add(e, g);
        }
    resize(ZMatrixForm::DesignWidth + 80, ZMatrixForm::DesignHeight);
    Mirror();
}

void TForm86::MirrorGrid(const ZMatrixForm& f) {
    // The designed widths, wider where the texts need it; a dozen rows in view.
    MirrorGeometryTable(grid_, f.StringGrid1, {Qt::ItemIsEnabled, true, 0, 12});
}

void TForm86::Mirror() {
    ZMatrixForm* f = MirroredForm();
    // With no form to mirror, the window keeps what it last showed.
    if (!f) return;
    setWindowTitle(Q(f->Caption));
    if (f->Color != kColorDefault) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, FromColorNumber(f->Color));
        setPalette(pal);
        setAutoFillBackground(true);
    }
    // Read after the palette change above, so the text colour comes from the palette now in force.
    binder_.Mirror(palette().color(QPalette::WindowText));
    MirrorGrid(*f);
}

void ShowTForm86(WindowHost& host) {
    if (!host.session().Gamess.Form86) return;
    // Only direct children of the host widget are searched. If none is named "Form12", the
    // constructor gets null and leaves the window's parent as it was.
    QWidget* dialog = host.HostWidget()->findChild<QWidget*>("Form12", Qt::FindDirectChildrenOnly);
    auto* w = new TForm86(host, dialog);
    // Qt hides a widget when setParent is called on it, as the constructor may do, so show has to
    // follow construction.
    w->show();
    w->raise();
}

}  // namespace vx
