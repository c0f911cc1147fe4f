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

// The first bonded partner of atom `n`, 0 for none.
int FirstPartner(const Molecule& m, int n) {
    const int c = ConRecColumn(m, n);
    if (c < 0 || m.ConRec.size() < 2 || size_t(c) >= m.ConRec[1].size()) return 0;
    return m.ConRec[1][size_t(c)];
}

// EditPerformed is set for the whole placement.
struct Performing {
    Session& s;
    explicit Performing(Session& session) : s(session) { s.Mol.EditPerformed = true; }
    ~Performing() { s.Mol.EditPerformed = false; }
};

}  // namespace

StringList SubstituentFileLines(const Session& s, bool& dummySkipped) {
    const Molecule& m = s.Mol;
    const CoordinateArrays c = ShownCoordinates(s);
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

void PlaceUserDefinedSubstituent(Session& s, int n) {
    const Performing performing(s);
    if (n < 1 || n >= 1000000) return;
    Molecule& m = s.Mol;
    const int anchor = n <= m.MaxAtmNum ? FirstPartner(m, n) : 0;
    if (anchor == 0) {
        s.log.Add("The picked atom has no bonded partner: no substituent was placed.");
        return;
    }
    // The structure as it is at this click, for the one Undo of the placement.
    std::vector<double> x, y, z;
    StringList copy = MoleculeRecords(m, 0, false, x, y, z);
    copy.push_back("END");
    const int undoFirst = m.FirstMaxAtmNum;
    const double undoX = m.CenterPointX, undoY = m.CenterPointY, undoZ = m.CenterPointZ;

    // From here the structure comes back whole unless the placement completes.
    LoadFrame frame(s);
    const long loads = s.Load.CommittedLoads;
    Load2ndPDB(s, "Load User Defined Substituents");
    s.Load.DialogFolderReset = true;
    if (s.Load.Two.SecondFileName.empty()) return;
    if (s.Load.CommittedLoads == loads || s.Mol.FirstMaxAtmNum < 1 || s.Mol.MaxAtmNum <= s.Mol.FirstMaxAtmNum)
        return frame.Refuse("No substituent was merged: the structure was kept.");
    const int marker = m.FirstMaxAtmNum + 1, attach = FirstPartner(m, marker);
    if (attach == 0) return frame.Refuse("The marker atom of the substituent has no bonded partner: the structure was kept.");

    AlignFourAtoms(s, anchor, n, marker, attach);
    // The anchor, the marker and the attaching atom followed through the two
    // deletions (each renumbers the later atoms and may drop lone atoms).
    std::vector<int> after = NumbersAfterDeletion(m, n);
    ExecDeleteAtom(s, n);
    const int anchor1 = after[size_t(anchor)], marker1 = after[size_t(marker)], attach1 = after[size_t(attach)];
    if (anchor1 == 0 || marker1 == 0 || attach1 == 0)
        return frame.Refuse("The substituent could not be bonded: the structure was kept.");
    after = NumbersAfterDeletion(s.Mol, marker1);
    ExecDeleteAtom(s, marker1);
    const int a = after[size_t(anchor1)], d = after[size_t(attach1)];
    if (a == 0 || d == 0) return frame.Refuse("The substituent could not be bonded: the structure was kept.");
    ExecMakeBond(s, a, d);
    PrepareMoveGroupAlongBond(s, a, d);
    AnglePanelScrollBar2Change(s, -100);
    ExecApply(s);
    frame.Commit();

    ResetAfterEdit(s);
    Molecule& mm = s.Mol;
    mm.UndoRecordList2 = std::move(copy);
    mm.UndoFirstMaxAtmNum = undoFirst;
    mm.UndoCenterPointX = undoX;
    mm.UndoCenterPointY = undoY;
    mm.UndoCenterPointZ = undoZ;
    s.Menu.SetCaption("Undo1", "Undo Add User Defined Substituent");
    s.Menu.SetEnabled("Undo1", true);
}

}  // namespace vx
