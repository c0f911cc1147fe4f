// Every item of the menu as a newcomer tries it, with a small molecule
// loaded: each enabled leaf item answers (a window, a message or file
// dialog, a check mark or other item state, or a worksheet line), and every
// window it opens fits the screen and shows its controls without scrolling.
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QtTest>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "app/ui/WindowOpeners.h"
#include "app/ui/WorksheetWindow.h"
#include "session/MenuTable.h"

using namespace vx;

namespace {

// Items left out of the walk, each with its reason.
const QSet<QString> kNotWalked = {
    "Quit1",  // ends the program
};

QSet<QWidget*> VisibleWindows() {
    QSet<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) shown.insert(w);
    return shown;
}

// The files of the program folder with their sizes and times.
QStringList FolderFiles(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        files << f.filePath() + " " + QString::number(f.size()) + " " +
                     QString::number(f.lastModified().toMSecsSinceEpoch());
    }
    files.sort();
    return files;
}

// What the user can see of the program: windows, dialogs, item states, the
// worksheet, the 3D view asked to redraw, the files written.
struct Trace {
    MenuState menu;
    std::vector<std::string> log;
    size_t messages = 0, questions = 0, dialogs = 0;
    int repaints = 0;
    QSet<QWidget*> windows;
    QString folder;
    QStringList files;

    Trace(Session& s, const QString& programFolder)
        : menu(s.Menu), log(s.log.Lines()), messages(s.scripted().messages.size()),
          questions(s.scripted().questions.size()), dialogs(s.scripted().dialogs.size()),
          repaints(s.RepaintCount), windows(VisibleWindows()), folder(programFolder),
          files(FolderFiles(programFolder)) {}

    bool MenuDiffers(const MenuState& now) const {
        for (const std::string& name : now.Order()) {
            const MenuItem* a = menu.Find(name);
            const MenuItem* b = now.Find(name);
            if (!a || a->Checked != b->Checked || a->Enabled != b->Enabled || a->Visible != b->Visible ||
                a->Caption != b->Caption)
                return true;
        }
        return false;
    }
    // Whether anything the user sees changed since this trace was taken.
    bool Answered(Session& s) const {
        return MenuDiffers(s.Menu) || s.log.Lines() != log || s.scripted().messages.size() != messages ||
               s.scripted().questions.size() != questions || s.scripted().dialogs.size() != dialogs ||
               s.RepaintCount != repaints || VisibleWindows() != windows || FolderFiles(folder) != files;
    }
};

// Why a window does not show itself whole on the screen; empty when it does.
QString WindowProblem(QWidget* w) {
    const QRect screen = w->screen()->availableGeometry();
    const QString name = w->objectName() + " \"" + w->windowTitle() + "\"";
    if (!screen.contains(w->frameGeometry()))
        return name + " lies outside the screen: " + QString("%1,%2 %3x%4")
                                                         .arg(w->frameGeometry().x())
                                                         .arg(w->frameGeometry().y())
                                                         .arg(w->frameGeometry().width())
                                                         .arg(w->frameGeometry().height());
    for (QScrollArea* a : w->findChildren<QScrollArea*>())
        if (a->isVisible() && (a->horizontalScrollBar()->isVisible() || a->verticalScrollBar()->isVisible()))
            return name + " opens with its controls scrolled";
    return {};
}

}  // namespace

class MenuWalk : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    QString model_;
    int atoms_ = 0;

    void LoadModel() {
        w_->CommandLineWakeUp(model_);
        QCoreApplication::processEvents();
    }
    // Closes the windows that were not there before, and any question left
    // open, so each item starts from the same program.
    void CloseNewWindows(const QSet<QWidget*>& before) {
        for (int round = 0; round < 3; ++round) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && !before.contains(w) && w != w_.get()) w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

private slots:
    void init() {
        QVERIFY(OpenMainWindow(608, 586));
        model_ = QString(VEXIL_TEST_DATA) + "/styles_two_waters.pdb";
        LoadModel();
        atoms_ = s_->Mol.MaxAtmNum;
        QCOMPARE(atoms_, 6);
    }
    void cleanup() { CloseMainWindow(); }

    void everyEnabledItemAnswers_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("small molecule") << "styles_two_waters.pdb";
        QTest::newRow("protein") << "styles_two_chains.pdb";
    }
    void everyEnabledItemAnswers() {
        QFETCH(QString, file);
        model_ = QString(VEXIL_TEST_DATA) + "/" + file;
        LoadModel();
        atoms_ = s_->Mol.MaxAtmNum;
        QVERIFY(atoms_ > 0);

        // A modal window that an item opens is answered with Escape.
        QTimer closer;
        connect(&closer, &QTimer::timeout, [] {
            if (QWidget* m = QApplication::activeModalWidget()) m->close();
        });
        closer.start(100);

        QStringList silent, misfit;
        int walked = 0;
        for (const MenuRow& row : MenuTable()) {
            const QString name = row.Name;
            if (kNotWalked.contains(name) || w_->Menu(name) || std::string_view(row.Flags).find('-') != std::string_view::npos)
                continue;  // left out, a submenu or a separator
            QAction* a = w_->Action(name);
            if (!a || !a->isEnabled() || !a->isVisible()) continue;
            if (s_->Mol.MaxAtmNum != atoms_) LoadModel();
            if (name == "ShowWorksheet") w_->Worksheet()->hide();  // "Show" brings it back
            QTest::qWait(5);  // file times step on
            const Trace before(*s_, dir_.path());
            w_->ChooseMenuItem(name);
            ++walked;
            if (!before.Answered(*s_)) silent << name + " (" + row.Caption + ")";
            QCoreApplication::processEvents();
            for (QWidget* w : VisibleWindows())
                if (!before.windows.contains(w))
                    if (const QString problem = WindowProblem(w); !problem.isEmpty()) misfit << name + ": " + problem;
            CloseNewWindows(before.windows);
            if (!w_->isVisible()) QFAIL(qPrintable(name + " closed the main window"));
        }
        QVERIFY(walked > 100);
        QVERIFY2(silent.isEmpty(), qPrintable("items that did nothing:\n" + silent.join("\n")));
        QVERIFY2(misfit.isEmpty(), qPrintable(misfit.join("\n")));
    }

    void everyRegisteredWindowFitsTheScreen() {
        // The registry's windows opened from their items (those a loaded
        // model enables), the worksheet beside the main window at the places
        // of a fresh start.
        QStringList misfit;
        for (const std::string& item : Windows().Items()) {
            QAction* a = w_->Action(QString::fromStdString(item));
            if (!a || !a->isEnabled() || kNotWalked.contains(QString::fromStdString(item))) continue;
            const QSet<QWidget*> before = VisibleWindows();
            a->trigger();
            QCoreApplication::processEvents();
            for (QWidget* w : VisibleWindows())
                if (!before.contains(w))
                    if (const QString problem = WindowProblem(w); !problem.isEmpty())
                        misfit << QString::fromStdString(item) + ": " + problem;
            CloseNewWindows(before);
        }
        QVERIFY2(misfit.isEmpty(), qPrintable(misfit.join("\n")));
    }

    void everyGreyItemSaysWhatItWaitsFor_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("no model") << QString();
        QTest::newRow("1DRF") << QString::fromStdString(vxtest::SharedData("pdb/1DRF.pdb").string());
    }
    void everyGreyItemSaysWhatItWaitsFor() {
        // Tool tip, status tip and the accessibility interface's description
        // of every grey item, whether a submenu or a leaf.
        QFETCH(QString, file);
        if (!file.isEmpty() && !QFileInfo::exists(file)) QSKIP("pdb/1DRF.pdb is not in the shared data");
        CloseMainWindow();
        QVERIFY(OpenMainWindow(608, 586));
        if (!file.isEmpty()) {
            model_ = file;
            LoadModel();
            QVERIFY(s_->Mol.MaxAtmNum > 1000);
        }
        QStringList mute, untrue;
        int grey = 0;
        for (const MenuRow& row : MenuTable()) {
            if (std::string_view(row.Flags).find('-') != std::string_view::npos) continue;
            QAction* a = w_->Action(row.Name);
            if (!a || a->isEnabled() || !a->isVisible()) continue;
            ++grey;
            QAccessibleInterface* ai = QAccessible::queryAccessibleInterface(a);
            const QString described = ai ? ai->text(QAccessible::Description) : QString();
            if (a->statusTip().isEmpty() || a->toolTip() != a->statusTip() || described != a->statusTip())
                mute << QString(row.Name) + " (" + row.Caption + "): status tip \"" + a->statusTip() +
                            "\", tool tip \"" + a->toolTip() + "\", description \"" + described + "\"";
            // What it says it waits for is not there (an item that lacks its
            // outside program says so itself).
            const MenuItem* item = s_->Menu.Find(row.Name);
            if (item && item->Why.empty() && WaitedForIsThere(*s_, row.Name))
                untrue << QString(row.Name) + " (" + row.Caption + "): \"" + a->statusTip() + "\"";
        }
        QVERIFY(grey > 5);
        QVERIFY2(mute.isEmpty(), qPrintable("grey items that do not say what they wait for:\n" + mute.join("\n")));
        QVERIFY2(untrue.isEmpty(), qPrintable("grey items whose condition holds:\n" + untrue.join("\n")));
    }

    void noModelItemsAnswerWithOneLine() {
        // With no model, each item that works on the model says so in one
        // worksheet line, and TINKER-MM3 and MSMS are grey for their programs.
        CloseMainWindow();
        QVERIFY(OpenMainWindow(608, 586));
        for (const char* item : {"Tinker1", "Msms1"}) QVERIFY2(!w_->Action(item)->isEnabled(), item);
        const struct {
            const char* item;
            const char* line;
        } cases[] = {
            {"Gamess1", "Load molecular model before making a Firefly input."},
            {"WinGamess1", "Load molecular model before making a GAMESS (US) input."},
            {"FMOInput1", "Load molecular model before opening the FMO control panel."},
            {"MoveToCenter1", "Load molecular model before moving the whole molecule."},
            {"Movespecifiedatomtocenter1", "Load molecular model before moving the whole molecule."},
            {"ConverttoEnantiomer1", "Load molecular model before moving the whole molecule."},
            {"ReflectioninYZPlanemirrorimage1", "Load molecular model before moving the whole molecule."},
            {"ReflectioninZXPlanemirrorimage1", "Load molecular model before moving the whole molecule."},
            {"ToPrincipalAxes", "Load molecular model before moving the whole molecule."},
            {"AdjusttoXYPlane", "Load molecular model before a forced move."},
            {"AdjusttoXZPlane", "Load molecular model before a forced move."},
            {"AdjusttoYZPlanesigmavplane1", "Load molecular model before a forced move."},
            {"AdjusttoXAxisprincipalrotationaxis1", "Load molecular model before a forced move."},
            {"AdjusttoYXLine1", "Load molecular model before a forced move."},
            {"CompleteMissingBonds1", "Load molecular model before completing missing bonds."},
            {"CompleteMissingH1", "Load molecular model before completing missing hydrogen atoms."},
            {"FindCloselyLocatedAtoms1", "Load molecular model before finding closely located atoms."},
        };
        for (const auto& c : cases) {
            QAction* a = w_->Action(c.item);
            QVERIFY2(a && a->isEnabled(), c.item);
            const std::vector<std::string> before = s_->log.Lines();
            a->trigger();
            QCoreApplication::processEvents();
            const std::vector<std::string> after = s_->log.Lines();
            QVERIFY2(after.size() == before.size() + 1, c.item);
            QCOMPARE(after.back(), std::string(c.line));
        }
    }

    void cancelledFileDialogsWriteNothing() {
        // Every item that asks for a file and is answered with Cancel leaves
        // the worksheet as it was, with a model and without.
        for (bool withModel : {true, false}) {
            if (!withModel) {
                CloseMainWindow();
                QVERIFY(OpenMainWindow(608, 586));
            }
            QStringList wrote;
            for (const MenuRow& row : MenuTable()) {
                const QString name = row.Name;
                if (kNotWalked.contains(name) || w_->Menu(name) || std::string_view(row.Flags).find('-') != std::string_view::npos)
                    continue;
                QAction* a = w_->Action(name);
                if (!a || !a->isEnabled() || !a->isVisible()) continue;
                if (withModel && s_->Mol.MaxAtmNum != atoms_) LoadModel();
                const size_t dialogs = s_->scripted().dialogs.size(), questions = s_->scripted().questions.size();
                const std::vector<std::string> log = s_->log.Lines();
                const QSet<QWidget*> before = VisibleWindows();
                w_->ChooseMenuItem(name);
                QCoreApplication::processEvents();
                // Only an item whose one answer was the cancelled file dialog.
                const bool onlyADialog = s_->scripted().dialogs.size() == dialogs + 1 &&
                                         s_->scripted().questions.size() == questions && VisibleWindows() == before;
                if (onlyADialog && s_->log.Lines() != log)
                    wrote << name + " (" + row.Caption + "): \"" + QString::fromStdString(s_->log.Lines().back()) + "\"";
                CloseNewWindows(before);
            }
            QVERIFY2(wrote.isEmpty(), qPrintable("cancelled dialogs that wrote:\n" + wrote.join("\n")));
        }
    }

    void worksheetStandsBesideTheMainWindowAtFirstStart() {
        // The places of a fresh start: the main window's File, Edit and
        // Models menus are not under the worksheet.
        QTest::qWait(50);
        const QRect sheet = w_->Worksheet()->frameGeometry();
        QVERIFY(w_->Worksheet()->width() <= 380);
        for (const char* menu : {"File1", "Edit1", "Models1"}) {
            QMenu* m = w_->Menu(menu);
            QVERIFY2(m, menu);
            const QRect item = w_->menuBar()->actionGeometry(m->menuAction());
            const QRect global(w_->menuBar()->mapToGlobal(item.topLeft()), item.size());
            QVERIFY2(!sheet.intersects(global), menu);
        }
    }
};

QTEST_MAIN(MenuWalk)
#include "MenuWalk.moc"
