// IRC data of Firefly and GAMESS (US): the loader (first point as the model),
// the point reader (tables, bond geometry, point files) and what refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "TestSupport.h"
#include "app/ResultOpeners.h"
#include "common/FileText.h"
#include "gamess/IrcData.h"
#include "io/LoadDispatch.h"
#include "io/SessionForLoads.h"
#include "session/Session.h"
#include "common/Units.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {


struct IrcAtom {
    const char* element;
    double x, y, z;
};
using IrcPoint = std::vector<IrcAtom>;

std::string Num(double v) { return FormatFixed(v, 12, 6); }

// A Firefly packet (2N + 4 lines); coordinates in bohr.
void Firefly(StringList& l, const IrcPoint& atoms, double energy, double gradient) {
    l.push_back(" ***** BEGIN IRC INFORMATION PACKET *****");
    l.push_back(vxtest::At({{1, "POINT=   1  STOTAL=  0.10000"}, {33, Num(energy)}}));
    l.push_back("         X                   Y                   Z");
    for (const auto& a : atoms) l.push_back(vxtest::At({{1, a.element}, {16, Num(a.x)}, {36, Num(a.y)}, {56, Num(a.z)}}));
    l.push_back(vxtest::At({{1, "MASS-WEIGHTED GRADIENT"}, {36, Num(gradient)}}));
    for (size_t k = 0; k < atoms.size(); ++k) l.push_back("   0.0001   0.0002   0.0003");
}

// A GAMESS (US) packet (2N + 5 lines); coordinates in Angstrom.
void GamessUS(StringList& l, const IrcPoint& atoms, double energy, double gradient) {
    l.push_back(" ===== IRC DATA PACKET FOR STEP    1 =====");
    l.push_back(" POINT    1 ON THE REACTION PATH");
    l.push_back(vxtest::At({{1, " TOTAL ENERGY ="}, {43, Num(energy)}}));
    l.push_back(" CARTESIAN COORDINATES (ANGS)");
    for (const auto& a : atoms) l.push_back(vxtest::At({{1, a.element}, {16, Num(a.x)}, {36, Num(a.y)}, {56, Num(a.z)}}));
    l.push_back(vxtest::At({{1, " QM MASS-WTD GRAD"}, {35, Num(gradient)}}));
    for (size_t k = 0; k < atoms.size(); ++k) l.push_back("   0.0001   0.0002   0.0003");
}

IrcPoint IrcWater(double shift) { return {{"O", 0, 0, shift}, {"H", 0.96, 0, shift}, {"H", 0, 0.96, shift}}; }

struct IrcSession : vxtest::SaveSession {
    void Load(const fs::path& p) {
        s.Load.CurrentFileName = p.string();
        LoadGamessIrcData(s);
    }
    fs::path Points() const { return home / "PDB" / "IRCResults"; }
    int PointFiles() const { return vxtest::CountFiles(Points(), "IRC_"); }
};

void LoadOtherModel(IrcSession& g) {
    vxtest::WriteText(g.home / "m.xyz", "2\n\nC 0 0 0\nO 1.2 0 0\n");
    g.s.Load.CurrentFileName = (g.home / "m.xyz").string();
    SelectLoadEngine(g.s);
    ASSERT_EQ(g.s.Mol.MaxAtmNum, 2);
}

}  // namespace

TEST(IrcData, FireflyAndGamessPacketsByTheirLines) {
    struct Case {
        bool firefly;
        int headerLines;  // lines before the first packet
    } cases[] = {{true, 0}, {false, 0}, {true, 3}, {false, 2}};
    for (const auto& c : cases) {
        IrcSession g;
        StringList l;
        for (int k = 0; k < c.headerLines; ++k) l.push_back(" IRC run of water");
        for (int p = 0; p < 3; ++p)
            (c.firefly ? Firefly : GamessUS)(l, IrcWater(0.25 * p), -76.0 - 0.01 * p, 0.003 + 0.001 * p);
        g.s.Irc.IRCIsGaussian = true;
        g.Load(g.Write("w.irc", l));
        const std::string what = std::string(c.firefly ? "Firefly" : "GAMESS") + " +" + std::to_string(c.headerLines);
        ASSERT_EQ(g.s.Mol.MaxAtmNum, 3) << what;
        EXPECT_EQ(g.s.Irc.IRCLoadMode, c.firefly) << what;
        EXPECT_EQ(g.s.Irc.IRCPointCount, 3) << what;
        EXPECT_TRUE(g.s.log.Contains("Number of IRC Point: 3")) << what;
        EXPECT_TRUE(g.s.Menu.Enabled("IRCDataViewer1")) << what;
        EXPECT_FALSE(g.s.Irc.IRCIsGaussian) << what;
        EXPECT_FALSE(g.s.Menu.Enabled("Save")) << what;
        const double unit = c.firefly ? kBohrInAngstrom : 1.0;
        EXPECT_NEAR(g.s.Mol.AtomX[1], 0.96 * unit, 5e-4) << what;

        ASSERT_TRUE(ParseIRCdata(g.s)) << what;
        const IrcTables& t = g.s.Irc;
        ASSERT_EQ(t.IRCX.size(), 3u) << what;
        // Point 2 (from 1): its energy, gradient and first atom's Z.
        EXPECT_DOUBLE_EQ(t.IRCEnergy[1], -76.01) << what;
        EXPECT_DOUBLE_EQ(t.IRCGradient[2], 0.005) << what;
        EXPECT_DOUBLE_EQ(t.IRCZ[1][0], 0.25 * unit) << what;
        EXPECT_DOUBLE_EQ(t.IRCX[2][1], 0.96 * unit) << what;
        ASSERT_EQ(g.s.Mol.BondCount, 2) << what;
        EXPECT_DOUBLE_EQ(t.IRCBondLength[2][0], 0.96 * unit) << what;
        EXPECT_EQ(g.PointFiles(), 3) << what;
    }
    // The line numbers of a Firefly file of three atoms: packets of 10 lines,
    // point 2's energy on line 11 (from 0), its first atom on line 13.
    StringList l;
    Firefly(l, IrcWater(0), -1, 0);
    Firefly(l, IrcWater(0.5), -2, 0);
    EXPECT_NE(l[10].find("BEGIN IRC"), std::string::npos);
    EXPECT_EQ(Trim(ColView(l[11], 33, 52)), "-2.000000");
    EXPECT_EQ(Trim(ColView(l[13], 56, 75)), "0.500000");
}

TEST(IrcData, BothMarkersZeroLengthBondAndPointFiles) {
    IrcSession g;
    // Both kinds of marker: every marker counts, the last one decides the layout.
    StringList mixed;
    GamessUS(mixed, IrcWater(0), -76, 0.1);
    Firefly(mixed, IrcWater(0), -76, 0.1);
    g.Load(g.Write("mixed.irc", mixed));
    EXPECT_TRUE(g.s.Irc.IRCLoadMode);
    EXPECT_EQ(g.s.Irc.IRCPointCount, 2);

    StringList l;
    GamessUS(l, IrcWater(0), -76, 0.1);
    IrcPoint cz = {{"O", 0, 0, 0}, {"H", 0, 0, 0}, {"H", 0, 0, 1.0}};  // O-H of zero length, O-H along Z
    GamessUS(l, cz, -76.1, 0.2);
    g.Load(g.Write("w.trj", l));
    EXPECT_FALSE(g.s.Irc.IRCLoadMode);
    ASSERT_TRUE(ParseIRCdata(g.s));
    const IrcTables& t = g.s.Irc;
    // Bonds of the model (first point): O-H2 and O-H3.
    ASSERT_EQ(g.s.Mol.BondCount, 2);
    EXPECT_EQ(t.IRCBondLength[1][0], 0.0);
    EXPECT_DOUBLE_EQ(t.IRCBondAngles[1][0][0], 90.0);
    EXPECT_DOUBLE_EQ(t.IRCBondAngles[1][1][0], 90.0);
    EXPECT_DOUBLE_EQ(t.IRCBondAngles[1][0][1], 0.0);
    EXPECT_DOUBLE_EQ(t.IRCBondAngles[1][1][1], 90.0);
    // Point files: HETATM lines of the model's elements, CONECT by the bond rule, CRLF.
    const std::string p2 = vxtest::ReadAll(g.Points() / "IRC_2.pdb");
    EXPECT_EQ(p2.substr(0, 6), "HETATM");
    EXPECT_NE(p2.find("\r\nCONECT    3    1\r\n"), std::string::npos) << p2;
    EXPECT_EQ(p2.find("END"), std::string::npos);
    EXPECT_EQ(vxtest::ReadAll(g.Points() / "IRCResultsList.txt"), "IRC_1.pdb\r\nIRC_2.pdb\r\n");

    // Eight points, then five: the old set goes through its list.
    StringList eight, five;
    for (int p = 0; p < 8; ++p) Firefly(eight, IrcWater(0.1 * p), -76, 0);
    for (int p = 0; p < 5; ++p) Firefly(five, IrcWater(0.1 * p), -76, 0);
    g.Load(g.Write("eight.irc", eight));
    ASSERT_TRUE(ParseIRCdata(g.s));
    EXPECT_EQ(g.PointFiles(), 8);
    g.Load(g.Write("five.irc", five));
    ASSERT_TRUE(ParseIRCdata(g.s));
    EXPECT_EQ(g.PointFiles(), 5);
    EXPECT_EQ(SplitLines(vxtest::ReadAll(g.Points() / "IRCResultsList.txt")).size(), 5u);
}

TEST(IrcData, RefusalsKeepModelTablesAndFiles) {
    IrcSession g;
    LoadOtherModel(g);
    // No packet marker: nothing changes but the point count.
    g.Load(g.Write("none.irc", {"not an IRC file", "at all"}));
    EXPECT_TRUE(g.s.log.Contains("Number of IRC Point: 0"));
    EXPECT_TRUE(g.s.log.Contains("Warning: Loaded file does not contain IRC data!"));
    EXPECT_EQ(g.s.Mol.MaxAtmNum, 2);
    // A first packet without its gradient line: no atoms.
    g.Load(g.Write("cut.irc", {" ***** BEGIN IRC INFORMATION PACKET *****", "x", "y", "O 1 2 3"}));
    EXPECT_TRUE(g.s.log.Contains("MaxAtmNum = 0 : There is no atom."));
    EXPECT_EQ(g.s.Mol.MaxAtmNum, 2);

    // A good path read once; then a garbled later packet, a cut last packet
    // and a model edited since the load are refused by the point reader.
    StringList l;
    for (int p = 0; p < 3; ++p) Firefly(l, IrcWater(0.1 * p), -76, 0);
    g.Load(g.Write("good.irc", l));
    ASSERT_TRUE(ParseIRCdata(g.s));
    const auto energies = g.s.Irc.IRCEnergy;
    const std::string file = vxtest::ReadAll(g.Points() / "IRC_3.pdb");
    struct Case {
        const char* what;
        StringList lines;
    };
    StringList garbled = l;
    garbled[23].replace(20, 3, "x.y");  // point 3, first atom's X
    StringList cut(l.begin(), l.end() - 5);
    Case cases[] = {{"garbled", garbled}, {"cut", cut}};
    for (const auto& c : cases) {
        g.Load(g.Write(std::string(c.what) + ".irc", c.lines));
        ASSERT_EQ(g.s.Mol.MaxAtmNum, 3) << c.what;
        EXPECT_FALSE(ParseIRCdata(g.s)) << c.what;
        EXPECT_EQ(g.s.Irc.IRCEnergy, energies) << c.what;
        EXPECT_EQ(vxtest::ReadAll(g.Points() / "IRC_3.pdb"), file) << c.what;
    }
    EXPECT_TRUE(g.s.log.Contains("Warning: Line 24 of the IRC data cannot be read (X is not a number): " +
                                 TrimRight(garbled[23])));
    g.Load(g.Write("good.irc", l));
    LoadOtherModel(g);
    EXPECT_FALSE(ParseIRCdata(g.s));
    EXPECT_TRUE(g.s.log.Contains("Warning: the IRC point 1 at Line 1 holds 3 atoms, the model 2."));
    EXPECT_EQ(g.s.Irc.IRCEnergy, energies);
}

TEST(IrcData, MenuItemOpensItsOwnDialog) {
    IrcSession g;
    g.s.Set.Gamess = (g.home / "nowhere").string();
    StringList l;
    Firefly(l, IrcWater(0), -76, 0);
    const fs::path p = g.Write("w.irc", l);
    g.s.scripted().fileNames.push_back(p.string());
    LoadNewGAMESSIRCdatairc1Click(g.s);
    ASSERT_EQ(g.s.scripted().dialogs.size(), 1u);
    EXPECT_EQ(g.s.scripted().dialogs[0], "Load new Firefly/WinGamess IRC Data|" + (g.home / "nowhere").string());
    EXPECT_EQ(g.s.Mol.MaxAtmNum, 3);
    EXPECT_EQ(g.s.Set.Gamess, g.home.str());
}

TEST(IrcData, ViewerOpensAtPointZeroThroughTheFirstPointFile) {
    IrcSession g;
    StringList l;
    for (int p = 0; p < 3; ++p) Firefly(l, IrcWater(0.1 + 0.25 * p), -76.0 - 0.01 * p, 0.003 + 0.001 * p);
    g.Load(g.Write("w.irc", l));
    ASSERT_EQ(g.s.Mol.MaxAtmNum, 3);
    Session& s = g.s;
    s.Mol.AtomZ[0] = 9;

    // Without its window the item reads nothing and moves nothing.
    size_t mark = s.log.Count();
    IRCDataViewer1Click(s);
    EXPECT_EQ(s.log.Since(mark), StringList{"### IRC Data Viewer : this tool is not built yet. ###"});
    EXPECT_EQ(g.PointFiles(), 0);
    EXPECT_TRUE(s.Irc.IRCOrderList.empty());
    EXPECT_EQ(s.Mol.AtomZ[0], 9);

    s.recorded().Forms = {"Form27"};
    mark = s.log.Count();
    IRCDataViewer1Click(s);
    EXPECT_EQ(s.recorded().FormsShown(), StringList{"Form27"});
    EXPECT_FALSE(s.Menu.Enabled("IRCDataViewer1"));
    const IrcTables& t = s.Irc;
    EXPECT_EQ(t.IRCOrderList, (StringList{"1", "2", "3"}));
    EXPECT_EQ(t.IRCCurrentPoint, 0);
    EXPECT_EQ(g.PointFiles(), 3);
    // The model is point 1's file, loaded as a new PDB file; the next loads are quiet.
    EXPECT_EQ(s.Load.CurrentFileName, (g.Points() / "IRC_1.pdb").string());
    EXPECT_TRUE(s.log.Contains("---------------------New PDB File-----------------------"));
    EXPECT_TRUE(s.Rebuild.QuietReload);
    ASSERT_EQ(s.Mol.MaxAtmNum, 3);
    EXPECT_EQ(s.Mol.BondCount, 2);
    EXPECT_NEAR(s.Mol.AtomZ[0], 0.1 * kBohrInAngstrom, 5e-4);
    ASSERT_EQ(s.Mol.LongZ.size(), 3u);
    EXPECT_DOUBLE_EQ(s.Mol.LongZ[0], t.IRCZ[0][0]);
    EXPECT_GT(s.RepaintCount, 0);
}

TEST(IrcData, ViewerOfAGaussianPathAndOfNothing) {
    IrcSession g;
    Session& s = g.s;
    vxtest::WriteText(g.home / "m.xyz", "2\n\nC 0 0 0\nO 1.2 0 0\n");
    s.Load.CurrentFileName = (g.home / "m.xyz").string();
    SelectLoadEngine(s);
    ASSERT_EQ(s.Mol.BondCount, 1);
    s.recorded().Forms = {"Form27"};
    s.Menu.SetEnabled("IRCDataViewer1", true);

    // An empty Gaussian path: no window, nothing changed.
    s.Irc.IRCIsGaussian = true;
    IRCDataViewer1Click(s);
    EXPECT_TRUE(s.recorded().FormsShown().empty());
    EXPECT_TRUE(s.Menu.Enabled("IRCDataViewer1"));
    EXPECT_EQ(s.Mol.AtomX[1], 1.2);

    // A Gaussian path is taken as it is: no GAMESS point reader, point 0 shown.
    IrcTables& t = s.Irc;
    t.IRCEnergy = {-113.2, -113.1};
    t.IRCGradient = {0, 0.1};
    t.IRCX = {{0, 1.1}, {0, 1.3}};
    t.IRCY = t.IRCZ = {{0, 0}, {0, 0}};
    t.IRCBondLength = {{1.1}, {1.3}};
    t.IRCBondAngles = {{{{90}, {0}}}, {{{90}, {0}}}};
    IRCDataViewer1Click(s);
    EXPECT_EQ(s.recorded().FormsShown(), StringList{"Form27"});
    EXPECT_EQ(g.PointFiles(), 0);
    EXPECT_EQ(s.Mol.AtomX[1], 1.1);
    EXPECT_EQ(s.Mol.BondLength[0], 1.1);
    EXPECT_EQ(s.Mol.LongX, (std::vector<double>{0, 1.1}));
    EXPECT_EQ(t.IRCOrderList, (StringList{"1", "2"}));
    EXPECT_FALSE(s.Menu.Enabled("IRCDataViewer1"));
}
