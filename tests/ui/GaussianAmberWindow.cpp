// "Gaussian/AMBER Utility for Polypeptide" on the screen: Tools >
// "Gaussian/AMBER Utility" opens it (item disabled, Make disabled, every
// control inside the window), Browse picks a PDB file, Make writes
// "<name>_GAATPC.txt" beside it, and Close enables the item again.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include "UiTestSupport.h"
#include "inputs/ui/GaussianAmberWindow.h"

using namespace vx;

// Drives the window through one full use on a three-atom PDB file, with the file dialog's answer
// scripted in the session. The fixture opens the main window before the test and closes it after.
// The steps depend on each other: Browse fills the name and enables Make, and Make writes the file
// that is compared byte for byte.
class GaussianAmberWindow : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    TForm143* Open() { return vxtest::WindowOpenedBy<TForm143>(*w_, "GaussianAMBERUtility1", "Form143"); }

private slots:
    void init() { QVERIFY(OpenMainWindow(800, 600)); }
    void cleanup() { CloseMainWindow(); }

    void browseMakeAndClose() {
        auto* form = Open();
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QString("Gaussian/AMBER Utility for Polypeptide"));
        QVERIFY(!w_->Action("GaussianAMBERUtility1")->isEnabled());
        auto* make = form->findChild<QPushButton*>("Button2");
        QCOMPARE(make->text(), QString("Make AMBER Atom Type and Partial Charge for Gaussian"));
        QVERIFY(!make->isEnabled());
        // ChildOutside gives a null string when every control fits; otherwise its text becomes the
        // failure message.
        const QString outside = vxtest::ChildOutside(form, true);
        QVERIFY2(outside.isNull(), qPrintable(outside));
        QVERIFY(form->width() <= 1600 && form->height() <= 1200);

        QVERIFY(QDir().mkpath(dir_.filePath("prot")));
        const QString pdb = dir_.filePath("prot/ala.pdb");
        // Two ATOM records and one HETATM, so the output must cover the water as well as the
        // residue.
        QVERIFY(vxtest::WriteFile(pdb,
                                  "ATOM      1  N   ALA A   1       0.000   0.000   0.000  1.00  0.00           N\n"
                                  "ATOM      2  CB  ALA A   1       1.000   0.000   0.000  1.00  0.00           C\n"
                                  "HETATM    3  O   HOH W   2       2.000   0.000   0.000  1.00  0.00           O\n"));
        // The answer has to be in place before the click, because Browse asks for the file name
        // during it.
        s_->scripted().fileNames = {pdb.toStdString()};
        QTest::mouseClick(form->findChild<QPushButton*>("Button1"), Qt::LeftButton);
        QCOMPARE(form->findChild<QLineEdit*>("Edit1")->text(), pdb);
        QCOMPARE(form->findChild<QLineEdit*>("Edit2")->text(), QString("ala"));
        QVERIFY(make->isEnabled());
        QTest::mouseClick(make, Qt::LeftButton);
        QCOMPARE(s_->log.Lines().back(), std::string("Done."));
        QFile out(dir_.filePath("prot/ala_GAATPC.txt"));
        QVERIFY(out.open(QIODevice::ReadOnly));
        // Each line is "-type-charge" with the charge's own minus sign, hence the double dash.
        // "-N--0.4157" has 10 characters and ends in a space, which brings it to the 11 of
        // "-CT--0.1825". The line ends are CRLF although the input had LF.
        QCOMPARE(QString::fromLatin1(out.readAll()), QString("-N--0.4157 \r\n-CT--0.1825\r\n-OW--0.8340\r\n"));
        QVERIFY(make->isEnabled());

        // The QPointer turns null when the window is destroyed, which may happen after the click
        // returns, so the check below polls it and the plain pointer is not used again.
        QPointer<TForm143> alive(form);
        QTest::mouseClick(form->findChild<QPushButton*>("Button3"), Qt::LeftButton);
        QTRY_VERIFY(alive.isNull());
        QVERIFY(w_->Action("GaussianAMBERUtility1")->isEnabled());
    }
};

QTEST_MAIN(GaussianAmberWindow)
#include "GaussianAmberWindow.moc"
