// Typed numbers that size a loop, an allocation or a list in a deck are held
// to their ranges in every window that has them: the GAMESS options dialog's
// orbital list and IFREEZ, the MCSCF window's NSTATE and IROOT, the capture
// window's frame count. Out of range: a message naming the box, nothing
// written or started.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "common/FileText.h"
#include "common/Text.h"
#include "gamess/GamessDeck.h"
#include "gamess/GamessOpening.h"
#include "gamess/GamessOptionsForm.h"
#include "gamess/McscfOptionsForm.h"
#include "render/Animation.h"
#include "render/Capture.h"
#include "session/MenuTable.h"
#include "session/Session.h"

using namespace vx;

namespace {

// Water (10 electrons: HOMO 5; 7 orbitals as the model counts them) in
// the Firefly options dialog, with "Execute" possible.
struct RangesWater {
    vxtest::TempDir dir;
    Session s{dir.path()};
    RangesWater() {
        LoadMenuTable(s.Menu);
        s.Mol.AtomElement = StringList{"O", "H", "H"};
        s.Mol.AtomX = {0, 0, 0};
        s.Mol.AtomY = {0, 0.7572, -0.7572};
        s.Mol.AtomZ = {0.1173, -0.4692, -0.4692};
        s.Mol.MaxAtmNum = 3;
        s.Rebuild.ModelLoaded = true;
        s.Load.CurrentFileName = (dir.path() / "water.pdb").string();
        s.Set.Linux = s.Set.WineskinApp = false;
        s.Set.GamessBase = s.Set.WinGamessBase = dir.str();
        vxtest::WriteText(dir.path() / s.Set.GamessExeName, "");
        EXPECT_TRUE(Gamess1Click(s));
    }
    GamessOptionsForm& d() { return *s.Gamess.Form12; }
};

struct Outcome {
    bool done = false;  // the deck written, the settings applied, the series started
    std::vector<std::string> messages;
};

// "Save As Gamess Input" with one box typed.
Outcome SaveDeck(const std::string& box, const std::string& value) {
    RangesWater w;
    w.d().Edit7.Text = "water";
    if (box == "IFREEZ") {
        w.d().SetChecked(w.d().CheckBox6, true);
        w.d().Memo1.Lines = {"1", value};
    } else {
        EXPECT_TRUE(w.d().CheckBox8.Checked);
        (box == "from HOMO -" ? w.d().ComboBox29 : w.d().ComboBox30).Text = value;
    }
    const std::string path = (w.dir.path() / "water.inp").string();
    w.s.scripted().fileNames = {path};
    w.d().Click(w.d().Button8);
    return {FileExists(path), w.s.scripted().messages};
}

// "Apply" of the MCSCF window with NSTATE (and IROOT) typed.
Outcome ApplyMcscf(const std::string& box, const std::string& value) {
    RangesWater w;
    w.d().UserType(w.d().ComboBox3, "MCSCF");
    McscfOptionsForm& m = *w.d().Form34;
    if (box == "NSTATE" || box == "IROOT") m.UserType(m.ComboBox3, "ALDET");
    const bool guga = m.ComboBox3.Text == "GUGA";
    ComboBoxCtl& nstate = guga ? m.ComboBox1 : m.ComboBox9;
    ComboBoxCtl& iroot = guga ? m.ComboBox2 : m.ComboBox11;
    if (box == nstate.Caption) {
        m.UserType(nstate, value);
    } else {
        m.UserType(nstate, "3");
        m.UserType(iroot, value);
    }
    const McscfSettings before = w.s.Gamess.Mcscf;
    w.s.scripted().messages.clear();
    m.Click(m.Button1);
    const bool applied = w.s.Gamess.Mcscf.McscfOption1 != before.McscfOption1 ||
                         w.s.Gamess.Mcscf.McscfOption2 != before.McscfOption2 ||
                         w.s.Gamess.Mcscf.McscfLines != before.McscfLines;
    return {applied, w.s.scripted().messages};
}

// "Start" of a spinning series with the frame count typed.
Outcome SpinSeries(const std::string&, const std::string& value) {
    RangesWater w;
    ToggleMenuItem(w.s.Menu, "AutoRotationaboutY1");
    AutoRotationaboutY1Click(w.s);
    ShowCaptureScreenButton1Click(w.s);
    CaptureForm& f = *w.s.Anim.Form47;
    f.ComboBox1 = value;
    Outcome o;
    try {
        f.Button1Click();
    } catch (const std::runtime_error& e) {
        o.messages.push_back(e.what());
    }
    o.done = w.s.Anim.CaptureRotSeries;
    return o;
}

struct RangeCase {
    const char* box;
    const char* value;
    int lo, hi;  // the range the message states
    bool accepted;
};

// The boxes as the windows caption them; water as above.
const RangeCase kRangeCases[] = {
    {"from HOMO -", "0", 0, 4, true},
    {"from HOMO -", "4", 0, 4, true},
    {"from HOMO -", "5", 0, 4, false},
    {"from HOMO -", "-1", 0, 4, false},
    {"from HOMO -", "2000000000", 0, 4, false},
    {"to LUMO + ", "7", 0, 7, true},
    {"to LUMO + ", "8", 0, 7, false},
    {"to LUMO + ", "100000", 0, 7, false},
    {"to LUMO + ", "-3", 0, 7, false},
    {"IFREEZ", "3", 1, 3, true},
    {"IFREEZ", "4", 1, 3, false},
    {"IFREEZ", "0", 1, 3, false},
    {"IFREEZ", "2000000000", 1, 3, false},
    {"$GUGDIA NSTATE", "100", 1, 100, true},
    {"$GUGDIA NSTATE", "101", 1, 100, false},
    {"$GUGDIA NSTATE", "0", 1, 100, false},
    {"$GUGDIA NSTATE", "2000000000", 1, 100, false},
    {"$GUGDM IROOT", "3", 1, 3, true},
    {"$GUGDM IROOT", "4", 1, 3, false},
    {"$GUGDM IROOT", "0", 1, 3, false},
    {"NSTATE", "2", 1, 100, true},
    {"NSTATE", "101", 1, 100, false},
    {"IROOT", "4", 1, 3, false},
    {"Number of Frames for Spinning Molecule", "3600", 1, 3600, true},
    {"Number of Frames for Spinning Molecule", "3601", 1, 3600, false},
    {"Number of Frames for Spinning Molecule", "2000000000", 1, 3600, false},
    {"Number of Frames for Spinning Molecule", "0", 1, 3600, false},
};

}  // namespace

TEST(TypedRanges, EveryBoxThatSizesWorkRefusesANumberOutOfItsRange) {
    for (const RangeCase& c : kRangeCases) {
        SCOPED_TRACE(std::string(c.box) + " = " + c.value);
        const std::string box = c.box;
        Outcome o;
        if (box == "from HOMO -" || box == "to LUMO + " || box == "IFREEZ") o = SaveDeck(box, c.value);
        else if (box.find("NSTATE") != std::string::npos || box.find("IROOT") != std::string::npos)
            o = ApplyMcscf(box, c.value);
        else o = SpinSeries(box, c.value);
        const std::string refusal = RangeMessage(c.box, c.value, c.lo, c.hi);
        EXPECT_EQ(o.done, c.accepted);
        if (c.accepted)
            EXPECT_EQ(std::count(o.messages.begin(), o.messages.end(), refusal), 0);
        else
            EXPECT_EQ(o.messages, std::vector<std::string>{refusal});
    }
}

TEST(TypedRanges, NstateTypedPastTheCapLeavesTheRootsAndWeights) {
    RangesWater w;
    w.d().UserType(w.d().ComboBox3, "MCSCF");
    McscfOptionsForm& m = *w.d().Form34;
    m.UserType(m.ComboBox1, "3");
    m.UserType(m.ComboBox1, "2000000000");
    EXPECT_EQ(m.ComboBox2.Items, (StringList{"1", "2", "3"}));
    EXPECT_EQ(m.Memo1.Lines, (StringList{"1.0", "0.0", "0.0"}));
}
