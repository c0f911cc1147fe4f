/*
 * Writes the current molecule to disk, either back over its own file or under a name the user
 * picks. A line builder for the format turns the molecule and a coordinate set into text, and
 * WriteOrReport saves it or logs the failure. The Save As commands make the new file current only
 * once the write has succeeded, so a cancelled dialog or a failed write leaves the current file
 * alone. The PDB command then loads its own output again, while the Cartesian ones keep the model
 * in memory.
 */
#include "io/SaveCommands.h"

#include <filesystem>

#include "session/Session.h"
#include "common/FileText.h"
#include "io/LoaderCommon.h"
#include "io/PdbLoader.h"
#include "io/StructureWriters.h"
#include "model/BondRule.h"
#include "model/CoordinateSets.h"

namespace vx {

namespace {

namespace fs = std::filesystem;

enum class SaveFormat { Pdb, Cc2, Xyz, Vcc, None };

// The match is exact, so ".pdb" and ".PDB" give Pdb but ".Pdb" gives None, which SaveClick reports
// instead of writing.
SaveFormat FormatOfExtension(const std::string& ext) {
    if (ext == ".pdb" || ext == ".PDB") return SaveFormat::Pdb;
    if (ext == ".cc2" || ext == ".CC2") return SaveFormat::Cc2;
    if (ext == ".xyz" || ext == ".XYZ") return SaveFormat::Xyz;
    if (ext == ".vcc" || ext == ".VCC") return SaveFormat::Vcc;
    return SaveFormat::None;
}

// The lines of a Cartesian format with the preferred coordinate set.
StringList CartesianLines(const Molecule& m, SaveFormat f, const std::string& vccHeaderPath) {
    const CoordinateArrays c = PreferredCoordinates(m);
    switch (f) {
        case SaveFormat::Cc2: return MakeCc2Lines(m, c);
        case SaveFormat::Xyz: return MakeWebLabXyzLines(m, c);
        case SaveFormat::Vcc: return MakeVccLines(m, c, vccHeaderPath);
        // Pdb and None have no Cartesian form; SaveClick sends Pdb to MakePdbLines and stops on
        // None before it gets here.
        default: return {};
    }
}

bool WriteOrReport(Session& s, const std::string& path, const StringList& lines) {
    if (SaveLines(path, lines)) return true;
    s.log.Add("Warning: Cannot write file : " + path);
    return false;
}

}  // namespace

// A frame is used only when X, Y and Z each hold a value for every atom: with 12 atoms, a frame of
// 10 values is passed over and the display coordinates are returned. The result points into the
// frame's own arrays, so use it before the frames change.
CoordinateArrays ShownCoordinates(const Session& s) {
    const Molecule& m = s.Mol;
    const size_t n = size_t(std::max(m.MaxAtmNum, 0));
    if (s.Frames.MultiFrameMode)
        if (const AnimationFrame* f = ShownAnimationFrame(s.Frames, m);
            f && f->X.size() >= n && f->Y.size() >= n && f->Z.size() >= n)
            return {CoordinateSet::Display, &f->X, &f->Y, &f->Z};
    return DisplayCoordinates(m);
}

namespace {

struct SaveAsDialog {
    const char* Title;
    const char* Filter;
    const char* Extension;  // with the dot
};

// The Save As question: the file chosen, with the format's extension when
// typed without one, and agreed to be overwritten; empty when the user
// cancelled or declined, or when there is nothing to save.
std::string ChooseSaveAsFile(Session& s, const SaveAsDialog& d, const std::string& folder) {
    if (s.Scene.LSVFragmentMode) {
        s.prompt().Message("Select \"by Atom Number\" or close Local Structure Definer/Optimizer");
        return {};
    }
    if (s.Mol.MaxAtmNum <= 0) {
        s.log.Add("MaxAtmNum = 0 : There is no atom.");
        return {};
    }
    const std::string name = fs::path(s.Load.CurrentFileName).stem().string();
    // The proposed name is the current file's without folder and extension, and Extension + 1
    // steps over the dot, so ".pdb" is handed on as "pdb".
    std::string path = s.prompt().SaveFileName(d.Title, d.Filter, InFolder(folder, name), d.Extension + 1);
    if (path.empty()) return {};
    // The extension is completed before the overwrite question, so that the question is about the
    // file really written: "mol" becomes "mol.pdb", while "mol.v2" already has an extension and
    // stays as typed.
    if (fs::path(path).extension().empty()) path += d.Extension;
    if (FileExists(path) &&
        s.prompt().Ask(fs::path(path).filename().string() + " already exists. Overwrite?") != Answer::Yes)
        return {};
    return path;
}

// After a Save As wrote `path`: it is the current file.
void BindSavedFile(Session& s, const std::string& path) {
    // Callers must read CurrentFileName and SaveKeepsAtomRecords before this call, because both
    // are overwritten here.
    s.Load.CurrentFileName = path;
    SetCaptionToFile(s, path);
    s.Load.SaveKeepsAtomRecords = false;
    s.Menu.SetEnabled("Save", true);
    BindSaveToLoadedFile(s, path);
}

void SaveAsCartesian(Session& s, const SaveAsDialog& d, SaveFormat f) {
    const std::string folder = s.Load.LastDropFolder.empty() ? (s.AppFolder / "PDB").string() : s.Load.LastDropFolder;
    // The ".vcc" header names the file the structure came from.
    const std::string origin = LastCharacters(s.Load.CurrentFileName, kCaptionPathLength);
    const std::string path = ChooseSaveAsFile(s, d, folder);
    if (path.empty()) return;
    // The distance check follows the write, so that its "Done." never
    // stands before a file that could not be written.
    if (!WriteOrReport(s, path, CartesianLines(s.Mol, f, origin))) return;
    CheckInteratomicDistance(s);
    BindSavedFile(s, path);
}

}  // namespace

// Works on SaveFileName, not CurrentFileName, and needs that file to exist still: a file deleted
// meanwhile is not created anew, and the command ends without a message.
void SaveClick(Session& s) {
    const std::string path = s.Load.SaveFileName;
    if (path.empty() || !FileExists(path) || s.Mol.MaxAtmNum <= 0) return;
    const SaveFormat f = FormatOfExtension(fs::path(path).extension().string());
    if (f == SaveFormat::None) {
        s.log.Add("Save : \"" + fs::path(path).filename().string() +
                  "\" was not written. Save rewrites PDB, CC2, XYZ and VCC files only; use Save As.");
        return;
    }
    // PDB output takes the display coordinates even during an animation, unlike Save As PDB, which
    // takes the frame shown.
    const StringList lines =
        f == SaveFormat::Pdb ? MakePdbLines(s.Mol, DisplayCoordinates(s.Mol), true) : CartesianLines(s.Mol, f, path);
    if (WriteOrReport(s, path, lines)) CheckInteratomicDistance(s);
}

void LogDummyAtomsDeleted(Session& s) {
    const std::string hashes(61, '#');
    s.log.Add(hashes);
    s.log.Add("TER record (dummy atom) was deleted during Save As procedure.");
    s.log.Add("And the saved file will be automatically reloaded.");
    s.log.Add(hashes);
}

// The order matters: LoadPDB reads the file named by CurrentFileName, so BindSavedFile must run
// first, and that in turn only after a successful write.
void SaveAsPDBClick(Session& s) {
    static constexpr SaveAsDialog kPdb{"Save As PDB", "PDB file ( *.pdb )|*.pdb", ".pdb"};
    const std::string path = ChooseSaveAsFile(s, kPdb, s.Set.PDB);
    if (path.empty()) return;
    bool dummySkipped = false;
    // The file of ATOM records the model came from, which the saved file's
    // HETATM lines no longer are (the PDB utilities read ATOM records).
    std::string source = s.Load.AtomRecordSource;
    // Taken now, since BindSavedFile clears the flag and puts the new path in CurrentFileName.
    if (source.empty() && s.Load.SaveKeepsAtomRecords) source = s.Load.CurrentFileName;
    if (!WriteOrReport(s, path, MakePdbLines(s.Mol, ShownCoordinates(s), false, &dummySkipped))) return;
    // The folder is remembered only after a successful write; the next PDB dialog, and the one for
    // a second molecule, start there.
    s.Set.PDB = fs::path(path).parent_path().string();
    BindSavedFile(s, path);
    if (dummySkipped) LogDummyAtomsDeleted(s);
    LoadPDB(s);
    // The source is noted only if the saved file is still the current one after the reload, and
    // not when the user saved over the source itself, whose ATOM records are then gone.
    if (s.Load.CurrentFileName == path && source != path) s.Load.AtomRecordSource = source;
    s.FormPaint();
}

void SaveAsCC2Click(Session& s) {
    static constexpr SaveAsDialog kCc2{"Save As Cartesian Coordinate 2", "Cartesian coodinate 2 ( *.cc2 )|*.cc2",
                                       ".cc2"};
    SaveAsCartesian(s, kCc2, SaveFormat::Cc2);
}

void SaveasWebLab1Click(Session& s) {
    static constexpr SaveAsDialog kXyz{"Save As WebLab/XYZ", "WebLab/XYZ ( *.xyz )|*.xyz", ".xyz"};
    SaveAsCartesian(s, kXyz, SaveFormat::Xyz);
}

void SaveAsVCCClick(Session& s) {
    static constexpr SaveAsDialog kVcc{"Save As Vexil Cartesian Coordinate",
                                       "Vexil cartesian coordinate ( *.vcc )|*.vcc", ".vcc"};
    SaveAsCartesian(s, kVcc, SaveFormat::Vcc);
}

// The menu item already has its new state here, so the repaint runs when it has just been switched
// off.
void ShowDipoleMoment1Click(Session& s) {
    if (!s.Menu.Checked("ShowDipoleMoment1")) s.FormPaint();
    if (!s.Menu.Checked("GaussianOutputCoordinate2"))
        s.prompt().Message("Be sure to use Standard Orientation for Gaussian Coordinate System");
}

}  // namespace vx
