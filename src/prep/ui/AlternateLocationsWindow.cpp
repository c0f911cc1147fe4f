/*
 * Builds a window of fixed explanatory text around two sample ATOM records, with one button that
 * runs the deletion. Its only changing part is that button: the click handler from AddRunButton
 * clears Button1Enabled, calls Mirror to show this, and then runs the form's Button1Click. The
 * opener calls the form's Open before the first Mirror, so the button starts out in the state the
 * form gives it.
 */
#include "prep/ui/AlternateLocationsWindow.h"

#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

#include "session/Session.h"
#include "session/ui/WaitsFor.h"

namespace vx {

namespace {

// The default white suits the dark red window; labels on the white panel have to pass "black" to
// be readable.
QLabel* AltLocText(QWidget* parent, const char* name, const QString& text, const char* colour = "white") {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setStyleSheet(QString("color: %1;").arg(colour));
    return l;
}

}  // namespace

TForm115::TForm115(WindowHost& host)
    : PdbFormWindow(host, "Form115", "Delete Alternate Location in PDB", QColor(128, 0, 0)) {
    auto* top = new QVBoxLayout(this);
    top->addWidget(AltLocText(this, "Label1",
                              "When an atom is provided in more than one position, \n"
                              "a non-blank character \n"
                              "(column 17 in ATOM record)\n"
                              "is used as the alternate location indicator for each of the positions."));
    top->addWidget(AltLocText(this, "Label2", "Example ( 1aie.pdb )"));
    auto* panel = new QFrame(this);
    panel->setObjectName("Panel1");
    // The style is tied to the object name because QLabel is itself a QFrame: a plain QFrame rule
    // would also reach the labels inside the panel.
    panel->setStyleSheet("QFrame#Panel1 { background-color: white; }");
    auto* col = new QVBoxLayout(panel);
    auto* sample = new QLabel(
        "         1         2         3         4  \n"
        "123456789012345678901234567890123456789012345 (columns)\n"
        "ATOM     18  CD1ATYR A 327      16.886  14.518  -8.371\n"
        "ATOM     19  CD1BTYR A 327      14.840  15.316  -5.413",
        panel);
    sample->setObjectName("Label3");
    // The digit ruler lines up only in a fixed-pitch font. In "ATOM     18  CD1ATYR" the A after
    // CD1 then stands under column 17.
    sample->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    sample->setStyleSheet("color: black;");
    col->addWidget(sample);
    col->addWidget(AltLocText(panel, "Label4", "A and B in column 17 are the alternate location indicators.", "black"));
    top->addWidget(panel);
    top->addWidget(AltLocText(this, "Label5",
                              "This PDB utility will pick up the first alternate location and delete the other.\n"
                              "In the above example, ATOM 19 will be deleted."));
    execute_ = AddRunButton(top, "Load PDB and Execute");
    top->addWidget(
        AltLocText(this, "Label6", "Please note that CONECT record ( if any ) will also be deleted.", "yellow"));
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm115::Mirror() { ShowWaitsFor(execute_, Form.Button1Enabled, kWaitsForPdbToolRun); }

void OpenTForm115(WindowHost& host) { OpenPdbFormWindow<TForm115>(host); }

}  // namespace vx
