/*
 * Shows the anomer and sugar choice as two independent sets of radio buttons. There is no form
 * object: the state is in the session's Modes, clicks change it through the GlycosylSet functions,
 * and Mirror reads it back. GlycosylSetOpen decides whether the window may stay, so it must be set
 * before the window is constructed; otherwise the Mirror at the end of the constructor already
 * asks for a close.
 */
#include "prep/ui/GlycosylSetWindow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "prep/GlycosylSet.h"
#include "session/Session.h"
#include "session/ui/ChoiceSignals.h"

namespace vx {

namespace {

// The colours mark three runs of button numbers, counted from 1: 1 to 8 yellow, 9 to 12 lime, and
// the rest aqua.
QString TextColour(int button) {
    if (button <= 8) return "yellow";
    if (button <= 12) return "lime";
    return "aqua";
}

}  // namespace

TForm30::TForm30(WindowHost& host) : ToolWindow(host, "Form30", "Glycosyl Set", QColor(128, 0, 0)) {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    QFont font("Arial");
    font.setPixelSize(11);
    setFont(font);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(8, 6, 8, 6);
    top->setSpacing(4);

    auto* group = new QGroupBox(this);
    group->setObjectName("RadioGroup1");
    group->setStyleSheet("QGroupBox { border: 1px solid white; } QRadioButton { color: white; }");
    auto* groupRow = new QHBoxLayout(group);
    groupRow->setContentsMargins(8, 4, 8, 4);
    anomer_ = new QButtonGroup(this);
    const char* anomers[2] = {"Alpha-D-", "Beta-D-"};
    for (int k = 0; k < 2; ++k) {
        auto* r = new QRadioButton(anomers[k], group);
        r->setObjectName(QString("RadioGroup1Item%1").arg(k));
        anomer_->addButton(r, k);
        groupRow->addWidget(r);
    }
    top->addWidget(group);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(2);
    sugars_ = new QButtonGroup(this);
    for (int b = 1; b <= int(kGlycosylButtons.size()); ++b) {
        // The caption is passed with its length, so it does not depend on a terminating null.
        auto* r = new QRadioButton(QString::fromUtf8(kGlycosylButtons[size_t(b - 1)].data(),
                                                     int(kGlycosylButtons[size_t(b - 1)].size())),
                                   this);
        r->setObjectName(QString("RadioButton%1").arg(b));
        r->setStyleSheet(QString("QRadioButton { color: %1; }").arg(TextColour(b)));
        sugars_->addButton(r, b);
        // Eight rows in two columns: button 8 ends the left column at row 7, and button 9 gives (9
        // - 1) % 8 = 0, the top of the right one.
        grid->addWidget(r, (b - 1) % 8, b <= 8 ? 0 : 1);
    }
    top->addLayout(grid);

    OnChosen(anomer_, this,
            [this](int id) { Run([&] { GlycosylSetRadioGroup1Click(host_.session(), id); }); });
    OnChosen(sugars_, this,
            [this](int id) { Run([&] { GlycosylSetSugarClick(host_.session(), id); }); });
    // A fixed window of its designed client size, or larger where the
    // controls need more room.
    const QSize need = top->sizeHint();
    setFixedSize(std::max(264, need.width()), std::max(239, need.height()));
    Mirror();
}

void TForm30::Mirror() {
    const Session& s = host_.session();
    if (!s.Modes.GlycosylSetOpen) {
        // Queued, because Mirror can run inside the constructor or while the host is mirroring its
        // windows; the close then waits for the event loop.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    // The groups are blocked so that showing the session's choice is not reported back as a new
    // click.
    const QSignalBlocker b1(anomer_), b2(sugars_);
    anomer_->button(GlycosylSetAnomerItem(s))->setChecked(true);
    // A sugar number with no button leaves the selection as it is. The anomer item has no such
    // test and must be 0 or 1.
    if (QAbstractButton* b = sugars_->button(s.Modes.GlycosylSugar)) b->setChecked(true);
}

void TForm30::FormClose() {
    GlycosylSetFormClose(host_.session());
    host_.MirrorWindows();
}

bool TForm30::FormClosed() const { return !host_.session().Modes.GlycosylSetOpen; }

void ShowTForm30(WindowHost& host) {
    // Only a visible window counts as open; one that is hidden does not prevent a new one.
    for (QWidget* w : host.HostWidget()->findChildren<TForm30*>(QString(), Qt::FindDirectChildrenOnly))
        if (w->isVisible()) return;
    GlycosylSetCreate(host.session());
    auto* w = new TForm30(host);
    w->move(139, 344);
    w->show();
    w->raise();
}

}  // namespace vx
