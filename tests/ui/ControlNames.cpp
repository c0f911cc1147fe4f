// Every control a window shows is named after the label beside it, whoever
// built the window: one window with the layouts the program's windows use,
// each control's name as the accessibility interface gives it (a list's name
// never its value), a name following its label's text, and a control with no
// label beside it left to its window's code.
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

#include "UiTestSupport.h"

using namespace vx;

namespace {

QString Name(QWidget* c) { return QAccessible::queryAccessibleInterface(c)->text(QAccessible::Name); }

template <class W>
W* Add(QLayout* l, W* w) {
    l->addWidget(w);
    return w;
}

}  // namespace

class ControlNamesTest : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

private slots:
    void init() { QVERIFY(OpenMainWindow(400, 300)); }
    void cleanup() { CloseMainWindow(); }

    void eachControlTakesTheNameOfTheLabelBesideIt() {
        auto* w = new QWidget(w_.get(), Qt::Tool);
        auto* top = new QVBoxLayout(w);

        // A grid: a bar row (the bar and its box share the row's label), and
        // a row of two columns, whose second box takes no label of the first.
        auto* grid = new QGridLayout;
        top->addLayout(grid);
        grid->addWidget(new QLabel("Red"), 0, 0);
        auto* bar = new QScrollBar(Qt::Horizontal);
        grid->addWidget(bar, 0, 1);
        auto* red = new QLineEdit("128");
        grid->addWidget(red, 0, 2);
        grid->addWidget(new QLabel("Width"), 1, 0);
        auto* width = new QLineEdit("3");
        grid->addWidget(width, 1, 1);
        auto* beside = new QLineEdit("4");
        grid->addWidget(beside, 1, 2);

        // A row: two labels side by side; a list named by its label, not by
        // its value; a "/" that names nothing.
        auto* row = new QHBoxLayout;
        top->addLayout(row);
        row->addWidget(new QLabel("PDB2"));
        row->addWidget(new QLabel("(Water)"));
        auto* pdb2 = Add(row, new QLineEdit);
        row->addWidget(new QLabel("Charge"));
        auto* charge = Add(row, new QComboBox);
        charge->setEditable(true);
        charge->addItems({"0", "1"});
        row->addWidget(new QLabel("/"));
        auto* afterSlash = Add(row, new QComboBox);
        afterSlash->addItems({"6-31g"});

        // A caption of two lines over a multi-line box, in a widget of its own.
        auto* caption = new QWidget;
        auto* lines = new QVBoxLayout(caption);
        lines->addWidget(new QLabel("Route section"));
        lines->addWidget(new QLabel("( # lines )"));
        auto* captioned = new QHBoxLayout;
        top->addLayout(captioned);
        captioned->addWidget(caption);
        auto* route = Add(captioned, new QPlainTextEdit("# RHF"));

        // In a group box, the row's label and not the group's title.
        auto* group = new QGroupBox("Light 1");
        top->addWidget(group);
        auto* groupRow = new QHBoxLayout(group);
        groupRow->addWidget(new QLabel("Green"));
        auto* green = Add(groupRow, new QLineEdit("7"));

        // A box a check box before it puts to use; a table under its label;
        // a box named by its window's code.
        auto* checked = new QHBoxLayout;
        top->addLayout(checked);
        checked->addWidget(new QCheckBox("Eij-Ei-Ej"));
        auto* threshold = Add(checked, new QLineEdit("1.0"));
        top->addWidget(new QLabel("Atoms"));
        auto* table = Add(top, new QTableWidget(2, 2));
        auto* own = Add(top, new QLineEdit);
        own->setAccessibleName("Checkpoint file");

        // Controls placed by their coordinates: the label to the left in the
        // line, else the one just above.
        auto* placed = new QWidget;
        placed->setFixedSize(300, 80);
        top->addWidget(placed);
        (new QLabel("Frequency", placed))->setGeometry(4, 4, 80, 20);
        auto* frequency = new QLineEdit("1650.3", placed);
        frequency->setGeometry(120, 4, 80, 20);
        (new QLabel("Frame #", placed))->setGeometry(4, 30, 80, 16);
        auto* frame = new QLineEdit("1", placed);
        frame->setGeometry(4, 48, 60, 20);

        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const struct {
            QWidget* control;
            QString name;
        } cases[] = {{bar, "Red"},
                     {red, "Red"},
                     {width, "Width"},
                     {beside, ""},
                     {pdb2, "PDB2 (Water)"},
                     {charge, "Charge"},
                     {afterSlash, ""},
                     {route, "Route section ( # lines )"},
                     {green, "Green"},
                     {threshold, "Eij-Ei-Ej value"},
                     {table, "Atoms"},
                     {own, "Checkpoint file"},
                     {frequency, "Frequency"},
                     {frame, "Frame #"}};
        for (const auto& c : cases) QCOMPARE(Name(c.control), c.name);
        QCOMPARE(QAccessible::queryAccessibleInterface(charge)->text(QAccessible::Value), QString("0"));

        // A name kept by the label follows its text.
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->text() == "Width") l->setText("Line width");
        QCOMPARE(Name(width), QString("Line width"));
        delete w;
    }
};

QTEST_MAIN(ControlNamesTest)
#include "ControlNames.moc"
