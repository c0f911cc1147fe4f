// Clicks handed to the windows that take atoms (the FMO panels' BDA/BAA
// boxes, the ONIOM and SIMOMM layers) and the edits run on typed atom numbers.
#include <gtest/gtest.h>

#include <functional>

#include "EditTestSupport.h"
#include "edit/Picking.h"
#include "edit/TypedEdits.h"
#include "session/Session.h"

using namespace vx;
using vxtest::Build;
using vxtest::Conect;

namespace {

// N1-C2 (amide-like) with C2-C3 and C3 bonded to two more atoms: atoms 1..6.
void PickModel(Session& s) {
    Build(s, {{"N", 0, 0, 0}, {"C", 1.4, 0, 0}, {"C", 2.9, 0, 0}, {"H", 3.3, 1, 0}, {"H", 3.3, -1, 0}, {"O", 1.4, 1.2, 0}},
          {Conect({1, 2}), Conect({2, 1, 3, 6}), Conect({3, 2, 4, 5}), Conect({4, 3}), Conect({5, 3}), Conect({6, 2})});
    s.Menu.SetChecked("ShowSelectedAtomNumber1", false);
}

int PickBondOf(const Molecule& m, int a, int b) {
    for (int k = 0; k < m.BondCount; ++k)
        if ((m.BondList[0][size_t(k)] == a && m.BondList[1][size_t(k)] == b) ||
            (m.BondList[0][size_t(k)] == b && m.BondList[1][size_t(k)] == a))
            return k + 1;
    return 0;
}

}  // namespace

TEST(PickConsumers, FmoPanelBoxes) {
    Session s;
    PickModel(s);
    s.Menu.SetEnabled("FMOInput1", false);  // a panel is open
    PickConsumersState& c = s.PickConsumers;
    c.EchoPickToFMOPanel = true;
    // Atom mode: 10, 11, 12 as three clicks on atoms 4, 5, 6.
    for (int a : {4, 5, 6}) AtomPicked(s, a);
    EXPECT_EQ(c.FmoPanel["5.5"].Edit3, "6");
    EXPECT_TRUE(c.FmoPanel["5.5"].Edit4.empty());
    EXPECT_EQ(s.log.Lines().back(), "Selected Atom : #6");
    // Bond mode: the carbon of a C-N bond is the BDA whatever the order; of
    // a C-C bond the carbon with a third partner.
    s.View.PickAtomsNotBonds = false;
    int defined = 0;
    c.ManualDefineFP["5.5"] = [&](Session&) { ++defined; };
    AtomPicked(s, PickBondOf(s.Mol, 1, 2));
    EXPECT_EQ(c.FmoPanel["5.5"].Edit3, "2");
    EXPECT_EQ(c.FmoPanel["5.5"].Edit4, "1");
    AtomPicked(s, PickBondOf(s.Mol, 2, 3));
    EXPECT_EQ(c.FmoPanel["5.5"].Edit3, "2");
    EXPECT_EQ(c.FmoPanel["5.5"].Edit4, "3");
    EXPECT_EQ(defined, 2);
    EXPECT_EQ(s.Pick.PickedAtom, 0);
    // A bond number beyond the bond list writes nothing.
    c.FmoPanel.clear();
    AtomPicked(s, s.Mol.BondCount + 1);
    EXPECT_TRUE(c.FmoPanel.empty());
}

TEST(PickConsumers, LayerWindows) {
    Session s;
    PickModel(s);
    PickConsumersState& c = s.PickConsumers;
    c.OniomPickMode = true;
    c.OniomMedium = true;
    c.SimommPickMode = true;
    c.SimommHigh = false;  // no SIMOMM button checked
    AtomPicked(s, 3);
    EXPECT_EQ(s.Mol.OniomLayer[2], "M");
    EXPECT_EQ(s.Mol.SimommLayer[2], "L");  // unchanged from its default
    c.SimommHigh = true;
    AtomPicked(s, 3);
    EXPECT_EQ(s.Mol.SimommLayer[2], "H");
}

TEST(TypedEdits, ExecuteRunsTheCheckedModeOnValidAtoms) {
    struct Case {
        const char* name;
        const char* item;
        std::array<std::string, 4> fields;
        std::function<void(Session&)> check;
    };
    const Case cases[] = {
        {"distance 1, 2", "InteratomicDistance1", {"1", "2", "", ""},
         [](Session& s) { EXPECT_EQ(s.log.Lines().back(), "Interatomic Distance #1 - #2 = 1.4000 Angstrom"); }},
        {"bond angle 5, 5, 6 ignored", "BondAngle1", {"5", "5", "6", ""},
         [](Session& s) { EXPECT_EQ(s.log.Lines().back().rfind("Bond Angle", 0), std::string::npos); }},
        {"add hydrogen on H", "AddHydrogen", {"4", "", "", ""},
         [](Session& s) { EXPECT_EQ(s.Mol.MaxAtmNum, 6); }},
        {"move group along bond 1, 2", "MoveGroupAlongBond1", {"1", "2", "", ""},
         [](Session& s) {
             EXPECT_TRUE(s.AnglePanel.Visible);
             EXPECT_EQ(s.AnglePanel.ScrollBar2.Edit, "0.0");
             EXPECT_EQ(s.AnglePanel.Edit3, "1.4");
         }},
        {"dihedral edit in fragment mode", "ModifyDihedralAngle", {"1", "2", "3", "4"},
         [](Session& s) { EXPECT_FALSE(s.AnglePanel.Visible); }},
        {"not a number", "InteratomicDistance1", {"1", "x", "", ""},
         [](Session& s) { EXPECT_EQ(s.scripted().messages.size(), 1u); }},
    };
    for (const Case& c : cases) {
        Session s;
        PickModel(s);
        s.Scene.LSVFragmentMode = std::string(c.name) == "dihedral edit in fragment mode";
        s.Menu.SetChecked(c.item, true);
        ModePanel& p = s.Modes.DefinerPanel;
        p.Fields = c.fields;
        ExecuteTypedEdit(s, p);
        c.check(s);
        EXPECT_EQ(p.Fields, (std::array<std::string, 4>{})) << c.name;  // emptied
        EXPECT_TRUE(p.ButtonEnabled) << c.name;
    }
}
