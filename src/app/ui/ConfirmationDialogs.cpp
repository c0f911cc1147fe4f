#include "app/ui/ConfirmationDialogs.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "session/ui/ScreenPlacement.h"

namespace vx {

TOKBottomDlg::TOKBottomDlg(QWidget* parent, const char* formName, const QString& line1, const QString& line2)
    : QDialog(parent) {
    setObjectName(formName);
    setWindowTitle("Confirmation");
    setModal(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 0));
    setPalette(pal);
    setAutoFillBackground(true);

    auto* top = new QVBoxLayout(this);
    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::Panel);
    bevel->setFrameShadow(QFrame::Sunken);
    auto* text = new QVBoxLayout(bevel);
    Label1 = new QLabel(line1, bevel);
    Label1->setObjectName("Label1");
    Label2 = new QLabel(line2, bevel);
    Label2->setObjectName("Label2");
    for (QLabel* l : {Label1, Label2}) {
        l->setStyleSheet("color: navy; font-family: Arial;");
        l->setAlignment(Qt::AlignCenter);
        text->addWidget(l);
    }
    Label2->setVisible(!line2.isEmpty());
    top->addWidget(bevel);

    OKBtn = new QPushButton("Yes", this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setDefault(true);
    OKBtn->setFixedSize(75, 25);
    CancelBtn = new QPushButton("No", this);
    CancelBtn->setObjectName("CancelBtn");
    CancelBtn->setFixedSize(75, 25);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addStretch();
    top->addLayout(buttons);
    // Yes ends with result 1; No, Esc and the close box with anything else.
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TOKBottomDlg::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    CentreOnScreen(this, parentWidget());
}

TOKBottomDlg1::TOKBottomDlg1(QWidget* parent)
    : TOKBottomDlg(parent, "OKBottomDlg1", "Do you really want to delete the file or directory?", "") {
    OKBtn->setText("OK");
    CancelBtn->setText("Cancel");
}

TOKBottomDlg2::TOKBottomDlg2(QWidget* parent)
    : TOKBottomDlg(parent, "OKBottomDlg2", "Are you sure that GAMESS was compiled with",
                   "MXATM larger than 2000 and related parameters?") {}

TOKBottomDlg3::TOKBottomDlg3(QWidget* parent)
    : TOKBottomDlg(parent, "OKBottomDlg3", "How do you treat existing hydrogens?", "") {}

TOKBottomDlg4::TOKBottomDlg4(QWidget* parent)
    : TOKBottomDlg(parent, "OKBottomDlg4", "Do you want to force FMO to use isolated atom(s)?", "") {}

TOKBottomDlg* ConfirmationDialog(QWidget* owner, const QString& which) {
    const QString formName = which.mid(1);  // "TOKBottomDlg2" -> "OKBottomDlg2"
    if (owner)
        if (auto* d = owner->findChild<TOKBottomDlg*>(formName, Qt::FindDirectChildrenOnly)) return d;
    if (which == "TOKBottomDlg2") return new TOKBottomDlg2(owner);
    if (which == "TOKBottomDlg3") return new TOKBottomDlg3(owner);
    if (which == "TOKBottomDlg4") return new TOKBottomDlg4(owner);
    return nullptr;
}

}  // namespace vx
