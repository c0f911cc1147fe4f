#include "inputs/ui/MolekelLocationWindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "common/ui/QtText.h"
#include "session/Session.h"

namespace vx {

namespace {

MolekelLocationForm* HeldForm38(Session& s) { return s.Outside.Form38.get(); }

}  // namespace

TForm38::TForm38(WindowHost& host)
    : HeldFormWindow(host, "Form38", "Location of Molekel", HeldForm38, ReleaseMolekelLocationForm),
      binder_([this](const std::function<void(FormEvents&)>& event) {
          Act([&](MolekelLocationForm& f) { event(f); });
      }) {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto* top = new QVBoxLayout(this);
    auto* labelRow = new QHBoxLayout;
    top->addLayout(labelRow);
    QGridLayout* labelSlot = BinderSlot(this, labelRow, 1);
    auto* pathRow = new QHBoxLayout;
    top->addLayout(pathRow);
    QGridLayout* editSlot = BinderSlot(this, pathRow, 1);
    QGridLayout* browseSlot = BinderSlot(this, pathRow);
    auto* buttons = new QHBoxLayout;
    top->addLayout(buttons);
    QGridLayout* buttonSlots[3] = {BinderSlot(this, buttons), BinderSlot(this, buttons),
                                   BinderSlot(this, buttons)};
    if (MolekelLocationForm* form = Form())
        for (const ControlEntry& e : form->Controls()) {
            const std::string& n = e.Control->Name;
            QGridLayout* g = n == "Label1"    ? labelSlot
                             : n == "Edit1"   ? editSlot
                             : n == "Button1" ? browseSlot
                             : n == "Button2" ? buttonSlots[0]
                             : n == "Button3" ? buttonSlots[1]
                                              : buttonSlots[2];
            binder_.Add(e, g);
        }
    if (auto* edit = findChild<QLineEdit*>("Edit1")) {
        edit->setMaximumWidth(QWIDGETSIZE_MAX);
        edit->setMinimumWidth(360);
    }
    Mirror();
    setFixedSize(sizeHint());
}

void TForm38::Mirror() {
    MolekelLocationForm* f = MirroredForm();
    if (!f) return;
    setWindowTitle(Q(f->Caption));
    binder_.Mirror(palette().color(QPalette::WindowText));
}

void ShowTForm38(WindowHost& host) {
    if (!host.session().Outside.Form38) return;
    if (auto* open = host.HostWidget()->findChild<TForm38*>("Form38", Qt::FindDirectChildrenOnly)) {
        open->show();
        open->raise();
        open->activateWindow();
        return;
    }
    auto* w = new TForm38(host);
    w->show();
    w->raise();
}

}  // namespace vx
