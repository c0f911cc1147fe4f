// A grey menu item's reason names a road of the menu; followed as a user
// follows it, with a file of the kind it asks for from the shared data, the
// road enables the item. Each row: the item, what makes it grey, the road
// (an item whose menu path the reason names, or a submenu of it), the files
// the road's file dialog or window is given and what the user does in the
// window it opens (which the reason says too). Every item whose reason names a menu path is a row or is
// left out with why. A road that looks right and is not (File > Load New
// Gaussian Output for normal modes, a PDB file without a TER record for the
// protein items) leaves the item grey, and its reason says so.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QMap>
#include <QtTest>
#include <functional>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "app/ui/MainWindow.h"
#include "session/MenuTable.h"
#include "session/Session.h"

using namespace vx;

namespace {

// Items whose reason names a path that no row follows, each with why.
const QMap<QString, QString> kNotFollowed = {
    {"ADMPBOMDTrajectoryViewer1", "the shared data holds no formatted checkpoint with an ADMP or BOMD trajectory"},
    {"GamessMDTrajectoryViewer1", "the shared data holds no GAMESS MD trajectory"},
    {"PESScanViewer1", "the shared data holds no Firefly relaxed PES scan"},
    {"DotSurfaceProperties1", "Calculations > MSMS runs the MSMS program, which is not here"},
    {"DotSurfaceandWire1", "Calculations > MSMS runs the MSMS program, which is not here"},
    {"SeeThrough1", "Calculations > MSMS runs the MSMS program, which is not here"},
    {"SeeThrough2", "Calculations > MSMS runs the MSMS program, which is not here"},
    {"ShowHydrogenBonds1", "a setting, not a file: GreyReasons.ASkippedDetectionLeavesNoEarlierReport follows it"},
    {"DumpHydrogenBonds1", "a setting, not a file: GreyReasons.ASkippedDetectionLeavesNoEarlierReport follows it"},
    {"Save", "File > Save As writes a file; SaveAndReload follows it"},
};

// The words a reason gives for an item: its caption up to a file pattern
// ("Load New PDB File" of "Load New PDB File ( *.pdb )").
QString ReasonWords(const MenuRow& r) {
    QString c = QString(r.Caption).trimmed();
    if (const int at = c.indexOf(" ( "); at > 0) c = c.left(at);
    return c.trimmed();
}

const MenuRow* Row(const QString& name) {
    for (const MenuRow& r : MenuTable())
        if (name == r.Name) return &r;
    return nullptr;
}

// The menu paths of `item` and of each submenu holding it below the menu
// bar, "Tools > NMR Shielding Tensor > Gaussian" first.
QStringList Paths(const QString& item) {
    QStringList paths;
    for (const MenuRow* r = Row(item); r && *r->Parent; r = Row(r->Parent)) {
        QStringList steps;
        for (const MenuRow* p = r; p; p = *p->Parent ? Row(p->Parent) : nullptr) steps.prepend(ReasonWords(*p));
        paths << steps.join(" > ");
    }
    return paths;
}

QString Shared(const char* name) { return QString::fromStdString(vxtest::SharedData(name).string()); }

}  // namespace

class GreyReasonRoads : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    QWidget* Shown(const char* form) {
        for (QWidget* w : w_->findChildren<QWidget*>(form, Qt::FindDirectChildrenOnly))
            if (w->isVisible()) return w;
        return nullptr;
    }
    void Click(QWidget* form, const char* button) {
        auto* b = form ? form->findChild<QAbstractButton*>(button) : nullptr;
        QVERIFY2(b && b->isEnabled(), button);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Utilities > Complete > Missing Hydrogen Atoms as it opens, or with its
    // "Add hydrogen only to atom in HETATM record." unchecked.
    void CompleteHydrogens(bool hetatmOnly) {
        w_->ChooseMenuItem("CompleteMissingH1");
        QWidget* form = Shown("Form114");
        QVERIFY(form);
        auto* only = form->findChild<QCheckBox*>("CheckBox1");
        QVERIFY(only && only->isChecked());
        if (!hetatmOnly) vxtest::PressButton(form, "CheckBox1");
        QCOMPARE(only->isChecked(), hetatmOnly);
        Click(form, "Button1");
    }

    static constexpr int kRoads = 20;
    struct Road {
        const char* item;
        const char* model;                // loaded first ("" none)
        std::function<void()> greyBy;     // then what greys the item (null: nothing)
        const char* road;
        QStringList files;                // given to the road's file dialog
        std::function<void()> inWindow;   // what the user does in the window the road opens
        const char* says = "";            // what the reason says of that besides the road
    };

private slots:
    void init() { QVERIFY(OpenMainWindow(700, 600)); }
    void cleanup() { CloseMainWindow(); }

    void everyNamedRoadEnablesItsItem_data() {
        QTest::addColumn<int>("row");
        for (int k = 0; k < kRoads; ++k) QTest::newRow(qPrintable(QString::number(k))) << k;
    }
    void everyNamedRoadEnablesItsItem() {
        if (!vxtest::HaveSharedData()) QSKIP("shared data folder is absent");
        QFETCH(int, row);
        const auto completeAsOpened = [this] { CompleteHydrogens(true); };
        // The model loaded by File > Load New PDB File or Load New Gaussian Output.
        const auto loadBy = [this](const char* item, const char* file) {
            return [this, item, file] {
                s_->scripted().fileNames.push_back(Shared(file).toStdString());
                w_->ChooseMenuItem(item);
                QVERIFY2(s_->Mol.MaxAtmNum > 0, file);
            };
        };
        // Its ATOM records followed by no TER record, it is read as HETATM.
        const auto noTer = loadBy("New1", "fmo/7JY4_W47_A_702_FMO_5_H.pdb");
        const auto dropTwo = [this] {
            QWidget* form = Shown("Form111");
            QVERIFY(form);
            vxtest::DropFiles(form, {Shared("mol/mol24.mol"), Shared("mol2/mol24.mol2")});
            Click(form, "Button1");
        };
        const Road roads[] = {
            {"NMRDataViewer1", "", nullptr, "LoadGaussianOutputforNMRShieldingTensor1", {Shared("gaussian/dvb_nmr.log")}, nullptr},
            {"IRCDataViewer1", "", nullptr, "LoadGaussianCubeforIRCdata1", {Shared("fchk/peroxide_irc.fchk")}, nullptr},
            {"TrapezoidalQuad1", "pdb/1DRF.pdb", nullptr, "CompleteMissingH1", {}, [this] {
                 QWidget* form = Shown("Form114");
                 QVERIFY(form);
                 vxtest::PressButton(form, "CheckBox1");  // "Add hydrogen only to atom in HETATM record."
                 Click(form, "Button1");
             }, "\"Add hydrogen only to atom in HETATM record.\" unchecked"},
            {"WirecoloredbychainID1", "pdb/1DRF.pdb", completeAsOpened, "New1", {Shared("pdb/1DRF.pdb")}, nullptr},
            {"WirecoloredbySecondaryStructure1", "pdb/1DRF.pdb", completeAsOpened, "New1", {Shared("pdb/1DRF.pdb")},
             nullptr},
            {"HighlightPDBResidue", "pdb/1DRF.pdb", completeAsOpened, "New1", {Shared("pdb/1DRF.pdb")}, nullptr},
            {"WirecoloredbychainID1", "", nullptr, "New1", {Shared("pdb/1DRF.pdb")}, nullptr},
            {"PickOutSpecifiedAtom1", "", nullptr, "New1", {Shared("pdb/ch5plus.pdb")}, nullptr},
            {"AlignFourAtoms1", "pdb/ch5plus.pdb", nullptr, "Rendezvous2", {Shared("pdb/ch5plus.pdb")}, nullptr},
            {"DumpDiff1", "pdb/ch5plus.pdb", nullptr, "Rendezvous2", {Shared("pdb/ch5plus.pdb")}, nullptr},
            {"CalculateRMSD1", "", nullptr, "LoadTwoFilesforGeometryComparison1", {}, dropTwo},
            {"LeastSquaresFit1", "", nullptr, "LoadTwoFilesforGeometryComparison1", {}, dropTwo},
            {"SaveAsGamess", "pdb/ch5plus.pdb", nullptr, "Gamess1", {}, nullptr},
            {"AtomProperties1", "pdb/ch5plus.pdb", [this] { w_->ChooseMenuItem("Stick1"); }, "BallAndStick1", {},
             nullptr},
            {"BondProperties1", "pdb/ch5plus.pdb", [this] { w_->ChooseMenuItem("CPK1"); }, "Stick1", {}, nullptr},
            {"NormalModeViewer1", "", loadBy("LoadNewGaussian", "gaussian/dvb_ir.out"), "GaussianNormalModeVibViewer1",
             {Shared("gaussian/dvb_ir.out")}, nullptr, "File > Load New Gaussian Output"},
            {"NormalModeViewer1", "", nullptr, "LoadNewGAMESSPunch", {Shared("gamess/dvb_ir.dat")}, nullptr},
            {"WirecoloredbychainID1", "", noTer, "New1", {Shared("pdb/1DRF.pdb")}, nullptr, "TER record"},
            {"WirecoloredbySecondaryStructure1", "", noTer, "New1", {Shared("pdb/1DRF.pdb")}, nullptr, "TER record"},
            {"HighlightPDBResidue", "", noTer, "New1", {Shared("pdb/1DRF.pdb")}, nullptr, "TER record"},
        };
        QCOMPARE(int(std::size(roads)), kRoads);
        const Road& r = roads[row];
        if (*r.model) w_->CommandLineWakeUp(Shared(r.model));
        if (r.greyBy) r.greyBy();
        if (QTest::currentTestFailed()) return;
        QAction* item = w_->Action(r.item);
        QVERIFY(item);
        QVERIFY2(!item->isEnabled(), r.item);
        // The reason the user reads names the road (or a submenu of it).
        const QString reason = item->statusTip();
        const QStringList paths = Paths(r.road);
        QVERIFY2(std::any_of(paths.begin(), paths.end(), [&](const QString& p) { return reason.contains(p); }),
                 qPrintable(QString(r.item) + ": \"" + reason + "\" names none of " + paths.join(" | ")));
        QVERIFY2(reason.contains(r.says), qPrintable(QString(r.item) + ": \"" + reason + "\" does not say " + r.says));
        for (const QString& f : r.files) s_->scripted().fileNames.push_back(f.toStdString());
        QVERIFY2(w_->Action(r.road)->isEnabled(), r.road);
        w_->ChooseMenuItem(r.road);
        if (r.inWindow) r.inWindow();
        if (QTest::currentTestFailed()) return;
        QCoreApplication::processEvents();
        QVERIFY2(item->isEnabled(),
                 qPrintable(QString(r.item) + " stays grey after " + paths.first() + ": \"" + item->statusTip() + "\""));
    }

    // "Molecular Orbital Properties" edits settings that hold with or without
    // orbitals: normal modes read and their viewer opened and closed leave it
    // enabled; only its own window greys it, and it says so.
    void orbitalPropertiesGreyOnlyForItsOwnWindow() {
        if (!vxtest::HaveSharedData()) QSKIP("shared data folder is absent");
        QAction* item = w_->Action("MOProperties");
        QVERIFY(item && item->isEnabled());
        s_->scripted().fileNames.push_back(vxtest::SharedData("gaussian/dvb_ir.out").string());
        w_->ChooseMenuItem("GaussianNormalModeVibViewer1");
        QVERIFY(w_->Action("NormalModeViewer1")->isEnabled());
        QVERIFY2(item->isEnabled(), qPrintable(item->statusTip()));
        w_->ChooseMenuItem("NormalModeViewer1");
        QWidget* viewer = Shown("Form21");
        QVERIFY(viewer);
        viewer->close();
        QTRY_VERIFY(!Shown("Form21"));
        QVERIFY2(item->isEnabled(), qPrintable(item->statusTip()));
        w_->ChooseMenuItem("MOProperties");
        QWidget* own = Shown("Form24");
        QVERIFY(own);
        QVERIFY(!item->isEnabled());
        QVERIFY2(item->statusTip().contains("its open window to close"), qPrintable(item->statusTip()));
        own->close();
        QTRY_VERIFY(item->isEnabled());
    }

    // Every item whose reason names a menu path is followed above or left
    // out with why.
    void everyReasonWithAPathIsFollowed() {
        const QSet<QString> followed = {"NMRDataViewer1",  "IRCDataViewer1",  "TrapezoidalQuad1",
                                        "WirecoloredbychainID1", "WirecoloredbySecondaryStructure1",
                                        "HighlightPDBResidue", "PickOutSpecifiedAtom1", "AlignFourAtoms1",
                                        "DumpDiff1",       "CalculateRMSD1",  "LeastSquaresFit1",
                                        "SaveAsGamess",    "AtomProperties1", "BondProperties1",
                                        "NormalModeViewer1"};
        QStringList missing;
        for (const MenuRow& r : MenuTable()) {
            const QString reason = QString::fromUtf8(GreyReason(r.Name).data(), qsizetype(GreyReason(r.Name).size()));
            if (!reason.contains(" > ")) continue;
            if (!followed.contains(r.Name) && !kNotFollowed.contains(r.Name)) missing << r.Name;
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
    }
};

QTEST_MAIN(GreyReasonRoads)
#include "GreyReasonRoads.moc"
