// "External Programs", the platform mode switch and the information windows
// as the user meets them: a MOPAC chosen in the locations window, the
// worksheet colour of the mode, the About box, the Wine notes, the two
// periodic tables (their elements reached by the keyboard and named to
// assistive technology) and the SSH window.
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "UiTestSupport.h"
#include "app/ui/ApplicationForms.h"
#include "app/ui/ConfirmationDialogs.h"
#include "app/ui/ExternalProgramsWindow.h"
#include "app/ui/InformationWindows.h"
#include "app/PeriodicTable.h"
#include "app/ui/WorksheetWindow.h"
#include "common/IniFile.h"

using namespace vx;

// Opens windows from their menu actions and checks what they do to their widgets, the session's
// settings and Vexil.ini. Open triggers an item and hands back its form once it is on screen. File
// choices and messages pass through the session's scripted answers instead of real dialogs, so a
// file name has to be queued before the button that asks for it is pressed, and messages are read
// back afterwards. A test gets its own main window, and cleanup removes the settings file so that
// nothing saved carries over to the next test.
class LocationsAndInformation : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    QWidget* Open(const char* item, const char* formName) {
        // Triggering a disabled action does nothing, so an item must be enabled for its form to
        // appear. The search below is limited to direct children, which keeps widgets inside other
        // forms from matching.
        w_->Action(item)->trigger();
        auto* f = w_->findChild<QWidget*>(formName, Qt::FindDirectChildrenOnly);
        if (!f || !QTest::qWaitForWindowExposed(f)) return nullptr;
        return f;
    }

private slots:
    void init() { QVERIFY(OpenMainWindow(500, 400)); }
    void cleanup() {
        CloseMainWindow();
        // Removed after the window has closed, so anything written up to then goes as well.
        QFile::remove(dir_.filePath("Vexil.ini"));
    }

    void chosenMopacIsKeptAndOnlyMissingProgramsWarn() {
        // The cast is unchecked and relies on "Form9" being a TForm9; a null result stays null and
        // is caught on the next line.
        auto* f = static_cast<TForm9*>(Open("LocationofExternalPrograms1", "Form9"));
        QVERIFY(f);
        QVERIFY(!w_->Action("LocationofExternalPrograms1")->isEnabled());
        // Button9 takes this name as the user's choice of file.
        s_->scripted().fileNames = {"/usr/bin/mopac"};
        QTest::mouseClick(f->findChild<QPushButton*>("Button9"), Qt::LeftButton);
        QCOMPARE(f->Edit(7)->text(), QString("/usr/bin/mopac"));
        // Typing reaches the form too.
        f->Edit(6)->clear();
        QTest::keyClicks(f->Edit(6), "/nowhere/g16");
        // The menu item and the box follow each other while the window is open.
        const bool sym = f->findChild<QCheckBox*>("CheckBox2")->isChecked();
        w_->Action("ShowOnlySymmetryUniqueforGAMESS1")->trigger();
        QCOMPARE(f->findChild<QCheckBox*>("CheckBox2")->isChecked(), !sym);

        s_->scripted().messages.clear();  // the start-up note on the missing Vexil.ini
        // Button1 stores the boxes, splitting a path into folder and program: "/usr/bin/mopac"
        // becomes MOPACBase "/usr/bin" and MOPACExeName "mopac".
        QTest::mouseClick(f->findChild<QPushButton*>("Button1"), Qt::LeftButton);
        // The start-up TINKER folder is a job folder under the program folder
        // (no note on "Program Files"): the warning alone.
        QCOMPARE(s_->scripted().messages.size(), size_t(1));
        const std::string& warning = s_->scripted().messages[0];
        QVERIFY(warning.find("Program Files") == std::string::npos);
        QVERIFY(warning.find("Gaussian executable does not exist") != std::string::npos);
        // MOPAC goes unmentioned only if its file exists, so this needs /usr/bin/mopac on the
        // machine that runs the test.
        QVERIFY(warning.find("MOPAC") == std::string::npos);
        QVERIFY(f->isVisible());  // a warning keeps the window open
        // The settings are stored in spite of the warning, the missing Gaussian's folder included.
        QCOMPARE(s_->Set.MOPACBase, std::string("/usr/bin"));
        QCOMPARE(s_->Set.GaussianBase, std::string("/nowhere"));
        // Opened after the save, to read what reached the disk and not the values in memory.
        IniFile ini(dir_.filePath("Vexil.ini").toStdString());
        QCOMPARE(ini.ReadString("ExternalProgram", "MOPACExeName", ""), std::string("mopac"));
        QTest::mouseClick(f->findChild<QPushButton*>("Button2"), Qt::LeftButton);
        // Waits, since the item may come back only after pending events have run.
        QTRY_VERIFY(w_->Action("LocationofExternalPrograms1")->isEnabled());
    }

    void linuxWineModeColoursTheWorksheet() {
        // Reads the palette afresh on each call, so a colour changed by the switch is seen.
        auto colour = [&] { return w_->Worksheet()->Memo1()->palette().color(QPalette::Text); };
        QCOMPARE(colour(), QColor(128, 0, 0));  // the Linux-Wine mode of the start
        w_->Action("LinuxMode1")->trigger();
        QCOMPARE(colour(), QColor(0, 128, 128));
        // The note on the mode must be the very end of the worksheet, with no line break after it.
        QVERIFY(w_->Worksheet()->Text().endsWith("*** Windows mode ***"));
        // The same item switches back, so the mode is a toggle and the first colour returns.
        w_->Action("LinuxMode1")->trigger();
        QCOMPARE(colour(), QColor(128, 0, 0));
    }

    void informationWindowsOpenOnceAndGiveTheirItemBack() {
        // Pairs of a menu item and the object name of the form it opens; the item also serves as
        // the failure message, to tell which pair broke.
        const std::pair<const char*, const char*> windows[] = {{"AboutVexil", "AboutBox"},
                                                               {"WineskinApp1", "Form148"},
                                                               {"WithWINEonUbuntu1", "Form149"},
                                                               {"ShowPeriodicTable1", "Form55"},
                                                               {"ShowPeriodicTable2", "Form134"}};
        for (const auto& [item, form] : windows) {
            QWidget* f = Open(item, form);
            QVERIFY2(f, item);
            QVERIFY2(!w_->Action(item)->isEnabled(), item);
            f->close();
            // Checked without waiting: close itself has to enable the item before it returns.
            QVERIFY2(w_->Action(item)->isEnabled(), item);
        }
    }

    void periodicTablesShareTheirPlaceAndDrawKanji() {
        QWidget* ordinary = Open("ShowPeriodicTable1", "Form55");
        QVERIFY(ordinary);
        ordinary->move(150, 90);
        // The window system may apply a move late, so the test waits before closing; otherwise the
        // old place could be saved.
        QTRY_COMPARE(ordinary->pos(), QPoint(150, 90));
        ordinary->close();
        QWidget* kanji = Open("ShowPeriodicTable2", "Form134");
        QVERIFY(kanji);
        // This table was never moved, so the position can only come from the place the other one
        // left behind.
        QCOMPARE(kanji->pos(), QPoint(150, 90));
        // QFontInfo reports the font actually in use, so a substitute for a missing font fails
        // here.
        QVERIFY(QFontInfo(QFont("WenQuanYi Zen Hei")).family().contains("WenQuanYi"));
        const QImage picture = kanji->findChild<QWidget*>("PeriodicTableView")->grab().toImage();
        // The size is in device pixels, so it holds for a screen with a pixel ratio of 1.
        QCOMPARE(picture.size(), QSize(927, 612));
        kanji->close();
    }

    void periodicTableElementsAreNamedAndReachedByKeys() {
        const std::pair<const char*, const char*> tables[] = {{"ShowPeriodicTable1", "Form55"},
                                                              {"ShowPeriodicTable2", "Form134"}};
        for (const auto& [item, form] : tables) {
            QWidget* f = Open(item, form);
            QVERIFY2(f, item);
            auto* table = f->findChild<QWidget*>("PeriodicTableView");
            // Qt keeps ownership of the interface, so it is not deleted here.
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(table);
            QVERIFY(a && !a->text(QAccessible::Name).isEmpty());
            QCOMPARE(a->childCount(), kPeriodicTableElements);
            QSet<QString> names;
            for (int i = 0; i < a->childCount(); ++i) names << a->child(i)->text(QAccessible::Name);
            for (const char* n : {"H Hydrogen", "Fe Iron", "La Lanthanum", "Rn Radon"})
                QVERIFY2(names.contains(n), n);
            // The set drops duplicates, so a full count means that no two elements share a name.
            QCOMPARE(names.size(), kPeriodicTableElements);
            f->close();
        }

        QWidget* f = Open("ShowPeriodicTable1", "Form55");
        QVERIFY(f);
        auto* table = f->findChild<QWidget*>("PeriodicTableView");
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(table);
        // Compares the whole text before the first space, "Fe" in "Fe Iron", so "H" does not match
        // "He Helium". Returns null if no child fits.
        auto element = [a](const QString& symbol) -> QWidget* {
            for (int i = 0; i < a->childCount(); ++i)
                if (a->child(i)->text(QAccessible::Name).section(' ', 0, 0) == symbol)
                    return qobject_cast<QWidget*>(a->child(i)->object());
            return nullptr;
        };
        // Gives an empty string for a null widget, so lost focus shows as a failed comparison and
        // not a crash.
        auto symbolOf = [](QWidget* w) {
            return w ? QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name).section(' ', 0, 0) : QString();
        };
        // A picked element is one whose accessible state is checked, the same thing a screen
        // reader is told.
        auto picked = [&](const QString& symbol) {
            QWidget* e = element(symbol);
            return e && QAccessible::queryAccessibleInterface(e)->state().checked;
        };
        QWidget* hydrogen = element("H");
        QVERIFY(hydrogen);
        // The walk below sends keys to whichever widget has the focus, so it needs a known start.
        hydrogen->setFocus();
        // From hydrogen: each key and the element it reaches. Up from boron
        // finds nothing above it; down from yttrium passes the empty place of
        // period 6 to the lanthanides.
        const struct {
            Qt::Key Key;
            const char* To;
        } walk[] = {{Qt::Key_Down, "Li"},  {Qt::Key_Right, "Be"}, {Qt::Key_Right, "B"}, {Qt::Key_Up, "B"},
                    {Qt::Key_Down, "Al"},  {Qt::Key_Left, "Mg"},  {Qt::Key_Down, "Ca"}, {Qt::Key_Tab, "Sc"},
                    {Qt::Key_Down, "Y"},   {Qt::Key_Down, "La"},  {Qt::Key_Up, "Y"}};
        // The focus widget is asked for again at each step, because a key moves the focus to
        // another element. The first steps run H, Li, Be, B, and Up then leaves B in place.
        for (const auto& step : walk) {
            QTest::keyClick(f->focusWidget(), step.Key);
            QCOMPARE(symbolOf(f->focusWidget()), QString(step.To));
        }
        QCOMPARE(QAccessible::queryAccessibleInterface(f->focusWidget())->text(QAccessible::Name), QString("Y Yttrium"));
        // Moving the focus must not pick anything; Return or Space does that.
        QVERIFY(!picked("Y"));
        QTest::keyClick(f->focusWidget(), Qt::Key_Return);
        QVERIFY(picked("Y"));
        QTest::keyClick(f->focusWidget(), Qt::Key_Left);
        QTest::keyClick(f->focusWidget(), Qt::Key_Space);
        // Left goes from Y to its neighbour Sr, and picking Sr releases Y: one element at a time.
        QVERIFY(picked("Sr") && !picked("Y"));
        QTest::keyClick(f->focusWidget(), Qt::Key_Space);  // picked again, still picked
        QVERIFY(picked("Sr"));
        f->close();
    }

    void sshWindowOpensEmptyAndTheDeleteQuestionIsMadeHidden() {
        s_->ShowForm("Form42");
        auto* f = w_->findChild<TForm42*>("Form42");
        QVERIFY(f && QTest::qWaitForWindowExposed(f));
        for (int k = 0; k < 5; ++k) {
            QVERIFY(f->Box(k)->text().isEmpty());
            QVERIFY(!f->Check(k)->isChecked());
        }
        QTest::keyClicks(f->Box(0), "server");
        // Button3 stores the form; the typed text must arrive in the session's SSH settings.
        QTest::mouseClick(f->findChild<QPushButton*>("Button3"), Qt::LeftButton);
        QCOMPARE(s_->Set.Ssh.SshServer, std::string("server"));
        IniFile ini(dir_.filePath("Vexil.ini").toStdString());
        QVERIFY(ini.SectionExists("LabelColor"));
        // Saving from this window writes some sections only: the program paths, which the
        // locations window saves, stay out. The check relies on cleanup having removed any earlier
        // file.
        QVERIFY(!ini.SectionExists("ExternalProgram"));
        CreateApplicationForms(*w_);
        auto* dlg = w_->findChild<TOKBottomDlg*>("OKBottomDlg1");
        // Creating the forms must build the dialog without showing it.
        QVERIFY(dlg && !dlg->isVisible());
        QCOMPARE(dlg->OKBtn->text(), QString("OK"));
    }
};

QTEST_MAIN(LocationsAndInformation)
#include "LocationsAndInformation.moc"
