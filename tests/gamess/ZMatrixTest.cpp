// The Z-matrix and relaxed PES scan window: the nearest-neighbour Z-matrix
// (against a direct reading of the rule), the grid of "PES Scan", cell
// selection, "Redefine Connectivity", "Apply" with its products and its
// refusals, "Cancel" and every close.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "common/FileText.h"
#include "gamess/GamessOpening.h"
#include "gamess/GamessOptionsForm.h"
#include "gamess/ZMatrix.h"
#include "gamess/ZMatrixForm.h"
#include "session/MenuTable.h"
#include "session/Session.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

struct ZmatAtom {
    const char* Symbol;
    double X, Y, Z;
};

// The angle in radians, for placing the second hydrogen. Both bonds are 0.9572 long, so the grid
// has to give back 0.95720 twice and 104.52000.
const double kHOH = 104.52 * std::numbers::pi / 180;
const std::vector<ZmatAtom> kZmatWater = {
    {"O", 0, 0, 0}, {"H", 0.9572, 0, 0}, {"H", 0.9572 * std::cos(kHOH), 0.9572 * std::sin(kHOH), 0}};
// Five atoms: nine internal coordinates.
const std::vector<ZmatAtom> kFive = {{"C", 0, 0, 0},          {"O", 1.21, 0, 0},      {"H", -0.55, 0.94, 0},
                                 {"H", -0.55, -0.94, 0.1}, {"Cl", -0.9, 0.1, 1.7}};
// Four atoms: six internal coordinates.
const std::vector<ZmatAtom> kFour = {{"N", 0, 0, 0}, {"H", 1.01, 0, 0}, {"H", -0.34, 0.95, 0}, {"H", -0.34, -0.48, 0.82}};

// A session with a model and the Firefly options dialog open; the Firefly
// executable exists, so "Execute Calculation" may be enabled.
struct ZmatFixture {
    // Declared before the session, which is built from its path.
    vxtest::TempDir dir;
    Session s{dir.path()};
    // The model is written straight into the session, without a file being read. The order matters
    // at the end: the program folder and its settings have to be in place before the options
    // dialog is opened, since the dialog decides then whether the calculation may be executed.
    explicit ZmatFixture(const std::vector<ZmatAtom>& atoms = kFive) {
        LoadMenuTable(s.Menu);
        Molecule& m = s.Mol;
        for (const ZmatAtom& a : atoms) {
            m.AtomElement.push_back(a.Symbol);
            m.AtomX.push_back(a.X);
            m.AtomY.push_back(a.Y);
            m.AtomZ.push_back(a.Z);
        }
        m.MaxAtmNum = int(atoms.size());
        s.Rebuild.ModelLoaded = true;
        s.Load.CurrentFileName = "/data/mols/model.pdb";
        s.Set.Linux = s.Set.WineskinApp = false;
        s.Set.GamessBase = (dir.path() / "ff").string();
        s.Set.GamessExeName = "firefly";
        fs::create_directories(dir.path() / "ff");
        // An empty file under the name in GamessExeName is enough here, as the tests never start
        // the program.
        EXPECT_TRUE(WriteWholeFileAtomic(dir.path() / "ff" / "firefly", ""));
        EXPECT_TRUE(Gamess1Click(s));
    }
    // This and the next accessor dereference the window, so they may be used only while it exists:
    // the dialog from the constructor on, the Z-matrix window after PesScan.
    GamessOptionsForm& D() { return *s.Gamess.Form12; }
    ZMatrixForm& Z() { return *s.Gamess.Form86; }
    // Presses the dialog's button as a user would. The assertion leaves only this helper and not
    // the calling test.
    void PesScan() {
        D().Click(D().Button5);
        ASSERT_TRUE(s.Gamess.Form86);
    }
    // The scan of coordinate `var` in `points` steps of `step`.
    void Scan(const char* var, const char* points, const char* step) {
        // Fills the least that "Apply" asks for: the coordinate, the number of points and the
        // step. The values go through the window's user events, and the lists are searched by
        // text, so a test names the coordinate itself and not its position.
        Z().UserSelect(Z().ComboBox3, Z().ComboBox3.IndexOf(var));
        Z().UserSelect(Z().ComboBox1, Z().ComboBox1.IndexOf(points));
        Z().UserEdit(Z().Edit2, step);
    }
    const StringList& Messages() { return s.scripted().messages; }
};

// ---- the rule itself -----------------------------------------------------------------------

// The rule read directly: searches from atom i - 1 down to atom 1, a
// candidate replacing the current one only when strictly nearer.
std::vector<std::array<int, 3>> DirectReferences(const std::vector<double>& x, const std::vector<double>& y,
                                                 const std::vector<double>& z, int n) {
    // The plain quadratic search that the faster one is checked against. It uses the same
    // ZDistance as a measure, so a difference between the two can only come from the choice of
    // atoms.
    auto d = [&](int a, int b) { return ZDistance(x, y, z, a, b); };
    // Finds the atom nearest to `to` among those with an index less than `below`, leaving out up
    // to two. The search runs downwards and replaces only on a strictly smaller distance, so of
    // two equally near atoms the higher-numbered one stays. The result is -1 when there is no
    // candidate.
    auto nearest = [&](int to, int below, int skip1, int skip2) {
        int best = -1;
        double bestD = 0;
        for (int j = below - 1; j >= 0; --j) {
            if (j == skip1 || j == skip2) continue;
            if (best < 0 || d(to, j) < bestD) {
                best = j;
                bestD = d(to, j);
            }
        }
        return best;
    };
    std::vector<std::array<int, 3>> refs(size_t(n), {0, 0, 0});
    if (n >= 2) refs[1] = {1, 0, 0};
    // The third atom has a rule of its own: on equal distances it takes atom 1, the lower number,
    // unlike the search for later atoms.
    if (n >= 3) refs[2] = d(2, 0) <= d(2, 1) ? std::array<int, 3>{1, 2, 0} : std::array<int, 3>{2, 1, 0};
    for (int i = 3; i < n; ++i) {
        // A chain and not three neighbours of atom i: the first reference is nearest to i, the
        // second nearest to the first, the third nearest to the second. From i = 3 on there are at
        // least three earlier atoms, so no search comes back empty.
        const int na = nearest(i, i, -1, -1), nb = nearest(na, i, na, -1), nc = nearest(nb, i, na, nb);
        // The indices count from 0, the references from 1; a 0 in the rows of the first three
        // atoms means that there is none.
        refs[size_t(i)] = {na + 1, nb + 1, nc + 1};
    }
    return refs;
}

TEST(ZMatrixRule, CellGridSearchGivesTheDirectReferences) {
    // A fixed seed, so that a failure comes back with the same atoms on the next run.
    std::mt19937 rng(32);
    struct Set {
        const char* name;
        int n;
        std::function<double()> coordinate;
    };
    // The two ranges differ in density: 600 atoms in a cube 24 wide against 300 in one 800 wide,
    // where a search by cells has to pass over much empty space to find a neighbour.
    std::uniform_real_distribution<double> spread(-12, 12), wide(-400, 400);
    // Seven values on each axis give 343 places for 400 atoms. Some atoms are therefore certain to
    // share a place, which brings distances of zero besides the many equal ones.
    std::uniform_int_distribution<int> lattice(-3, 3);
    const Set sets[] = {
        {"random cloud", 600, [&] { return spread(rng); }},
        {"sparse and far", 300, [&] { return wide(rng); }},
        {"lattice full of ties", 400, [&] { return 1.5 * lattice(rng); }},
    };
    for (const Set& set : sets) {
        std::vector<double> x, y, z;
        for (int i = 0; i < set.n; ++i) {
            x.push_back(set.coordinate());
            y.push_back(set.coordinate());
            z.push_back(set.coordinate());
        }
        const std::vector<ZMatrixRow> rows = BuildZMatrix(x, y, z, set.n);
        const auto direct = DirectReferences(x, y, z, set.n);
        ASSERT_EQ(rows.size(), direct.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(std::string(set.name) + ", atom " + std::to_string(i + 1));
            // Only the references are compared, as they are what the two searches choose; the
            // distances and angles of the rows follow from them.
            EXPECT_EQ((std::array<int, 3>{rows[i].NA, rows[i].NB, rows[i].NC}), direct[i]);
        }
    }
}

// Both the builder and the direct reading are held to a number worked out by hand. The random sets
// alone would not notice if the two broke a tie in the same wrong way.
TEST(ZMatrixRule, EqualDistancesGoToTheHigherNumberedAtom) {
    // Atom 7 lies 1.5 from atoms 2 and 5 and farther from every other one.
    const std::vector<double> x = {3, 1.5, 3, -3, -1.5, -3, 0}, y = {1, 0, -1.2, 1, 0, -1, 0},
                              z = {0, 0, 0.5, 0.3, 0, 1, 0};
    EXPECT_EQ(BuildZMatrix(x, y, z, 7)[6].NA, 5);
    EXPECT_EQ(DirectReferences(x, y, z, 7)[6][0], 5);
    // Atom 3 as far from atoms 1 and 2 takes atom 1.
    const std::vector<double> x3 = {0, 2, 1}, y3 = {0, 0, 1}, z3 = {0, 0, 0};
    EXPECT_EQ(BuildZMatrix(x3, y3, z3, 3)[2].NA, 1);
}

TEST(ZMatrixRule, CollinearAndTransAtomsGiveStraightAngles) {
    // Atoms on one line whose cosine comes out as -1.0000000000000002.
    const double lines[][4] = {{0.1, 0.1, 0.3, 1.1}, {0.1, 0.1, 1.3, 2.1}, {0.1, 0.1, 2.3, 1.7}};
    // Each row gives the second atom and the factor that puts the third on the same line. All
    // factors are above 1 and the third atom is nearer to the second, so the angle is taken there.
    // The arc cosine of a value below -1 is not a number, and the text comparison would then fail.
    for (const auto& l : lines) {
        const std::vector<double> x = {0, l[0], l[0] * l[3]}, y = {0, l[1], l[1] * l[3]}, z = {0, l[2], l[2] * l[3]};
        EXPECT_EQ(FormatFixed(BuildZMatrix(x, y, z, 3)[2].Angle, 12, 5), "   180.00000") << l[2] << " " << l[3];
    }
    // Trans chains in a tilted plane, the same rounding in the torsion.
    const double chains[][4] = {{0.1, 0.1, 0.3, 0.7}, {0.1, 0.1, 0.3, 1.1}};
    for (const auto& c : chains) {
        const double p1y = c[0], p2x = c[1], p3 = c[2], p4 = c[3];
        const std::vector<double> x = {0, p2x, p2x + p3, p2x + p3 + p4}, y = {p1y, 0, p3 * 0.9, p3 * 0.9 - p4 * 0.3};
        std::vector<double> z;
        // The z value is a linear function of x and y, so the four atoms lie in one tilted plane
        // and their torsion is exactly straight.
        for (size_t i = 0; i < 4; ++i) z.push_back(0.3 * x[i] + 0.7 * y[i]);
        const double torsion = ZTorsion(x, y, z, 0, 1, 2, 3);
        EXPECT_FALSE(std::isnan(torsion)) << p4;
        // A straight torsion may come out as 180 or -180, so the sign is dropped before the text
        // is compared.
        EXPECT_EQ(FormatFixed(std::fabs(torsion), 12, 5), "   180.00000") << p4;
    }
}

// ---- "PES Scan" ------------------------------------------------------------------------------

TEST(PesScan, OpensTheZMatrixOfTheModel) {
    ZmatFixture x(kZmatWater);
    x.D().UserSelect(x.D().ComboBox4, 1);  // ENERGY
    // The ticked box and the line in the memo are leftovers that opening the window has to clear;
    // both are checked below.
    x.D().SetChecked(x.D().CheckBox6, true);
    x.D().Memo1.Lines = {"2"};
    x.PesScan();
    GamessOptionsForm& d = x.D();
    ZMatrixForm& z = x.Z();
    // Neither running the calculation nor opening a second scan is possible while this scan has
    // not been applied.
    EXPECT_FALSE(d.Button1.Enabled);
    EXPECT_FALSE(d.Button5.Enabled);
    EXPECT_EQ(d.ComboBox4.Text, "RSURFACE");
    EXPECT_FALSE(d.CheckBox6.Checked);
    EXPECT_TRUE(d.Memo1.Lines.empty());
    EXPECT_EQ(x.s.recorded().FormsShown(), StringList{"Form86"});
    EXPECT_TRUE(x.s.Menu.Checked("ShowAtomNumber1"));
    EXPECT_TRUE(x.s.Scene.ShowAtomNumbers);
    EXPECT_TRUE(x.s.Scene.ZMatrixConnectivityReady);

    const ZMatrixGrid& g = z.StringGrid1;
    // One header row and one row for each of the three atoms.
    EXPECT_EQ(g.RowCount, 4);
    const std::array<std::string, 8> header = {"", "", "  i1", "  Stretch", "  i2", "     Bend", "  i3", "  Torsion"};
    EXPECT_EQ(g.Cells[0], header);
    // Cells without a meaning for their row hold a single blank when the grid is built from the
    // model. A grid filled back from applied lines has empty cells instead.
    EXPECT_EQ(g.Cells[1], (std::array<std::string, 8>{"1", "O", " ", " ", " ", " ", " ", " "}));
    EXPECT_EQ(g.Cells[2], (std::array<std::string, 8>{"2", "H", "1", "   0.95720", " ", " ", " ", " "}));
    EXPECT_EQ(g.Cells[3], (std::array<std::string, 8>{"3", "H", "1", "   0.95720", "2", "   104.52000", " ", " "}));
    // Three atoms have 3 * 3 - 6 = 3 internal coordinates, and both lists offer all of them.
    // Nothing is chosen yet, so the user has to pick one before "Apply".
    EXPECT_EQ(z.ComboBox3.Items, (StringList{"1", "2", "3"}));
    EXPECT_EQ(z.ComboBox4.Items, (StringList{"1", "2", "3"}));
    EXPECT_EQ(z.ComboBox3.ItemIndex, -1);
    EXPECT_TRUE(z.CheckBox2.Enabled);
}

TEST(PesScan, WaterLinesHoldTheirColumns) {
    ZmatFixture x(kZmatWater);
    x.PesScan();
    // "Apply" refuses a scan without a coordinate or a step, so both are filled in even though
    // only the matrix lines are checked here.
    x.Scan("1", "10", "0.1");
    x.Z().Click(x.Z().Button2);
    ASSERT_TRUE(x.Messages().empty()) << x.Messages().front();
    const StringList& lines = x.s.Gamess.ZMatrixLines;
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "  O  ");
    EXPECT_EQ(Col(lines[1], 3, 3), "H");
    // The columns are counted from 1, both ends included. A reference ends in column 11, its value
    // fills columns 12 to 26, the next reference ends in 32 and its value in 47. The values have
    // eight decimals here, against five in the grid.
    EXPECT_EQ(Col(lines[1], 1, 11), "  H       1");
    EXPECT_EQ(Col(lines[1], 12, 26), "     0.95720000");
    EXPECT_EQ(Col(lines[2], 27, 32), "     2");
    EXPECT_EQ(Col(lines[2], 33, 47), "   104.52000000");
    EXPECT_EQ(lines[2].size(), 47u);
    // The number of internal coordinates, as text: 3 for water.
    EXPECT_EQ(x.s.Gamess.ZMatrixText, "3");
}

TEST(PesScan, TwoAtomsOfferOneCoordinate) {
    ZmatFixture x({{"H", 0, 0, 0}, {"F", 0, 0, 0.917}});
    x.PesScan();
    ZMatrixForm& z = x.Z();
    EXPECT_EQ(z.StringGrid1.Cells[1], (std::array<std::string, 8>{"1", "H", " ", " ", " ", " ", " ", " "}));
    EXPECT_EQ(z.StringGrid1.Cells[2], (std::array<std::string, 8>{"2", "F", "1", "   0.91700", " ", " ", " ", " "}));
    EXPECT_EQ(z.ComboBox3.Items, StringList{"1"});
    // With a single coordinate to offer, the list has chosen it already, so the test types only
    // the step. A second variable would need a second coordinate, and its box stays disabled.
    EXPECT_EQ(z.ComboBox3.Text, "1");
    EXPECT_FALSE(z.CheckBox2.Enabled);
    z.UserEdit(z.Edit2, "0.05");
    z.Click(z.Button2);
    EXPECT_EQ(x.s.Gamess.ZMatrixLines, (StringList{"  H  ", "  F       1     0.91700000"}));
    EXPECT_EQ(x.s.Gamess.ZMatrixText, "1");
    EXPECT_TRUE(x.s.Gamess.ZMatrixInputReady);
}

TEST(PesScan, FillsTheGridBackFromAppliedLines) {
    ZmatFixture x(kFour);
    // The bond lengths and angles differ slightly from those of the model, so the grid shows which
    // of the two it was filled from.
    x.s.Gamess.ZMatrixLines = {"  N  ", "  H       1     1.01000000",
                               "  H       1     1.00000000     2   109.00000000",
                               "  H       1     0.99000000     2   108.00000000     3  -120.00000000"};
    x.PesScan();
    const ZMatrixGrid& g = x.Z().StringGrid1;
    // The number column stays empty when the grid comes from applied lines. Other tests use this
    // cell to tell a grid filled back from one built anew.
    EXPECT_EQ(g.Cells[1], (std::array<std::string, 8>{"", "N", "", "", "", "", "", ""}));
    EXPECT_EQ(g.Cells[2], (std::array<std::string, 8>{"", "H", "1", "1.01000000", "", "", "", ""}));
    EXPECT_EQ(g.Cells[3], (std::array<std::string, 8>{"", "H", "1", "1.00000000", "2", "109.00000000", "", ""}));
    EXPECT_EQ(g.Cells[4],
              (std::array<std::string, 8>{"", "H", "1", "0.99000000", "2", "108.00000000", "3", "-120.00000000"}));
    EXPECT_EQ(x.Z().ComboBox3.Items, (StringList{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(x.Z().ComboBox4.Items, (StringList{"1", "2", "3", "4", "5", "6"}));
    // The per-atom arrays exist: the references give the model's values again.
    x.Z().StringGrid1SetEditText(3, 2, "2.0");
    x.Z().Click(x.Z().Button1);
    EXPECT_TRUE(x.Messages().empty());
    EXPECT_EQ(x.Z().StringGrid1.Cell(3, 2), "   1.01000");
    EXPECT_EQ(x.Z().ZM_NABC[3], (std::array<std::string, 3>{"1", "2", "3"}));
    // Lines of another molecule (a different atom count) are not filled back.
    ZmatFixture y(kFive);
    y.s.Gamess.ZMatrixLines = x.s.Gamess.ZMatrixLines;
    y.PesScan();
    EXPECT_EQ(y.Z().StringGrid1.Cell(1, 5), "Cl");
    EXPECT_EQ(y.Z().StringGrid1.Cell(0, 5), "5");
}

TEST(PesScan, RowHeightFollowsThePixelsPerInch) {
    // The heights equal 18 times the ratio to 96, rounded to a whole number with halves going to
    // the even one. 120 gives 1.25 and so 1, 144 gives 1.5 and so 2, 240 gives 2.5 and also 2,
    // which makes 36.
    const std::pair<double, int> cases[] = {{96, 18}, {120, 18}, {144, 36}, {192, 36}, {240, 36}, {288, 54}};
    ZmatFixture x(kZmatWater);
    x.PesScan();
    for (const auto& [ppi, height] : cases) {
        x.Z().FormCreate(ppi);
        EXPECT_EQ(x.Z().StringGrid1.DefaultRowHeight, height) << ppi;
    }
}

// ---- selecting cells ---------------------------------------------------------------------------

TEST(ZMatrixGridSelection, ShowsTheCoordinateAndMarksTheRowsAtoms) {
    struct Case {
        int col, row;
        const char* number;
    };
    // Numbers run row by row: 1 in row 2, 2 and 3 in row 3, then three for each later row, so row
    // 5 holds 7, 8 and 9. Cells without a coordinate give an empty text: the bend of atom 2, a
    // reference, a symbol, and the row of the first atom.
    const Case cases[] = {{7, 5, "9"}, {3, 5, "7"}, {5, 3, "3"}, {3, 3, "2"}, {3, 2, "1"},
                          {5, 2, ""},  {2, 4, ""},  {1, 1, ""},  {3, 1, ""}};
    ZmatFixture x;
    x.PesScan();
    ZMatrixForm& z = x.Z();
    for (const Case& c : cases) {
        const int paints = x.s.RepaintCount;
        z.StringGrid1SelectCell(c.col, c.row);
        EXPECT_EQ(z.Edit1.Text, c.number) << c.row << "," << c.col;
        // Each selection repaints the model exactly once, also when the cell has no coordinate.
        EXPECT_EQ(x.s.RepaintCount, paints + 1);
    }
    const SceneState& sc = x.s.Scene;
    z.StringGrid1SelectCell(7, 5);
    EXPECT_TRUE(sc.ZMatrixEditing);
    EXPECT_EQ(sc.GridPickCount, 4);
    // The scene counts atoms from 0 and the grid from 1, so each mark is the reference less one.
    EXPECT_EQ(sc.GridPickAtom1, std::stoi(z.StringGrid1.Cell(2, 5)) - 1);
    EXPECT_EQ(sc.GridPickAtom2, std::stoi(z.StringGrid1.Cell(4, 5)) - 1);
    EXPECT_EQ(sc.GridPickAtom3, std::stoi(z.StringGrid1.Cell(6, 5)) - 1);
    // Row 2 has one reference. The two other marks must fall back to -1, or the atoms of row 5
    // selected before would stay marked.
    z.StringGrid1SelectCell(3, 2);
    EXPECT_EQ(sc.GridPickAtom1, 0);
    EXPECT_EQ(sc.GridPickAtom2, -1);
    EXPECT_EQ(sc.GridPickAtom3, -1);
    // A reference that is not a number marks nothing.
    z.StringGrid1SetEditText(2, 4, "x");
    z.StringGrid1SelectCell(3, 4);
    EXPECT_EQ(sc.GridPickAtom1, -1);
}

// ---- "Redefine Connectivity" --------------------------------------------------------------------

TEST(RedefineConnectivity, RecomputesFromTheReferences) {
    ZmatFixture x;
    x.PesScan();
    ZMatrixForm& z = x.Z();
    // The button is off after opening, and changed references alone leave it off; an edited value
    // turns it on.
    EXPECT_FALSE(z.Button1.Enabled);
    z.StringGrid1SetEditText(2, 5, "2");  // a reference: not enough
    EXPECT_FALSE(z.Button1.Enabled);
    z.StringGrid1SetEditText(4, 5, "3");
    z.StringGrid1SetEditText(6, 5, "4");
    z.StringGrid1SetEditText(3, 5, "9.9");  // a value
    EXPECT_TRUE(z.Button1.Enabled);
    x.s.Scene.ZMatrixEditing = true;
    z.Click(z.Button1);
    EXPECT_TRUE(x.Messages().empty());
    EXPECT_FALSE(z.Button1.Enabled);
    EXPECT_FALSE(x.s.Scene.ZMatrixEditing);
    const Molecule& m = x.s.Mol;
    EXPECT_EQ(z.StringGrid1.Cell(2, 5), "2");
    // The distance is taken from the model between atoms 5 and 2, indices 4 and 1, so the 9.9
    // typed above is overwritten.
    EXPECT_EQ(z.StringGrid1.Cell(3, 5), FormatFixed(ZDistance(m.AtomX, m.AtomY, m.AtomZ, 4, 1), 10, 5));
    EXPECT_EQ(z.StringGrid1.Cell(5, 5), FormatFixed(ZAngle(m.AtomX, m.AtomY, m.AtomZ, 4, 1, 2), 12, 5));
    // The torsion is asked for from the third reference towards the atom itself: atoms 4, 3, 2 and
    // then 5, as indices from 0.
    EXPECT_EQ(z.StringGrid1.Cell(7, 5), FormatFixed(ZTorsion(m.AtomX, m.AtomY, m.AtomZ, 3, 2, 1, 4), 12, 5));
    EXPECT_EQ(z.ZM_NABC[4], (std::array<std::string, 3>{"2", "3", "4"}));
}

TEST(RedefineConnectivity, RefusesReferencesThatBreakTheRules) {
    struct Case {
        const char* name;
        int col, row;
        const char* text;
    };
    const Case cases[] = {
        {"row 4 with NA = 4", 2, 4, "4"}, {"row 2 not on atom 1", 2, 2, "2"}, {"row 3 NA = NB", 4, 3, "1"},
        {"row 3 beyond atom 2", 2, 3, "3"}, {"row 5 NB = NC", 6, 5, "x"},    {"a reference of 0", 6, 4, "0"},
        {"a negative reference", 4, 5, "-1"}, {"a blank reference", 4, 4, " "},
    };
    for (const Case& c : cases) {
        ZmatFixture x;
        x.PesScan();
        ZMatrixForm& z = x.Z();
        // The text "x" is a mark and is not typed: the case copies the second reference of the row
        // into the third, whatever atom that is, to make the two equal.
        if (std::string(c.text) == "x") {
            z.StringGrid1SetEditText(c.col, c.row, z.StringGrid1.Cell(4, c.row));
        } else {
            z.StringGrid1SetEditText(c.col, c.row, c.text);
        }
        // Taken after the faulty text was entered, so the comparison shows that a refusal leaves
        // the grid as the user typed it and does not put old values back.
        const auto before = z.StringGrid1.Cells;
        z.Click(z.Button1);  // enabled or not: the handler itself
        z.Button1Click();
        // The press and the direct call may each leave a message, so only the last one is
        // compared.
        EXPECT_EQ(x.Messages().back(), "Invalid connectivity for the Z-matrix.") << c.name;
        EXPECT_EQ(z.StringGrid1.Cells, before) << c.name;
        EXPECT_FALSE(z.Button1.Enabled) << c.name;
    }
}

// ---- "Apply" -------------------------------------------------------------------------------------

TEST(ZMatrixApply, MakesTheScanAndSetsTheDialog) {
    ZmatFixture x;
    // Without this the button could stay off at the end for a reason that has nothing to do with
    // the scan.
    ASSERT_TRUE(x.D().ExecuteAllowed());
    x.PesScan();
    x.Scan("7", "10", "0.1");
    EXPECT_EQ(x.Z().Edit4.Text, "0");
    x.Z().Click(x.Z().Button2);
    ASSERT_TRUE(x.Messages().empty()) << x.Messages().front();
    const GamessState& g = x.s.Gamess;
    // Coordinate 7 is the bond of atom 5, so the vector has its 1 in place 7. The origin is the 0
    // that the field holds from the start, and the steps are written as typed.
    EXPECT_EQ(g.ZMatrixLines2, (StringList{" $SURF NDISP1=10 DISP1=0.1 VECT1(7)=1 ORIG1=0", " $END"}));
    EXPECT_EQ(g.ZMatrixLines.size(), 5u);
    EXPECT_EQ(g.ZMatrixText, "9");
    EXPECT_TRUE(g.ZMatrixInputReady);
    GamessOptionsForm& d = x.D();
    // The scanned coordinate is listed as frozen, so the optimisation at each point leaves it
    // alone.
    EXPECT_EQ(d.Memo1.Lines, StringList{"7"});
    EXPECT_TRUE(d.CheckBox6.Checked);
    EXPECT_TRUE(d.Memo1.Enabled);  // the box's click rule ran
    EXPECT_EQ(d.ComboBox4.Text, "RSURFACE");
    EXPECT_EQ(d.ComboBox19.Text, "GDIIS");
    EXPECT_TRUE(d.Button1.Enabled);
    // The scan button stays off for as long as the window is open, although the calculation may
    // now be executed.
    EXPECT_FALSE(d.Button5.Enabled);
    EXPECT_FALSE(x.Z().Closed);  // the window stays open
}

TEST(ZMatrixApply, SecondVariableAddsItsLineAndFrozenCoordinate) {
    ZmatFixture x;
    x.PesScan();
    ZMatrixForm& z = x.Z();
    x.Scan("2", "5", "0.05");
    z.SetChecked(z.CheckBox2, true);
    // Ticking the box opens the four fields of the second variable together, and clearing it
    // further down closes them again.
    EXPECT_TRUE(z.ComboBox4.Enabled && z.ComboBox2.Enabled && z.Edit3.Enabled && z.Edit5.Enabled);
    EXPECT_EQ(z.Label12.Caption, "IFREEZ, VECT1 and VECT2 arrays are automatically set.");
    z.UserSelect(z.ComboBox4, z.ComboBox4.IndexOf("9"));
    z.UserEdit(z.Edit3, "10.0");
    z.UserEdit(z.Edit5, "-30");
    z.Click(z.Button2);
    ASSERT_TRUE(x.Messages().empty()) << x.Messages().front();
    // The number of points for the second variable was not touched and is the preset 3. The texts
    // "10.0" and "-30" arrive as typed, and " $END" moves to the third line.
    EXPECT_EQ(x.s.Gamess.ZMatrixLines2, (StringList{" $SURF NDISP1=5 DISP1=0.05 VECT1(2)=1 ORIG1=0",
                                                     "       NDISP2=3 DISP2=10.0 VECT2(9)=1 ORIG2=-30", " $END"}));
    EXPECT_EQ(x.D().Memo1.Lines, (StringList{"2", "9"}));
    z.SetChecked(z.CheckBox2, false);
    EXPECT_FALSE(z.ComboBox4.Enabled || z.ComboBox2.Enabled || z.Edit3.Enabled || z.Edit5.Enabled);
    EXPECT_FALSE(z.ComboBox4.LabelEnabled);
    EXPECT_EQ(z.Label12.Caption, "IFREEZ and VECT1 arrays are automatically set.");
}

TEST(ZMatrixApply, RefusalsChangeNothing) {
    struct Case {
        const char* name;
        // Spoils one thing in a window that has just been applied without a message, so the
        // refusal can only come from this change.
        std::function<void(ZMatrixForm&)> setup;
        const char* message;
    };
    auto second = [](ZMatrixForm& z) { z.SetChecked(z.CheckBox2, true); };
    const Case cases[] = {
        {"a value that is not a number", [](ZMatrixForm& z) { z.StringGrid1SetEditText(5, 4, "1o9.5"); },
         "Z-matrix row 4, Bend: \"1o9.5\" is not a number."},
        {"a blank bond", [](ZMatrixForm& z) { z.StringGrid1SetEditText(3, 2, " "); },
         "Z-matrix row 2, Stretch: \"\" is not a number."},
        {"a reference that is not a number", [](ZMatrixForm& z) { z.StringGrid1SetEditText(6, 5, "C"); },
         "Z-matrix row 5, i3: \"C\" is not a number."},
        {"an element symbol too long for its columns", [](ZMatrixForm& z) { z.StringGrid1SetEditText(1, 3, "Hydr"); },
         "Z-matrix row 3: \"Hydr\" is not an element symbol."},
        {"a blank element symbol", [](ZMatrixForm& z) { z.StringGrid1SetEditText(1, 3, " "); },
         "Z-matrix row 3: \"\" is not an element symbol."},
        {"a reference to a later atom", [](ZMatrixForm& z) { z.StringGrid1SetEditText(2, 4, "5"); },
         "Invalid connectivity for the Z-matrix."},
        {"no Var_1", [](ZMatrixForm& z) { z.ComboBox3.Select(-1); }, "Set the 1st internal coordinate as variable."},
        {"no DISP1", [](ZMatrixForm& z) { z.Edit2.Text = "  "; }, "Set DISP1 (step size for the 1st coordinate)."},
        {"second variable without Var_2", second, "Set the 2nd internal coordinate as variable."},
        {"second variable without DISP2",
         [&](ZMatrixForm& z) {
             // Select takes a position from 0, so 3 is the fourth coordinate.
             second(z);
             z.ComboBox4.Select(3);
         },
         "Set DISP2 (step size for the 2nd coordinate)."},
        {"second variable without DISP1",
         [&](ZMatrixForm& z) {
             second(z);
             z.ComboBox4.Select(3);
             z.Edit3.Text = "0.1";
             // The first step is emptied while both entries of the second variable are filled in,
             // so the message has to name DISP1 and not one of them.
             z.Edit2.Text = "";
         },
         "Set DISP1 (step size for the 1st coordinate)."},
        {"DISP1 not a number", [](ZMatrixForm& z) { z.Edit2.Text = "0,1"; }, "DISP1 \"0,1\" is not a number."},
        {"NDISP1 typed as text", [](ZMatrixForm& z) { z.UserType(z.ComboBox1, "ten"); },
         "NDISP1 \"ten\" is not a whole number of points."},
        {"ORIG2 not a number",
         [&](ZMatrixForm& z) {
             second(z);
             z.ComboBox4.Select(3);
             z.Edit3.Text = "0.1";
             z.Edit5.Text = "";
         },
         "ORIG2 \"\" is not a number."},
    };
    for (const Case& c : cases) {
        ZmatFixture x;
        x.PesScan();
        // The products of an earlier "Apply" are kept by a refused one.
        x.Scan("1", "3", "0.2");
        x.Z().Click(x.Z().Button2);
        ASSERT_TRUE(x.Messages().empty()) << c.name;
        const GamessState& g = x.s.Gamess;
        // Copies of the products; g is a reference into the session and shows what the second
        // "Apply" left there.
        const StringList lines = g.ZMatrixLines, lines2 = g.ZMatrixLines2, memo = x.D().Memo1.Lines;
        const std::string text = g.ZMatrixText;
        // A successful "Apply" selects "GDIIS", so another choice is made here. It would be lost
        // if a refused one got as far as the dialog.
        x.D().ComboBox19.SelectText("QA");
        c.setup(x.Z());
        x.Z().Click(x.Z().Button2);
        // Exactly one message: the checks stop at the first failure.
        ASSERT_EQ(x.Messages().size(), 1u) << c.name;
        EXPECT_EQ(x.Messages().back(), c.message) << c.name;
        EXPECT_EQ(g.ZMatrixLines, lines) << c.name;
        EXPECT_EQ(g.ZMatrixLines2, lines2) << c.name;
        EXPECT_EQ(g.ZMatrixText, text) << c.name;
        EXPECT_TRUE(g.ZMatrixInputReady) << c.name;
        EXPECT_EQ(x.D().Memo1.Lines, memo) << c.name;
        EXPECT_EQ(x.D().ComboBox19.Text, "QA") << c.name;
    }
    // A first "Apply" refused leaves no Z-matrix deck.
    ZmatFixture x;
    x.PesScan();
    // The torsion of the last atom is spoilt before anything was applied. No lines may be left,
    // and the button that opening the window switched off stays off.
    x.Z().StringGrid1SetEditText(7, 5, "abc");
    x.Scan("1", "3", "0.2");
    x.Z().Click(x.Z().Button2);
    EXPECT_FALSE(x.s.Gamess.ZMatrixInputReady);
    EXPECT_TRUE(x.s.Gamess.ZMatrixLines.empty());
    EXPECT_FALSE(x.D().Button1.Enabled);
}

// ---- "Cancel" and the closes ----------------------------------------------------------------------

TEST(ZMatrixClose, CancelResetsTheScanAndTheDialog) {
    ZmatFixture x;
    x.PesScan();
    ZMatrixForm& z = x.Z();
    x.Scan("4", "12", "0.3");
    z.UserEdit(z.Edit4, "1.1");
    z.Click(z.Button2);
    // Selecting a cell sets the marks in the scene, so that "Cancel" has something to clear.
    z.StringGrid1SelectCell(3, 4);
    z.Click(z.Button3);
    EXPECT_TRUE(z.Closed);
    // The fields return to their presets: three points, no coordinate, no step and an origin of 0.
    EXPECT_EQ(z.ComboBox1.Text, "3");
    EXPECT_EQ(z.ComboBox3.ItemIndex, -1);
    EXPECT_EQ(z.Edit2.Text, "");
    EXPECT_EQ(z.Edit4.Text, "0");
    const GamessState& g = x.s.Gamess;
    EXPECT_TRUE(g.ZMatrixLines.empty());
    EXPECT_TRUE(g.ZMatrixLines2.empty());
    EXPECT_FALSE(g.ZMatrixInputReady);
    GamessOptionsForm& d = x.D();
    // The dialog gets "OPTIMIZE" back in place of the "RSURFACE" that opening the window had set.
    EXPECT_EQ(d.ComboBox4.Text, "OPTIMIZE");
    EXPECT_FALSE(d.CheckBox6.Checked);
    EXPECT_TRUE(d.Memo1.Lines.empty());
    EXPECT_TRUE(d.Button5.Enabled);
    EXPECT_TRUE(d.Button1.Enabled);
    EXPECT_FALSE(x.s.Scene.ZMatrixEditing);
    EXPECT_FALSE(x.s.Scene.ZMatrixConnectivityReady);
    // The atom numbers were switched on when the window opened and go off with it, both in the
    // scene and in the menu.
    EXPECT_FALSE(x.s.Scene.ShowAtomNumbers);
    EXPECT_FALSE(x.s.Menu.Checked("ShowAtomNumber1"));
    // "PES Scan" again builds anew.
    x.PesScan();
    EXPECT_FALSE(x.Z().Closed);
    // A "1" in the number column shows that the grid was built from the model: "Cancel" emptied
    // the applied lines, so there was nothing to fill it back from.
    EXPECT_EQ(x.Z().StringGrid1.Cell(0, 1), "1");
}

TEST(ZMatrixClose, EveryCloseEndsTheScanDeckButKeepsTheLines) {
    ZmatFixture x;
    x.PesScan();
    x.Scan("1", "3", "0.2");
    x.Z().Click(x.Z().Button2);
    x.Z().StringGrid1SelectCell(3, 3);
    ReleaseZMatrixForm(x.s);  // the close box
    EXPECT_FALSE(x.s.Gamess.Form86);
    // The lines outlive the window but are no longer marked as ready. In contrast to "Cancel",
    // which drops both, this lets the next opening show the applied scan again.
    EXPECT_FALSE(x.s.Gamess.ZMatrixInputReady);
    EXPECT_EQ(x.s.Gamess.ZMatrixLines.size(), 5u);
    EXPECT_FALSE(x.s.Scene.ZMatrixEditing);
    EXPECT_TRUE(x.D().Button5.Enabled);
    // The next "PES Scan" shows what was applied.
    x.PesScan();
    // The empty number cell shows a grid filled back from the lines, and the next check takes a
    // bond length from columns 12 to 26 of its line.
    EXPECT_EQ(x.Z().StringGrid1.Cell(0, 1), "");
    EXPECT_EQ(x.Z().StringGrid1.Cell(3, 2), Trim(Col(x.s.Gamess.ZMatrixLines[1], 12, 26)));
    // Closing the dialog frees the window and clears the lines.
    ReleaseGamessOptions(x.s);
    // The window goes with the dialog it was opened from, and this time the lines go too.
    EXPECT_FALSE(x.s.Gamess.Form86);
    EXPECT_TRUE(x.s.Gamess.ZMatrixLines.empty());
    EXPECT_FALSE(x.s.Scene.ZMatrixConnectivityReady);
}

TEST(ZMatrixClose, ExecuteStaysOffWhereTheProgramCannotRun) {
    ZmatFixture x;
    // Refused before the scan is opened. "Apply" and "Cancel" both switch the button on when
    // execution is allowed, so each is checked for leaving it off here; the matrix is still made
    // ready.
    x.D().RefuseExecute("no program");
    x.PesScan();
    x.Scan("1", "3", "0.2");
    x.Z().Click(x.Z().Button2);
    EXPECT_TRUE(x.s.Gamess.ZMatrixInputReady);
    EXPECT_FALSE(x.D().Button1.Enabled);
    x.Z().Click(x.Z().Button3);
    EXPECT_FALSE(x.D().Button1.Enabled);
}

}  // namespace
