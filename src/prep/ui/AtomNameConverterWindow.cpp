/*
 * Shows the same five hydrogen atoms in both naming styles, lets the user pick a direction, and
 * runs the conversion from one button. The choice is kept in Form.RadioGroup1ItemIndex, 0 for
 * version down and 1 for version up: the radio buttons write it when switched on, and Mirror sets
 * them from it. The run button comes from AddRunButton, which mirrors the window before it starts
 * the form's work.
 */
#include "prep/ui/AtomNameConverterWindow.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "session/Session.h"
#include "session/ui/WaitsFor.h"

namespace vx {

namespace {

// Only the heading and five names differ between the two samples. Each name must be exactly four
// characters, blanks included, to fill columns 13 to 16; a shorter one would shift the residue
// name and coordinates to the left.
QLabel* NameSample(QWidget* parent, const char* name, const char* heading, const char* n1, const char* n2,
                   const char* n3, const char* n4, const char* n5) {
    // All six texts go into one arg call, which fills %1 to %6 in a single pass and does not
    // search inserted text for further markers.
    const QString text = QString(
                             "%1\n"
                             "         1         2         3         4         5    \n"
                             "1234567890123456789012345678901234567890123456789012345\n"
                             "ATOM     24 %2 TYR A   2      -5.189  -0.788  -1.616\n"
                             "ATOM     25 %3 TYR A   2      -4.918   0.937  -1.380\n"
                             "...\n"
                             "ATOM    104 %4 THR A   8       0.813  -5.501  -2.562\n"
                             "ATOM    105 %5 THR A   8       2.533  -5.563  -2.176\n"
                             "ATOM    106 %6 THR A   8       1.885  -4.210  -3.104")
                             .arg(QString::fromLatin1(heading), QString::fromLatin1(n1), QString::fromLatin1(n2),
                                  QString::fromLatin1(n3), QString::fromLatin1(n4), QString::fromLatin1(n5));
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    l->setStyleSheet("color: black; background-color: white; padding: 4px;");
    return l;
}

}  // namespace

TForm116::TForm116(WindowHost& host)
    : PdbFormWindow(host, "Form116", "PDB ATOM Record Name Field Converter", QColor(0, 0, 128)) {
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    auto* top = new QVBoxLayout(this);
    auto* heading = new QLabel(
        "There are two formats in Name Field ( columns 13 - 16)  in ATOM record of PDB.\n"
        "Example :  MODEL 1 of 1UAO.PDB",
        this);
    heading->setObjectName("Label1");
    heading->setStyleSheet("color: white;");
    top->addWidget(heading);
    auto* samples = new QHBoxLayout;
    // The names pair up by position. HG21 becomes 1HG2 by moving its last digit to the front, but
    // HB2 and HB3 become 1HB and 2HB, so there the number also drops by one.
    samples->addWidget(NameSample(this, "Label2", "PDB Ver. 3 ", " HB2", " HB3", "HG21", "HG22", "HG23"));
    samples->addWidget(NameSample(this, "Label3", "PDB Ver. 2 ", "1HB ", "2HB ", "1HG2", "2HG2", "3HG2"));
    top->addLayout(samples);
    auto* group = new QGroupBox(" How to Convert Name Field ", this);
    group->setObjectName("RadioGroup1");
    group->setStyleSheet("QGroupBox, QRadioButton { color: white; }");
    auto* col = new QVBoxLayout(group);
    items_[0] = new QRadioButton("Ver.3 ---> Ver.2  (version down)", group);
    items_[1] = new QRadioButton("Ver.2 ---> Ver.3  (version up)", group);
    for (int k = 0; k < 2; ++k) {
        items_[size_t(k)]->setObjectName(QString("RadioGroup1Item%1").arg(k));
        col->addWidget(items_[size_t(k)]);
        // A change of choice toggles two buttons, one off and one on. Only the one going on stores
        // its index, so the order of the two signals does not matter. k is copied, as the loop is
        // over when a click comes.
        connect(items_[size_t(k)], &QRadioButton::toggled, this, [this, k](bool on) {
            if (on) Form.RadioGroup1ItemIndex = k;
        });
    }
    top->addWidget(group);
    execute_ = AddRunButton(top, "Load PDB and Execute");
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm116::Mirror() {
    for (int k = 0; k < 2; ++k) {
        // Blocked so that copying the form into a button is not taken for a user's choice. Qt
        // ignores unchecking the current button of an exclusive set; checking the other one is
        // what clears it.
        const QSignalBlocker b(items_[size_t(k)]);
        items_[size_t(k)]->setChecked(Form.RadioGroup1ItemIndex == k);
    }
    ShowWaitsFor(execute_, Form.Button1Enabled, kWaitsForPdbToolRun);
}

void OpenTForm116(WindowHost& host) { OpenPdbFormWindow<TForm116>(host); }

}  // namespace vx
