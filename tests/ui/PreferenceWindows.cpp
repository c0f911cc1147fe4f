// The preference windows as the user meets them: each opened from its menu
// item, a control moved, the model and the drawn view checked, Cancel and
// Apply, the saves written to the settings files, and the confirmation
// dialogs answered.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

#include "UiTestSupport.h"
#include "session/Session.h"
#include "app/ui/AtomPropertiesWindow.h"
#include "app/ui/BackgroundColorWindow.h"
#include "app/ui/BondPropertiesWindow.h"
#include "app/ui/ConfirmationDialogs.h"
#include "app/ui/GraphicsQualityWindow.h"
#include "app/ui/MainWindow.h"
#include "app/ui/MousePickingWindow.h"
#include "app/ui/OrbitalPropertiesWindow.h"
#include "app/ui/SurfacePropertiesWindow.h"
#include "app/ui/QtPrompts.h"
#include "common/IniFile.h"
#include "render/ui/MainView.h"

using namespace vx;

namespace {

// One carbon atom at the origin, drawn large in the middle of the view.
void OneCarbon(Session& s) {
    // With MaxAtmNum at 1, the lists below hold exactly one entry apiece. A further per-atom list
    // would need one as well, so that index 0 stays valid throughout.
    Molecule& m = s.Mol;
    const int c = s.Elements.IndexOf("C");
    m.MaxAtmNum = 1;
    m.AtomElement = {"C"};
    m.AtomX = {0};
    m.AtomY = {0};
    m.AtomZ = {0};
    m.AtomBallRadius = {1.0};
    m.AtomCPKRadius = {1.7};
    m.AtomRadius = {1.0};
    // The atom holds a pointer to the element's colour, not a copy. An edit of the carbon colour
    // in the element table therefore reaches the drawn atom without touching the molecule, and the
    // table entry must outlive the molecule.
    m.AtomColor = {&s.Elements.E[size_t(c)].Color};
    m.BondCapacity = 4;
    m.BondCount = 0;
    m.StyleBallAndStick = true;
    s.Elements.E[size_t(c)].Ball = 1.0;  // the radius refresh keeps the drawn size
}

}  // namespace

// Drives the preference windows against a one-atom model. The fixture supplies the main window w_,
// the session s_ and the settings folder dir_; a test opens a form through its menu item, moves
// its controls, then compares the session values, the drawn pixels or the saved files. After a
// form closes, Gone must run before the form is opened again or its item is checked, because it
// carries out the pending deletion.
class PreferenceWindows : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    template <class T>
    T* Open(const char* item, const char* formName) {
        // A null result covers several failures: the item is missing or disabled, no form of that
        // type and name appears under the main window, the form is not exposed in time, or the
        // item stays enabled. atomPropertiesNeedsAModel counts on the null when the form is
        // refused.
        QAction* a = w_->Action(item);
        if (!a || !a->isEnabled()) return nullptr;
        a->trigger();
        auto* f = w_->findChild<T*>(formName);
        if (f) {
            if (!QTest::qWaitForWindowExposed(f)) return nullptr;
            if (a->isEnabled()) return nullptr;  // the item is disabled while its window is open
        }
        return f;
    }
    template <class T>
    T* Child(QWidget* parent, const char* name) {
        // The search goes by type and object name through all descendants. Callers use the result
        // unchecked, so the name must exist on the form with exactly that kind of widget.
        return parent->findChild<T*>(name);
    }
    static void Click(QWidget* parent, const char* button) {
        // A real mouse press and release is sent to the middle of the button, so a disabled button
        // would not react. Panels that act as buttons are not QPushButtons and need
        // QTest::mouseClick directly.
        QTest::mouseClick(parent->findChild<QPushButton*>(button), Qt::LeftButton);
    }
    // The window is gone once the current events are handled.
    template <class T>
    bool Gone(const char* formName) {
        // Ordinary event processing can leave a deleteLater request pending while a test function
        // runs, so deferred deletions are delivered by name here. Afterwards the caller's form
        // pointer dangles and must be reassigned before use.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w_->findChild<T*>(formName) == nullptr;
    }
    QColor Centre() {
        const QImage img = vxtest::GrabView(w_->View());
        // The carbon sits at the origin in the middle of the view, so this pixel belongs to the
        // atom. Its colour follows the element table.
        return img.pixelColor(img.width() / 2, img.height() / 2);
    }
    QColor Corner() {
        const QImage img = w_->View()->grabFramebuffer();
        // Two pixels in from the corner is well away from the atom, so this reads plain
        // background.
        return img.pixelColor(2, 2);
    }
    // Returns a reference into the live table, so a later call sees edits. A test that needs the
    // old colour must copy it first.
    ElementProps& Carbon() { return s_->Elements.E[size_t(s_->Elements.IndexOf("C"))]; }

private slots:
    void init() {
        // A failed QVERIFY returns from init at once, so the model is not filled in when there is
        // no session to hold it.
        QVERIFY(OpenMainWindow(600, 500));
        OneCarbon(*s_);
    }
    void cleanup() {
        CloseMainWindow();
        // Saved settings must not reach the next test: a background red of 0.25 left on disk could
        // replace the defaults that other tests expect.
        QFile::remove(dir_.filePath("Vexil.ini"));
        QFile::remove(dir_.filePath("AtomProp.ini"));
    }

    void atomPropertiesLiveEditCancelAndSave() {
        const RGBA before = Carbon().Color;
        const QColor drawnBefore = Centre();
        auto* f = Open<TForm6>("AtomProperties1", "Form6");
        QVERIFY(f);
        auto* combo = Child<QComboBox>(f, "ComboBox1");
        auto* red = Child<QScrollBar>(f, "ScrollBar1");
        // The colour bars stay grey until an element is chosen; typing its symbol in the combo box
        // wakes them.
        QVERIFY(!red->isEnabled());
        QTest::keyClicks(combo->lineEdit(), "C");
        QVERIFY(red->isEnabled());
        QCOMPARE(red->value(), 0);
        QCOMPARE(Child<QLineEdit>(f, "Edit3")->text(), QString("0.36"));
        red->setValue(90);  // dragged to 90
        // Bar positions are hundredths, so 90 becomes 0.9. The colour is stored in single
        // precision, hence the float literal.
        QCOMPARE(Carbon().Color[0], 0.9f);
        QCOMPARE(Child<QLineEdit>(f, "Edit1")->text(), QString("0.9"));
        QVERIFY(Centre() != drawnBefore);

        Click(f, "Button3");  // Save to AtomProp.ini: the window stays open
        QVERIFY(w_->findChild<TForm6*>("Form6"));
        IniFile ini(dir_.filePath("AtomProp.ini").toStdString());
        // The float nearest 0.9, written with 15 significant digits, reads 0.899999976158142.
        // Expecting "0.9" here would fail although the edit box shows that text.
        QCOMPARE(QString::fromStdString(ini.ReadString("Color", "C_Color[0]", "")), QString("0.899999976158142"));
        QCOMPARE(QString::fromStdString(ini.ReadString("Ball", "C_Ball", "")), QString("1"));
        QVERIFY(!ini.SectionExists("CPK"));

        Click(f, "Button2");  // Cancel
        QVERIFY(Gone<TForm6>("Form6"));
        // Cancel puts back the colour from before the window opened, even though Save has already
        // written the edited one to the file.
        QCOMPARE(Carbon().Color, before);
        QCOMPARE(Centre(), drawnBefore);
        QVERIFY(w_->Action("AtomProperties1")->isEnabled());
    }

    void atomPropertiesNeedsAModel() {
        // With no atoms the form is refused with a message, and the item stays enabled so the user
        // can try again after loading a model.
        s_->Mol.MaxAtmNum = 0;
        QVERIFY(!Open<TForm6>("AtomProperties1", "Form6"));
        QCOMPARE(s_->scripted().messages.back(), std::string("Load molecular model before changing atom properties."));
        QVERIFY(w_->Action("AtomProperties1")->isEnabled());
    }

    void bondPropertiesCancelRestoresApplyKeeps() {
        // 1.37 would be bar position 137, but the bar opens at 100 and the setting follows it to
        // 1.0. Cancel must therefore return the value from before the opening, which 1.37 tells
        // apart from the bar's own.
        s_->Set.BondRadius = 1.37;
        auto* f = Open<TForm7>("BondProperties1", "Form7");
        QVERIFY(f);
        auto* radius = Child<QScrollBar>(f, "ScrollBar4");
        QCOMPARE(radius->value(), 100);
        QCOMPARE(s_->Set.BondRadius, 1.0);
        QCOMPARE(Child<QLineEdit>(f, "Edit4")->text(), QString("1"));
        // One page step is ten positions: 100 falls to 90, and the radius to 0.9.
        radius->triggerAction(QAbstractSlider::SliderPageStepSub);
        QCOMPARE(s_->Set.BondRadius, 0.9);
        Child<QCheckBox>(f, "CheckBox1")->click();
        QVERIFY(!s_->Scene.HBondBrokenLine);
        Click(f, "Button2");
        QVERIFY(Gone<TForm7>("Form7"));
        QCOMPARE(s_->Set.BondRadius, 1.37);
        QVERIFY(w_->Action("BondProperties1")->isEnabled());

        f = Open<TForm7>("BondProperties1", "Form7");
        QVERIFY(f);
        Child<QScrollBar>(f, "ScrollBar5")->setValue(250);
        Click(f, "Button1");
        QVERIFY(Gone<TForm7>("Form7"));
        QCOMPARE(s_->Set.BondCriterion, 2.5);
        // Just the criterion bar was moved, yet the radius is 1.0 and not 1.37: opening the form
        // changed it, and Apply keeps that change too.
        QCOMPARE(s_->Set.BondRadius, 1.0);
    }

    void backgroundPresetShowsAndCancelRestores() {
        auto* f = Open<TForm5>("Background1", "Form5");
        QVERIFY(f);
        QCOMPARE(Child<QScrollBar>(f, "ScrollBar2")->value(), 38);
        QCOMPARE(Child<QLineEdit>(f, "Edit3")->text(), QString("67"));
        // The preset panel sets the colour bars together; white puts blue at position 100, which
        // is 1.0.
        QTest::mouseClick(Child<QWidget>(f, "Panel6"), Qt::LeftButton);
        QCOMPARE(s_->Set.BG_Blue, 1.0);
        QCOMPARE(Child<QScrollBar>(f, "ScrollBar3")->value(), 100);
        w_->View()->repaint();
        QCOMPARE(Corner(), QColor(255, 255, 255));
        Click(f, "Button2");
        QVERIFY(Gone<TForm5>("Form5"));
        QCOMPARE(s_->Set.BG_Green, 0.38);
        w_->View()->repaint();
        // 0.38 × 255 is 96.9 and 0.67 × 255 is 170.85, which round to 97 and 171.
        QCOMPARE(Corner(), QColor(0, 97, 171));  // 0.38 and 0.67 of 255
        QVERIFY(w_->Action("Background1")->isEnabled());
    }

    // A bar moves by keys; the box beside it only shows the value, says so
    // to the accessibility interface and keeps the value whoever writes to it.
    void backgroundBarsByKeysWithReadOnlyBoxes() {
        auto* f = Open<TForm5>("Background1", "Form5");
        QVERIFY(f);
        auto* blue = Child<QScrollBar>(f, "ScrollBar3");
        auto* box = Child<QLineEdit>(f, "Edit3");
        QCOMPARE(QAccessible::queryAccessibleInterface(blue)->text(QAccessible::Name), QString("Blue"));
        QCOMPARE(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name), QString("Blue"));
        QVERIFY(blue->focusPolicy() & Qt::TabFocus);
        // An arrow key moves one position, 67 to 68, and the page key ten, 68 to 58. Both must
        // reach the setting as well as the box.
        QTest::keyClick(blue, Qt::Key_Right);
        QCOMPARE(s_->Set.BG_Blue, 0.68);
        QCOMPARE(box->text(), QString("68"));
        QTest::keyClick(blue, Qt::Key_PageDown);
        QCOMPARE(s_->Set.BG_Blue, 0.58);
        QVERIFY(QAccessible::queryAccessibleInterface(box)->state().readOnly);
        // This write goes past the keyboard, straight through the accessibility interface. The box
        // and the setting must both stay at 58.
        QAccessible::queryAccessibleInterface(box)->setText(QAccessible::Value, "10");
        QCOMPARE(box->text(), QString("58"));
        QCOMPARE(s_->Set.BG_Blue, 0.58);
        Click(f, "Button2");
        QVERIFY(Gone<TForm5>("Form5"));
    }

    void graphicsQualityAndMousePicking() {
        auto* g = Open<TForm11>("GraphicsQuality21", "Form11");
        QVERIFY(g);
        QVERIFY(!Child<QScrollBar>(g, "ScrollBar2")->isEnabled());
        Child<QScrollBar>(g, "ScrollBar1")->setValue(40);
        QCOMPARE(s_->Set.HdivBS, 40);
        QCOMPARE(s_->Set.SphereStacks, 40);
        g->close();  // the close box keeps the values
        QVERIFY(Gone<TForm11>("Form11"));
        // The second bar is grey, and the first one sets this count along with HdivBS.
        QCOMPARE(s_->Set.VdivBS, 40);
        QVERIFY(w_->Action("GraphicsQuality21")->isEnabled());

        g = Open<TForm11>("GraphicsQuality21", "Form11");
        QVERIFY(g);
        Child<QScrollBar>(g, "ScrollBar1")->setValue(10);
        Click(g, "Button2");
        QVERIFY(Gone<TForm11>("Form11"));
        // Cancel goes back to the 40 kept by the previous close, not to the program's default.
        QCOMPARE(s_->Set.HdivBS, 40);

        auto* m = Open<TForm151>("MousePickingSensitivity1", "Form151");
        QVERIFY(m);
        Child<QScrollBar>(m, "ScrollBar1")->setValue(9);
        // This bar is not scaled: position 9 is a size of 9.0.
        QCOMPARE(s_->Set.MousePickSize, 9.0);
        Click(m, "Button2");
        QVERIFY(Gone<TForm151>("Form151"));
        QCOMPARE(s_->Set.MousePickSize, 5.0);
        QVERIFY(w_->Action("MousePickingSensitivity1")->isEnabled());
    }

    void surfacePropertiesCancelRestoresApplyKeeps() {
        s_->Menu.SetEnabled("DotSurfaceProperties1", true);  // as once a surface is shown
        // 0.065 falls between two bar positions. The form shows 6 and "0.06", so a Cancel that
        // read the value back from the bar would lose the last half step.
        s_->Set.Dot_Ball = s_->Set.DotRadius = 0.065;
        auto* f = Open<TForm15>("DotSurfaceProperties1", "Form15");
        QVERIFY(f);
        QCOMPARE(Child<QScrollBar>(f, "ScrollBar4")->value(), 6);
        QCOMPARE(Child<QLineEdit>(f, "Edit4")->text(), QString("0.06"));
        Child<QScrollBar>(f, "ScrollBar1")->setValue(30);
        Child<QScrollBar>(f, "ScrollBar5")->setValue(4);
        QCOMPARE(s_->Set.Dot_Color[0], 0.3f);
        QCOMPARE(s_->Scene.Styles.DotPointSize, 4.0);
        Click(f, "Button2");
        QVERIFY(Gone<TForm15>("Form15"));
        QCOMPARE(s_->Set.Dot_Color[0], 1.0f);
        QCOMPARE(s_->Set.DotRadius, 0.065);
        QCOMPARE(s_->Scene.Styles.DotPointSize, 1.0);
        QVERIFY(w_->Action("DotSurfaceProperties1")->isEnabled());

        f = Open<TForm15>("DotSurfaceProperties1", "Form15");
        QVERIFY(f);
        Child<QScrollBar>(f, "ScrollBar4")->setValue(20);
        Click(f, "Button1");
        QVERIFY(Gone<TForm15>("Form15"));
        QCOMPARE(s_->Set.DotRadius, 0.2);
        w_->Action("SavePreferences1")->trigger();
        IniFile ini(dir_.filePath("Vexil.ini").toStdString());
        // Dot_Ball began equal to DotRadius at 0.065. Finding 0.2 in the file shows that Apply
        // changed the stored ball value along with the radius in use.
        QCOMPARE(QString::fromStdString(ini.ReadString("DotSurfaceProperties", "Dot_Ball", "")), QString("0.2"));
    }

    void orbitalPropertiesColourTheLobesAndCancelRestores() {
        // One large positive-phase bead at the origin, in front of the atom.
        s_->Mol.MaxAtmNum = 0;
        // Setting the atom count to 0 above takes the carbon out of the picture, so the centre
        // pixel shows the bead alone.
        SceneState& sc = s_->Scene;
        sc.ShowMOLobes = sc.ShowLobePlus = true;
        sc.Lobes.LobePlusX = {0};
        sc.Lobes.LobePlusY = {0};
        sc.Lobes.LobePlusZ = {0};
        s_->Set.MODotSize = 1.0;
        s_->Set.PPhase_Color = {1.0f, 0.0f, 0.0f, 1.0f};
        s_->Set.NPhase_Color = {0.0f, 0.7f, 1.0f, 1.0f};
        const QColor before = Centre();
        auto* f = Open<TForm24>("MOProperties", "Form24");
        QVERIFY(f);
        QVERIFY(Child<QRadioButton>(f, "RadioButton1")->isChecked());
        QCOMPARE(Child<QLineEdit>(f, "Edit1")->text(), QString("100"));  // positions, 0 to 100
        QCOMPARE(Child<QLineEdit>(f, "Edit4")->text(), QString("1"));
        Child<QScrollBar>(f, "ScrollBar1")->setValue(0);
        Child<QScrollBar>(f, "ScrollBar2")->setValue(100);
        const QColor green = Centre();
        // Comparing which channel is stronger, not exact colours, lets the check hold whatever
        // shading the bead gets.
        QVERIFY2(green.green() > green.red() && before.red() > before.green(),
                 qPrintable(before.name() + " then " + green.name()));

        Child<QRadioButton>(f, "RadioButton2")->click();
        // The same three bars now serve the other phase: its green of 0.7 appears as 70, replacing
        // the 100 just set for the positive phase.
        QCOMPARE(Child<QScrollBar>(f, "ScrollBar2")->value(), 70);  // the negative phase's green
        Child<QScrollBar>(f, "ScrollBar3")->setValue(0);
        QCOMPARE(s_->Set.NPhase_Color[2], 0.0f);
        Click(f, "Button2");
        QVERIFY(Gone<TForm24>("Form24"));
        // The bars show the negative phase when Cancel is pressed, yet the positive phase must
        // come back too.
        QCOMPARE(s_->Set.PPhase_Color, (RGBA{1.0f, 0.0f, 0.0f, 1.0f}));
        QCOMPARE(s_->Set.NPhase_Color[2], 1.0f);
        QCOMPARE(Centre(), before);
        QVERIFY(w_->Action("MOProperties")->isEnabled());
    }

    void savePreferencesAndPlacesFromTheMenu() {
        auto* f = Open<TForm5>("Background1", "Form5");
        QVERIFY(f);
        Child<QScrollBar>(f, "ScrollBar1")->setValue(25);
        Click(f, "Button1");
        w_->move(50, 60);
        // The move may be reported back by the window system with a delay. The wait lets it settle
        // before the position is saved, and the checks below use the actual x() because the window
        // may not land at exactly 50.
        QTest::qWait(50);
        w_->Action("SavePositionandSize1")->trigger();
        w_->Action("SavePreferences1")->trigger();
        IniFile ini(dir_.filePath("Vexil.ini").toStdString());
        QCOMPARE(QString::fromStdString(ini.ReadString("BackgroundColor", "BG_Red", "")), QString("0.25"));
        QCOMPARE(ini.ReadInteger("PositionAndSize", "MFLeft", -1), w_->x());
        QCOMPARE(ini.ReadInteger("PositionAndSize", "MFWidth", -1), w_->width());
        // The fallback is -1, so 250 proves that the key was written although this test does
        // nothing to set it.
        QCOMPARE(ini.ReadInteger("PositionAndSize", "F41Top", -1), 250);
    }

    void confirmationDialogsAnswer() {
        QtPrompts prompts(w_.get());
        struct Case {
            const char* which;
            const char* press;  // "Yes", "No" or "Esc"
            Answer want;
        } cases[] = {{"TOKBottomDlg2", "Yes", Answer::Yes},
                     {"TOKBottomDlg3|Use|Discard", "Use", Answer::Yes},
                     {"TOKBottomDlg4", "Esc", Answer::No},
                     {"TOKBottomDlg2", "No", Answer::No}};
        // Text after a bar in the dialog name replaces the button captions, so "Use" stands on the
        // OK button and still answers Yes. Escape counts as No.
        for (const auto& c : cases) {
            QString caption, label2, ok;
            // Confirm blocks until the dialog is answered, so the answering click has to be
            // scheduled beforehand. The lambda captures locals by reference, which works because
            // they live until Confirm has returned.
            QTimer::singleShot(50, [&] {
                auto* d = qobject_cast<TOKBottomDlg*>(QApplication::activeModalWidget());
                if (!d) return;
                // The texts are copied before a button is pressed, since the captions are put back
                // once the question is over.
                caption = d->windowTitle();
                label2 = d->Label2->text();
                ok = d->OKBtn->text();
                if (QString(c.press) == "Esc")
                    QTest::keyClick(d, Qt::Key_Escape);
                else if (QString(c.press) == "No")
                    d->CancelBtn->click();
                else
                    d->OKBtn->click();
            });
            // rfind with position 0 tests whether the name starts with "TOKBottomDlg2". The line
            // break in that question divides it between the labels, and the second part must
            // arrive in Label2.
            const Answer a = prompts.Confirm(
                c.which, std::string(c.which).rfind("TOKBottomDlg2", 0) == 0
                             ? "Are you sure that GAMESS was compiled with\nMXATM larger than 2500 and related parameters?"
                             : "");
            QCOMPARE(a, c.want);
            QCOMPARE(caption, QString("Confirmation"));
            if (QString(c.which) == "TOKBottomDlg2")
                QCOMPARE(label2, QString("MXATM larger than 2500 and related parameters?"));
            if (QString(c.which).startsWith("TOKBottomDlg3")) QCOMPARE(ok, QString("Use"));
        }
        // The captions are "Yes" and "No" again after the question.
        auto* d3 = ConfirmationDialog(w_.get(), "TOKBottomDlg3");
        // Fetches the dialog without asking anything, to show that "Use" and "Discard" from the
        // earlier case do not linger.
        QCOMPARE(d3->OKBtn->text(), QString("Yes"));
        QCOMPARE(d3->CancelBtn->text(), QString("No"));
    }
};

// Supplies main with a QApplication and runs the private slots as tests. The class is declared in
// a source file, so its generated moc code has to be included after it.
QTEST_MAIN(PreferenceWindows)
#include "PreferenceWindows.moc"
