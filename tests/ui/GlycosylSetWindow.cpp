// "Glycosyl Set" from the Edit menu: one window however often the mode is
// chosen, every control inside it at its opening size, a sugar and anomer
// chosen in it built by a click, and the mode ended by its close box.
#include <QAbstractButton>
#include <QtTest>

#include "UiTestSupport.h"
#include "app/ui/MainWindow.h"
#include "edit/SingleAtomEdits.h"
#include "model/Rebuild.h"
#include "session/Session.h"

using namespace vx;

// Drives the window's buttons and reads the result from the session's mode fields, then builds on
// a small molecule and checks the atom count, so the choice is followed from the click to the
// model.
class GlycosylSetWindow : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    QList<QWidget*> Forms() {
        // Hidden windows are left out, so the size of the list tells both that a second window was
        // not opened and that the closed one is gone.
        QList<QWidget*> out;
        for (QWidget* w : w_->findChildren<QWidget*>("Form30", Qt::FindDirectChildrenOnly))
            if (w->isVisible()) out << w;
        return out;
    }

private slots:
    void init() { QVERIFY(OpenMainWindow(700, 600)); }
    void cleanup() { CloseMainWindow(); }

    void ribofuranosylFromTheWindowAndTheModeEndsOnClose() {
        // Methanol: C1, O2, methyl hydrogens 3-5, hydroxyl hydrogen 6.
        s_->Mol.RebuildBuffer = {
            "HETATM    1  C                   0.000   0.000   0.000",
            "HETATM    2  O                   1.430   0.000   0.000",
            "HETATM    3  H                  -0.360   1.030   0.000",
            "HETATM    4  H                  -0.360  -0.510   0.890",
            "HETATM    5  H                  -0.360  -0.510  -0.890",
            "HETATM    6  H                   1.735   0.910   0.000",
            "CONECT    1    2    3    4    5", "CONECT    2    1    6", "CONECT    3    1", "CONECT    4    1",
            "CONECT    5    1", "CONECT    6    2"};
        // The records become the session's molecule only here; the count of 6 confirms it before
        // an atom is picked by number.
        Refresh(*s_);
        QCOMPARE(s_->Mol.MaxAtmNum, 6);

        w_->ChooseMenuItem("AddGlycosyl");
        QTRY_COMPARE(Forms().size(), 1);
        w_->ChooseMenuItem("AddGlycosyl");
        // Choosing the item again may switch the mode off, in which case it is chosen once more.
        // Either way the mode must end up on with a single window.
        if (!s_->Menu.Checked("AddGlycosyl")) w_->ChooseMenuItem("AddGlycosyl");
        QCOMPARE(Forms().size(), 1);
        QVERIFY(s_->Menu.Checked("AddGlycosyl"));
        QWidget* form = Forms().front();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QCOMPARE(form->windowTitle(), QString("Glycosyl Set"));

        // Every control lies inside the window as it opened.
        QVERIFY(form->width() >= 264 && form->height() >= 239);
        const QList<QAbstractButton*> buttons = form->findChildren<QAbstractButton*>();
        // The fixed count keeps the loop from passing on a window that lacks some of its buttons;
        // it has to change when a button is added or removed.
        QCOMPARE(buttons.size(), 18);
        for (QAbstractButton* b : buttons) {
            // A button's own position is relative to its parent, which may be a group box, so it
            // is mapped to the window before the comparison.
            const QRect r(b->mapTo(form, QPoint(0, 0)), b->size());
            QVERIFY2(form->rect().contains(r) && b->isVisible(), qPrintable(b->objectName()));
            // A button narrower than its size hint would cut off its caption.
            QVERIFY2(b->sizeHint().width() <= b->width(), qPrintable(b->text()));
        }
        auto* glucose = form->findChild<QAbstractButton*>("RadioButton3");
        QVERIFY(glucose && glucose->isChecked());
        QVERIFY(form->findChild<QAbstractButton*>("RadioGroup1Item0")->isChecked());

        QTest::mouseClick(form->findChild<QAbstractButton*>("RadioButton13"), Qt::LeftButton);
        // The anomer goes to beta and back, since alpha is already checked at opening and a single
        // click on it would not show that the buttons write the mode.
        QTest::mouseClick(form->findChild<QAbstractButton*>("RadioGroup1Item1"), Qt::LeftButton);
        QCOMPARE(s_->Modes.GlycosylAnomer, std::string("beta"));
        QTest::mouseClick(form->findChild<QAbstractButton*>("RadioGroup1Item0"), Qt::LeftButton);
        QCOMPARE(s_->Modes.GlycosylAnomer, std::string("alpha"));
        QCOMPARE(s_->Modes.GlycosylSugar, 13);

        // The number counts from 1, so 6 is the hydroxyl hydrogen, the atom the sugar replaces.
        s_->Pick.PickedAtom = 6;
        SingleAtomPicked(*s_);
        // Methanol without that hydrogen has 5 atoms and a ribofuranosyl group, C5H9O4, has 18,
        // which makes 23.
        QCOMPARE(s_->Mol.MaxAtmNum, 23);

        form->close();
        // The window may go only once events are processed, so this waits before the mode is
        // checked.
        QTRY_COMPARE(Forms().size(), 0);
        QVERIFY(!s_->Menu.Checked("AddGlycosyl"));
        QVERIFY(!s_->Modes.GlycosylSetOpen);
        QCOMPARE(s_->Modes.GlycosylAnomer, std::string());
        // The session's menu state was checked above; this is the action on the screen, which has
        // to follow it.
        QVERIFY(!w_->Action("AddGlycosyl")->isChecked());
    }
};

QTEST_MAIN(GlycosylSetWindow)
#include "GlycosylSetWindow.moc"
