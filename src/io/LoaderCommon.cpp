/*
 * Keeps the session's side state in step with a file load: the window caption, the buffers and
 * placement left by the previous molecule, the target of "Save", and the menu items that depend on
 * outside programs. The functions share no state of their own and work on the Session passed in.
 * Clearing comes in two stages, counts and rebuild buffers before a conversion, then flags,
 * placement and orientations once the new model stands.
 */
#include "io/LoaderCommon.h"

#include <cctype>

#include "common/FileText.h"
#include "session/Session.h"

namespace vx {

namespace {

constexpr const char* kCaptionGap = "     ";

}  // namespace

void SetCaptionToFile(Session& s, const std::string& path) {
    s.Load.CaptionFileName = path;
    // Length is counted in characters, not bytes, so accented names are not cut early. A path of
    // 45 characters is shown whole; one of 46 loses its first character and gains the three dots.
    if (Utf8Length(path) <= kCaptionPathLength) {
        s.Load.MainCaption = std::string(ProgramTitle) + kCaptionGap + path;
    } else {
        s.Load.CaptionFileName = LastCharacters(path, kCaptionPathLength);
        s.Load.MainCaption = std::string(ProgramTitle) + kCaptionGap + "..." + s.Load.CaptionFileName;
    }
}

void RestoreCaption(Session& s, const std::string& oldCaptionPath) {
    s.Load.MainCaption = std::string(ProgramTitle) + kCaptionGap + "..." + oldCaptionPath;
}

// Leaves flags, center point and second-molecule placement alone, since ResetPreviousMolecule
// clears those later. The undo records go here, so they are lost even if the conversion then
// fails.
void ClearBeforeConvert(Session& s) {
    Molecule& m = s.Mol;
    m.ResetRecordCounts();
    m.FirstMaxAtmNum = 0;
    s.Load.FirstBondCapacity = 0;
    s.Load.SecondMaxAtmNum = 0;
    s.Load.SecondBondCapacity = 0;
    m.RebuildBuffer.clear();
    m.UndoRecordList.clear();
    m.UndoRecordList2.clear();
}

void ResetPreviousMolecule(Session& s) {
    Molecule& m = s.Mol;
    m.HasStationaryPoint = false;
    m.LongCoordsValid = false;
    s.Load.UseAltCoords = false;
    s.Gamess.ClearPreviousJob();
    s.Set.irest = "0";
    m.CenterPointX = m.CenterPointY = m.CenterPointZ = 0;
    s.Load.SecondShiftX = s.Load.SecondShiftY = s.Load.SecondShiftZ = 0;
    s.Load.SecondRotX = s.Load.SecondRotY = s.Load.SecondRotZ = 0;
    s.Load.SecondRotStepX = s.Load.SecondRotStepY = s.Load.SecondRotStepZ = 0;
    s.Load.OrientX.clear();
    s.Load.OrientY.clear();
    s.Load.OrientZ.clear();
}

void CloseLSV(Session& s) { s.windows().CloseLocalStructureWindows(); }

namespace {

std::string Joined(const std::string& folder, std::string_view name) { return folder + "/" + std::string(name); }

}  // namespace

std::string TinkerMM3Missing(const Settings& t) {
    // TINKER builds for Linux name their programs without ".exe".
    bool optimizer = false;
    // One hit among the four names is enough; the parameter file is required as well.
    for (const char* name : {"optimize.exe", "minimize.exe", "optimize", "minimize"})
        optimizer = optimizer || FileExists(InFolder(t.TinkerBase, name));
    const std::string prm = InFolder(t.TinkerPrm, "mm3.prm");
    if (optimizer && FileExists(prm)) return {};
    return "TINKER-MM3 needs TINKER's minimize or optimize in \"" + t.TinkerBase + "\" and the parameter file \"" +
           prm + "\". " + kSetInExternalPrograms;
}

std::string MsmsMissing(const Settings& t) {
    const std::string exe = InFolder(t.MsmsBase, t.MsmsExeName);
    if (FileExists(exe)) return {};
    return "MSMS needs its program \"" + exe + "\". " + kSetInExternalPrograms;
}

void CheckExternalPrograms(Session& s) {
    Settings& t = s.Set;
    const bool atoms = s.Mol.MaxAtmNum > 0;
    t.GamessDriveLine = DriveText(Joined(t.GamessBase, t.GamessExeName));
    t.WinGamessDriveLine = DriveText(Joined(t.WinGamessBase, t.WinGamessExeName));
    t.TinkerDriveLine = DriveText(Joined(t.TinkerBase, t.TinkerExeName));
    // TINKER needs its optimizer and the MM3 parameters; MSMS its executable.
    // With no atoms an item found usable keeps its state.
    const std::string tinker = TinkerMM3Missing(t);
    // Set on every call, so an empty text replaces the reason left by an earlier check once the
    // program is found.
    s.Menu.SetWhy("Tinker1", tinker);
    if (!tinker.empty()) s.Menu.SetEnabled("Tinker1", false);
    else if (atoms) s.Menu.SetEnabled("Tinker1", true);
    t.MsmsDriveLine = DriveText(Joined(t.MsmsBase, t.MsmsExeName));
    const std::string msms = MsmsMissing(t);
    s.Menu.SetWhy("Msms1", msms);
    if (!msms.empty()) s.Menu.SetEnabled("Msms1", false);
    else if (atoms) s.Menu.SetEnabled("Msms1", true);
    t.MopacDriveLine = DriveText(Joined(t.MOPACBase, t.MOPACExeName));
    // Unlike the two items above, these are set both ways on each call, so an empty model disables
    // them.
    s.Menu.SetEnabled("InvokeMolekel1", atoms);
    s.Menu.SetEnabled("UTChem1", atoms && t.Linux);
}

// Records the path only; the "Save" menu item keeps its current state, whereas UnbindSave changes
// both.
void BindSaveToLoadedFile(Session& s, const std::string& path) { s.Load.SaveFileName = path; }

void UnbindSave(Session& s) {
    s.Load.SaveFileName.clear();
    s.Menu.SetEnabled("Save", false);
}

}  // namespace vx
