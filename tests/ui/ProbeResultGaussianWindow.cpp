// "Gaussian NBO/PAA Visualizer" in the main window: the reading buttons wait
// for a folder, a steric reading of a made folder fills the vertex list and
// the value boxes, the donor-acceptor reading enables the direction choice,
// and closing gives the menu item back and hides the dots.
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "UiTestSupport.h"
#include "app/ui/MainWindow.h"
#include "common/FileText.h"
#include "nbo/ui/ProbeResultGaussianWindow.h"
#include "session/Session.h"

using namespace vx;

// Drives the window on job output it makes itself, so every expected number can be worked out from
// WriteResults. The fixture opens a fresh main window before each slot and closes it afterwards.
// The single test runs as one chain: the folder must be chosen before either reading, and the
// radio group is usable only after the second reading. State is checked both in the widgets and in
// the session, since the scene's dot settings and the form pointer live there.
class ProbeResultGaussianWindow : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    QTemporaryDir results_;

    // Three positions, two outputs with a steric line and a donor-acceptor
    // block (made by hand), the third missing.
    void WriteResults() {
        const std::string dir = results_.path().toStdString();
        StringList list;
        for (int k = 1; k <= 3; ++k) list.push_back(IntToStr(k) + ".gjf");
        SaveLines(dir + "/Vexil.ver", {"    0.000     0.000     0.000", "    1.000     0.000     0.000",
                                        "    2.000     0.000     0.000"});
        SaveLines(dir + "/NBOPAA_List.txt", list);
        for (int k = 1; k <= 2; ++k) {
            // The value sits in fixed columns: 54 blanks, then ten places with two decimals, so k
            // = 1 gives 2.50 ending at column 64. The padding to 80 then makes the line full
            // width.
            std::string da = std::string(54, ' ') + FormatFixed(2.5 * k, 10, 2);
            da.resize(80, ' ');
            std::string steric = " Total steric exchange energy:";
            steric.resize(33, ' ');
            // Only 1.out and 2.out are written while the list names three inputs, so the later
            // count of 3 in the combo box shows that a position without output still gets its
            // entry.
            SaveLines(dir + "/" + IntToStr(k) + ".out",
                      {steric + FormatFixed(1.25 * k, 9, 3), " from unit  1 to unit  2", da});
        }
    }

private slots:
    void init() { QVERIFY(OpenMainWindow(700, 600)); }
    void cleanup() { CloseMainWindow(); }

    void readingsFillTheBoxesAndCloseGivesTheItemBack() {
        WriteResults();
        auto* form = vxtest::WindowOpenedBy<TForm144>(*w_, "NBOonSESUtilities1", "Form144");
        QVERIFY(form);
        QVERIFY(!w_->Action("NBOonSESUtilities1")->isEnabled());
        auto* steric = form->findChild<QPushButton*>("Button2");
        auto* da = form->findChild<QPushButton*>("Button3");
        QVERIFY(!steric->isEnabled() && !da->isEnabled());
        // The answer must be queued before the click, because the folder question is asked while
        // the click is being handled.
        s_->scripted().fileNames.push_back(results_.path().toStdString());
        form->findChild<QPushButton*>("Button4")->click();
        QVERIFY(steric->isEnabled() && da->isEnabled());

        steric->click();
        auto* combo = form->findChild<QComboBox*>("ComboBox1");
        QCOMPARE(combo->count(), 3);
        QVERIFY(combo->isEnabled());
        QCOMPARE(form->findChild<QLabel*>("Label15")->text(), QString("Steric E."));
        QCOMPARE(form->findChild<QLineEdit*>("Edit1")->text(), QString("1.25"));
        QVERIFY(!form->findChild<QLineEdit*>("Edit2")->isEnabled());
        QVERIFY(!form->findChild<QGroupBox*>("RadioGroup1")->isEnabled());
        // Index 1 is the second position, whose output holds 1.25 * 2 = 2.500; the box shows it
        // without trailing zeros.
        combo->setCurrentIndex(1);
        QCOMPARE(form->findChild<QLineEdit*>("Edit1")->text(), QString("2.5"));
        QVERIFY(QFile::exists(results_.filePath("StericEnergies.txt")));

        da->click();
        auto* group = form->findChild<QGroupBox*>("RadioGroup1");
        QVERIFY(group->isEnabled());
        group->findChildren<QRadioButton*>()[1]->click();
        QCOMPARE(s_->Scene.Styles.PAAProbeColor, s_->ProbeResults.PAAProbeColor3);
        QVERIFY(s_->Scene.Styles.ShowPAADots);

        // The guard turns null if the form is deleted, so the wait below accepts a deleted form as
        // well as a hidden one and never touches a dangling pointer.
        const QPointer<TForm144> guard(form);
        form->findChild<QPushButton*>("Button1")->click();
        QTRY_VERIFY(!guard || !guard->isVisible());
        QVERIFY(!s_->Scene.Styles.ShowPAADots);
        QVERIFY(w_->Action("NBOonSESUtilities1")->isEnabled());
        QVERIFY(!s_->ProbeResults.Form144);
    }
};

QTEST_MAIN(ProbeResultGaussianWindow)
#include "ProbeResultGaussianWindow.moc"
