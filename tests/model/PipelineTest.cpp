#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "model/BondRule.h"
#include "model/Connectivity.h"
#include "model/DistanceBonds.h"
#include "io/CifReader.h"
#include "io/LoadFrame.h"
#include "io/Mol2Reader.h"
#include "io/StructureImport.h"
#include "io/XyzReader.h"
#include "ModelTestSupport.h"
#include "TestSupport.h"

using namespace vx;
using namespace vxtest;

namespace {

using PipelineLoader = void (*)(Session&);

// Structure text as an editing operation writes it.
StringList PipelineText(const std::vector<TestAtom>& atoms, const StringList& conect = {}) {
    StringList t;
    for (size_t i = 0; i < atoms.size(); ++i) t.push_back(HetatmLine(int(i) + 1, atoms[i]));
    t.insert(t.end(), conect.begin(), conect.end());
    return t;
}

std::vector<TestAtom> PipelineWaters(int n) {
    std::vector<TestAtom> a;
    for (int i = 0; i < n; ++i) {
        const double x = 4.0 * i;
        a.push_back({"O", x, 0, 0});
        a.push_back({"H", x + 0.96, 0, 0});
        a.push_back({"H", x - 0.24, 0.93, 0});
    }
    return a;
}

TEST(ResetProperties, SafetyModeByAtomCountAndProtein) {
    struct Case {
        int atoms;
        bool protein;
        bool on;
    };
    for (const auto& c : {Case{300, false, false}, Case{301, false, true}, Case{50, true, true}}) {
        Session s;
        s.Mol.MaxAtmNum = c.atoms;
        s.Mol.AtomRecordCount = c.atoms;
        s.Mol.ProteinPDB = c.protein;
        ResetProperties(s);
        EXPECT_EQ(s.Rebuild.SafetyMode, c.on) << c.atoms;
        EXPECT_EQ(s.Menu.Checked("EnableSafetyMode1"), c.on);
        EXPECT_TRUE(s.log.Contains(c.on ? "Safety Mode is ON" : "Safety Mode is OFF"));
        EXPECT_EQ(s.Menu["DeleteAtom"].Caption, c.on ? "Delete Atom  [ Safety Mode ]" : "Delete Atom");
        EXPECT_EQ(s.Menu["AddHydrogen"].Caption, c.on ? "Add Hydrogen [ Safety Mode ]" : "Add Hydrogen");
        EXPECT_EQ(s.Menu.Enabled("Save"), !c.protein);
        EXPECT_EQ(s.Menu.Enabled("WirecoloredbychainID1"), c.protein);
        EXPECT_TRUE(s.Rebuild.ModelLoaded);
        EXPECT_FALSE(s.Menu.Enabled("Undo1"));
    }
}

TEST(ResetProperties, MissingResidueWarningQuietReloadAndDistanceWindow) {
    Session s;
    s.Mol.MaxAtmNum = 10;
    s.Mol.ProteinPDB = true;
    s.Rebuild.MissingResidueWarning = true;
    s.Rebuild.ShowDistanceWarningOnLoad = true;
    s.Rebuild.IsolatedAtomCount = 1;
    ResetProperties(s);
    EXPECT_EQ(s.log.Lines(), (std::vector<std::string>{"Safety Mode is ON", "##### WARNING #####",
                                                       "There exist missing residues and atoms.",
                                                       "Please check REMARK record of the PDB.", "   "}));
    EXPECT_FALSE(s.Rebuild.MissingResidueWarning);
    EXPECT_TRUE(s.Rebuild.Form123.Visible);
    EXPECT_EQ(s.Rebuild.IsolatedAtomCount, 0);

    Session q;
    q.Rebuild.QuietReload = true;
    q.Mol.MaxAtmNum = 3;
    ResetProperties(q);
    EXPECT_EQ(q.log.Count(), 0u);
}

TEST(ResetProperties, ClosesTheWindowsOfThePreviousStructure) {
    Session s;
    s.Windows.FMOPanelOpen = s.Windows.MOViewerOpen = s.Windows.AdjustPositionWindowOpen = s.Windows.ShowAtomHighlight = true;
    s.Menu.SetEnabled("AdjustRelativeDistance1", false);
    s.Menu.SetChecked("MolecularBox", true);
    s.Scene.ChainVisible[3] = false;
    ResetProperties(s);
    EXPECT_FALSE(s.Windows.FMOPanelOpen || s.Windows.MOViewerOpen || s.Windows.AdjustPositionWindowOpen || s.Windows.ShowAtomHighlight);
    EXPECT_TRUE(s.Menu.Enabled("AdjustRelativeDistance1"));
    EXPECT_FALSE(s.Menu.Checked("MolecularBox"));
    EXPECT_TRUE(s.Scene.ChainVisible[3]);
}

TEST(Refresh, TextWithoutAtomsKeepsTheModel) {
    Session s;
    s.Mol.RebuildBuffer = PipelineText({{"C", 0, 0, 0}, {"C", 1.5, 0, 0}}, {Conect({1, 2}), Conect({2, 1})});
    Refresh(s);
    ASSERT_EQ(s.Mol.MaxAtmNum, 2);
    ASSERT_EQ(s.Mol.BondCount, 1);
    const StringList text = s.Mol.PdbRecordList;
    s.Mol.RebuildBuffer = {"REMARK nothing here"};
    Refresh(s);
    EXPECT_TRUE(s.log.Contains("MaxAtmNum = 0 : Refresh was not performed."));
    EXPECT_EQ(s.Mol.MaxAtmNum, 2);
    EXPECT_EQ(s.Mol.BondCount, 1);
    EXPECT_EQ(s.Mol.PdbRecordList, text);  // text and arrays still agree
}

TEST(Refresh, FailedRebuildLeavesTextAndArraysAsTheyWere) {
    Session s;
    s.Mol.RebuildBuffer = PipelineText({{"C", 0, 0, 0}, {"C", 1.5, 0, 0}}, {Conect({1, 2})});
    Refresh(s);
    const StringList text = s.Mol.PdbRecordList;
    s.Mol.RebuildBuffer = PipelineText({{"C", 0, 0, 0}, {"O", 1.2, 0, 0}, {"O", 2.4, 0, 0}}, {"CONECT    1    2    x"});
    Refresh(s);
    EXPECT_TRUE(s.log.Contains("Warning : Invalid format was found. The structure was not changed."));
    EXPECT_EQ(s.Mol.PdbRecordList, text);
    EXPECT_EQ(s.Mol.MaxAtmNum, 2);
    EXPECT_EQ(s.Mol.AtomElement[1], "C");
    EXPECT_FALSE(s.Mol.ResidueFieldsParsed);
}

TEST(Undo, RestoresOnceAndResetsTheCaption) {
    Session s;
    const StringList before = PipelineText({{"C", 0, 0, 0}, {"C", 1.5, 0, 0}, {"O", 2.7, 0, 0}},
                                   {Conect({1, 2}), Conect({2, 1, 3}), Conect({3, 2})});
    s.Mol.RebuildBuffer = before;
    Refresh(s);
    // an edit: "Delete Atom" keeps the undo copy and captions the item
    s.Mol.UndoRecordList = s.Mol.AtomRecordList;
    s.Mol.UndoFirstMaxAtmNum = 0;
    s.Mol.UndoCenterPointX = 1.5;
    s.Menu.SetEnabled("Undo1", true);
    s.Menu.SetCaption("Undo1", "Undo -- Delete Atom");
    s.Mol.RebuildBuffer = PipelineText({{"C", 0, 0, 0}, {"C", 1.5, 0, 0}}, {Conect({1, 2})});
    Refresh(s);
    ASSERT_EQ(s.Mol.MaxAtmNum, 2);
    s.Fmo.LSVRanges[1].Open = true;

    Undo1Click(s);
    EXPECT_EQ(s.Mol.MaxAtmNum, 3);
    EXPECT_EQ(s.Mol.BondCount, 2);
    EXPECT_EQ(s.Mol.AtomElement[2], "O");
    EXPECT_EQ(s.Mol.CenterPointX, 1.5);
    EXPECT_EQ(s.Menu["Undo1"].Caption, "Undo");
    EXPECT_FALSE(s.Menu.Enabled("Undo1"));
    EXPECT_FALSE(s.Fmo.LSVRanges[1].Open);
}

TEST(Undo, UserDefinedSubstituentCopyIsUsedAndEmptied) {
    Session s;
    s.Menu.SetChecked("UserDefined1", true);
    s.Mol.UndoRecordList = PipelineText({{"C"}});
    s.Mol.UndoRecordList2 = PipelineText({{"C", 0, 0, 0}, {"O", 1.2, 0, 0}}, {Conect({1, 2})});
    Undo1Click(s);
    EXPECT_EQ(s.Mol.MaxAtmNum, 2);
    EXPECT_TRUE(s.Mol.UndoRecordList2.empty());

    Session empty;
    Undo1Click(empty);  // no copy: nothing happens
    EXPECT_EQ(empty.log.Count(), 0u);
}

TEST(Rebuild, HydrogenBondSkipLineOncePerLoad) {
    Session s;
    s.Menu.SetChecked("SkipHydrogenBondDetection1", true);
    s.Set.AutoZoom = false;
    s.View.Zoom = -12.5;
    s.Mol.RebuildBuffer = PipelineText(PipelineWaters(1), {Conect({1, 2, 3})});
    Refresh(s);
    int skipped = 0;
    for (const auto& l : s.log.Lines()) skipped += l == "Hydrogen Bond Detection : Skipped";
    EXPECT_EQ(skipped, 1);
    EXPECT_EQ(s.View.ScrollBar1.Position, -12);
    EXPECT_FALSE(s.Menu.Enabled("ShowHydrogenBonds1"));

    Session d;
    d.Menu.SetChecked("SkipHydrogenBondDetection1", false);
    d.Mol.RebuildBuffer = s.Mol.RebuildBuffer;
    Refresh(d);
    EXPECT_TRUE(d.log.Contains("parsing hydrogen bonds..."));
    EXPECT_TRUE(d.Menu.Enabled("ShowHydrogenBonds1"));
}

TEST(IsolatedAtoms, BondsByDistanceThroughOneNestedRebuild) {
    Session s;
    s.Menu.SetChecked("SkipHydrogenBondDetection1", true);
    s.Mol.RebuildBuffer = PipelineText(PipelineWaters(9));  // 27 atoms without any bond
    Refresh(s);
    EXPECT_EQ(s.Rebuild.IsolatedAtomCount, 1);
    EXPECT_EQ(s.Mol.BondCount, 18);
    int making = 0, skipped = 0, counts = 0;
    for (const auto& l : s.log.Lines()) {
        making += l == "Making bond to isolated atom...";
        skipped += l == "Hydrogen Bond Detection : Skipped";
        counts += l.find(" bonds  :   ") != std::string::npos;
    }
    EXPECT_EQ(making, 1);
    EXPECT_EQ(skipped, 1);
    EXPECT_EQ(counts, 1);
    EXPECT_TRUE(s.log.Contains("18 bonds  :   27 atoms"));
    EXPECT_TRUE(s.log.Contains("*** Further \"No bond to atom\" messages are suppressed."));
    EXPECT_FALSE(s.Rebuild.MultiFrameBonds);
}

// A structure in PDB records whose numbers and fields are not what the
// rewrite writes: serials with gaps, a residue with its fields, a TER
// record, upper-case element names, ions and waters without bonds.
StringList ResiduesTerAndIons() {
    StringList t = {
        "SEQRES   1 A    1  GLY",
        "ATOM      3  N   GLY A   7      -0.966   0.493   1.500  1.00  0.00           N",
        "ATOM      4  CA  GLY A   7       0.257   0.418   0.692  1.00  0.00           C",
        "ATOM      8  C   GLY A   7      -0.094   0.017  -0.716  1.00  0.00           C",
        "ATOM      9  O   GLY A   7      -1.056  -0.682  -0.923  1.00  0.00           O",
        "ATOM     12  HA2 GLY A   7       0.818   1.346   0.678  1.00  0.00           H",
        "TER      13      GLY A   7",
    };
    int serial = 20;
    for (int i = 0; i < 6; ++i) {
        const double x = 6.0 + 3.1 * i;
        t.push_back(Format("HETATM%5d  O   HOH B%4d    %8.3f%8.3f%8.3f  1.00  0.00           O",
                           {serial++, 50 + i, x, 1.25, -2.5}));
        t.push_back(Format("HETATM%5d  H1  HOH B%4d    %8.3f%8.3f%8.3f  1.00  0.00           H",
                           {serial++, 50 + i, x + 0.957, 1.25, -2.5}));
        serial += 2;  // a gap
    }
    for (int i = 0; i < 4; ++i)
        t.push_back(Format("HETATM%5d CL    CL C%4d    %8.3f%8.3f%8.3f  1.00  0.00          CL",
                           {serial + 5 * i, 80 + i, -9.0 - 4 * i, 7.125, 3.0625}));
    return t;
}

// A small solvent box as an import gives it: waters (bonded in the Mol2
// text) and sodium and chloride ions without bonds, in a cell of 20 A.
struct BoxAtom {
    const char* element;
    const char* residue;
    int residueNumber;
    double x, y, z;
};

std::vector<BoxAtom> SolventBox() {
    std::vector<BoxAtom> a;
    for (int i = 0; i < 8; ++i) {
        const double x = 1.3 + 2.35 * i, y = 4.0 + 0.37 * i, z = 5.5 - 0.21 * i;
        a.push_back({"O", "HOH", i + 1, x, y, z});
        a.push_back({"H", "HOH", i + 1, x + 0.9572, y, z});
        a.push_back({"H", "HOH", i + 1, x - 0.2400, y + 0.9266, z});
    }
    for (int i = 0; i < 6; ++i)
        a.push_back({i % 2 ? "Cl" : "Na", i % 2 ? "CL" : "NA", 20 + i, 2.0 + 3.1 * i, 12.5 + 0.13 * i, 15.25});
    return a;
}

std::string SolventBoxCif() {
    std::string t = "data_box\n_cell_length_a 20\n_cell_length_b 20\n_cell_length_c 20\n"
                    "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\n"
                    "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n"
                    "_atom_site_fract_z\n";
    int k = 0;
    for (const auto& b : SolventBox())
        t += Format("%s%d %s %.6f %.6f %.6f\n", {b.element, ++k, b.element, b.x / 20, b.y / 20, b.z / 20});
    return t;
}

std::string SolventBoxMol2() {
    const auto atoms = SolventBox();
    std::string t = "@<TRIPOS>MOLECULE\nbox\n" + std::to_string(atoms.size()) + " 16 0 0 0\nSMALL\nNO_CHARGES\n\n"
                    "@<TRIPOS>ATOM\n";
    for (size_t i = 0; i < atoms.size(); ++i) {
        const auto& b = atoms[i];
        t += Format("%7d %-4s %10.4f %10.4f %10.4f %-5s %5d %s%d 0.0000\n",
                    {int(i) + 1, b.element, b.x, b.y, b.z, b.element, b.residueNumber, b.residue, b.residueNumber});
    }
    t += "@<TRIPOS>BOND\n";
    for (int w = 0; w < 8; ++w)
        for (int h = 1; h <= 2; ++h) t += Format("%7d %6d %6d 1\n", {2 * w + h, 3 * w + 1, 3 * w + 1 + h});
    return t;
}

// Carbon atoms at the centre and the corners of an icosahedron: twelve
// within the bond criterion of the first atom, six of each other one.
std::vector<TestAtom> Crowded() {
    std::vector<TestAtom> crowded = {{"C", 0, 0, 0}};
    const double g = (1 + std::sqrt(5.0)) / 2, r = 1.5 / std::sqrt(1 + g * g);
    for (double a : {-r, r})
        for (double b : {-g * r, g * r})
            for (int k = 0; k < 3; ++k) {
                double v[3] = {0, 0, 0};
                v[(k + 1) % 3] = a;
                v[(k + 2) % 3] = b;
                crowded.push_back({"C", v[0], v[1], v[2]});
            }
    return crowded;
}

using PipelineLoad = std::function<void(Session&)>;

// A load of `text` written to `name` in `files` by `load`.
PipelineLoad FileLoad(PipelineLoader load, const vxtest::TempDir& files, const std::string& name, const std::string& text) {
    vxtest::WriteText(files / name, text);
    return [load, path = files / name](Session& s) {
        s.Load.CurrentFileName = path.string();
        load(s);
    };
}

// The model two roads to one structure built: its text lists and bond list
// first (their differences read best), then every field.
void ExpectSameModel(const Molecule& m, const Molecule& other) {
    EXPECT_EQ(m.AtomRecordList, other.AtomRecordList);
    EXPECT_EQ(m.ConectStrings, other.ConectStrings);
    EXPECT_EQ(m.BondList, other.BondList);
    EXPECT_TRUE(m == other);
}

TEST(IsolatedAtoms, RewriteGivesTheModelItsTextWouldGive) {
    // The rewrite by distance hands its atoms and bonds to the nested
    // rebuild as numbers; with the debug listing on, or told to, it goes
    // through its text. All give one model and one worksheet, on one thread
    // or several; the atom list ends in one line per bonded atom naming all
    // its partners.
    std::vector<TestAtom> grid;  // up to six partners an atom
    for (int i = 0; i < 27; ++i) grid.push_back({"C", 1.5 * (i % 3), 1.5 * (i / 3 % 3), 1.5 * (i / 9)});
    const std::vector<TestAtom> crowded = Crowded();
    const auto refresh = [](StringList text) { return PipelineLoad([text](Session& s) {
        s.Mol.RebuildBuffer = text;
        Refresh(s);
    }); };
    vxtest::TempDir files;
    const auto file = [&](PipelineLoader load, const std::string& name, const std::string& text) {
        return FileLoad(load, files, name, text);
    };
    // (No CIF or Mol2 file of ../shared/data holds atoms without bonds: the
    // imports read a generated box.)
    // (byDistance: no atom has a bond before the rewrite, so every bond
    // comes by distance.)
    const struct {
        const char* what;
        PipelineLoad load;
        bool byDistance;
    } cases[] = {
        {"waters", refresh(PipelineText(PipelineWaters(9))), true},
        {"grid", refresh(PipelineText(grid)), true},
        {"twelve partners", refresh(PipelineText(crowded)), true},
        {"residues, TER record, serial gaps, ions", refresh(ResiduesTerAndIons()), false},
        {"CIF import", file(LoadCIF, "box.cif", SolventBoxCif()), false},
        {"Mol2 import", file(LoadTriposMol2, "box.mol2", SolventBoxMol2()), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto& load = c.load;
        struct Built {
            Molecule mol;
            StringList log;
            int isolated = 0;
            double zoom = 0;
        };
        auto build = [&](bool verbose, bool throughText, int threads) {
            vxtest::TempDir dir;
            Session s{dir.path()};
            s.Menu.SetChecked("SkipHydrogenBondDetection1", true);
            s.Menu.SetChecked("Verbose1", verbose);
            s.Set.AllowedIsolatedAtoms = 3;
            s.Rebuild.RewriteThroughText = throughText;
            s.Rebuild.Threads = threads;
            load(s);
            return Built{s.Mol, s.log.Lines(), s.Rebuild.IsolatedAtomCount, s.View.Zoom};
        };
        const Built handed = build(false, false, 1), text = build(true, false, 1);
        const Built quietText = build(false, true, 1), threaded = build(false, false, 3);
        const Molecule& m = handed.mol;
        EXPECT_NE(std::find(handed.log.begin(), handed.log.end(), "Making bond to isolated atom..."), handed.log.end());
        EXPECT_GT(m.BondCount, 0);
        EXPECT_TRUE(m.HandedRowStart.empty() && m.HandedRowPartners.empty());
        EXPECT_FALSE(m.HandedAtomLines);
        EXPECT_TRUE(m.HandedConectPairs.empty());
        EXPECT_TRUE(m.HandedX.empty());
        for (const Built* other : {&text, &quietText, &threaded}) {
            EXPECT_EQ(m.ConectRecordCount, other->mol.ConectRecordCount);
            ExpectSameModel(m, other->mol);
            EXPECT_EQ(handed.isolated, other->isolated);
            EXPECT_EQ(handed.zoom, other->zoom);
        }
        EXPECT_EQ(handed.log, quietText.log);
        EXPECT_EQ(handed.log, threaded.log);

        // The partners of the bond list; where no atom had a bond, each is a
        // partner by distance (the bond model keeps no atom past its
        // valence: the grid's carbons keep four of their six).
        const auto byDistance = DistanceBondPartners(Settings{}, m.AtomElement, m.AtomX, m.AtomY, m.AtomZ);
        std::vector<std::vector<int>> partners(size_t(m.MaxAtmNum));
        for (const auto& [a, b] : BondSet(m)) {
            partners[size_t(a) - 1].push_back(b - 1);
            partners[size_t(b) - 1].push_back(a - 1);
        }
        for (auto& p : partners) std::sort(p.begin(), p.end());
        if (c.byDistance) {
            for (size_t i = 0; i < partners.size(); ++i)
                EXPECT_TRUE(std::includes(byDistance[i].begin(), byDistance[i].end(), partners[i].begin(),
                                          partners[i].end()))
                    << "atom " << i + 1;
        }
        StringList lines;
        for (size_t i = 0; i < partners.size(); ++i) {
            if (partners[i].empty()) continue;
            std::vector<int> numbers{int(i) + 1};
            for (int p : partners[i]) numbers.push_back(p + 1);
            lines.push_back(Conect(numbers));
        }
        const StringList tail(m.AtomRecordList.begin() + m.MaxAtmNum, m.AtomRecordList.end());
        EXPECT_EQ(tail, lines);
    }
}

TEST(IsolatedAtoms, BondsTheModelHasStayAndOnlyAtomsWithoutOneGetBondsByDistance) {
    // Atoms 1-13 and 25 waters far from them, without bonds: the load
    // rewrites the structure with bonds by distance. A Zn-S bond the CONECT
    // lines state at 2.30 A (past the distance criterion) stays; a hydrogen
    // without a bond gets one to its carbon, which had bonds; a second S at
    // 2.30 A from the Zn, no CONECT line joining them, is bonded to it as a
    // zinc's ligand; two oxygens of one carbon, each bonded to it, 2.05 A
    // apart, stay apart; two sulphurs 2.05 A apart, each bonded to its
    // carbon, are a disulfide.
    const std::vector<TestAtom> site = {
        {"Zn", 0, 0, 0},   {"S", 2.30, 0, 0},     {"C", 3.30, 1.52, 0},    {"S", 0, -2.30, 0},    {"C", 0, -4.12, 0},
        {"C", -5.0, 0, 0}, {"O", -5.6, 1.025, 0}, {"O", -5.6, -1.025, 0}, {"H", 4.39, 1.52, 0},  {"C", 10.0, 0, 0},
        {"S", 11.8, 0, 0}, {"S", 13.85, 0, 0},    {"C", 15.65, 0, 0}};
    const StringList stated = {Conect({1, 2}), Conect({2, 1, 3}), Conect({3, 2}),   Conect({4, 5}),
                               Conect({5, 4}), Conect({6, 7, 8}), Conect({7, 6}),   Conect({8, 6}),
                               Conect({10, 11}), Conect({11, 10}), Conect({12, 13}), Conect({13, 12})};
    std::vector<TestAtom> atoms = site;
    for (TestAtom w : PipelineWaters(25)) {
        w.y += 30;
        atoms.push_back(w);
    }
    const int n = int(site.size());
    std::set<std::pair<int, int>> expected = {{1, 2}, {1, 4},  {2, 3},   {4, 5},   {6, 7},
                                              {6, 8}, {3, 9}, {10, 11}, {11, 12}, {12, 13}};
    for (int w = 0; w < 25; ++w) {
        const int o = n + 1 + 3 * w;
        expected.insert({{o, o + 1}, {o, o + 2}});
    }
    // On the roads the rewrite takes to its rebuild: rows handed over on
    // one thread or three, and CONECT text.
    for (const auto& [throughText, threads] : {std::pair{false, 1}, std::pair{false, 3}, std::pair{true, 1}}) {
        SCOPED_TRACE(throughText ? "through text" : "handed rows");
        Session s;
        s.Menu.SetChecked("SkipHydrogenBondDetection1", true);
        s.Rebuild.RewriteThroughText = throughText;
        s.Rebuild.Threads = threads;
        s.Mol.RebuildBuffer = PipelineText(atoms, stated);
        Refresh(s);
        ASSERT_EQ(s.Rebuild.IsolatedAtomCount, 1);
        EXPECT_EQ(BondSet(s.Mol), expected);
    }

    // Bonds an import finds by the rule, its longer reach for S and metals
    // included (a Zn-S at 2.30 A), stay beside 25 lone neon atoms.
    vxtest::TempDir dir;
    std::string xyz = "28\nZn site and neon\nZn 0 0 0\nS 2.30 0 0\nC 3.30 1.52 0\n";
    for (int k = 0; k < 25; ++k) xyz += Format("Ne %.1f 20 0\n", {5.0 * k});
    vxtest::WriteText(dir / "site.xyz", xyz);
    Session s{dir.path()};
    s.Menu.SetChecked("SkipHydrogenBondDetection1", true);
    s.Load.CurrentFileName = (dir / "site.xyz").string();
    LoadFFXYZ(s);
    ASSERT_EQ(s.Mol.MaxAtmNum, 28);
    EXPECT_TRUE(s.log.Contains("Making bond to isolated atom..."));
    EXPECT_EQ(BondSet(s.Mol), (std::set<std::pair<int, int>>{{1, 2}, {2, 3}}));
}

TEST(IsolatedAtoms, NestedRebuildKeepsTheOuterLoadsCountsAndText) {
    Session s;
    s.Menu.SetChecked("SkipHydrogenBondDetection1", true);
    auto atoms = PipelineWaters(8);
    atoms.insert(atoms.begin() + 3, TestAtom{"Du"});
    FillModel(s, atoms);
    s.Mol.ProteinPDB = true;
    s.Mol.AtomRecordCount = 3;
    s.Mol.HetatmRecordCount = 21;
    s.Mol.PdbRecordList = {"SEQRES   1 A    1  GLY", "the file as it was read"};
    RunConnectivity(s);
    const Molecule& m = s.Mol;
    EXPECT_EQ(s.Rebuild.IsolatedAtomCount, 1);
    EXPECT_EQ(m.BondCount, 16);
    EXPECT_TRUE(m.ProteinPDB);
    EXPECT_EQ(m.AtomRecordCount, 3);
    EXPECT_EQ(m.HetatmRecordCount, 21);
    EXPECT_EQ(m.TerRecordCount, 1);
    EXPECT_EQ(m.TerSerial, (std::vector<int>{4}));
    EXPECT_EQ(m.ChainEndBondIndex, (std::vector<int>{1}));
    EXPECT_EQ(m.PdbRecordList, (StringList{"SEQRES   1 A    1  GLY", "the file as it was read"}));
    EXPECT_EQ(m.AtomElement[3], "Du");
    EXPECT_EQ(ConRecColumn(m, 4), -1);
}

TEST(IsolatedAtoms, RewriteAsHetatmAndConect) {
    Session s;
    s.Set.AllowedIsolatedAtoms = 1000;
    FillModel(s, {{"C", 0, 0, 0}, {"C", 1.54, 0, 0}, {"H", -1.09, 0, 0}, {"Du"}, {"H", 0, 5, 0}, {"H", 0, 5.74, 0}});
    MakeBondToIsolatedAtoms(s);
    const StringList expected = {
        "HETATM    1  C                   0.000   0.000   0.000", "HETATM    2  C                   1.540   0.000   0.000",
        "HETATM    3  H                  -1.090   0.000   0.000", "HETATM    4 Du                   0.000   0.000   0.000",
        "HETATM    5  H                   0.000   5.000   0.000", "HETATM    6  H                   0.000   5.740   0.000",
        "CONECT    1    2    3",                                   "CONECT    2    1",
        "CONECT    3    1"};
    EXPECT_EQ(s.Mol.RebuildBuffer, expected);
    EXPECT_EQ(s.Mol.BondCount, 2);
    EXPECT_EQ(s.Rebuild.IsolatedAtomCount, 1);
}

TEST(IsolatedAtoms, AHydrogenKeepsOnlyItsNearestPartner) {
    // A short hydrogen bond N-H...O=C (H...O 1.362, below HX_Max) and a
    // hydrogen halfway between two oxygens.
    Session s;
    s.Set.AllowedIsolatedAtoms = 1000;
    FillModel(s, {{"N", 0, 0, 0}, {"H", 1.088, 0, 0}, {"O", 2.45, 0, 0}, {"C", 3.65, 0, 0},
                  {"O", 0, 6, 0}, {"H", 1.2, 6, 0}, {"O", 2.4, 6, 0}});
    MakeBondToIsolatedAtoms(s);
    const StringList& text = s.Mol.RebuildBuffer;
    const StringList conect(text.begin() + 7, text.end());
    EXPECT_EQ(conect, (StringList{"CONECT    1    2", "CONECT    2    1", "CONECT    3    4", "CONECT    4    3",
                                  "CONECT    5    6", "CONECT    6    5"}));
    EXPECT_EQ(s.Mol.BondCount, 3);
    CheckInteratomicDistance(s);
    for (const std::string& l : s.log.Lines()) EXPECT_EQ(l.find("has two bonds"), std::string::npos) << l;
}

TEST(IsolatedAtoms, CoincidentAtomsStayApartAndWarnOnce) {
    // "Missing Bonds" keeps the bond model, which joins no two atoms at one
    // place: none bonds, and the worksheet says so once.
    Session s;
    s.Menu.SetChecked("SkipHydrogenBondDetection1", true);
    FillModel(s, std::vector<TestAtom>(40, TestAtom{"C", 1, 2, 3}));
    MakeBondToIsolatedAtoms(s);
    const Molecule& m = s.Mol;
    int warnings = 0;
    for (const auto& l : s.log.Lines())
        warnings += l == "Warning : Atoms #1 and #2 (and perhaps more) lie at one place; each atom keeps at most eight bonds.";
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(m.BondCount, 0);
}

TEST(IsolatedAtoms, RewriteKeepsCoordinatesExactOrChangesNothing) {
    Session s;
    s.Set.AllowedIsolatedAtoms = 1000;
    // Values "%8.3f" would round or widen: kept exactly, written in fewer decimals.
    FillModel(s, {{"C", 0, 0, 0}, {"C", 1.5, 0, 0}, {"C", 3, 0, 0}});
    const std::vector<double> x = {1.23456789, -1000.0, 99999999.0};
    s.Mol.AtomX = x;
    MakeBondToIsolatedAtoms(s);
    EXPECT_EQ(s.Mol.AtomX, x);
    ASSERT_GE(s.Mol.RebuildBuffer.size(), 3u);
    EXPECT_EQ(Col(s.Mol.RebuildBuffer[0], 31, 38), "   1.235");
    EXPECT_EQ(Col(s.Mol.RebuildBuffer[1], 31, 38), "-1000.00");
    EXPECT_EQ(Col(s.Mol.RebuildBuffer[2], 31, 38), "99999999");

    // A value no eight columns hold: nothing changes, the atom is named.
    s.Mol.AtomY[1] = -2.5e7;
    const Molecule before = s.Mol;
    MakeBondToIsolatedAtoms(s);
    EXPECT_TRUE(s.Mol == before);
    EXPECT_TRUE(s.log.Contains("Warning : Atom #2 has a coordinate (-25000000) too wide for the atom record; the "
                               "structure was not changed."));
}

// Bonds handed to the rebuild as numbers build the model, atom list and
// worksheet lines that their two one-partner CONECT lines each build.
TEST(HandedBonds, BuildWhatTheirConectLinesBuild) {
    using Pairs = std::vector<std::pair<int, int>>;
    auto row = [](int n) {
        std::vector<TestAtom> a;
        for (int i = 0; i < n; ++i) a.push_back({"C", 3.0 * i, 0, 0});
        return a;
    };
    Pairs star;
    for (int k = 2; k <= 12; ++k) star.emplace_back(k % 2 ? 1 : k, k % 2 ? k : 1);
    struct Case {
        const char* name;
        std::vector<TestAtom> atoms;
        Pairs bonds;
        StringList conect;  // CONECT text of the atom list besides the bonds
        int allowedIsolated;
    } cases[] = {
        {"unordered, repeated and self bonds", row(6), {{3, 1}, {1, 2}, {2, 1}, {4, 4}, {6, 5}, {1, 2}}, {}, 1000},
        {"eleven partners of one atom", row(12), star, {}, 1000},
        {"beside CONECT text", row(5), {{2, 1}, {4, 5}}, {"CONECT    1    3    4", "CONECT    5    2"}, 1000},
        {"isolated atoms rebonded by distance", PipelineWaters(4), {{1, 2}, {4, 6}}, {}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto build = [&](bool handed, StringList& log) {
            Session s;
            s.Menu.SetChecked("SkipHydrogenBondDetection1", true);
            s.Set.AllowedIsolatedAtoms = c.allowedIsolated;
            Molecule& m = s.Mol;
            m.AtomRecordList = PipelineText(c.atoms, c.conect);
            if (handed) {
                m.HandedConectPairs = c.bonds;
            } else {
                for (const auto& [a, b] : c.bonds) {
                    m.AtomRecordList.push_back(ConectPairLine(a, b));
                    m.AtomRecordList.push_back(ConectPairLine(b, a));
                }
            }
            m.HetatmRecordCount = m.MaxAtmNum = int(c.atoms.size());
            m.BondCapacity = 4 * m.MaxAtmNum;
            ResetArrays(s);
            BuildMoleculeFromPDB(s);
            log = s.log.Lines();
            return s.Mol;
        };
        StringList handedLog, textLog;
        const Molecule handed = build(true, handedLog), text = build(false, textLog);
        EXPECT_GT(text.BondCount, 0);
        EXPECT_TRUE(handed.HandedConectPairs.empty());
        EXPECT_EQ(handed.AtomRecordList, text.AtomRecordList);
        EXPECT_EQ(handed.ConectStrings, text.ConectStrings);
        EXPECT_EQ(handed.BondList, text.BondList);
        EXPECT_TRUE(handed == text);
        EXPECT_EQ(handedLog, textLog);
    }
}

std::string XyzText(const std::vector<TestAtom>& atoms) {
    std::string t = std::to_string(atoms.size()) + "\nmade by a test\n";
    for (const auto& a : atoms) t += Format("%s %.4f %.4f %.4f\n", {a.element, a.x, a.y, a.z});
    return t;
}

// A Mol2 file of `atoms` listing `bonds` (atom numbers from 1) as they are.
std::string Mol2Text(const std::vector<TestAtom>& atoms, const std::vector<std::pair<int, int>>& bonds) {
    std::string t = "@<TRIPOS>MOLECULE\nbonds\n" + std::to_string(atoms.size()) + " " + std::to_string(bonds.size()) +
                    " 0 0 0\nSMALL\nNO_CHARGES\n\n@<TRIPOS>ATOM\n";
    for (size_t i = 0; i < atoms.size(); ++i)
        t += Format("%7d %-4s %10.4f %10.4f %10.4f %-5s 1 MOL 0.0000\n",
                    {int(i) + 1, atoms[i].element, atoms[i].x, atoms[i].y, atoms[i].z, atoms[i].element});
    t += "@<TRIPOS>BOND\n";
    for (size_t k = 0; k < bonds.size(); ++k)
        t += Format("%7d %6d %6d 1\n", {int(k) + 1, bonds[k].first, bonds[k].second});
    return t;
}

// An import hands the bonds of the rule, and a file's bonds where they are
// clean, to the rebuild as partner rows; told to, it gives them as CONECT
// text (and a file's bonds as pairs alone). Either way, on one thread or
// several, the model, the worksheet and the debug listing are the same.
TEST(ImportedBonds, RowsGiveTheModelTheirTextWouldGive) {
    using Pairs = std::vector<std::pair<int, int>>;
    vxtest::TempDir files;
    const auto file = [&](PipelineLoader load, const std::string& name, const std::string& text) {
        return FileLoad(load, files, name, text);
    };
    // A structure of the rule's bonds committed as a reader would, with a
    // debug listing (no such reader writes one today).
    const auto ruleListing = [](std::vector<TestAtom> atoms) {
        return PipelineLoad([atoms](Session& s) {
            ImportResult r;
            for (const auto& a : atoms) {
                r.Structure.Element.push_back(a.element);
                r.Structure.X.push_back(a.x);
                r.Structure.Y.push_back(a.y);
                r.Structure.Z.push_back(a.z);
            }
            r.Structure.BondsByDistance = true;
            r.Structure.DebugFileName = "RuleBonds.pdb";
            const ReaderWords words{"Rule: ", "----rule----", "Warning: no file", "Warning: not a rule file"};
            LoadFrame frame(s);
            CommitImport(s, frame, words, std::move(r));
        });
    };
    std::vector<TestAtom> fan;  // atom 1 listed with nine partners
    Pairs nine;
    for (int i = 0; i < 10; ++i) fan.push_back({"C", 1.5 * i, 0, 0});
    for (int k = 2; k <= 10; ++k) nine.emplace_back(1, k);
    const auto row = PipelineWaters(3);
    std::vector<TestAtom> ions = PipelineWaters(2);  // and four ions without a bond
    for (int i = 0; i < 4; ++i) ions.push_back({i % 2 ? "Cl" : "Na", 5.0 * i, 10, 0});
    struct Case {
        const char* name;
        PipelineLoad load;
        bool verbose = false;
        int allowedIsolated = 20;
    };
    const Case cases[] = {
        {"XYZ waters", file(LoadFFXYZ, "waters.xyz", XyzText(PipelineWaters(5)))},
        {"XYZ with rule bonds capped at eight partners", file(LoadFFXYZ, "crowded.xyz", XyzText(Crowded()))},
        {"XYZ, debug listing on", file(LoadFFXYZ, "verbose.xyz", XyzText(Crowded())), true},
        {"rule bonds with their debug listing", ruleListing(Crowded()), true},
        {"XYZ waters and ions, rebonded by distance, debug listing on", file(LoadFFXYZ, "ions.xyz", XyzText(ions)), true, 3},
        {"CIF box, ions without bonds", file(LoadCIF, "box.cif", SolventBoxCif())},
        {"CIF box, ions rebonded by distance", file(LoadCIF, "box.cif", SolventBoxCif()), false, 3},
        {"Mol2 box", file(LoadTriposMol2, "box.mol2", SolventBoxMol2())},
        {"Mol2 box, ions rebonded by distance", file(LoadTriposMol2, "box.mol2", SolventBoxMol2()), false, 3},
        {"Mol2, debug listing on", file(LoadTriposMol2, "box.mol2", SolventBoxMol2()), true},
        {"Mol2, a bond listed twice", file(LoadTriposMol2, "twice.mol2", Mol2Text(row, {{1, 2}, {1, 3}, {2, 1}}))},
        {"Mol2, an atom bonded to itself", file(LoadTriposMol2, "self.mol2", Mol2Text(row, {{1, 2}, {3, 3}, {4, 5}}))},
        {"Mol2, nine partners listed", file(LoadTriposMol2, "nine.mol2", Mol2Text(fan, nine))},
        {"Mol2, atoms without listed bonds", file(LoadTriposMol2, "none.mol2", Mol2Text(row, {}))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        struct Built {
            Molecule mol;
            StringList log;
            std::map<std::string, std::string> files;  // what the load wrote
        };
        long takenAhead = 0;
        auto build = [&](bool text, int threads, RebuildState::SearchAhead ahead = RebuildState::SearchAhead::Never) {
            vxtest::TempDir dir;
            Session s{dir.path()};
            s.Menu.SetChecked("Verbose1", c.verbose);
            s.Set.AllowedIsolatedAtoms = c.allowedIsolated;
            s.Load.BondsThroughText = text;
            s.Rebuild.Threads = threads;
            s.Rebuild.DistanceSearchAhead = ahead;
            c.load(s);
            takenAhead += s.Rebuild.SearchesTakenAhead;
            EXPECT_FALSE(s.Rebuild.DistanceAhead);
            Built b{s.Mol, s.log.Lines(), {}};
            for (const auto& e : std::filesystem::directory_iterator(dir.path()))
                b.files[e.path().filename().string()] = vxtest::ReadAll(e.path());
            return b;
        };
        const Built rows = build(false, 1), text = build(true, 1), threaded = build(false, 3);
        // The rewrite's search run ahead, beside the rebuild that decides on it.
        const Built ahead = build(false, 3, RebuildState::SearchAhead::Always);
        const Molecule& m = rows.mol;
        ASSERT_GT(m.MaxAtmNum, 0);
        EXPECT_TRUE(m.HandedRowStart.empty() && m.HandedRowPartners.empty() && m.HandedConectPairs.empty());
        EXPECT_FALSE(m.HandedRowsOfPairs);
        EXPECT_EQ(c.verbose, !rows.files.empty());
        const bool rebonded =
            std::find(rows.log.begin(), rows.log.end(), "Making bond to isolated atom...") != rows.log.end();
        EXPECT_EQ(c.allowedIsolated < 20, rebonded);
        EXPECT_EQ(rebonded ? 1 : 0, takenAhead);
        for (const Built* other : {&text, &threaded, &ahead}) {
            EXPECT_EQ(m.ConRec, other->mol.ConRec);
            ExpectSameModel(m, other->mol);
            EXPECT_EQ(rows.log, other->log);
            EXPECT_EQ(rows.files, other->files);
        }
    }
}

}  // namespace

namespace {

// A large box of rule bonds: its bonds are searched beside the writing of its
// atom lines, and the rewrite by distance that its ions start has its search
// run beside the rebuild. The model and the worksheet are those of the load
// that does each in turn, through the CONECT text.
TEST(ImportedBonds, LargeBoxSearchedAlongsideGivesTheModelOfTheTextPath) {
    std::vector<TestAtom> atoms;
    constexpr int kSide = 23;  // 12 167 waters: more atoms than a reading keeps on one thread
    for (int i = 0; i < kSide; ++i)
        for (int j = 0; j < kSide; ++j)
            for (int k = 0; k < kSide; ++k) {
                const double x = 3.1 * i, y = 3.1 * j, z = 3.1 * k;
                atoms.push_back({"O", x, y, z});
                atoms.push_back({"H", x + 0.96, y, z});
                atoms.push_back({"H", x - 0.24, y + 0.93, z});
            }
    for (int i = 0; i < 25; ++i) atoms.push_back({i % 2 ? "Cl" : "Na", 5.0 * i, -12, -12});
    vxtest::TempDir files;
    const PipelineLoad load = FileLoad(LoadFFXYZ, files, "box.xyz", XyzText(atoms));
    struct Built {
        Molecule mol;
        StringList log;
        long takenAhead = 0;
    };
    auto build = [&](bool text) {
        vxtest::TempDir dir;
        Session s{dir.path()};
        s.Load.BondsThroughText = text;
        if (text) s.Rebuild.DistanceSearchAhead = RebuildState::SearchAhead::Never;
        load(s);
        return Built{s.Mol, s.log.Lines(), s.Rebuild.SearchesTakenAhead};
    };
    const Built alongside = build(false), text = build(true);
    ASSERT_EQ(alongside.mol.MaxAtmNum, int(atoms.size()));
    EXPECT_EQ(alongside.takenAhead, 1);
    EXPECT_EQ(text.takenAhead, 0);
    EXPECT_NE(std::find(alongside.log.begin(), alongside.log.end(), "Making bond to isolated atom..."),
              alongside.log.end());
    EXPECT_EQ(alongside.mol.BondCount, 2 * kSide * kSide * kSide);
    EXPECT_EQ(alongside.mol.ConRec, text.mol.ConRec);
    ExpectSameModel(alongside.mol, text.mol);
    EXPECT_EQ(alongside.log, text.log);
}

}  // namespace

namespace {

// Boxes of waters and far ions just below and above the sizes where the
// rebuild takes another worker, the reading's slabs grow and the rewrite's
// search starts running ahead: the load on the workers the process may use,
// deciding by size, builds the model and the worksheet of one thread that
// never runs ahead.
TEST(ImportedBonds, WorkersChosenBySizeGiveTheSerialModel) {
    vxtest::TempDir files;
    for (const int total : {16383, 16385, 24577, 32769}) {
        SCOPED_TRACE(total);
        constexpr int kIons = 25;
        std::vector<TestAtom> atoms;
        for (int w = 0; int(atoms.size()) < total - kIons; ++w) {
            const double x = 3.1 * (w % 30), y = 3.1 * (w / 30 % 30), z = 3.1 * (w / 900);
            const TestAtom water[] = {{"O", x, y, z}, {"H", x + 0.96, y, z}, {"H", x - 0.24, y + 0.93, z}};
            for (const TestAtom& a : water)
                if (int(atoms.size()) < total - kIons) atoms.push_back(a);
        }
        for (int i = 0; i < kIons; ++i) atoms.push_back({i % 2 ? "Cl" : "Na", 5.0 * i, -12, -12});
        const PipelineLoad load = FileLoad(LoadFFXYZ, files, "box.xyz", XyzText(atoms));
        struct Built {
            Molecule mol;
            StringList log;
            long takenAhead = 0;
        };
        auto build = [&](int threads, RebuildState::SearchAhead ahead) {
            vxtest::TempDir dir;
            Session s{dir.path()};
            s.Rebuild.Threads = threads;
            s.Rebuild.DistanceSearchAhead = ahead;
            load(s);
            return Built{s.Mol, s.log.Lines(), s.Rebuild.SearchesTakenAhead};
        };
        const Built bySize = build(0, RebuildState::SearchAhead::BySize);
        const Built serial = build(1, RebuildState::SearchAhead::Never);
        ASSERT_EQ(bySize.mol.MaxAtmNum, total);
        EXPECT_EQ(bySize.takenAhead, total > 16384 ? 1 : 0);
        EXPECT_NE(std::find(serial.log.begin(), serial.log.end(), "Making bond to isolated atom..."), serial.log.end());
        EXPECT_EQ(bySize.mol.ConRec, serial.mol.ConRec);
        ExpectSameModel(bySize.mol, serial.mol);
        EXPECT_EQ(bySize.log, serial.log);
    }
}

}  // namespace
