// A PDB file named on the command line is loaded and shown; two clicks in
// "Interatomic Distance" mode write the distance line into the worksheet.
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <cmath>

#include "UiTestSupport.h"
#include "session/Session.h"
#include "app/ui/ApplicationForms.h"
#include "app/ui/MainWindow.h"
#include "app/ui/WorksheetWindow.h"
#include "model/ui/DistanceWarningWindow.h"
#include "render/ViewMath.h"
#include "render/ui/MainView.h"

using namespace vx;

// Loads small PDB files written on the spot through the command-line entry and checks what reaches
// the model, the worksheet and the warning window. Each test builds its own folder, session and
// main window, in that order, because the window works on the session and the session on the
// folder; as locals they are destroyed in reverse. Atom positions are chosen so that the expected
// distance can be read off the x column.
class LoadAndMeasure : public QObject {
    Q_OBJECT

    QPoint Project(const Session& s, const MainView* view, double x, double y, double z) {
        return vxtest::ProjectToView(s, view, x, y, z);
    }

private slots:
    void commandLineFileThenTwoClicksMeasureTheDistance() {
        QTemporaryDir dir;
        const QString pdb = dir.filePath("pair.pdb");
        // PDB fields sit in fixed columns, so the blanks in these records matter. The atoms lie on
        // the x axis at -1.5 and 1.5, hence the 3.0000 expected below.
        QVERIFY(vxtest::WriteFile(pdb,
                                  "HETATM    1  O   HOH     1      -1.500   0.000   0.000  1.00  0.00           O\r\n"
                                  "HETATM    2  O   HOH     2       1.500   0.000   0.000  1.00  0.00           O\r\n"
                                  "END\r\n"));

        Session s(dir.path().toStdString());
        TMainForm w(s, nullptr, false);
        w.resize(700, 600);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.CommandLineWakeUp(pdb);
        QCOMPARE(s.Mol.MaxAtmNum, 2);
        // right(45) gives the whole path when it is shorter than that, so the check holds for
        // short and long temporary folders.
        QVERIFY(w.windowTitle().endsWith(pdb.right(45)));

        w.ChooseMenuItem("InteratomicDistance1");
        QVERIFY(s.Menu.Checked("InteratomicDistance1"));
        // repaint() draws before it returns, unlike update(), so the view is up to date when the
        // atoms are projected and clicked.
        w.View()->repaint();
        QTest::mouseClick(w.View(), Qt::LeftButton, Qt::NoModifier,
                          Project(s, w.View(), s.Mol.AtomX[0], s.Mol.AtomY[0], s.Mol.AtomZ[0]));
        QTest::mouseClick(w.View(), Qt::LeftButton, Qt::NoModifier,
                          Project(s, w.View(), s.Mol.AtomX[1], s.Mol.AtomY[1], s.Mol.AtomZ[1]));

        const QStringList lines = w.Worksheet()->Text().split('\n');
        QVERIFY(lines.contains("Selected Atom : #1"));
        QVERIFY(lines.contains("Selected Atom : #2"));
        // Only the start and end of the line are compared, which leaves the text between them free
        // to change.
        bool found = false;
        for (const QString& l : lines)
            found = found || (l.startsWith("Interatomic Distance") && l.endsWith("= 3.0000 Angstrom"));
        QVERIFY2(found, qPrintable(w.Worksheet()->Text()));
    }

    void nearlyCoincidingAtomsShowTheDistanceWarning() {
        QTemporaryDir dir;
        const QString pdb = dir.filePath("close.pdb");
        // Atoms 1 and 2 are 0.1 apart while atom 3 is at least 4.9 from both, so the warning has
        // to name 1 and 2.
        QVERIFY(vxtest::WriteFile(pdb,
                                  "HETATM    1  O   HOH     1       0.000   0.000   0.000  1.00  0.00           O\r\n"
                                  "HETATM    2  O   HOH     2       0.100   0.000   0.000  1.00  0.00           O\r\n"
                                  "HETATM    3  O   HOH     3       5.000   0.000   0.000  1.00  0.00           O\r\n"
                                  "END\r\n"));

        Session s(dir.path().toStdString());
        TMainForm w(s, nullptr, false);
        // Creates the warning window, which must exist before the file is loaded.
        CreateApplicationForms(w);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* form = w.findChild<TForm123*>("Form123");
        QVERIFY(form);
        QVERIFY(!form->isVisible());  // created hidden at start

        w.CommandLineWakeUp(pdb);
        // Visible as soon as the load returns, so the warning does not block the caller.
        QVERIFY(form->isVisible());
        QCOMPARE(form->findChild<QLabel*>("Label4")->text(), QString("1"));
        QCOMPARE(form->findChild<QLabel*>("Label5")->text(), QString("2"));
        QVERIFY(w.Worksheet()->Text().split('\n').contains("### Small Interatomic Distance Encountered! ###"));
        QTest::mouseClick(form->findChild<QPushButton*>("Button1"), Qt::LeftButton);
        // The button hides the window and does not delete it at once; the raw pointer is still
        // read here.
        QVERIFY(!form->isVisible());
    }
};

QTEST_MAIN(LoadAndMeasure)
#include "LoadAndMeasure.moc"
