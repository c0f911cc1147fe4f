// "Add Hydrogen Atoms to Nucleic Acid PDB" on the screen: opened from FMO >
// "PDB Utilities" (the item disabled while it is open), one run through the
// file dialogs that writes the hydrogenated DNA beside the input, the window
// closed afterwards with the item enabled again.
#include <QAbstractButton>
#include <QLabel>
#include <QtTest>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "app/ui/MainWindow.h"
#include "prep/ProteinHydrogensTestSupport.h"
#include "prep/ui/NucleicHydrogensWindow.h"
#include "common/FileText.h"
#include "session/Session.h"

using namespace vx;

// Runs the hydrogen-adding window once on a small DNA fragment built in memory, from the menu item
// to the file on disk. The input is written first, then both dialog answers are scripted, and one
// button click does the work. The result is judged by the window's disappearance, the session log
// and the hydrogen names read back.
class NucleicHydrogensWindow : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

private slots:
    void init() { QVERIFY(OpenMainWindow(700, 600)); }
    void cleanup() { CloseMainWindow(); }

    void oneRunWritesTheFileAndCloses() {
        QByteArray dna;
        // Runs parallel to xyz: entry k of both describes one atom. The loop bound 11 must change
        // with the two tables.
        const char* names[] = {"O5'", "C5'", "C4'", "O4'", "C3'", "O3'", "C2'", "C1'", "N9", "C8", "N7"};
        const double xyz[][3] = {{-2.9, 1.2, 0.4}, {-2.0, 2.2, 0.9}, {-0.6, 1.7, 1.1}, {-0.1, 1.1, -0.1},
                                 {-0.5, 0.6, 2.1}, {-1.0, 1.2, 3.3}, {0.9, 0.1, 1.9}, {1.1, 0.3, 0.4},
                                 {2.4, 0.9, 0.0}, {2.8, 2.2, 0.1}, {4.1, 2.4, -0.2}};
        for (int k = 0; k < 11; ++k)
            dna += vxtest::AtomLine("ATOM", k + 1, names[k], "DA", "A", 1, xyz[k][0], xyz[k][1], xyz[k][2]) + "\n";
        const QString input = dir_.filePath("dna.pdb");
        QVERIFY(vxtest::WriteFile(input, dna));

        const char* item = "AddHydrogenAtomstoNucleicAcidPDBbyATOMRecord1";
        auto* form = vxtest::WindowOpenedBy<TForm124>(*w_, item, "Form124");
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QString("Add Hydrogen Atoms to Nucleic Acid PDB"));
        QVERIFY(!w_->Action(item)->isEnabled());
        QCOMPARE(form->findChild<QLabel*>("Label1")->text(),
                 QString("Added hydrogens will be written in ATOM record format."));
        // A null string means no child was found outside; otherwise the text becomes the failure
        // message.
        const QString outside = vxtest::ChildOutside(form, false);
        QVERIFY2(outside.isNull(), qPrintable(outside));

        const std::string output = dir_.filePath("dna_H.pdb").toStdString();
        // Order matters: the input path answers the first dialog, the output path the second. The
        // assignment also drops any names scripted earlier.
        s_->scripted().fileNames = {input.toStdString(), output};
        // The window is destroyed after the run, so the raw form pointer must not be used past the
        // click; this guard turns null instead.
        QPointer<TForm124> alive(form);
        QTest::mouseClick(form->findChild<QAbstractButton*>("Button1"), Qt::LeftButton);
        QTRY_VERIFY(alive.isNull());
        QVERIFY(w_->Action(item)->isEnabled());
        QCOMPARE(s_->log.Lines().back(), std::string("Done."));
        StringList written;
        QVERIFY(LoadLines(output, written));
        const std::vector<std::string> h = vxtest::HydrogenNames(written, "1");
        // Input atoms are named with a prime (C5'), but the hydrogens come back with an asterisk.
        // The first belongs to C5', the last to C8 of the base.
        QCOMPARE(h.front(), std::string("1H5*"));
        QCOMPARE(h.back(), std::string("H8"));
    }
};

QTEST_MAIN(NucleicHydrogensWindow)
#include "NucleicHydrogensWindow.moc"
