// The "$VEC/Molecular Orbital Viewer": orbital numbering and opening, the
// display switches, closing, and "Calculate MO Lobe and Show" over the grid
// engines, down to the lobes of divinylbenzene's HOMO against an independent
// evaluation of its Gaussians.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <tuple>

#include "DirectGaussian.h"
#include "OrbitalTestModels.h"
#include "TestSupport.h"
#include "common/Log.h"
#include "gamess/GamessOrbitals.h"
#include "model/Rebuild.h"
#include "orbitals/MOAccumulation.h"
#include "orbitals/VecMOViewer.h"
#include "render/LobeSet.h"
#include "session/Session.h"

using namespace vx;
using vxtest::Atoms;
using vxtest::Mol;

namespace {

// The order of the members matters: home is built before the session that takes its path, and it
// is destroyed after it, so the directory exists for the whole life of the session.
struct VecViewerFixture {
    vxtest::TempDir home;
    Session s{home.path()};
};

// MO tables of `rows` rows of `columns` spread coefficients; energies
// -1, -0.9, ... and labels "S<row>" unless `energies` is false.
void Tables(OrbitalState& o, const std::string& basis, int numAO, int rows, int columns, int electrons,
            bool energies = true) {
    // The fixed seed gives the same coefficients on each run, so a lobe count that fails once
    // fails again.
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-1, 1);
    o.MOBasisName = basis;
    o.NumAO = numAO;
    // The field takes the electron count, and the orbital the viewer opens at follows from it: 10
    // electrons give 5 for a restricted table, and 9 give alpha orbital 5 for an unrestricted one.
    o.NumMOsInVec = electrons;
    o.MOCoef.assign(size_t(rows), std::vector<double>(size_t(columns)));
    for (auto& r : o.MOCoef)
        for (double& c : r) c = u(rng);
    // Both lists are emptied first, so with `energies` false the state has neither, and the viewer
    // has to show "No data" and "---".
    o.MOEnergy.clear();
    o.MOSymmetry.clear();
    if (energies)
        for (int r = 0; r < rows; ++r) {
            // Row 4 gets -1 + 0.4 = -0.6 and the label "S4". These are the texts expected wherever
            // the viewer opens on the fifth row.
            o.MOEnergy.push_back(-1 + 0.1 * r);
            o.MOSymmetry.push_back("S" + std::to_string(r));
        }
}

// Fills the state as for a MOPAC listing of orbitals `first` to `last`, each with `aos`
// coefficients. With 21 to 40, row 0 holds orbital 21, so orbital 25 is row 4; an unrestricted
// table has 40 rows, the 20 beta rows after the 20 alpha ones.
void Mopac(OrbitalState& o, int first, int last, bool uhf, int electrons, int aos) {
    const int listed = last - first + 1;
    // NumAO gets the number of listed orbitals here, not the row width, so the two differ whenever
    // the listing is partial.
    Tables(o, "PM3", listed, uhf ? 2 * listed : listed, aos, electrons);
    o.MOBetaSelected = true;
    o.MOBetaRowOffset = first;
    o.NumMOAlpha = last;
    o.MOIsUHF = uhf;
}

}  // namespace

// Each case fills the orbital tables, opens the viewer and compares its texts, then moves the
// scroll bar to chosen positions to check the numbering there.
TEST(VecMOViewer, OpensOnTheHomoWithItsNumberingAndUnit) {
    struct Case {
        const char* what;
        std::function<void(OrbitalState&)> tables;
        // The range and opening position are scroll bar positions, not row indexes. For a MOPAC
        // listing they start at the first listed orbital, and beta orbitals continue after the
        // last alpha one.
        int min, max, opensAt;
        const char *label4, *edit4, *edit5, *label6;
        std::vector<std::pair<int, std::string>> numbers;  // position, number shown
    } cases[] = {
        {"restricted", [](OrbitalState& o) { Tables(o, "STO3", 7, 7, 7, 10); }, 1, 7, 5, "cf. HOMO: #5", "-0.6", "S4",
         "Hartrees", {{1, "1"}, {7, "7"}}},
        {"unrestricted", [](OrbitalState& o) { Tables(o, "STO3", 7, 14, 7, 9); o.MOIsUHF = true; }, 1, 14, 5,
         "cf. Alpha SOMO: #5", "-0.6", "S4", "Hartrees", {{7, "7"}, {8, "-1"}, {14, "-7"}}},
        // A level reader's unrestricted flag over a restricted table: only the rows loaded.
        {"flag over restricted rows", [](OrbitalState& o) { Tables(o, "STO3", 7, 7, 7, 10); o.MOIsUHF = true; }, 1, 7,
         5, "cf. Alpha SOMO: #5", "-0.6", "S4", "Hartrees", {{7, "7"}}},
        {"MOPAC", [](OrbitalState& o) { Mopac(o, 21, 40, false, 50, 40); }, 21, 40, 25, "cf. HOMO: #25", "-0.6", "S4",
         "eV", {{21, "21"}, {40, "40"}}},
        {"MOPAC unrestricted", [](OrbitalState& o) { Mopac(o, 21, 40, true, 50, 40); }, 21, 60, 25,
         "cf. Alpha SOMO: #25", "-0.6", "S4", "eV", {{40, "40"}, {41, "-21"}, {60, "-40"}}},
        // A HOMO below the listed orbitals: nothing outside the lists is read.
        {"MOPAC HOMO not listed", [](OrbitalState& o) { Mopac(o, 21, 40, false, 30, 40); }, 21, 40, 21,
         "cf. HOMO: #15", "No data", "---", "eV", {}},
        {"no energies", [](OrbitalState& o) { Tables(o, "STO3", 7, 14, 7, 9, false); o.MOIsUHF = true; }, 1, 14, 5,
         "cf. Alpha SOMO: #5", "No data", "---", "Hartrees", {{3, "3"}, {9, "-2"}}},
        {"no electron count", [](OrbitalState& o) { Tables(o, "STO3", 7, 7, 7, 0); }, 1, 7, 1, "", "No data", "---",
         "Hartrees", {}},
    };
    for (const Case& c : cases) {
        // A new session for each case keeps the viewer, the menu state and the tables of one case
        // out of the next.
        VecViewerFixture f;
        c.tables(f.s.Orbitals);
        VecMOViewerForm& v = OpenVecMOViewer(f.s);
        EXPECT_EQ(v.ScrollBar1.Min, c.min) << c.what;
        EXPECT_EQ(v.ScrollBar1.Max, c.max) << c.what;
        EXPECT_EQ(v.ScrollBar1.Position, c.opensAt) << c.what;
        EXPECT_EQ(v.Label4, c.label4) << c.what;
        EXPECT_EQ(v.Edit4, c.edit4) << c.what;
        EXPECT_EQ(v.Edit5, c.edit5) << c.what;
        EXPECT_EQ(v.Label6, c.label6) << c.what;
        EXPECT_EQ(v.Edit2, "0.03") << c.what;
        EXPECT_EQ(v.Edit3, "0.012") << c.what;
        EXPECT_TRUE(f.s.Windows.MOViewerOpen);
        EXPECT_TRUE(f.s.Menu.Enabled("MOProperties"));
        // The viewer's own menu item is greyed while it is open, whereas the properties item
        // becomes available.
        EXPECT_FALSE(f.s.Menu.Enabled("MolecularOrbitalViewer1"));
        for (const auto& [p, text] : c.numbers) {
            v.MoveScrollBar1(f.s, p);
            // Beta orbitals are shown as negative numbers. With 7 alpha rows, position 8 reads -1;
            // with orbitals 21 to 40 listed twice, position 41 is the first beta row and reads
            // -21.
            EXPECT_EQ(v.Edit1, text) << c.what << " " << p;
            const OrbitalState& o = f.s.Orbitals;
            // The energy is looked up through OrbitalRow, since a position is not a row index:
            // position 21 of the MOPAC listing is row 0. The test for an empty list comes first
            // because indexing it would be out of range.
            if (!o.MOEnergy.empty()) EXPECT_EQ(v.Edit4, FloatToStr(o.MOEnergy[size_t(OrbitalRow(o, p))])) << c.what;
            else EXPECT_EQ(v.Edit4, "No data") << c.what;
        }
    }
}

TEST(VecMOViewer, IsovalueScaleThicknessAndMeshCriterionTexts) {
    // These controls need no session, so the form is used on its own.
    VecMOViewerForm v;
    struct Step {
        // The isovalue is the position times the step of the scale, which is 0.001, 0.0001 and
        // 0.00001 for scales 1, 2 and 3. Position 5 on scale 3 therefore reads 5E-5, and position
        // 10 on scale 2 reads 0.001.
        int scale, position;
        const char* text;
    } steps[] = {{3, 5, "5E-5"}, {3, 1000, "0.01"}, {1, 999, "0.999"}, {1, 1000, "1"}, {2, 10, "0.001"}};
    for (const Step& st : steps) {
        v.ChooseIsoScale(st.scale);
        v.MoveScrollBar2(st.position);
        EXPECT_EQ(v.Edit2, st.text) << st.scale << " " << st.position;
    }
    // Another scale alone leaves the text.
    v.ChooseIsoScale(3);
    EXPECT_EQ(v.Edit2, "0.001");
    // The thickness bar counts in thousandths, so 200 reads 0.2.
    v.MoveScrollBar3(200);
    EXPECT_EQ(v.Edit3, "0.2");
    v.MoveScrollBar4(20);
    EXPECT_EQ(v.Edit6, "2");
    // This bar counts in tenths, so 20 reads 2, but the text stops at 3: position 99 does not read
    // 9.9.
    v.MoveScrollBar4(99);
    EXPECT_EQ(v.Edit6, "3");
}

TEST(VecMOViewer, DisplaySwitchesAndTheTwoWaysToClose) {
    for (bool closeButton : {true, false}) {
        VecViewerFixture f;
        Tables(f.s.Orbitals, "PM3", 2, 2, 2, 2);
        // Enabled by hand, so that the check after closing can show that closing greys it.
        f.s.Menu.SetEnabled("ElDensandElPot1", true);
        VecMOViewerForm& v = OpenVecMOViewer(f.s);
        SceneState& sc = f.s.Scene;
        sc.ShowMOLobes = true;
        // The mesh and minus switches are set before the plus switch, because turning plus on
        // disables both of their boxes until it is turned off again.
        v.CheckBox3Click(f.s, true);
        v.CheckBox2Click(f.s, true);
        v.CheckBox1Click(f.s, true);
        EXPECT_TRUE(sc.ShowMesh && sc.ShowLobeMinus && sc.ShowLobePlus);
        EXPECT_FALSE(v.CheckBox2Enabled || v.CheckBox3Enabled);
        v.CheckBox1Click(f.s, false);
        EXPECT_TRUE(v.CheckBox2Enabled && v.CheckBox3Enabled);
        EXPECT_FALSE(sc.ShowLobePlus);
        v.CheckBox1Click(f.s, true);
        // The count is taken just before closing, since the switch clicks above may repaint too.
        const int paints = f.s.RepaintCount;
        if (closeButton) v.Button2Click(f.s);
        else ReleaseVecMOViewer(f.s);
        EXPECT_GT(f.s.RepaintCount, paints);
        EXPECT_FALSE(sc.ShowMOLobes);
        // "Close" clears all four flags; the close box ShowMOLobes alone.
        EXPECT_EQ(sc.ShowMesh, !closeButton);
        EXPECT_EQ(sc.ShowLobeMinus, !closeButton);
        EXPECT_EQ(sc.ShowLobePlus, !closeButton);
        EXPECT_FALSE(f.s.Windows.MOViewerOpen);
        EXPECT_FALSE(f.s.Menu.Enabled("ElDensandElPot1"));
        EXPECT_TRUE(f.s.Menu.Enabled("MOProperties"));  // only its own window greys it
        EXPECT_TRUE(f.s.Menu.Enabled("MolecularOrbitalViewer1"));
    }
}

// Points per axis times step gives the chosen limit: 80 x 0.0625 = 5, 6 x 0.5 = 3 and 16 x 0.125 =
// 2. The grid values are read after a run, because Button1Click is what applies the two choices.
TEST(VecMOViewer, GridChoiceGivesPointsPerAxisAndStep) {
    struct Case {
        int limit, per;  // item indexes
        int m;
        double h;
    } cases[] = {{3, 7, 80, 0.0625}, {1, 0, 6, 0.5}, {0, 3, 16, 0.125}};
    for (const Case& c : cases) {
        VecViewerFixture f;
        f.s.Mol = Mol({{"H", 0, 0, 0}, {"H", 0.74, 0, 0}});
        Tables(f.s.Orbitals, "PM3", 2, 2, 2, 2);
        VecMOViewerForm& v = OpenVecMOViewer(f.s);
        v.ComboBox2.Choose(c.limit);
        v.ComboBox1.Choose(c.per);
        v.Button1Click(f.s);
        EXPECT_EQ(f.s.Orbitals.Grid.GridPointsPerAxis, c.m);
        EXPECT_DOUBLE_EQ(f.s.Orbitals.Grid.GridStep, c.h);
        EXPECT_TRUE(f.s.Scene.ShowMOLobes);
    }
    // An index past the last item is ignored, so the box stays on item 0 instead of reading
    // outside its list.
    ChoiceBox box{{"2", "4"}, 0, true};
    box.Choose(5);
    EXPECT_EQ(box.Text(), "2");
}

// Which models take how many coefficients under which basis: a run whose
// count matches draws lobes, one off by a column refuses.
TEST(VecMOViewer, EachAtomTakesItsColumnsInModelOrder) {
    // Water shows how the basis changes the count: oxygen takes five columns under STO3 and MINI,
    // which with one for each hydrogen makes 7, but only its four valence functions under PM3,
    // which makes 6.
    const Atoms water = {{"O", 0, 0, 0}, {"H", 0.96, 0, 0}, {"H", -0.24, 0.93, 0}};
    struct Case {
        const char* basis;
        Atoms atoms;
        int columns;
        // Whether Button3 stays enabled after a run that drew lobes. The cases expect it for AM1,
        // PM3 and PM6 and not for STO3 or MINI.
        bool densityButtons;
    } cases[] = {
        {"STO3", water, 7, false},
        {"MINI", water, 7, false},
        {"MINI", {{"LI", 0, 0, 0}, {"H", 1.6, 0, 0}}, 3, false},
        {"AM1", {{"C", 0, 0, 0}, {"H", 0.63, 0.63, 0.63}, {"H", -0.63, -0.63, 0.63}, {"H", -0.63, 0.63, -0.63},
                 {"H", 0.63, -0.63, -0.63}}, 8, true},
        {"PM6", {{"Fe", 0, 0, 0}, {"Zn", 2.4, 0, 0}, {"Cl", 0, 2.2, 0}}, 22, true},
        {"PM3", water, 6, true},
        // Either letter case names chlorine; a dummy atom takes nothing.
        {"STO3", {{"Cl", 0, 0, 0}, {"H", 1.27, 0, 0}}, 10, false},
        {"STO3", {{"CL", 0, 0, 0}, {"Du", 1, 1, 1}, {"H", 1.27, 0, 0}}, 10, false},
        {"MINI", {{"Cl", 0, 0, 0}, {"H", 1.27, 0, 0}}, 10, false},
    };
    for (const Case& c : cases)
        for (int off : {0, 1}) {
            VecViewerFixture f;
            f.s.Mol = Mol(c.atoms);
            // Rows, columns and NumAO grow together, so the table with one column too many still
            // agrees with itself and only its fit to the model is wrong.
            Tables(f.s.Orbitals, c.basis, c.columns + off, c.columns + off, c.columns + off, 2);
            VecMOViewerForm& v = OpenVecMOViewer(f.s);
            // Both buttons are switched on by hand, so a button found disabled afterwards was
            // disabled by the run.
            v.Button3Enabled = v.Button4Enabled = true;
            v.MoveScrollBar2(1);  // isovalue 0.001: every orbital shows points
            // Marks the end of the log, so that only lines written by the run itself are looked
            // at, not those from opening the viewer.
            const size_t mark = f.s.log.Count();
            v.Button1Click(f.s);
            const SceneState& sc = f.s.Scene;
            if (off == 0) {
                EXPECT_TRUE(f.s.log.Since(mark).empty()) << c.basis << " " << c.columns << " " << f.s.log.Text();
                EXPECT_TRUE(sc.ShowMOLobes) << c.basis << " " << c.columns;
                EXPECT_GT(sc.Lobes.PlusPoints() + sc.Lobes.MinusPoints(), 0u) << c.basis << " " << c.columns;
                EXPECT_EQ(v.Button3Enabled, c.densityButtons) << c.basis;
                EXPECT_FALSE(v.Button4Enabled) << c.basis;  // Save waits for a computed density
            } else {
                EXPECT_TRUE(f.s.log.Contains("Warning: the orbitals do not match the model on the screen."))
                    << c.basis << " " << c.columns << " " << f.s.log.Text();
                EXPECT_FALSE(sc.ShowMOLobes);
                EXPECT_EQ(sc.Lobes.PlusPoints() + sc.Lobes.MinusPoints(), 0u);
                EXPECT_FALSE(v.Button3Enabled || v.Button4Enabled);
            }
            // Drawn or refused, the run must give the controls back, or the user could not start
            // another one.
            EXPECT_TRUE(v.Button1Enabled && v.ComboBox1.Enabled);
        }
}

TEST(VecMOViewer, RefusalsWriteALineAndChangeNothing) {
    struct Case {
        const char* basis;
        Atoms atoms;
        int columns;
        const char* line;
    } cases[] = {
        {"STO3", {{"CS", 0, 0, 0}, {"H", 2, 0, 0}}, 31, "Orbital grid: STO-3G orbitals of CS cannot be drawn (no STO-3G tables beyond Xe)."},
        {"N31", {{"H", 0, 0, 0}, {"H", 0.74, 0, 0}}, 2, "Orbital grid: orbitals of the basis \"N31\" cannot be evaluated yet."},
    };
    for (const Case& c : cases) {
        VecViewerFixture f;
        f.s.Mol = Mol(c.atoms);
        Tables(f.s.Orbitals, c.basis, c.columns, c.columns, c.columns, 2);
        SceneState& sc = f.s.Scene;
        // A marker point put in before the run. A refusal that cleared or replaced the lobes would
        // lose it.
        sc.Lobes.ReplacePlusPoints({1}, {2}, {3});
        VecMOViewerForm& v = OpenVecMOViewer(f.s);
        const size_t mark = f.s.log.Count();
        v.Button1Click(f.s);
        // Comparing the whole list, not searching it, also fails on a second line.
        EXPECT_EQ(f.s.log.Since(mark), std::vector<std::string>{c.line});
        EXPECT_EQ(sc.Lobes.LobePlusX, std::vector<double>{1});
        EXPECT_FALSE(sc.ShowMOLobes);
        EXPECT_TRUE(f.s.Orbitals.MOBoxGrid.Values.empty());
    }
}

// A MOPAC listing of some orbitals has fewer orbitals than coefficients per
// orbital: the evaluation goes by the row width.
TEST(VecMOViewer, MopacListingOfSomeOrbitalsIsEvaluated) {
    VecViewerFixture f;
    f.s.Mol = Mol({{"O", 0, 0, 0}, {"H", 0.96, 0, 0}, {"H", -0.24, 0.93, 0}});
    // Three rows of six coefficients: orbitals 3 to 5 are listed, while PM3 water needs 6 columns.
    // Taking NumAO, here 3, as the width would make the table look too small for the model. Eight
    // electrons put the HOMO at 4, inside the listing.
    Mopac(f.s.Orbitals, 3, 5, false, 8, 6);
    VecMOViewerForm& v = OpenVecMOViewer(f.s);
    EXPECT_EQ(v.ScrollBar1.Position, 4);
    v.MoveScrollBar2(1);
    v.Button1Click(f.s);
    EXPECT_TRUE(f.s.Scene.ShowMOLobes) << f.s.log.Text();
}

// Starts a run without waiting for it, closes the viewer at once and expects the finished lobes in
// the scene, so closing must complete the run and hand over its result rather than drop it.
TEST(VecMOViewer, RunOnAWorkerIsTakenOverWhenTheViewerCloses) {
    VecViewerFixture f;
    f.s.Mol = Mol({{"O", 0, 0, 0}, {"H", 0.96, 0, 0}, {"H", -0.24, 0.93, 0}});
    Tables(f.s.Orbitals, "PM3", 6, 6, 6, 8);
    VecMOViewerForm& v = OpenVecMOViewer(f.s);
    v.MoveScrollBar2(1);
    // With the mesh switched off the run gives lobe points only, hence the mesh count of 0 below.
    v.CheckBox3 = false;
    ASSERT_TRUE(v.StartLobeRun(f.s));
    EXPECT_FALSE(v.Button1Enabled || v.ComboBox1.Enabled);
    // A second start is refused while the first run is still pending, so two runs never compete
    // for the same result here.
    EXPECT_FALSE(v.StartLobeRun(f.s));
    f.s.Orbitals.MOCoef.clear();  // the run reads its own copy
    ReleaseVecMOViewer(f.s);
    // The form is gone from here on, so `v` must not be used below this point.
    EXPECT_EQ(f.s.Orbitals.Form22, nullptr);
    EXPECT_GT(f.s.Scene.Lobes.PlusPoints(), 0u);
    EXPECT_EQ(f.s.Scene.Lobes.MeshPlusCount, 0);
    // The orbital tables of the session are filled as well as the lobes, although the viewer
    // closed before the run was taken over.
    EXPECT_GT(f.s.Orbitals.Tables.Size(), 0u);
}

TEST(VecMOViewer, AfterLoadResetClosesTheViewer) {
    VecViewerFixture f;
    f.s.Mol = Mol({{"H", 0, 0, 0}, {"H", 0.74, 0, 0}});
    Tables(f.s.Orbitals, "PM3", 2, 2, 2, 2);
    OpenVecMOViewer(f.s);
    f.s.Scene.ShowMOLobes = true;
    // Called directly in place of a file load. The viewer belongs to the old model's orbitals, so
    // the reset has to take it down together with its lobes.
    ResetProperties(f.s);
    EXPECT_EQ(f.s.Orbitals.Form22, nullptr);
    EXPECT_FALSE(f.s.Windows.MOViewerOpen);
    EXPECT_FALSE(f.s.Scene.ShowMOLobes);
    // Unlike an ordinary close, which enables this item again, the reset leaves it greyed.
    EXPECT_FALSE(f.s.Menu.Enabled("MolecularOrbitalViewer1"));
}

TEST(LobeSetOps, CopiesCountsMeshUpToTheCountsAndPoints) {
    LobeSet main, slot;
    main.ReplacePlusPoints({0, 1, 2}, {0, 0, 0}, {0, 0});  // unequal arrays cut to one length
    EXPECT_EQ(main.LobePlusY.size(), 2u);
    // The rows hold three entries but the count is 2, so the 9s lie past the valid part. The copy
    // below must end before them and hold {0, 1} in its first row.
    main.ReplacePlusMesh({{{0, 1, 9}, {1, 2, 9}}}, {{{0, 0, 9}, {0, 0, 9}}}, {{{0, 0, 9}, {0, 0, 9}}}, 2);
    // Each row has one entry, so a count of 5 would let a reader run past the end; it is cut to 1.
    main.ReplaceMinusMesh({{{0}, {1}}}, {{{0}, {0}}}, {{{0}, {0}}}, 5);  // count above the rows: clamped
    EXPECT_EQ(main.MeshMinusCount, 1);
    const uint64_t g = main.Generation;
    slot.CopyFrom(main);
    EXPECT_EQ(slot.MeshPlusCount, 2);
    EXPECT_EQ(slot.MeshPlusX[0], (std::vector<double>{0, 1}));
    EXPECT_EQ(slot.LobePlusX, main.LobePlusX);
    // The copy gets a Generation of its own, so comparing the numbers tells it apart from its
    // source even though the points are equal.
    EXPECT_NE(slot.Generation, g);
    LobeSet back;
    // Copying the trimmed set once more must change nothing, since its rows already end at their
    // counts.
    back.CopyFrom(slot);
    EXPECT_EQ(back.MeshPlusX, slot.MeshPlusX);
    EXPECT_EQ(back.MeshMinusCount, 1);
}

// ---- divinylbenzene ---------------------------------------------------------------

namespace {

// False means only that the file is absent, which lets the caller skip. Whether the load itself
// worked is left to the checks that follow. The name is set first because the loader is given
// nothing but the session.
bool VecLoadPunch(Session& s, const char* name) {
    if (!std::filesystem::exists(vxtest::SharedData(name))) return false;
    s.Load.CurrentFileName = vxtest::SharedData(name).string();
    LoadGamessPunch4MO(s);
    return true;
}

}  // namespace

TEST(VecMOViewer, DivinylbenzenePunchesOpenAtTheHomo) {
    {
        VecViewerFixture f;
        // The skip returns from the whole test, so without this file the unrestricted one is not
        // tried either.
        if (!VecLoadPunch(f.s, "gamess/dvb_sp.dat")) GTEST_SKIP() << "gamess/dvb_sp.dat is not in the shared data";
        ASSERT_TRUE(f.s.Menu.Enabled("MolecularOrbitalViewer1"));
        VecMOViewerForm& v = OpenVecMOViewer(f.s);
        EXPECT_EQ(v.ScrollBar1.Min, 1);
        EXPECT_EQ(v.ScrollBar1.Max, 60);
        // Divinylbenzene, C10H10, has 70 electrons, which fill 35 orbitals in pairs.
        EXPECT_EQ(v.ScrollBar1.Position, 35);
        EXPECT_EQ(v.Label4, "cf. HOMO: #35");
        EXPECT_EQ(v.Edit1, "35");
        EXPECT_EQ(v.Edit4, "-0.1494");
        EXPECT_EQ(v.Edit5, "BG");
        EXPECT_EQ(v.Label6, "Hartrees");
    }
    VecViewerFixture f;
    if (!VecLoadPunch(f.s, "gamess/dvb_un_sp.dat")) GTEST_SKIP() << "gamess/dvb_un_sp.dat is not in the shared data";
    VecMOViewerForm& v = OpenVecMOViewer(f.s);
    // The unrestricted punch has 60 alpha and 60 beta orbitals in one range, so position 61 is the
    // first beta orbital and reads -1.
    EXPECT_EQ(v.ScrollBar1.Max, 120);
    EXPECT_EQ(v.Label4, "cf. Alpha SOMO: #35");
    v.MoveScrollBar1(f.s, 61);
    EXPECT_EQ(v.Edit1, "-1");
}

// The HOMO's lobes against its Gaussians evaluated point by point: every
// lobe point lies in its band, every node well inside a band is a lobe
// point, and the pi orbital's negative lobe is its positive one mirrored in
// the ring plane.
TEST(VecMOViewer, DivinylbenzeneHomoLobesAgainstDirectGaussians) {
    VecViewerFixture f;
    if (!VecLoadPunch(f.s, "gamess/dvb_sp.dat")) GTEST_SKIP() << "gamess/dvb_sp.dat is not in the shared data";
    VecMOViewerForm& v = OpenVecMOViewer(f.s);
    v.ComboBox2.Choose(3);  // Grid Limit 5
    v.ComboBox1.Choose(3);  // 8 per Angstrom
    v.CheckBox3 = false;
    v.Button1Click(f.s);
    const OrbitalState& o = f.s.Orbitals;
    const BoxGrid& g = o.MOBoxGrid;
    // A limit of 5 at 8 points per Angstrom gives 40 points per axis, the size the direct
    // evaluation below is given.
    ASSERT_EQ(o.Grid.GridPointsPerAxis, 40);
    std::vector<vxtest::GaussAtom> atoms;
    // The atom positions come from the box, so both evaluations use the same frame, and the atoms
    // stay in model order because the coefficients are assigned in that order.
    for (int a = 0; a < f.s.Mol.MaxAtmNum; ++a)
        atoms.push_back({o.Box.GridAtomIX[size_t(a)], o.Box.GridAtomIY[size_t(a)], o.Box.GridAtomIZ[size_t(a)],
                         vxtest::TypedAOs(f.s.Mol.AtomElement[size_t(a)])});
    // Index 34 is orbital 35, the HOMO at which the viewer opened.
    const std::vector<double> psi = vxtest::DirectGaussOrbital(g, 40, atoms, o.MOCoef[34]);
    const LobeSet& l = f.s.Scene.Lobes;
    // Guards against an empty or tiny lobe, for which the comparisons below would pass without
    // showing much.
    ASSERT_GT(l.PlusPoints(), 1000u);
    // Turns a lobe point back into its grid indexes. Rounding to the nearest integer absorbs the
    // small error of the division, where truncation could land one node too low.
    auto node = [&](double x, double y, double z) {
        return std::array<int, 3>{int(std::lround((x - g.OriginX) / g.Step)), int(std::lround((y - g.OriginY) / g.Step)),
                                  int(std::lround((z - g.OriginZ) / g.Step))};
    };
    std::set<std::array<int, 3>> plus, minus;
    for (size_t p = 0; p < l.PlusPoints(); ++p) plus.insert(node(l.LobePlusX[p], l.LobePlusY[p], l.LobePlusZ[p]));
    for (size_t p = 0; p < l.MinusPoints(); ++p) minus.insert(node(l.LobeMinusX[p], l.LobeMinusY[p], l.LobeMinusZ[p]));
    // A set drops repeats, so equal sizes mean that no node was written twice.
    EXPECT_EQ(plus.size(), l.PlusPoints());
    EXPECT_EQ(minus.size(), l.MinusPoints());
    for (const auto& n : plus) {
        const double v0 = psi[g.Index(n[0], n[1], n[2])];
        // The band runs from the isovalue 0.03 to 0.03 + 0.012 = 0.042, the viewer's opening
        // values. The 1e-6 widens it, so rounding differences between the two evaluations do not
        // count as errors.
        EXPECT_TRUE(v0 > 0.03 - 1e-6 && v0 < 0.042 + 1e-6) << v0;
    }
    for (const auto& n : minus) {
        const double v0 = psi[g.Index(n[0], n[1], n[2])];
        EXPECT_TRUE(v0 < -0.03 + 1e-6 && v0 > -0.042 - 1e-6) << v0;
    }
    int missed = 0;
    for (int i = 0; i < g.NX; ++i)
        for (int j = 0; j < g.NY; ++j)
            for (int k = 0; k < g.NZ; ++k) {
                const double v0 = psi[g.Index(i, j, k)];
                // The reverse check narrows the band by the same 1e-6: a node right at an edge may
                // fall on either side and is not demanded.
                if (v0 > 0.03 + 1e-6 && v0 < 0.042 - 1e-6) missed += !plus.count({i, j, k});
                if (v0 < -0.03 - 1e-6 && v0 > -0.042 + 1e-6) missed += !minus.count({i, j, k});
            }
    EXPECT_EQ(missed, 0);
    // Only pz coefficients are non-zero and the ring lies in z = 0.
    const double zPlane = -g.OriginZ / g.Step;
    // Mirroring by index works only if the plane z = 0 passes through grid nodes, so this is
    // asserted before rounding.
    ASSERT_NEAR(zPlane, std::round(zPlane), 1e-9);
    const int z0 = int(std::lround(zPlane));
    std::set<std::array<int, 3>> mirrored;
    // Index k goes to 2 * z0 - k, so with z0 = 20 node 23 goes to 17. A pi orbital changes sign
    // across the plane, which is why the mirrored plus nodes must be exactly the minus nodes.
    for (const auto& n : plus) mirrored.insert({n[0], n[1], 2 * z0 - n[2]});
    EXPECT_EQ(mirrored, minus);
}
