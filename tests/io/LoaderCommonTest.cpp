#include <gtest/gtest.h>

#include "app/Session.h"
#include "io/LoaderCommon.h"

using namespace vx;

TEST(LoaderCommon, CaptionShowsShortPathsWholeAndLongOnesCut) {
    const std::string title = ProgramTitle;
    Session s;
    const std::string p45 = "/data/" + std::string(35, 'a') + ".pdb";  // 45 characters
    ASSERT_EQ(p45.size(), 45u);
    SetCaptionToFile(s, p45);
    EXPECT_EQ(s.MainCaption, title + "     " + p45);
    EXPECT_EQ(s.CaptionFileName, p45);

    const std::string p46 = "/" + p45;
    SetCaptionToFile(s, p46);
    EXPECT_EQ(s.MainCaption, title + "     ..." + p45);
    EXPECT_EQ(s.CaptionFileName, p45);

    // Characters, not bytes: a multi-byte name is never cut inside a character.
    const std::string wide = "/home/ü/" + std::string(30, 'b') + "/ééé.pdb";
    SetCaptionToFile(s, wide);
    EXPECT_EQ(Utf8Length(s.CaptionFileName), 45u);
    EXPECT_EQ(s.CaptionFileName.substr(s.CaptionFileName.size() - 10), "ééé.pdb");

    RestoreCaption(s, "old.pdb");
    EXPECT_EQ(s.MainCaption, title + "     ...old.pdb");
}

TEST(LoaderCommon, PreviousMoleculeStateIsReset) {
    Session s;
    s.Mol.HasStationaryPoint = s.Mol.LongCoordsValid = s.UseAltCoords = true;
    s.FrozenAtomList = {"1", "2"};
    s.Set.irest = "1";
    s.HessGroupLines = {" $HESS"};
    s.VecGroupLoaded = true;
    s.Mol.CenterPointX = 3;
    s.SecondRotStepZ = 5;
    s.OrientX = {1.0};
    ResetPreviousMolecule(s);
    EXPECT_FALSE(s.Mol.HasStationaryPoint || s.Mol.LongCoordsValid || s.UseAltCoords || s.VecGroupLoaded);
    EXPECT_TRUE(s.FrozenAtomList.empty() && s.HessGroupLines.empty() && s.OrientX.empty());
    EXPECT_EQ(s.Set.irest, "0");
    EXPECT_EQ(s.Mol.CenterPointX, 0);
    EXPECT_EQ(s.SecondRotStepZ, 0);
}

TEST(LoaderCommon, UnbindSaveDisablesSave) {
    Session s;
    BindSaveToLoadedFile(s, "/tmp/a.pdb");
    EXPECT_EQ(s.SaveFileName, "/tmp/a.pdb");
    UnbindSave(s);
    EXPECT_TRUE(s.SaveFileName.empty());
    EXPECT_FALSE(s.Menu.Enabled("Save"));
}
