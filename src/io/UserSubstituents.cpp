/*
 * Saves the current model as a substituent PDB file, and merges a second PDB file in a way that
 * can be undone. The save path builds the lines first, writes them, then points the session at the
 * new file and loads it, so the model on screen is what the file holds. The merge path hands the
 * result to a callback whose answer decides whether the load frame commits.
 */
#include "io/UserSubstituents.h"

#include <filesystem>
#include <system_error>

#include "common/FileText.h"
#include "edit/AnglePanel.h"
#include "edit/AtomEdits.h"
#include "edit/ChainEdits.h"
#include "edit/GroupEdits.h"
#include "edit/SingleAtomEdits.h"
#include "io/LoadFrame.h"
#include "io/LoaderCommon.h"
#include "io/PdbLoader.h"
#include "io/SaveCommands.h"
#include "io/SecondMolecule.h"
#include "model/Connectivity.h"
#include "session/Session.h"

namespace vx {

namespace {

namespace fs = std::filesystem;

}  // namespace

StringList SubstituentFileLines(const Session& s, bool& dummySkipped) {
    const Molecule& m = s.Mol;
    const CoordinateArrays c = ShownCoordinates(s);
    // The smallest of the atom count and the array lengths bounds the loop; a missing coordinate
    // array counts as 0, so no atom line is written.
    const size_t n = std::min({size_t(std::max(m.MaxAtmNum, 0)), m.AtomSerial.size(), m.AtomElement.size(),
                               c.X ? c.X->size() : 0, c.Y ? c.Y->size() : 0, c.Z ? c.Z->size() : 0});
    StringList lines;
    dummySkipped = false;
    for (size_t i = 0; i < n; ++i) {
        if (m.AtomElement[i] == "Du") {
            dummySkipped = true;
            continue;
        }
        lines.push_back(RewrittenAtomLine(m.AtomSerial[i], i == 0 ? "X" : m.AtomElement[i], c.x(i), c.y(i), c.z(i)));
    }
    if (m.MaxAtmNum >= 2) AppendConectRecords(m, 0, lines);
    lines.push_back("END");
    return lines;
}

void Substituent1Click(Session& s) {
    s.prompt().Message("Be sure to reassign the atom number of hydrogen to be substituted to #1.");
    if (s.Scene.LSVFragmentMode) {
        s.prompt().Message("Select \"by Atom Number\" or close Local Structure Definer/Optimizer");
        return;
    }
    const fs::path folder = s.AppFolder / "UserDefinedSubstituents";
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string proposal = (folder / fs::path(s.Load.CurrentFileName).stem()).string();
    // A cancel or a No leaves the current file and "Save" as they were.
    const std::string name =
        SaveFileNameAskingOverwrite(s.prompt(), "Save As Substituent", "PDB file ( *.pdb )|*.pdb", proposal, "pdb");
    if (name.empty()) return;
    bool dummySkipped = false;
    const StringList lines = SubstituentFileLines(s, dummySkipped);
    // The session changes only after a successful write; on failure the model, its file name and
    // "Save" stay as they were.
    if (!SaveLines(name, lines, "\r\n")) {
        s.log.Add("Error : cannot write " + name);
        return;
    }
    s.Load.CurrentFileName = name;
    SetCaptionToFile(s, name);
    s.Menu.SetEnabled("Save", true);
    if (dummySkipped) LogDummyAtomsDeleted(s);
    LoadPDB(s);
}

bool MergeSecondPdb(Session& s, const std::string& caption, const SecondPdbPlacement& place) {
    // From here the structure comes back whole unless the placement completes.
    LoadFrame frame(s);
    const long loads = s.Load.CommittedLoads;
    Load2ndPDB(s, caption);
    s.Load.DialogFolderReset = true;
    if (s.Load.Two.SecondFileName.empty()) return false;
    // With 12 atoms in the first molecule, a total of 15 counts as merged and 12 does not.
    const bool merged =
        s.Load.CommittedLoads != loads && s.Mol.FirstMaxAtmNum >= 1 && s.Mol.MaxAtmNum > s.Mol.FirstMaxAtmNum;
    // `place` runs even when nothing was merged, so it has to look at `merged` itself.
    const std::string refusal = place(s, merged);
    if (!refusal.empty()) {
        frame.Refuse(refusal);
        return false;
    }
    frame.Commit();
    return true;
}

}  // namespace vx
