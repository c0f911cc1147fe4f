// A closed-shell MOPAC 6 output with eigenvectors named on the command line:
// the worksheet tells of the orbitals found, and "$VEC/Molecular Orbital
// Viewer" opens at the HOMO of the valence count with its energy in eV.
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include "UiTestSupport.h"
#include "orbitals/ui/VecMOViewerWindow.h"
#include "session/Session.h"

using namespace vx;

class Mopac6OrbitalViewer : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

private slots:
    void init() { QVERIFY(OpenMainWindow(700, 600)); }
    void cleanup() { CloseMainWindow(); }

    void viewerOpensAtTheHomoInElectronVolts() {
        // Ethylene by AM1: twelve valence electrons in twelve orbitals.
        w_->CommandLineWakeUp(QString(VEXIL_TEST_DATA) + "/mopac6_closed12.out");
        QCOMPARE(s_->Mol.MaxAtmNum, 6);
        QVERIFY(s_->log.Contains("Molecular Orbitals from #1 to #12 have been found."));
        QVERIFY(s_->log.Contains("Use $VEC/Molecular Orbital Viewer to visualize them."));

        auto* viewer = vxtest::WindowOpenedBy<TVecMOViewerWindow>(*w_, "MolecularOrbitalViewer1", "Form22");
        QVERIFY(viewer);
        QCOMPARE(viewer->windowTitle(), QString("$VEC/Molecular Orbital Viewer"));
        QCOMPARE(viewer->findChild<QLabel*>("Label4")->text(), QString("cf. HOMO: #6"));
        QCOMPARE(viewer->findChild<QLineEdit*>("Edit1")->text(), QString("6"));
        QCOMPARE(viewer->findChild<QLabel*>("Label6")->text(), QString("eV"));
        QCOMPARE(viewer->findChild<QLineEdit*>("Edit4")->text(), QString("-19.49"));
        QCOMPARE(viewer->findChild<QLineEdit*>("Edit5")->text(), QString("---"));
    }
};

QTEST_MAIN(Mopac6OrbitalViewer)
#include "Mopac6OrbitalViewer.moc"
