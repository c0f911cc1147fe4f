// The frame a reader builds its model in: commit keeps the new model, every
// other way out puts the user's model back whole.
#include <gtest/gtest.h>

#include <stdexcept>

#include "session/Session.h"
#include "io/LoadFrame.h"

using namespace vx;

namespace {

// A session holding a small model, a caption, a Save binding and menu states.
void FrameFill(Session& s) {
    s.Mol.PdbRecordList = {"HETATM    1  C   UNK     1       0.000   0.000   0.000"};
    s.Mol.MaxAtmNum = 1;
    s.Mol.AtomX = {1.5};
    s.Mol.LongCoordsValid = true;
    s.Mol.LongX = {1.23456789};
    s.Load.MainCaption = "Vexil     /a/old.pdb";
    s.Load.CaptionFileName = "/a/old.pdb";
    s.Load.SaveFileName = "/a/old.pdb";
    s.Load.RawFileLines = CompressedText("old\n");
    s.Menu.SetEnabled("Save", true);
    s.Menu.SetChecked("BallAndStick1", true);
}

// What a reader does to the session before it finds the file bad.
void Scribble(Session& s) {
    s.Mol.PdbRecordList = {"garbage"};
    s.Mol.MaxAtmNum = 0;
    s.Mol.AtomX.clear();
    s.Mol.LongCoordsValid = false;
    s.Load.MainCaption = "Vexil     /b/new.pdb";
    s.Load.CaptionFileName = "/b/new.pdb";
    s.Load.SaveFileName.clear();
    s.Load.RawFileLines = CompressedText("new\n");
    s.Menu.SetEnabled("Save", false);
    s.Menu.SetChecked("BallAndStick1", false);
    s.Rebuild.IsolatedAtomCount = 1;
}

}  // namespace

TEST(LoadFrame, EveryWayOutButCommitPutsTheModelBack) {
    enum class Way { Refuse, Destroy, Throw };
    for (const LoadFrame::Text text : {LoadFrame::Text::Kept, LoadFrame::Text::Refilled})
    for (Way way : {Way::Refuse, Way::Destroy, Way::Throw}) {
        Session s;
        FrameFill(s);
        s.Mol.AtomRecordList = s.Mol.PdbRecordList;
        s.Mol.ConectStrings = {""};
        const Molecule before = s.Mol;
        const int paints = s.RepaintCount;
        {
            LoadFrame frame(s, text);
            if (way == Way::Throw) {
                EXPECT_FALSE(frame.RunLoadStep([&] { Scribble(s); throw std::runtime_error("bad field"); }, "Warning: x"));
                EXPECT_TRUE(s.log.Contains("Warning: x (bad field)"));
                EXPECT_FALSE(frame.IsOpen());
            } else {
                Scribble(s);
                if (way == Way::Refuse) {
                    frame.Refuse("Warning: refused");
                    EXPECT_TRUE(s.log.Contains("Warning: refused"));
                }
            }
        }
        EXPECT_TRUE(s.Mol == before);
        EXPECT_EQ(s.Load.MainCaption, "Vexil     /a/old.pdb");
        EXPECT_EQ(s.Load.CaptionFileName, "/a/old.pdb");
        EXPECT_EQ(s.Load.SaveFileName, "/a/old.pdb");
        EXPECT_EQ(s.Load.RawFileLines.Lines(), StringList{"old"});
        EXPECT_TRUE(s.Menu.Enabled("Save"));
        EXPECT_TRUE(s.Menu.Checked("BallAndStick1"));
        EXPECT_EQ(s.Rebuild.IsolatedAtomCount, 0);
        EXPECT_GT(s.RepaintCount, paints);  // the view shows the model again
    }
}

TEST(LoadFrame, CommitKeepsTheNewModel) {
    Session s;
    FrameFill(s);
    {
        LoadFrame frame(s);
        EXPECT_TRUE(frame.RunLoadStep([&] { Scribble(s); }, "unused"));
        frame.Commit();
        frame.Refuse("");  // nothing left to put back
    }
    EXPECT_EQ(s.Mol.PdbRecordList, StringList{"garbage"});
    EXPECT_EQ(s.Load.CaptionFileName, "/b/new.pdb");
    EXPECT_FALSE(s.Menu.Enabled("Save"));
}
