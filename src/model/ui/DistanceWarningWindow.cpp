#include "model/ui/DistanceWarningWindow.h"

#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "session/ui/ScreenPlacement.h"
#include "session/ui/WindowHost.h"

namespace vx {

TForm123::TForm123(Session& s, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint), s_(s) {
    setObjectName("Form123");
    setWindowTitle("Checking Interatomic Distance");
    auto* top = new QVBoxLayout(this);
    top->addWidget(new QLabel("<<< Small interatomic distance encountered! >>>", this));
    auto* grid = new QGridLayout;
    Label4_ = new QLabel(this);
    Label4_->setObjectName("Label4");
    Label5_ = new QLabel(this);
    Label5_->setObjectName("Label5");
    grid->addWidget(new QLabel("Check atoms #", this), 0, 0, Qt::AlignRight);
    grid->addWidget(Label4_, 0, 1);
    grid->addWidget(new QLabel("and #", this), 1, 0, Qt::AlignRight);
    grid->addWidget(Label5_, 1, 1);
    top->addLayout(grid);
    auto* ok = new QPushButton("O.K.", this);
    ok->setObjectName("Button1");
    top->addWidget(ok, 0, Qt::AlignHCenter);
    connect(ok, &QPushButton::clicked, this, [this] { Button1Click(); });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm123::Mirror() {
    Label4_->setText(QString::fromStdString(s_.Rebuild.Form123.Label4));
    Label5_->setText(QString::fromStdString(s_.Rebuild.Form123.Label5));
    if (s_.Rebuild.Form123.Visible && !isVisible()) {
        show();
        raise();
    } else if (!s_.Rebuild.Form123.Visible && isVisible()) {
        hide();
    }
}

void TForm123::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    CentreOnScreen(this, parentWidget());
}

void TForm123::Button1Click() {
    s_.Rebuild.Form123.Visible = false;
    hide();
}

QWidget* CreateTForm123(WindowHost& host) { return new TForm123(host.session(), host.HostWidget()); }

}  // namespace vx
