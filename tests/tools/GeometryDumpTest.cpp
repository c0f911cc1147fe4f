// The geometry report: pairing, the three listings, the report's text and the
// save, on small built models and on a real ligand file.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "TestSupport.h"
#include "io/SessionForLoads.h"
#include "io/TwoMoleculeDrop.h"
#include "tools/GeometryDump.h"
#include "tools/ToolsTestSupport.h"

using namespace vx;
using vxtest::TestAtom;

namespace {

// A branched chain: C1-C2-C3-C4 with O5 on C2 and H6 on C4; not planar.
const std::vector<TestAtom> kDumpChain = {{"C", 0, 0, 0},     {"C", 1.54, 0, 0},     {"C", 2.05, 1.45, 0},
                                      {"C", 3.59, 1.45, 0.3}, {"O", 2.0, -0.8, 0.9}, {"H", 4.0, 2.4, 0.6}};
// Atom numbers here count from 1. Atom 2 has three neighbours, atoms 3 and 4 have two and the rest
// one, which fixes how many angles and torsions the listings can hold.
const vxtest::BondPairs kDumpChainBonds = {{1, 2}, {2, 3}, {3, 4}, {2, 5}, {4, 6}};

// Takes the list by value, so the shared constant chain stays as it is for the other tests.
std::vector<TestAtom> Shifted(std::vector<TestAtom> atoms, double dx) {
    for (auto& a : atoms) a.x += dx;
    return atoms;
}

// `dir` must stay declared before `s`: members are built in that order, the session starts from
// the directory's path, and it is destroyed before the directory object is.
struct Dump {
    vxtest::TempDir dir;
    Session s{dir.path()};
    // Runs the dump with `method` answering the save dialog; the saved lines.
    StringList Run(bool byConnectivity) {
        const auto file = dir / "report.txt";
        // A run that saves nothing must return no lines, so a report left by an earlier Run on the
        // same Dump is removed first.
        std::filesystem::remove(file);
        s.scripted().fileNames.push_back(file.string());
        s.Load.Two.DumpDiffMode = byConnectivity;
        DumpGeometry(s);
        StringList lines;
        if (std::filesystem::exists(file)) {
            EXPECT_TRUE(LoadLines(file, lines));
        }
        return lines;
    }
};

// Compares whole lines, so the padding and column widths of the report are part of what the tests
// demand.
bool DumpHas(const StringList& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Independent values: the angle by atan2 of sine and cosine, the torsion by
// the atan2 form over the bond vectors.
struct DumpPoint {
    double x, y, z;
};
DumpPoint DumpSub(DumpPoint a, DumpPoint b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
DumpPoint Cr(DumpPoint a, DumpPoint b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dt(DumpPoint a, DumpPoint b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double DumpLen(DumpPoint a) { return std::sqrt(Dt(a, a)); }
// `n` is an atom number counted from 1, while the coordinate arrays count from 0.
DumpPoint DumpAt(const Molecule& m, int n) { return {m.AtomX[size_t(n - 1)], m.AtomY[size_t(n - 1)], m.AtomZ[size_t(n - 1)]}; }
// The angle at `b`, in 0..180 degrees. The cross product's length and the dot product both carry
// the factor |u||v|, so atan2 needs no division and no clamping: u = (1,0,0) and v = (0,1,0) give
// atan2(1, 0), which is 90.
double RefAngle(DumpPoint a, DumpPoint b, DumpPoint c) {
    const DumpPoint u = DumpSub(a, b), v = DumpSub(c, b);
    return std::atan2(DumpLen(Cr(u, v)), Dt(u, v)) * 180 / M_PI;
}
// Signed torsion about b-c in degrees. The factor |b2| brings the sine term to the same scale as
// the cosine term n1.n2. For a = (0,1,0), b = (0,0,0), c = (1,0,0), d = (1,0,1) the sine term is 1
// and the cosine term 0, giving +90.
double RefTorsion(DumpPoint a, DumpPoint b, DumpPoint c, DumpPoint d) {
    const DumpPoint b1 = DumpSub(b, a), b2 = DumpSub(c, b), b3 = DumpSub(d, c);
    const DumpPoint n1 = Cr(b1, b2), n2 = Cr(b2, b3);
    return std::atan2(DumpLen(b2) * Dt(b1, n2), Dt(n1, n2)) * 180 / M_PI;
}

}  // namespace

TEST(GeometryDump, PairingByProximity) {
    struct Case {
        const char* what;
        std::vector<TestAtom> second;
        PairVerdict verdict;
    };
    const std::vector<TestAtom> first = {{"C", 0, 0, 0}, {"C", 3, 0, 0}};
    // The fourth case yields two pairs for a 1st molecule of two atoms, so the total alone would
    // look right; TooMany is expected because a single atom has both partners. The threshold case
    // shows that a distance of exactly 0.5 does not count as near.
    const Case cases[] = {
        {"each atom once", {{"C", 3.2, 0, 0}, {"C", 0.3, 0, 0}}, PairVerdict::Accepted},
        {"exactly at the threshold", {{"C", 0.5, 0, 0}, {"C", 3, 0, 0}}, PairVerdict::TooFew},
        {"one atom with two partners: F + 1 pairs", {{"C", 0.1, 0, 0}, {"C", -0.1, 0, 0}, {"C", 3, 0, 0}},
         PairVerdict::TooMany},
        {"two partners, the other atom none", {{"C", 0.1, 0, 0}, {"C", -0.1, 0, 0}}, PairVerdict::TooMany},
        {"one partner shared", {{"C", 1.5, 0, 0}, {"C", 9, 0, 0}}, PairVerdict::TooFew},
        {"a larger 2nd molecule, each paired once", {{"C", 9, 9, 9}, {"C", 3, 0.2, 0}, {"C", 0, 0, 0.2}},
         PairVerdict::Accepted},
    };
    for (const Case& c : cases) {
        Session s;
        vxtest::BuildModel(s, first, {}, c.second, {});
        // The shared partner at x = 1.5 lies 1.5 from both atoms of the 1st molecule, so only the
        // wider limit of 1.6 lets both reach it. With 0.5 there would be no pair at all and the
        // case would not test sharing.
        const PairResult r = BuildAtomPairs(s.Mol, false, c.what == std::string("one partner shared") ? 1.6 : 0.5);
        EXPECT_EQ(r.Verdict, c.verdict) << c.what;
    }
    // The accepted pairs stand in the order of the 1st molecule.
    Session s;
    vxtest::BuildModel(s, first, {}, {{"C", 9, 9, 9}, {"C", 3, 0.2, 0}, {"C", 0, 0, 0.2}}, {});
    const PairResult r = BuildAtomPairs(s.Mol, false, 0.5);
    // Pairs hold indices counted from 0 over the whole model. The 2nd molecule starts at index 2,
    // so its third atom, 0.2 from the first C, is 4, and its second atom is 3.
    EXPECT_EQ(r.Pairs.First, (std::vector<int>{0, 1}));
    EXPECT_EQ(r.Pairs.Second, (std::vector<int>{4, 3}));
    // By position, whatever the places; a 2nd molecule short of atoms is refused.
    const PairResult byPosition = BuildAtomPairs(s.Mol, true, 0.5);
    // Index 2 is the atom at (9, 9, 9), far beyond the limit, so distance plays no part in this
    // mode. The surplus third atom stays unpaired.
    EXPECT_EQ(byPosition.Pairs.Second, (std::vector<int>{2, 3}));
    Session shortSecond;
    vxtest::BuildModel(shortSecond, first, {}, {{"C", 0, 0, 0}}, {});
    EXPECT_EQ(BuildAtomPairs(shortSecond.Mol, true, 0.5).Verdict, PairVerdict::TooFew);
}

TEST(GeometryDump, MappedTableCarriesTheBondsOverThePairs) {
    Session s;
    // The 2nd molecule lists the atoms in reverse.
    std::vector<TestAtom> reversed(kDumpChain.rbegin(), kDumpChain.rend());
    vxtest::BondPairs reversedBonds;
    // Reversing six atoms turns number a into 7 - a, so the bond 2-3 becomes 5-4. The bonds keep
    // their order in the list.
    for (auto [a, b] : kDumpChainBonds) reversedBonds.emplace_back(7 - a, 7 - b);
    vxtest::BuildModel(s, kDumpChain, kDumpChainBonds, reversed, reversedBonds);
    const PairResult r = BuildAtomPairs(s.Mol, false, 0.5);
    ASSERT_EQ(r.Verdict, PairVerdict::Accepted);
    const ConnectivityTable t = BuildMappedConRec(s.Mol, r.Pairs);
    // Atom 2 (bonded to 1, 3, 5) is atom 11 of the model in the 2nd molecule
    // (bonded there to 12, 10, 8), in the same row order.
    for (int row = 0; row < 4; ++row) {
        // Columns count atoms from 0 while the entries are atom numbers from 1: column 1 belongs
        // to atom 2 and column 10 to atom 11.
        const int one = t[size_t(row)][1], two = t[size_t(row)][10];
        // Row 0 names the atom itself, the later rows its neighbours. Atom k of the 1st molecule
        // matches number 6 + (7 - k) = 13 - k, so neighbour 3 must face 10 in the same row.
        EXPECT_EQ(two, row == 0 ? 11 : 13 - one) << row;
    }
    const InternalCoordinates bonds = ListBonds(s.Mol, r.Pairs, t);
    EXPECT_EQ(bonds.First, bonds.Second);
    EXPECT_EQ(bonds.Atoms.size(), 10u);  // each bond from both ends
}

TEST(GeometryDump, IdenticalCopiesShowNoDifferenceByEitherMethod) {
    for (bool byConnectivity : {false, true}) {
        Dump d;
        vxtest::BuildModel(d.s, kDumpChain, kDumpChainBonds, kDumpChain, kDumpChainBonds);
        d.s.Load.Two.FirstMoleculeFile = "/a/first.pdb";
        d.s.Load.Two.SecondMoleculeFile = "/a/second.pdb";
        const StringList lines = d.Run(byConnectivity);
        ASSERT_FALSE(lines.empty()) << byConnectivity;
        EXPECT_EQ(lines[0], "*********** Geometrical Differences of the 1st and 2nd Molecule ***********");
        EXPECT_EQ(lines[2], byConnectivity ? "Method2 : Corresponding atoms are determined by the connectivity."
                                           : "Method1 : Corresponding atoms are determined by the approximity ");
        EXPECT_TRUE(DumpHas(lines, "1st molecule: /a/first.pdb"));
        for (const char* noun : {"bond length", "bond angle", "dihedral angle"})
            EXPECT_TRUE(DumpHas(lines, std::string("    There is no difference in ") + noun + ".")) << noun;
        // Counts the entry lines whose last column is a zero difference. The chain has 5 bonds, 5
        // angles and 3 torsions; listed from both ends that makes 10 + 10 + 6 = 26, so the limit
        // of 20 proves that the sections were really filled.
        int entries = 0;
        for (const std::string& l : lines)
            if (l.size() > 15 && l.ends_with("       0.000000") && l.find("  -  ") != std::string::npos) ++entries;
        EXPECT_GT(entries, 20);
        EXPECT_EQ(d.s.scripted().dialogs.back(), "Save Geometrical Differences As Text File|" +
                                                     (std::filesystem::path() / "_geom").string());
    }
}

TEST(GeometryDump, DifferencesWrapAndTheLargestIsTheFirstOfEquals) {
    InternalCoordinates bonds, angles, dihedrals;
    // Each entry has four places for atom numbers; a bond uses the first two and leaves the others
    // 0.
    bonds.Atoms = {{1, 2, 0, 0}, {2, 1, 0, 0}};
    bonds.First = {1.5, 1.5};
    bonds.Second = {1.4, 1.6};  // equal magnitudes: the first is named
    dihedrals.Atoms = {{1, 2, 3, 4}, {4, 3, 2, 1}};
    // The plain difference 179 - (-179) = 358 wraps to -2. It beats the second entry's 10 - 9 = 1
    // because magnitudes are compared, and the report keeps its sign.
    dihedrals.First = {179, 10};
    dihedrals.Second = {-179, 9};
    const std::vector<std::string> el = {"C", "N", "O", "S"};
    const GeometryReport r = ComposeGeometryReport({}, el, bonds, angles, dihedrals);
    ASSERT_TRUE(r.Complete());
    EXPECT_TRUE(DumpHas(r.Lines, " C    1  -   N    2       1.500000       1.400000       0.100000"));
    EXPECT_TRUE(DumpHas(r.Lines, "The largest difference in bond length : C1-N2      0.100000"));
    EXPECT_TRUE(DumpHas(r.Lines, "    No bond angle to be compared."));
    EXPECT_TRUE(DumpHas(r.Lines, " C    1  -   N    2  -   O    3  -   S    4     179.000000       -179.000000      -2.000000"));
    EXPECT_TRUE(DumpHas(r.Lines, "The largest difference in dihedral angle : C1-N2-O3-S4     -2.000000"));

    // Results lie above -180 and up to 180 inclusive: 90 - (-90) stays 180, while -170 - 180 =
    // -350 gains a full turn and becomes 10.
    const std::pair<std::pair<double, double>, double> wraps[] = {
        {{179, -179}, -2}, {{-179, 179}, 2}, {{90, -90}, 180}, {{10, 5}, 5}, {{-170, 180}, 10}};
    for (const auto& [in, out] : wraps) EXPECT_DOUBLE_EQ(WrappedAngleDifference(in.first, in.second), out);

    // A 2nd list shorter than the 1st: that section, and with the bonds the head, is not written.
    InternalCoordinates shortBonds = bonds;
    shortBonds.Second.pop_back();
    const GeometryReport failed = ComposeGeometryReport({}, el, shortBonds, angles, dihedrals);
    EXPECT_FALSE(failed.Bonds);
    EXPECT_TRUE(failed.Angles && failed.Dihedrals);
    EXPECT_FALSE(failed.Complete());
    // The title line begins with asterisks, so another first character shows that the head is
    // absent.
    EXPECT_NE(failed.Lines.front().front(), '*');
}

TEST(GeometryDump, FailedBondSectionIsNeverOffered) {
    // Bonds of the 1st molecule whose 2nd partners have no pair cannot be
    // measured; here the 2nd molecule is too far for any pairing at all.
    Dump d;
    // The chain spans 4 in x, so after a shift of 20 the two copies are at least 16 apart.
    vxtest::BuildModel(d.s, kDumpChain, kDumpChainBonds, Shifted(kDumpChain, 20), kDumpChainBonds);
    EXPECT_TRUE(d.Run(false).empty());
    EXPECT_EQ(d.s.scripted().messages.back(),
              "Warning : \nThe number of atom pairs within ApproximityCriteria4DumpDiff\n"
              "is smaller than MaxAtmNum of the first molecule.");
    EXPECT_TRUE(d.s.scripted().dialogs.empty());
    // Too many: a 2nd molecule doubled on itself.
    std::vector<TestAtom> twice = kDumpChain;
    // Each atom of the 1st molecule now has two partners at distance 0, twelve pairs for six
    // atoms.
    twice.insert(twice.end(), kDumpChain.begin(), kDumpChain.end());
    vxtest::BuildModel(d.s, kDumpChain, kDumpChainBonds, twice, {});
    EXPECT_TRUE(d.Run(false).empty());
    EXPECT_EQ(d.s.scripted().messages.back(), "Warning: The number of atom pairs to be compared > MaxAtmNum");
    // The dialog record covers both runs, so neither refusal got as far as asking for a file name.
    EXPECT_TRUE(d.s.scripted().dialogs.empty());
}

TEST(GeometryDump, AnEntryUndefinedInEitherMoleculeLeavesBoth) {
    // In the 2nd molecule O5 sits on C2: the angles at C2 through O5 are
    // undefined there and leave both lists, so the later entries stay paired.
    std::vector<TestAtom> second = kDumpChain;
    second[4] = second[1];
    Session s;
    vxtest::BuildModel(s, kDumpChain, kDumpChainBonds, second, kDumpChainBonds);
    // Paired by position because proximity would find two partners for C2, both at distance 0.
    const PairResult r = BuildAtomPairs(s.Mol, true, 0.5);
    const ConnectivityTable t = BuildMappedConRec(s.Mol, r.Pairs);
    const InternalCoordinates angles = ListBondAngles(s.Mol, r.Pairs, t);
    ASSERT_EQ(angles.First.size(), angles.Second.size());
    for (size_t e = 0; e < angles.Atoms.size(); ++e) {
        const auto& a = angles.Atoms[e];
        EXPECT_FALSE(a[1] == 2 && (a[0] == 5 || a[2] == 5));
        // Atoms other than 5 have the same coordinates in both molecules, so these angles must
        // agree exactly. Were an entry dropped from one list only, the later ones would be
        // compared with the wrong partner and differ here.
        if (a[0] != 5 && a[2] != 5 && a[1] != 5) {
            EXPECT_DOUBLE_EQ(angles.First[e], angles.Second[e]);
        }
    }
    // Collinear atoms keep a defined angle of 180 (the cosine is held to -1..1).
    Session line;
    vxtest::BuildModel(line, {{"C", 0, 0, 0}, {"C", 1.1, 0, 0}, {"C", 3.3000000000000003, 0, 0}}, {{1, 2}, {2, 3}},
                       {{"C", 0, 0, 0}, {"C", 1.1, 0, 0}, {"C", 3.3000000000000003, 0, 0}}, {{1, 2}, {2, 3}});
    const PairResult lp = BuildAtomPairs(line.Mol, true, 0.5);
    const InternalCoordinates straight = ListBondAngles(line.Mol, lp.Pairs, BuildMappedConRec(line.Mol, lp.Pairs));
    // One angle seen from both ends gives two entries. A cosine rounded to just below -1 would
    // make acos return NaN, and the entries could then be lost as undefined.
    ASSERT_EQ(straight.First.size(), 2u);
    EXPECT_EQ(straight.First[0], 180);
}

// A path of 65 characters is shown whole. One more, and the leading "q" gives way to "...", so 68
// characters appear.
TEST(GeometryDump, ShownPaths) {
    const std::string tail65 = "/" + std::string(64, 'p');
    EXPECT_EQ(ShownReportPath(tail65), tail65);
    EXPECT_EQ(ShownReportPath("q" + tail65), "..." + tail65);
}

TEST(GeometryDump, OneAtomFileGivesThreeEmptySections) {
    vxtest::SaveSession t;
    const auto file = t.Write("one.pdb", {"HETATM    1  C                   1.000   2.000   3.000", "END"});
    LoadOneFileforGeometricInformation1Click(t.s);
    CompareDropFiles(t.s, {file.string()});
    const auto report = t.home / "one_report.txt";
    t.s.scripted().fileNames.push_back(report.string());
    CompareLoad(t.s);
    const StringList lines = t.Read(report);
    // With one atom there is nothing to measure, yet each section keeps its heading and both
    // rules.
    const StringList expected = {
        "*********** Geometrical Information Dump ***********",
        "   ",
        "Molecule: " + file.string(),
        "   ",
        " Atom 1  -   Atom 2      Bond Length",
        std::string(36, '-'),
        std::string(36, '-'),
        "   ",
        "   ",
        " Atom 1  -   Atom 2  -   Atom 3     Bond Angle",
        std::string(46, '-'),
        std::string(46, '-'),
        "   ",
        "   ",
        " Atom 1  -   Atom 2  -   Atom 3  -   Atom 4    Dihedral Angle",
        std::string(61, '-'),
        std::string(61, '-'),
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(t.s.scripted().dialogs.back(), "Save Geometrical Differences As Text File|" + (t.home / "one_geom").string());
    EXPECT_NE(vxtest::ReadAll(report).find("-\r\n"), std::string::npos);  // CR LF line ends
}

TEST(GeometryDump, LigandInformationMatchesAnIndependentComputation) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    vxtest::SaveSession t;
    LoadOneFileforGeometricInformation1Click(t.s);
    CompareDropFiles(t.s, {vxtest::SharedData("pdb/00T_ideal_het.pdb").string()});
    const auto report = t.home / "00T.txt";
    // The file name is queued before CompareLoad because the load, the report and its save dialog
    // all happen within that call.
    t.s.scripted().fileNames.push_back(report.string());
    CompareLoad(t.s);
    const StringList lines = t.Read(report);
    ASSERT_FALSE(lines.empty());
    const Molecule& m = t.s.Mol;
    std::map<int, int> perKind;  // atoms per entry -> entries
    std::map<std::vector<int>, int> seen;
    for (const std::string& line : lines) {
        // Column headings contain the separator too, so they are told apart by their leading "
        // Atom".
        if (line.find("  -  ") == std::string::npos || line.starts_with(" Atom")) continue;
        int k = 1;
        // An entry has one atom more than it has separators: two separators mean three atoms, a
        // bond angle. The sign of a negative value is not counted, as no blanks follow it.
        for (size_t at = line.find("  -  "); at != std::string::npos; at = line.find("  -  ", at + 1)) ++k;
        std::istringstream in(ReplaceAll(line, "  -  ", " "));
        std::vector<int> atoms;
        std::string element;
        int number = 0;
        double value = 0;
        // Reads exactly k element and number pairs, which leaves the stream at the measured value.
        for (int i = 0; i < k && in >> element >> number; ++i) {
            EXPECT_EQ(element, m.AtomElement[size_t(number - 1)]);
            atoms.push_back(number);
        }
        in >> value;
        ASSERT_GE(atoms.size(), 2u) << line;
        double ref = 0;
        if (atoms.size() == 2) ref = DumpLen(DumpSub(DumpAt(m, atoms[0]), DumpAt(m, atoms[1])));
        if (atoms.size() == 3) ref = RefAngle(DumpAt(m, atoms[0]), DumpAt(m, atoms[1]), DumpAt(m, atoms[2]));
        if (atoms.size() == 4) ref = RefTorsion(DumpAt(m, atoms[0]), DumpAt(m, atoms[1]), DumpAt(m, atoms[2]), DumpAt(m, atoms[3]));
        // The report prints six decimals, so rounding alone can move a value by up to 5e-7.
        EXPECT_NEAR(value, ref, 1e-6) << line;
        ++perKind[int(atoms.size())];
        ++seen[atoms];
    }
    // Both directions are counted: 44, 72 and 96 entries stand for 22 bonds, 36 angles and 48
    // torsions.
    EXPECT_EQ(perKind[2], 44);
    EXPECT_EQ(perKind[3], 72);
    EXPECT_EQ(perKind[4], 96);
    // Every entry also appears from its other end.
    for (const auto& [atoms, n] : seen) {
        EXPECT_EQ(n, 1);
        EXPECT_TRUE(seen.count(std::vector<int>(atoms.rbegin(), atoms.rend()))) << atoms.front();
    }
}
