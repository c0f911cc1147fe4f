#include "inputs/ui/GaussianAmberWindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "common/ui/QtText.h"
#include "session/Session.h"
#include "session/ui/WaitsFor.h"

namespace vx {

void TForm143::Act(const std::function<void(Session&)>& handler) {
    Run([&] { handler(host_.session()); });
    host_.MirrorWindows();
}

TForm143::TForm143(WindowHost& host)
    : ToolWindow(host, "Form143", "Gaussian/AMBER Utility for Polypeptide", QColor()) {
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    top->addLayout(grid);

    grid->addWidget(new QLabel("PDB file", this), 0, 0);
    edit1_ = new QLineEdit(this);
    edit1_->setObjectName("Edit1");
    edit1_->setMinimumWidth(360);
    grid->addWidget(edit1_, 0, 1);
    auto* browse = new QPushButton("Browse", this);
    browse->setObjectName("Button1");
    grid->addWidget(browse, 0, 2);

    grid->addWidget(new QLabel("File Name : ", this), 1, 0);
    edit2_ = new QLineEdit(this);
    edit2_->setObjectName("Edit2");
    grid->addWidget(edit2_, 1, 1);
    grid->addWidget(new QLabel(Q(std::string("+ ") + kAmberUtilityOutputSuffix), this), 1, 2);

    make_ = new QPushButton("Make AMBER Atom Type and Partial Charge for Gaussian", this);
    make_->setObjectName("Button2");
    top->addWidget(make_);
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch();
    auto* close = new QPushButton("Close", this);
    close->setObjectName("Button3");
    closeRow->addWidget(close);
    top->addLayout(closeRow);

    connect(edit1_, &QLineEdit::textChanged, this, [this](const QString& t) { Form.Edit1 = t.toStdString(); });
    connect(edit2_, &QLineEdit::textChanged, this, [this](const QString& t) { Form.Edit2 = t.toStdString(); });
    connect(browse, &QPushButton::clicked, this, [this] { Act([this](Session& s) { Form.Button1Click(s); }); });
    connect(make_, &QPushButton::clicked, this, [this] { Act([this](Session& s) { Form.Button2Click(s); }); });
    connect(close, &QPushButton::clicked, this, [this] { Act([this](Session& s) { Form.Button3Click(s); }); });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm143::Mirror() {
    const QSignalBlocker b1(edit1_), b2(edit2_);
    if (edit1_->text() != Q(Form.Edit1)) edit1_->setText(Q(Form.Edit1));
    if (edit2_->text() != Q(Form.Edit2)) edit2_->setText(Q(Form.Edit2));
    ShowWaitsFor(make_, Form.Button2Enabled, Form.Button2Why);
}

void TForm143::FormClose() {
    Form.FormClose(host_.session());
    host_.MirrorWindows();
}

void ShowTForm143(WindowHost& host) {
    auto* w = new TForm143(host);
    w->Mirror();
    w->show();
    w->raise();
}

}  // namespace vx
