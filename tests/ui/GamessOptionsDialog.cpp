// The GAMESS options dialog as the user meets it: a small molecule loaded,
// each dialog opened from the Calculations menu, a click carried into the
// dialog's rules, a list's text set by an assistive tool or by code running
// the list's rule once, the point group expanding the symmetry-unique atoms, the
// "MCSCF Options" window, and the close giving the menu items back.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <algorithm>
#include <cmath>

#include "session/Session.h"
#include "app/ui/MainWindow.h"
#include "gamess/GamessOptionsForm.h"
#include "gamess/ui/GamessOptionsWindow.h"
#include "gamess/ui/McscfOptionsWindow.h"
#include "UiTestSupport.h"

using namespace vx;

namespace {

QStringList Items(const QComboBox* box) {
    QStringList r;
    for (int i = 0; i < box->count(); ++i) r << box->itemText(i);
    return r;
}

// The contrast ratio of two colours as the accessibility guidelines define it
// (1 to 21; 4.5 reads as body text).
double Contrast(const QColor& a, const QColor& b) {
    auto luminance = [](const QColor& c) {
        auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

class GamessOptionsDialog : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<Session> s_;
    std::unique_ptr<TMainForm> w_;

    TForm12* OpenFrom(const char* item) {
        QAction* a = w_->Action(item);
        if (!a || !a->isEnabled()) return nullptr;
        a->trigger();
        auto* f = w_->findChild<TForm12*>("Form12");
        if (f && !QTest::qWaitForWindowExposed(f)) return nullptr;
        return f;
    }
    bool Gone() {
        for (int i = 0; i < 50 && w_->findChild<TForm12*>("Form12"); ++i) QTest::qWait(20);
        return !w_->findChild<TForm12*>("Form12") && !s_->Gamess.Form12;
    }
    void CheckMenuAfterClose() {
        QVERIFY(Gone());
        QVERIFY(w_->Action("Gamess1")->isEnabled());
        QVERIFY(w_->Action("WinGamess1")->isEnabled());
        QVERIFY(!w_->Action("SaveAsGamess")->isEnabled());
    }

private slots:
    void init() {
        const QString pdb = dir_.filePath("water.pdb");
        QVERIFY(vxtest::WriteFile(pdb, "HETATM    1  O   HOH     1       0.000   0.000   0.000  1.00  0.00           O\r\n"
                                       "HETATM    2  H1  HOH     1       0.957   0.000   0.000  1.00  0.00           H\r\n"
                                       "HETATM    3  H2  HOH     1      -0.240   0.927   0.000  1.00  0.00           H\r\n"
                                       "END\r\n"));
        s_ = std::make_unique<Session>(dir_.path().toStdString());
        w_ = std::make_unique<TMainForm>(*s_, nullptr, false);
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
        w_->CommandLineWakeUp(pdb);
        QCOMPARE(s_->Mol.MaxAtmNum, 3);
    }
    void cleanup() {
        w_.reset();
        s_.reset();
    }

    void fireflyDialogFromTheMenu() {
        QVERIFY(!w_->Action("SaveAsGamess")->isEnabled());
        TForm12* f = OpenFrom("Gamess1");
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), QString("Firefly (Windows Ver.) Input Options"));
        QCOMPARE(Items(f->findChild<QComboBox*>("ComboBox4")).last(), QString("RSURFACE"));
        auto* homo = f->findChild<QComboBox*>("ComboBox29");
        QCOMPARE(Items(homo), (QStringList{"0", "1", "2", "3", "4"}));
        QVERIFY(homo->isEnabled());
        QCOMPARE(f->findChild<QComboBox*>("ComboBox18")->currentText(), QString("B3LYP1"));
        QVERIFY(!w_->Action("Gamess1")->isEnabled());
        QVERIFY(!w_->Action("WinGamess1")->isEnabled());
        QVERIFY(w_->Action("SaveAsGamess")->isEnabled());

        // A click on $ELDENS runs its rule, which unchecks ICORBS.
        f->findChild<QCheckBox*>("CheckBox1")->click();
        QVERIFY(!s_->Gamess.Form12->CheckBox8.Checked);
        QVERIFY(!f->findChild<QCheckBox*>("CheckBox8")->isChecked());
        QCOMPARE(f->findChild<QComboBox*>("ComboBox17")->currentText(), QString("COARSE"));
        QVERIFY(!homo->isEnabled());

        // A DFTB set typed for Firefly is refused and the list shows "NONE" again.
        auto* dftb = f->findChild<QComboBox*>("ComboBox35");
        QTest::keyClicks(dftb->lineEdit(), "X");
        QCOMPARE(s_->scripted().messages.back(), std::string("DFTB is not supported in Firefly"));
        QCOMPARE(dftb->currentText(), QString("NONE"));

        QTest::mouseClick(f->findChild<QPushButton*>("Button2"), Qt::LeftButton);
        CheckMenuAfterClose();
    }

    // A list's text set through the accessibility interface (or by code)
    // reaches the form and runs the list's rule once: a DFTB set for Firefly
    // is refused with one message, and a group chosen so expands the atoms.
    void listsFollowTheirTextWhoeverSetsIt() {
        TForm12* f = OpenFrom("Gamess1");
        QVERIFY(f);
        auto* dftb = f->findChild<QComboBox*>("ComboBox35");
        QAccessibleInterface* text = vxtest::ListTextBox(dftb);
        QVERIFY(text);
        const size_t before = s_->scripted().messages.size();
        text->setText(QAccessible::Value, dftb->itemText(1));
        QCOMPARE(s_->scripted().messages.size(), before + 1);
        QCOMPARE(s_->scripted().messages.back(), std::string("DFTB is not supported in Firefly"));
        QCOMPARE(dftb->currentText(), QString("NONE"));

        auto* group = f->findChild<QComboBox*>("ComboBox27");
        group->setEditText("CNV");
        QCOMPARE(s_->Gamess.Form12->ComboBox27.Text, std::string("CNV"));
        QCOMPARE(f->findChild<QComboBox*>("ComboBox28")->currentText(), QString("2"));
    }

    void opensWithEveryPanelInViewAndDisabledTextLegible() {
        TForm12* f = OpenFrom("Gamess1");
        QVERIFY(f);
        QTest::qWait(50);
        const QStringList boxes = {"Box_CONTRL", "Box_STATPT", "Box_BASIS", "Box_SCF", "Box_SYSTEM",
                                   "Box_GUESS",  "Box_CUBE",   "Box_IRC",   "Box_DATA"};
        for (const QString& name : boxes) {
            auto* box = f->findChild<QWidget*>(name);
            QVERIFY2(box, qPrintable(name));
            const QRect inWindow(box->mapTo(f, QPoint(0, 0)), box->size());
            QVERIFY2(f->rect().contains(inWindow), qPrintable(name + " is not in view"));
            // Every disabled text of the panel against the panel's colour.
            const QColor panel = box->palette().color(QPalette::Window);
            for (QWidget* c : box->findChildren<QWidget*>()) {
                if (c->isEnabled()) continue;
                const bool input = qobject_cast<QComboBox*>(c) || qobject_cast<QLineEdit*>(c) ||
                                   qobject_cast<QPlainTextEdit*>(c);
                const QPalette& pal = c->palette();
                const QPalette::ColorRole fg = input ? QPalette::Text : QPalette::WindowText;
                const QColor text = pal.color(QPalette::Disabled, fg);
                const QColor ground = input ? pal.color(QPalette::Disabled, QPalette::Base) : panel;
                const QColor designGround = input ? pal.color(QPalette::Active, QPalette::Base) : panel;
                // As readable as body text, or as the panel's own text where its
                // colours give less.
                const double design = Contrast(pal.color(QPalette::Active, fg), designGround);
                QVERIFY2(Contrast(text, ground) >= std::min(4.5, design) - 1e-9,
                         qPrintable(name + " " + c->objectName() + ": " + text.name() + " on " + ground.name()));
            }
        }
        f->close();
        QVERIFY(Gone());
    }

    void gamessUSDialogFromTheMenu() {
        TForm12* f = OpenFrom("WinGamess1");
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), QString("GAMESS (Windows Ver.) Input Options"));
        QCOMPARE(Items(f->findChild<QComboBox*>("ComboBox4")).last(), QString("NMR"));
        auto* homo = f->findChild<QComboBox*>("ComboBox29");
        QCOMPARE(Items(homo), (QStringList{"0", "1", "2", "3", "4"}));
        QVERIFY(!homo->isEnabled());
        QVERIFY(!f->findChild<QPushButton*>("Button5")->isEnabled());

        f->close();  // the window's own close runs the same close handler
        CheckMenuAfterClose();
    }


    void pointGroupAndMcscfOptions() {
        // The symmetry-unique atoms of water in the standard orientation.
        const QString pdb = dir_.filePath("unique.pdb");
        QVERIFY(vxtest::WriteFile(pdb, "HETATM    1  O   HOH     1       0.000   0.000   0.119  1.00  0.00           O\r\n"
                                       "HETATM    2  H1  HOH     1       0.757   0.000  -0.477  1.00  0.00           H\r\n"
                                       "END\r\n"));
        w_->CommandLineWakeUp(pdb);
        QCOMPARE(s_->Mol.MaxAtmNum, 2);
        TForm12* f = OpenFrom("Gamess1");
        QVERIFY(f);
        auto* homo = f->findChild<QComboBox*>("ComboBox29");
        QCOMPARE(homo->count(), 5);  // 9 electrons of the unique atoms

        auto* group = f->findChild<QComboBox*>("ComboBox27");
        group->setCurrentIndex(group->findText("CNV"));
        QCOMPARE(f->findChild<QComboBox*>("ComboBox28")->currentText(), QString("2"));
        QCOMPARE(s_->Gamess.Form12->WholeAtoms.size(), size_t(3));
        QCOMPARE(Items(homo), (QStringList{"0", "1", "2", "3", "4"}));  // 10 electrons of the whole molecule

        // SCFTYP "MCSCF" opens the window, on top and owned by the dialog.
        auto* scftyp = f->findChild<QComboBox*>("ComboBox3");
        scftyp->setCurrentIndex(scftyp->findText("MCSCF"));
        auto* m = f->findChild<TForm34*>("Form34");
        QVERIFY(m);
        QVERIFY(QTest::qWaitForWindowExposed(m));
        QCOMPARE(m->windowTitle(), QString("MCSCF Options"));
        QVERIFY(m->windowFlags() & Qt::WindowStaysOnTopHint);
        auto* nmcc = m->findChild<QComboBox*>("ComboBox4");
        QCOMPARE(nmcc->currentText(), QString("4"));

        // One pair of open shells more: one core orbital fewer; until applied
        // the job cannot start.
        auto* naos = m->findChild<QComboBox*>("ComboBox8");
        naos->setCurrentIndex(1);
        QCOMPARE(nmcc->currentText(), QString("3"));
        auto* apply = m->findChild<QPushButton*>("Button1");
        QVERIFY(apply->isEnabled());
        QVERIFY(!f->findChild<QPushButton*>("Button1")->isEnabled());
        const size_t shown = s_->scripted().messages.size();
        QTest::mouseClick(apply, Qt::LeftButton);
        QCOMPARE(s_->scripted().messages.size(), shown);  // 2 x (3 + 1 + 1) = 10 electrons
        QVERIFY(!apply->isEnabled());
        QCOMPARE(s_->Gamess.Mcscf.McscfOption6, std::string("3"));
        QCOMPARE(s_->Gamess.Mcscf.McscfOption9, std::string("1"));

        // Its "Close" gives the dialog's buttons back and the window goes.
        QTest::mouseClick(m->findChild<QPushButton*>("Button2"), Qt::LeftButton);
        for (int i = 0; i < 50 && f->findChild<TForm34*>("Form34"); ++i) QTest::qWait(20);
        QVERIFY(!f->findChild<TForm34*>("Form34"));
        QVERIFY(!s_->Gamess.Form12->Form34);
        QVERIFY(f->findChild<QPushButton*>("Button4")->isEnabled());

        QTest::mouseClick(f->findChild<QPushButton*>("Button2"), Qt::LeftButton);
        CheckMenuAfterClose();
    }
};

QTEST_MAIN(GamessOptionsDialog)
#include "GamessOptionsDialog.moc"
