// The "Tetrahedron Drawer" and "Box Drawer" forms and the box's PDB file.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "session/Session.h"
#include "io/PdbLoader.h"
#include "render/ConstructionAids.h"
#include "render/Overlays.h"

using namespace vx;

namespace {

// Puts atom 1 at the origin and atoms 2 to 4 one unit along X, Y and Z. Atom numbers start at 1
// while the arrays start at 0, so each corner can be recognised by its coordinates.
void FourAtoms(Session& s) {
    Molecule& m = s.Mol;
    m.MaxAtmNum = 4;
    m.AtomElement = {"C", "C", "C", "C"};
    m.AtomX = {0, 1, 0, 0};
    m.AtomY = {0, 0, 1, 0};
    m.AtomZ = {0, 0, 0, 1};
}

}  // namespace

TEST(TetrahedronDrawer, RowsOnlyForFourDifferentAtoms) {
    Session s;
    FourAtoms(s);
    TetrahedronDrawerForm f(s);
    f.Open();
    EXPECT_EQ(f.AtomItems, (StringList{"1", "2", "3", "4"}));
    EXPECT_FALSE(s.Menu.Enabled("TetrahedronDrawer1"));
    EXPECT_FALSE(f.DrawEnabled);
    const std::pair<std::array<std::string, 4>, bool> cases[] = {
        {{"1", "2", "3", "3"}, false}, {{"1", "1", "2", "3"}, false}, {{"4", "2", "3", "4"}, false},
        {{"1", "2", "3", "4"}, true},  {{"4", "3", "2", "1"}, true}};
    // Rows and messages pile up over the loop, so each case is judged by the increase. The
    // rejected sets repeat an atom in neighbouring places and also in the first and last, and each
    // must give one warning and no row.
    for (const auto& [atoms, added] : cases) {
        const size_t rows = f.Rows.size(), warnings = s.scripted().messages.size();
        f.ComboText = atoms;
        f.Button1Click();
        EXPECT_EQ(f.Rows.size(), rows + (added ? 1 : 0)) << atoms[0] << atoms[1] << atoms[2] << atoms[3];
        EXPECT_EQ(s.scripted().messages.size(), warnings + (added ? 0 : 1));
    }
    EXPECT_EQ(s.scripted().messages.front(), "Warning: Set four different atoms");
    EXPECT_EQ(f.Rows[0], (std::array<std::string, 5>{"1", "1", "2", "3", "4"}));
    EXPECT_EQ(f.Rows[1][0], "2");
    EXPECT_TRUE(f.DrawEnabled);

    // Turns the rows into coordinates, three numbers for each corner in the order of the row. The
    // second row, 4 3 2 1, thus begins with 0, 0, 1 and ends with the origin.
    f.Button2Click();
    ASSERT_EQ(s.Scene.Tetrahedra.size(), 2u);
    EXPECT_TRUE(s.Scene.ShowTetrahedra);
    EXPECT_EQ(s.Scene.Tetrahedra[1], (std::array<double, 12>{0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0}));
    // Later moves of the atoms do not move the tetrahedra.
    s.Mol.AtomX[0] = 9;
    EXPECT_EQ(s.Scene.Tetrahedra[0][0], 0);

    // Clears both the rows and the drawn tetrahedra, but leaves the show flag on, so a later draw
    // appears without reopening the form.
    f.Button4Click();
    EXPECT_TRUE(s.Scene.Tetrahedra.empty());
    EXPECT_TRUE(f.Rows.empty());
    EXPECT_FALSE(f.DrawEnabled);
    EXPECT_TRUE(s.Scene.ShowTetrahedra);
}

TEST(TetrahedronDrawer, ARowWithABadAtomNumberIsReportedAndLeftOut) {
    Session s;
    FourAtoms(s);
    TetrahedronDrawerForm f(s);
    f.Open();
    // Each bad text differs from the other three, so the row is accepted; whether it names an atom
    // is checked only at drawing.
    for (const char* bad : {"x", "0", "5", "-1", ""}) {
        f.ComboText = {"1", "2", "3", bad};
        f.Button1Click();
    }
    f.ComboText = {"1", "2", "3", "4"};
    f.Button1Click();
    // The mark limits the check to lines logged by the drawing: one for each of the five bad rows,
    // while the sixth is drawn.
    const size_t mark = s.log.Count();
    f.Button2Click();
    EXPECT_EQ(s.Scene.Tetrahedra.size(), 1u);
    const auto lines = s.log.Since(mark);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Warning: TH #1: \"x\" is not an atom number from 1 to 4. It is not drawn.");
}

TEST(TetrahedronDrawer, TransparencyBarAndSettingsRoundTrip) {
    Session s;
    s.Set.TH_red = 0.6, s.Set.TH_green = 0.7, s.Set.TH_blue = 0.9, s.Set.TH_al = 0.4, s.Set.TH_lw = 3;
    TetrahedronDrawerForm f(s);
    // Colour bars run in hundredths, 0.6 standing at 60. The fourth shows transparency, the
    // reverse of the stored opacity, so 0.4 also stands at 60.
    f.Open();
    EXPECT_EQ(f.Bars[0].Position, 60);
    EXPECT_EQ(f.Bars[3].Position, 60);  // transparency 1 - 0.4
    EXPECT_EQ(f.Bars[3].Edit, "0.6");
    EXPECT_EQ(f.Bars[4].Edit, "3");
    // MoveBar counts from 1 and Bars from 0, so bar 4 is Bars[3]. Position 30 means transparency
    // 0.3, which is stored as opacity 0.7.
    f.MoveBar(4, 30);
    EXPECT_DOUBLE_EQ(s.Set.TH_al, 0.7);
    EXPECT_EQ(f.Bars[3].Edit, "0.3");
    f.MoveBar(1, 25);
    EXPECT_EQ(s.Set.TH_red, 0.25);
    f.MoveBar(5, 9);  // clamped to the bar's range
    EXPECT_EQ(s.Set.TH_lw, 5);
    // Closing must not store the displayed transparency of 0.3 as the opacity, or the faces would
    // change at each opening.
    f.FormClose();
    EXPECT_DOUBLE_EQ(s.Set.TH_al, 0.7);  // the opacity stays what the faces showed
    EXPECT_EQ(s.Set.TH_red, 0.25);
    EXPECT_TRUE(s.Menu.Enabled("TetrahedronDrawer1"));
    EXPECT_FALSE(s.Scene.ShowTetrahedra);
    f.CheckBox1Click(false);

    // Opening and closing without a move keeps every setting.
    TetrahedronDrawerForm again(s);
    again.Open();
    EXPECT_TRUE(s.Scene.TetrahedronDrawEdge);  // a new window starts with "Draw Edge" checked
    again.FormClose();
    EXPECT_DOUBLE_EQ(s.Set.TH_al, 0.7);
    EXPECT_DOUBLE_EQ(s.Set.TH_green, 0.7);
    EXPECT_EQ(s.Set.TH_lw, 5);
}

TEST(TetrahedronDrawer, NumericLabelsCheckBox) {
    Session s;
    s.Mol.ShowSiteLabels = true;
    // The flag and its menu check are both set beforehand, because turning on the numbers must
    // clear both.
    s.Menu.SetChecked("ShowatomsitelabelofCIF1", true);
    TetrahedronDrawerForm f(s);
    f.CheckBox2Click(true);
    EXPECT_TRUE(s.Scene.ShowAtomNumbers);
    EXPECT_TRUE(s.Menu.Checked("ShowAtomNumber1"));
    EXPECT_FALSE(s.Mol.ShowSiteLabels);
    EXPECT_FALSE(s.Menu.Checked("ShowatomsitelabelofCIF1"));
    f.CheckBox2Click(false);
    EXPECT_FALSE(s.Scene.ShowAtomNumbers);
    EXPECT_FALSE(s.Menu.Checked("ShowAtomNumber1"));
}

// The bars hold tenths, so position 150 is an edge of 15 and the corners lie 7.5 from the centre.
// Corner 1 later has X = 2.5 - 7.5 = -5. Corners 1 and 5 differ only in Z, so they coincide once
// the depth is 0.
TEST(BoxDrawer, CornersFollowTheBars) {
    Session s;
    BoxDrawerForm f(s);
    f.Open();
    EXPECT_TRUE(s.Scene.ShowBox);
    EXPECT_FALSE(s.Menu.Enabled("BoxDrawer1"));
    EXPECT_EQ(f.Bars[3].Position, 150);
    EXPECT_EQ(f.Bars[3].Edit, "15");
    EXPECT_EQ(s.Scene.BoxCorners[0], (std::array<double, 3>{7.5, -7.5, 7.5}));
    EXPECT_EQ(s.Scene.BoxCorners[6], (std::array<double, 3>{-7.5, 7.5, -7.5}));
    f.MoveBar(1, 25);   // centre X 2.5
    f.MoveBar(6, 0);    // no depth: a rectangle
    EXPECT_EQ(f.Bars[0].Edit, "2.5");
    EXPECT_EQ(s.Scene.BoxCorners[1], (std::array<double, 3>{-5.0, -7.5, 0}));
    EXPECT_EQ(s.Scene.BoxCorners[5], s.Scene.BoxCorners[1]);
    const LineGroup edges = DrawerBoxLines(s);
    // Twelve edges with two end points each give 24 entries, so edge number 8, counted from 0,
    // starts at entry 16. Its X is 2.5 + 7.5 = 10.
    ASSERT_EQ(edges.size(), 24u);
    EXPECT_EQ(edges[16].X, 10.0);  // edge 0-4 starts at corner 0
    EXPECT_EQ(edges[0].Color, (RGBA{1, 0, 0, 1}));
    f.FormClose();
    EXPECT_FALSE(s.Scene.ShowBox);
    EXPECT_TRUE(s.Menu.Enabled("BoxDrawer1"));
    EXPECT_TRUE(DrawerBoxLines(s).empty());
    // The box keeps its centre and edges for the next opening.
    BoxDrawerForm again(s);
    again.Open();
    EXPECT_EQ(again.Bars[0].Position, 25);
    EXPECT_EQ(again.hZ, 0);
}

TEST(BoxDrawer, SavedAsPdbWithCrlfAndTheOverwriteQuestion) {
    vxtest::TempDir dir;
    Session s(dir.path());
    // The suggested path joins the folder in Set.PDB with the loaded file's name without its
    // extension; the folder /data is not used.
    s.Load.CurrentFileName = "/data/protein.pdb";
    s.Set.PDB = dir.str();
    BoxDrawerForm f(s);
    f.Open();
    const auto out = dir / "box.pdb";
    s.scripted().fileNames = {out.string()};
    f.Button1Click();
    EXPECT_EQ(s.scripted().dialogs, std::vector<std::string>{"Save As PDB|" + (dir / "protein").string()});
    const std::string text = vxtest::ReadAll(out);
    // The record has 54 characters and the line end two, hence 56. The serial is the corner index
    // plus 1, so the CONECT line for 1 names corners 1, 3 and 4.
    EXPECT_EQ(text.substr(0, 56), "HETATM    1  N                   7.500  -7.500   7.500\r\n");
    EXPECT_NE(text.find("\r\nCONECT    1    2    4    5\r\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 33), "CONECT    8    4    5    7\r\nEND\r\n");
    // Eight atoms, eight CONECT lines and END make 17.
    EXPECT_EQ(SplitLines(text).size(), 17u);

    vxtest::WriteText(out, "mine");
    s.scripted().fileNames = {out.string()};
    s.scripted().answers = {Answer::No};
    f.Button1Click();
    EXPECT_EQ(vxtest::ReadAll(out), "mine");
    // One question in the whole list also shows that the first save, to a name not yet in use,
    // asked nothing.
    EXPECT_EQ(s.scripted().questions, std::vector<std::string>{"box.pdb already exists. Overwrite?"});
}

TEST(BoxDrawer, SavedBoxLoadsBackAsEightNitrogensWithTwelveBonds) {
    vxtest::TempDir dir;
    Session s(dir.path());
    BoxDrawerForm f(s);
    f.Open();
    const auto out = dir / "box.pdb";
    s.scripted().fileNames = {out.string()};
    f.Button1Click();
    Session back(dir.path());
    back.Load.CurrentFileName = out.string();
    LoadPDB(back);
    ASSERT_EQ(back.Mol.MaxAtmNum, 8);
    // The eight CONECT lines name three neighbours each, 24 in all. Every edge appears from both
    // ends, so the loader must count it once to reach 12.
    EXPECT_EQ(back.Mol.BondCount, 12);
    for (const std::string& e : back.Mol.AtomElement) EXPECT_EQ(e, "N");
    EXPECT_DOUBLE_EQ(back.Mol.AtomX[0] - back.Mol.AtomX[1], 15.0);
}
