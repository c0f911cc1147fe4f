// A structure saved as ".vcc" from File > Save As, changed, reloaded from
// File > Load New Structure: the saved molecule comes back; Save carries
// Ctrl+S and is enabled once the model has a file.
#include <QAction>
#include <QFile>
#include <QtTest>

#include "UiTestSupport.h"
#include "session/Session.h"
#include "app/ui/MainWindow.h"

using namespace vx;

class SaveAndReload : public QObject {
    Q_OBJECT
private slots:
    void saveAsVccThenReloadFromTheMenu() {
        QTemporaryDir dir;
        const QString pdb = dir.filePath("ligand.pdb");
        QVERIFY(vxtest::WriteFile(pdb,
                                  "HETATM    1  C1  LIG A   1       0.000   0.000   0.000  1.00  0.00           C\r\n"
                                  "HETATM    2  O1  LIG A   1       1.230   0.000   0.000  1.00  0.00           O\r\n"
                                  "HETATM    3 CL1  LIG A   1      -1.760   0.000   0.000  1.00  0.00          CL\r\n"
                                  "CONECT    1    2    3\r\nCONECT    2    1\r\nCONECT    3    1\r\nEND\r\n"));

        Session s(dir.path().toStdString());
        TMainForm w(s, nullptr, false);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* save = w.findChild<QAction*>("Save");
        QVERIFY(save);
        QCOMPARE(save->shortcut(), QKeySequence("Ctrl+S"));
        QVERIFY(!save->isEnabled());

        w.CommandLineWakeUp(pdb);
        QCOMPARE(s.Mol.MaxAtmNum, 3);
        QVERIFY(save->isEnabled());

        const QString vcc = dir.filePath("ligand.vcc");
        s.scripted().fileNames = {vcc.toStdString()};
        auto* saveAs = w.findChild<QAction*>("SaveAsVCC");
        QVERIFY(saveAs);
        saveAs->trigger();
        QVERIFY(QFile::exists(vcc));
        QVERIFY(w.windowTitle().endsWith(vcc.right(45)));

        // The view's model changes; the menu brings the saved one back.
        s.Mol.AtomX[1] = 9.0;
        s.scripted().fileNames = {vcc.toStdString()};
        auto* load = w.findChild<QAction*>("LoadNewVCC1");
        QVERIFY(load);
        load->trigger();
        QCOMPARE(s.Mol.MaxAtmNum, 3);
        QCOMPARE(s.Mol.BondCount, 2);
        QCOMPARE(s.Mol.AtomX[1], 1.23);
        QCOMPARE(QString::fromStdString(s.Mol.AtomElement[2]), QString("CL"));
        QVERIFY(s.Mol.LongCoordsValid);
        QVERIFY(save->isEnabled());

        // Save rewrites the reloaded file in its own format.
        s.Mol.LongX[0] = 0.5;
        save->trigger();
        QFile back(vcc);
        QVERIFY(back.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = back.readAll().split('\n');
        QVERIFY(lines.size() >= 3);
        QVERIFY(lines[2].startsWith("  C      1     0.5000000000"));
    }
};

QTEST_MAIN(SaveAndReload)
#include "SaveAndReload.moc"
