// The MOPAC window as the user meets it: hydrogen peroxide loaded,
// Calculations > "MOPAC" opening "mopac Input Options" with the keyword line
// and the grid, "Z-Matrix" ticked and a cell of row 4 clicked (its atom and
// its three reference atoms boxed in yellow, red, green and blue in the
// view), a keyword set chosen in "MOPAC Custom Keywords", "Close" taking
// the marks and the numeric labels away, and Tab leaving the table.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

#include "UiTestSupport.h"
#include "inputs/ui/MopacWindow.h"

using namespace vx;

namespace {

void Press(QWidget* w, const char* button) {
    auto* b = w->findChild<QPushButton*>(button);
    QVERIFY(b);
    QVERIFY(b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
}

struct Atom {
    double x, y, z;
};
// Well apart, so that each atom's box stands alone in the picture.
const Atom kAtoms[4] = {{0, 0, 0}, {1.45, 0, 0}, {-0.6, 1.1, 0}, {2.05, -0.3, 1.0}};

}  // namespace

class MopacWindowTest : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    // Pixels of a mark's colour within 25 pixels of where the atom appears.
    int MarkNear(const QImage& img, const Atom& a, const QColor& mark) {
        const QPoint p = vxtest::ProjectToView(*s_, w_->View(), a.x, a.y, a.z);
        int n = 0;
        for (int py = p.y() - 25; py <= p.y() + 25; ++py)
            for (int px = p.x() - 25; px <= p.x() + 25; ++px)
                if (img.rect().contains(px, py) && vxtest::NearColor(img.pixelColor(px, py), mark, 40)) ++n;
        return n;
    }

private slots:
    void init() {
        const QString pdb = dir_.filePath("h2o2.pdb");
        QByteArray text;
        const char* names[4] = {"O1", "O2", "H1", "H2"};
        for (int i = 0; i < 4; ++i)
            text += QString("HETATM%1  %2 HOO     1    %3%4%5  1.00  0.00           %6\r\n")
                        .arg(i + 1, 5)
                        .arg(names[i], -3)
                        .arg(kAtoms[i].x, 8, 'f', 3)
                        .arg(kAtoms[i].y, 8, 'f', 3)
                        .arg(kAtoms[i].z, 8, 'f', 3)
                        .arg(QString(names[i]).left(1))
                        .toLatin1();
        QVERIFY(vxtest::WriteFile(pdb, text + "END\r\n"));
        QVERIFY(OpenMainWindow(700, 600));
        s_->Menu.SetChecked("AutoCentering", false);
        s_->Set.MOPACBase = dir_.path().toStdString();
        w_->CommandLineWakeUp(pdb);
        QCOMPARE(s_->Mol.MaxAtmNum, 4);
    }
    void cleanup() { CloseMainWindow(); }

    void zmatrixMarksKeywordsAndClose() {
        TForm61* f = vxtest::WindowOpenedBy<TForm61>(*w_, "MOPAC", "Form61");
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), QString("mopac Input Options"));
        QCOMPARE(f->findChild<QLineEdit*>("Edit1")->text(), QString("EF VECTORS MMOK CHARGE=0 GNORM=1.0"));
        QVERIFY(!w_->Action("MOPAC")->isEnabled());
        QVERIFY(w_->Action("ShowAtomNumber1")->isChecked());
        // Every control lies inside the window at the size it opens with.
        for (QWidget* c : f->findChildren<QWidget*>())
            if (c->isVisible() && !c->objectName().isEmpty() && c->parentWidget() == f)
                QVERIFY2(f->rect().contains(c->geometry()), qPrintable(c->objectName()));
        QTableWidget* grid = f->Grid();
        QCOMPARE(grid->rowCount(), 4);
        QCOMPARE(grid->item(1, 2)->text(), QString("   1.45000"));

        QTest::mouseClick(f->findChild<QCheckBox*>("CheckBox1"), Qt::LeftButton);
        QVERIFY(s_->Gamess.ZMatrixInputReady);
        QVERIFY(s_->Scene.ZMatrixConnectivityReady);
        QCOMPARE(grid->horizontalHeaderItem(2)->text(), QString("B. Length"));
        QCOMPARE(grid->item(3, 8)->text() + grid->item(3, 9)->text() + grid->item(3, 10)->text(), QString("213"));

        const QImage before = vxtest::GrabViewAtWidgetSize(w_->View());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(3, 2)).center());
        QVERIFY(s_->Scene.ZMatrixEditing);
        QCOMPARE(s_->Scene.GridPickCount, 3);
        const QImage after = vxtest::GrabViewAtWidgetSize(w_->View());
        after.save(dir_.filePath("marks.png"));
        struct Mark {
            int atom;
            QColor color;
        } marks[] = {{3, QColor(255, 255, 0)}, {1, QColor(255, 0, 0)}, {0, QColor(0, 255, 0)}, {2, QColor(0, 0, 255)}};
        for (const Mark& m : marks) {
            const int was = MarkNear(before, kAtoms[m.atom], m.color), now = MarkNear(after, kAtoms[m.atom], m.color);
            QVERIFY2(now > was + 10, qPrintable(QString("atom %1: %2 pixels of %3, %4 before")
                                                    .arg(m.atom + 1)
                                                    .arg(now)
                                                    .arg(m.color.name())
                                                    .arg(was)));
        }

        // A keyword set from "MOPAC Custom Keywords".
        Press(f, "Button3");
        auto* k = f->findChild<TForm62*>("Form62");
        QVERIFY(k);
        QVERIFY(QTest::qWaitForWindowExposed(k));
        QCOMPARE(k->windowTitle(), QString("MOPAC Custom Keywords"));
        QVERIFY(!f->findChild<QPushButton*>("Button3")->isEnabled());
        for (int i = 12; i < 20; ++i)
            QCOMPARE(k->findChild<QRadioButton*>(QString("RadioGroup1_%1").arg(i))->text(), QString());
        QCOMPARE(k->findChild<QLabel*>("Number20")->text(), QString("[20]"));
        QTest::mouseClick(k->findChild<QRadioButton*>("RadioGroup1_11"), Qt::LeftButton);
        QCOMPARE(f->findChild<QLineEdit*>("Edit1")->text(), QString("EF VECTORS MMOK CHARGE=0 GNORM=1.0 1SCF"));

        // "Close": both windows go, with the marks and the labels.
        Press(f, "Button2");
        QTRY_VERIFY(!w_->findChild<TForm61*>("Form61"));
        QVERIFY(!s_->Outside.Form61);
        QVERIFY(!s_->Gamess.ZMatrixInputReady);
        QVERIFY(!s_->Scene.ZMatrixConnectivityReady);
        QVERIFY(!s_->Scene.ZMatrixEditing);
        QVERIFY(!s_->Scene.ShowAtomNumbers);
        QVERIFY(!w_->Action("ShowAtomNumber1")->isChecked());
        QVERIFY(w_->Action("MOPAC")->isEnabled());
    }

    // Tab in a cell being edited keeps the typed text and moves on past the
    // table (going from cell to cell it would never leave it).
    void tabFromAnEditedCellKeepsItsTextAndLeavesTheTable() {
        TForm61* f = vxtest::WindowOpenedBy<TForm61>(*w_, "MOPAC", "Form61");
        QVERIFY(f);
        QTableWidget* grid = f->Grid();
        grid->setFocus();
        grid->setCurrentCell(1, 2);  // every cell is edited as it becomes current
        auto* editor = grid->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, "1.5");
        QTest::keyClick(editor, Qt::Key_Tab);
        QCOMPARE(grid->item(1, 2)->text().trimmed(), QString("1.5"));
        QWidget* focus = f->focusWidget();
        QVERIFY(focus && focus != grid && !grid->isAncestorOf(focus));
    }

    // "Z-Matrix" follows its box whichever way the box changes: through an
    // assistive tool (which toggles without a click) and from a program.
    void zmatrixFollowsEveryChangeOfItsBox() {
        TForm61* f = vxtest::WindowOpenedBy<TForm61>(*w_, "MOPAC", "Form61");
        QVERIFY(f);
        auto* box = f->findChild<QCheckBox*>("CheckBox1");
        QVERIFY(box && !box->isChecked());
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box);
        QVERIFY(a && a->actionInterface());
        a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(box->isChecked());
        QVERIFY(s_->Gamess.ZMatrixInputReady);
        QCOMPARE(f->Grid()->horizontalHeaderItem(2)->text(), QString("B. Length"));
        box->setChecked(false);
        QVERIFY(!s_->Gamess.ZMatrixInputReady);
        QVERIFY(f->Grid()->horizontalHeaderItem(2)->text() != QString("B. Length"));
    }
};

QTEST_MAIN(MopacWindowTest)
#include "MopacWindow.moc"
