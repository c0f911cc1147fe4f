// "NMR Data Viewer": opened from its menu item after a Gaussian NMR load (the
// item and both NMR loaders disabled), a reference chosen from the list,
// "Save As" through the scripted dialog, and the close enabling the items;
// the molecule's file name stays.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "app/ui/MainWindow.h"
#include "common/FileText.h"
#include "results/viewers/ui/NmrDataViewerWindow.h"
#include "session/Session.h"

using namespace vx;

// Drives the NMR viewer through one chained scenario in a real main window, which is opened and
// closed around the test slot. The load fills the session's shieldings, the viewer shows shifts
// computed from them, the chosen reference changes those shifts, and the saved text is read back
// from disk. File dialogs take their answers from the session's scripted names, so each path is
// pushed before the action that asks for it.
class NmrDataViewerWindow : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    const char* items_[3] = {"NMRDataViewer1", "LoadWinGamessOutputforGIAOChemicalShiftShieldingTensor1",
                             "LoadGaussianOutputforNMRShieldingTensor1"};

private slots:
    // A failed check here makes Qt Test skip the test function, so the scenario does not start
    // without its window.
    void init() { QVERIFY(OpenMainWindow(600, 500)); }
    void cleanup() { CloseMainWindow(); }

    void openChooseSaveClose() {
        if (!vxtest::HaveSharedData()) QSKIP("shared data folder is absent");
        s_->scripted().fileNames.push_back(vxtest::SharedData("gaussian/dvb_nmr.log").string());
        w_->Action("LoadGaussianOutputforNMRShieldingTensor1")->trigger();
        QCOMPARE(s_->Nmr.NMRShielding.size(), size_t(10));
        // Taken after the load, as the baseline for the two later checks that neither saving nor
        // closing changes the molecule's file name.
        const std::string own = s_->Load.CurrentFileName;

        // Closing may delete the form. QPointer then becomes null, which the wait after close()
        // relies on.
        QPointer<TForm53> form = vxtest::WindowOpenedBy<TForm53>(*w_, "NMRDataViewer1", "Form53");
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QString("NMR Data Viewer"));
        for (const char* item : items_) QVERIFY2(!w_->Action(item)->isEnabled(), item);
        auto* combo = form->findChild<QComboBox*>("ComboBox1");
        auto* memo1 = form->findChild<QPlainTextEdit*>("Memo1");
        auto* memo2 = form->findChild<QPlainTextEdit*>("Memo2");
        QVERIFY(combo && memo1 && memo2);
        QCOMPARE(combo->count(), 20);
        QCOMPARE(combo->currentText(), QString("Custom1"));
        QCOMPARE(form->findChild<QLineEdit*>("Edit1")->text(), QString("199.9853"));
        // Each shift is the reference minus the atom's shielding: 199.9853 - 85.8973 puts atom 1
        // at about 114.0880, so the reference 182.4656 chosen below gives about 68.3776.
        QCOMPARE(memo1->toPlainText().split('\n').first(), QString("    1     85.8973"));
        QCOMPARE(memo2->toPlainText().split('\n').size(), 10);

        // Every control lies inside the window, which fits the screen.
        const QRect screen = form->screen()->availableGeometry();
        QVERIFY(form->frameGeometry().width() <= screen.width() && form->frameGeometry().height() <= screen.height());
        // Direct children only, because geometry() is relative to the parent widget and can be
        // compared with the form's rect() for that level alone.
        for (QWidget* c : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(form->rect().contains(c->geometry()), qPrintable(c->objectName()));
        for (QLabel* l : form->findChildren<QLabel*>())
            QVERIFY2(l->sizeHint().width() <= l->width() + 1, qPrintable(l->objectName()));

        // Choosing an item fills the boxes and recomputes the lists.
        combo->setCurrentIndex(combo->findText("B3LYP/6-311+G(2d, p)"));
        QCOMPARE(form->findChild<QLineEdit*>("Edit1")->text(), QString("182.4656"));
        QCOMPARE(form->findChild<QLineEdit*>("Edit2")->text(), QString("31.8221"));
        // Two spaces, not an empty string; the comparison is exact.
        QCOMPARE(form->findChild<QLineEdit*>("Edit3")->text(), QString("  "));
        QCOMPARE(memo1->toPlainText().split('\n').first(),
                 QString("    1     %1").arg(182.4656 - s_->Nmr.NMRShielding[0], 0, 'f', 4));

        // "Save As" through the scripted dialog.
        const QString path = dir_.filePath("shifts.txt");
        s_->scripted().fileNames.push_back(path.toStdString());
        QTest::mouseClick(form->findChild<QPushButton*>("Button1"), Qt::LeftButton);
        StringList lines;
        QVERIFY(LoadLines(path.toStdString(), lines));
        QCOMPARE(QString::fromStdString(lines[1]), QString("Absolute Shielding Value of TMS : 182.4656"));
        QVERIFY(std::find(lines.begin(), lines.end(), "1H NMR H-H Coupling Constants, J (Hz)") != lines.end());
        QCOMPARE(s_->Load.CurrentFileName, own);

        form->close();
        QApplication::processEvents();
        // Either outcome of the close passes: the form destroyed or merely hidden.
        QTRY_VERIFY(!form || !form->isVisible());
        for (const char* item : items_) QVERIFY2(w_->Action(item)->isEnabled(), item);
        QCOMPARE(s_->Load.CurrentFileName, own);
    }
};

QTEST_MAIN(NmrDataViewerWindow)
#include "NmrDataViewerWindow.moc"
