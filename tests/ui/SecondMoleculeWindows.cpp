// The windows of a second molecule: a PDB file appended from the File menu,
// moved and tilted with the placement window's bars and cancelled back; files
// dropped from the desktop on the two drop windows; a Molfile and a Mol2 file
// of one compound compared side by side in two colours.
#include <QAbstractButton>
#include <QCheckBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QScrollBar>
#include <QUrl>
#include <QtTest>
#include <cmath>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "app/ui/MainWindow.h"
#include "session/Session.h"

using namespace vx;

namespace {

// Checks three ways of bringing a second molecule into the model: the file dialog, dropped files
// to append, and a pair of files to compare. The tests share this two-atom molecule, which lies on
// the x axis with its first atom at the origin, so expected coordinates follow by hand. Loading it
// twice gives four atoms, of which indices 2 and 3 belong to the second copy. Windows are looked
// up by object name after each menu choice, and their effect is read from the session's molecule,
// the menu state and, in the last test, the painted pixels.
const char* kEthane =
    "HETATM    1  C1  ETH     1       0.000   0.000   0.000\r\n"
    "HETATM    2  C2  ETH     1       1.540   0.000   0.000\r\n"
    "CONECT    1    2\r\nCONECT    2    1\r\nEND\r\n";

QStringList Listed(QWidget* form) {
    QStringList names;
    auto* list = form->findChild<QListWidget*>("ListBox1");
    // The test on list in the condition makes a form without the list box give an empty result
    // instead of a crash.
    for (int i = 0; list && i < list->count(); ++i) names << list->item(i)->text();
    return names;
}

}  // namespace

class SecondMoleculeWindows : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    QString Ethane(const QString& name) {
        const QString p = dir_.filePath(name);
        vxtest::WriteFile(p, kEthane);
        return p;
    }
    QWidget* Form(const char* name) {
        // Only visible direct children count. A window that has been closed but not yet deleted is
        // therefore reported as absent, which is what the waits on !Form(...) rely on.
        for (QWidget* w : w_->findChildren<QWidget*>(name, Qt::FindDirectChildrenOnly))
            if (w->isVisible()) return w;
        return nullptr;
    }

private slots:
    void init() { QVERIFY(OpenMainWindow(700, 600)); }
    void cleanup() { CloseMainWindow(); }

    void appendedMoleculeMovesAndCancelsBack() {
        w_->CommandLineWakeUp(Ethane("first.pdb"));
        // Queued before the menu item is chosen, because the file question is answered from this
        // list while the item runs.
        s_->scripted().fileNames.push_back(Ethane("second.pdb").toStdString());
        w_->ChooseMenuItem("Rendezvous2");
        QCOMPARE(s_->Mol.MaxAtmNum, 4);
        QWidget* form = Form("Form18");
        QVERIFY(form);
        QVERIFY(!w_->Action("AdjustRelativeDistance1")->isEnabled());
        QVERIFY(w_->Action("ShowCoordinateAxis1")->isChecked());
        // Copies taken before any bar moves; Cancel is measured against them.
        const std::vector<double> x = s_->Mol.AtomX, y = s_->Mol.AtomY;

        // The bar counts hundredths, so 250 means 2.5. Atom 3 starts at x = 0 and lands on 2.5,
        // while atom 1 of the first molecule must stay where it was.
        form->findChild<QScrollBar*>("ScrollBar1")->setValue(250);
        QCOMPARE(form->findChild<QLineEdit*>("Edit1")->text(), QString("2.5"));
        QVERIFY(std::fabs(s_->Mol.AtomX[2] - 2.5) < 1e-9);
        QCOMPARE(s_->Mol.AtomX[0], x[0]);
        // Atom 4 lies 1.54 along x from atom 3, so a quarter turn with atom 3 as pivot puts it at
        // y = 1.54. A pivot in the middle of the bond would give only 0.77.
        form->findChild<QScrollBar*>("ScrollBar6")->setValue(90);
        QVERIFY(std::fabs(s_->Mol.AtomY[3] - 1.54) < 1e-9);  // a quarter turn about the centre point
        form->findChild<QCheckBox*>("CheckBox3")->setChecked(true);
        QVERIFY(s_->Menu.Checked("DifferentColorforEachMolecule1"));

        QTest::mouseClick(form->findChild<QAbstractButton*>("Button2"), Qt::LeftButton);  // Cancel
        // The vectors are compared for exact equality, so moving the atoms back by arithmetic that
        // leaves a rounding error would fail here.
        QCOMPARE(s_->Mol.AtomX, x);
        QCOMPARE(s_->Mol.AtomY, y);
        QTRY_VERIFY(!Form("Form18"));
        QVERIFY(w_->Action("AdjustRelativeDistance1")->isEnabled());
        QVERIFY(!w_->Action("ShowCoordinateAxis1")->isChecked());
    }

    void twoFileWindowTakesTwoOfThreeDroppedFiles() {
        w_->ChooseMenuItem("LoadTwoFilesforGeometryComparison1");
        QWidget* form = Form("Form111");
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QString("Load Two Files for Geometric Comparison"));
        auto* load = form->findChild<QAbstractButton*>("Button1");
        const QStringList three = {Ethane("a.pdb"), Ethane("b.pdb"), Ethane("c.pdb")};
        vxtest::DropFiles(form, three);
        // Three files arrive in one drop and the first two are kept in the order given.
        QCOMPARE(Listed(form), three.mid(0, 2));
        QVERIFY(load->isEnabled());
        // The list is full now, so a further drop must leave it at two entries.
        vxtest::DropFiles(form, {three[2]});
        QCOMPARE(Listed(form).size(), 2);
        auto* list = form->findChild<QListWidget*>("ListBox1");
        list->item(0)->setSelected(true);
        QTest::mouseClick(form->findChild<QAbstractButton*>("Button2"), Qt::LeftButton);  // Delete Selected Item(s)
        // Removing a.pdb leaves b.pdb alone, and with one file the load button goes off again; the
        // next drop brings the pair back to two.
        QCOMPARE(Listed(form), QStringList{three[1]});
        QVERIFY(!load->isEnabled());
        vxtest::DropFiles(form, {three[2]});
        QVERIFY(load->isEnabled());
        QTest::mouseClick(form->findChild<QAbstractButton*>("Button4"), Qt::LeftButton);  // Delete All
        QVERIFY(Listed(form).isEmpty());
        QVERIFY(!load->isEnabled());
        QTest::mouseClick(form->findChild<QAbstractButton*>("Button3"), Qt::LeftButton);  // Close
        QTRY_VERIFY(!Form("Form111"));
        QVERIFY(w_->Action("LoadTwoFilesforGeometryComparison1")->isEnabled());
    }

    void secondDropOnTheAppendWindowReplacesTheName() {
        w_->CommandLineWakeUp(Ethane("first.pdb"));
        w_->ChooseMenuItem("Rendezvous");
        QWidget* form = Form("Form133");
        QVERIFY(form);
        QVERIFY(!w_->Action("Rendezvous2")->isEnabled());
        vxtest::DropFiles(form, {Ethane("a.pdb"), Ethane("b.pdb")});
        // This window holds one name: of two files dropped together the first is taken, and a
        // later drop replaces it rather than adding to it.
        QCOMPARE(Listed(form), QStringList{dir_.filePath("a.pdb")});
        vxtest::DropFiles(form, {dir_.filePath("b.pdb")});
        QCOMPARE(Listed(form), QStringList{dir_.filePath("b.pdb")});
        QTest::mouseClick(form->findChild<QAbstractButton*>("Button1"), Qt::LeftButton);  // Load and Append
        QCOMPARE(s_->Mol.MaxAtmNum, 4);
        // Appending changes the atoms but not the identity of the model, so the current file and
        // the title still name the first molecule.
        QCOMPARE(s_->Load.CurrentFileName, dir_.filePath("first.pdb").toStdString());
        QVERIFY(w_->windowTitle().endsWith("first.pdb"));
        QTRY_VERIFY(!Form("Form133"));
        // A successful append closes the drop window and leads straight to the placement window.
        QVERIFY(Form("Form18"));
        QVERIFY(w_->Action("Rendezvous2")->isEnabled());
    }

    void molfileAndMol2OfOneCompoundSideBySideInTwoColours() {
        if (!vxtest::HaveSharedData()) QSKIP("shared data folder absent");
        w_->ChooseMenuItem("LoadTwoFilesforGeometryComparison1");
        QWidget* form = Form("Form111");
        vxtest::DropFiles(form, {QString::fromStdString(vxtest::SharedData("mol/mol24.mol").string()),
                    QString::fromStdString(vxtest::SharedData("mol2/mol24.mol2").string())});
        QTest::mouseClick(form->findChild<QAbstractButton*>("Button1"), Qt::LeftButton);
        QCOMPARE(s_->Mol.MaxAtmNum, 82);
        // Unlike an append, loading a pair for comparison does not open the placement window; it
        // has to be chosen from the menu below.
        QVERIFY(!Form("Form18"));
        QVERIFY(w_->Action("CalculateRMSD1")->isEnabled());
        // The two molecules (one upon the other) set apart, in red and light green.
        w_->ChooseMenuItem("AdjustRelativeDistance1");
        QWidget* place = Form("Form18");
        QVERIFY(place);
        // At a hundredth per step this moves the second molecule by 6.0, so that neither one hides
        // the other's colour in the picture.
        place->findChild<QScrollBar*>("ScrollBar1")->setValue(600);
        place->findChild<QCheckBox*>("CheckBox3")->setChecked(true);
        QTest::mouseClick(place->findChild<QAbstractButton*>("Button1"), Qt::LeftButton);  // Apply
        QVERIFY(s_->Menu.Checked("DifferentColorforEachMolecule1"));
        const QImage img = vxtest::GrabViewAtWidgetSize(w_->View());
        bool red = false, green = false;
        // Every second pixel in both directions is a quarter of the picture, which is enough to
        // find patches of colour.
        for (int y = 0; y < img.height(); y += 2)
            for (int x = 0; x < img.width(); x += 2) {
                const QColor c = img.pixelColor(x, y);
                // One channel must be strong and both others weak, so white, greys and mixed
                // colours such as yellow count for neither molecule.
                red = red || (c.red() > 120 && c.green() < 60 && c.blue() < 60);
                green = green || (c.green() > 120 && c.red() < 60 && c.blue() < 60);
            }
        QVERIFY(red);
        QVERIFY(green);
    }
};

QTEST_MAIN(SecondMoleculeWindows)
#include "SecondMoleculeWindows.moc"
