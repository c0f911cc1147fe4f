/*
 * Calls the caption, reset and save-binding helpers directly on a fresh Session per test and reads
 * the outcome back from its fields, with no molecule file read.
 */
#include <gtest/gtest.h>

#include "session/Session.h"
#include "io/LoaderCommon.h"

using namespace vx;

TEST(LoaderCommon, CaptionShowsShortPathsWholeAndLongOnesCut) {
    const std::string title = ProgramTitle;
    Session s;
    const std::string p45 = "/data/" + std::string(35, 'a') + ".pdb";  // 45 characters
    ASSERT_EQ(p45.size(), 45u);
    SetCaptionToFile(s, p45);
    EXPECT_EQ(s.Load.MainCaption, title + "     " + p45);
    EXPECT_EQ(s.Load.CaptionFileName, p45);

    // One character over the limit of 45: the leading slash is dropped, and the dots go into
    // MainCaption but not into CaptionFileName.
    const std::string p46 = "/" + p45;
    SetCaptionToFile(s, p46);
    EXPECT_EQ(s.Load.MainCaption, title + "     ..." + p45);
    EXPECT_EQ(s.Load.CaptionFileName, p45);

    // Characters, not bytes: a multi-byte name is never cut inside a character.
    const std::string wide = "/home/ü/" + std::string(30, 'b') + "/ééé.pdb";
    // The path has 46 characters but 50 bytes, so a cut by bytes would give another result; the
    // last ten bytes are three two-byte letters and ".pdb".
    SetCaptionToFile(s, wide);
    EXPECT_EQ(Utf8Length(s.Load.CaptionFileName), 45u);
    EXPECT_EQ(s.Load.CaptionFileName.substr(s.Load.CaptionFileName.size() - 10), "ééé.pdb");

    // RestoreCaption puts the dots before its argument even when that is as short as these seven
    // characters.
    RestoreCaption(s, "old.pdb");
    EXPECT_EQ(s.Load.MainCaption, title + "     ...old.pdb");
}

TEST(LoaderCommon, PreviousMoleculeStateIsReset) {
    Session s;
    s.Mol.HasStationaryPoint = s.Mol.LongCoordsValid = s.Load.UseAltCoords = true;
    s.Gamess.FrozenAtomList = {"1", "2"};
    s.Set.irest = "1";
    s.Gamess.HessGroupLines = {" $HESS"};
    s.Gamess.VecGroupLoaded = true;
    s.Mol.CenterPointX = 3;
    s.Load.SecondRotStepZ = 5;
    s.Load.OrientX = {1.0};
    ResetPreviousMolecule(s);
    EXPECT_FALSE(s.Mol.HasStationaryPoint || s.Mol.LongCoordsValid || s.Load.UseAltCoords || s.Gamess.VecGroupLoaded);
    EXPECT_TRUE(s.Gamess.FrozenAtomList.empty() && s.Gamess.HessGroupLines.empty() && s.Load.OrientX.empty());
    // The reset value is the text "0", not an empty string.
    EXPECT_EQ(s.Set.irest, "0");
    EXPECT_EQ(s.Mol.CenterPointX, 0);
    EXPECT_EQ(s.Load.SecondRotStepZ, 0);
}

TEST(LoaderCommon, UnbindSaveDisablesSave) {
    Session s;
    BindSaveToLoadedFile(s, "/tmp/a.pdb");
    EXPECT_EQ(s.Load.SaveFileName, "/tmp/a.pdb");
    UnbindSave(s);
    EXPECT_TRUE(s.Load.SaveFileName.empty());
    EXPECT_FALSE(s.Menu.Enabled("Save"));
}
