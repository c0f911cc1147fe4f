#include "edit/SubstituentPlacement.h"

#include <string>
#include <vector>

#include "edit/AnglePanel.h"
#include "edit/AtomEdits.h"
#include "edit/ChainEdits.h"
#include "edit/GroupEdits.h"
#include "edit/SingleAtomEdits.h"
#include "model/Connectivity.h"
#include "session/Session.h"

namespace vx {

namespace {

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

    const auto placed = [&](Session&, bool merged) -> std::string {
        if (!merged) return "No substituent was merged: the structure was kept.";
        const int marker = m.FirstMaxAtmNum + 1, attach = FirstPartner(m, marker);
        if (attach == 0) return "The marker atom of the substituent has no bonded partner: the structure was kept.";

        AlignFourAtoms(s, anchor, n, marker, attach);
        // The anchor, the marker and the attaching atom followed through the two
        // deletions (each renumbers the later atoms and may drop lone atoms).
        std::vector<int> after = NumbersAfterDeletion(m, n);
        ExecDeleteAtom(s, n);
        const int anchor1 = after[size_t(anchor)], marker1 = after[size_t(marker)], attach1 = after[size_t(attach)];
        if (anchor1 == 0 || marker1 == 0 || attach1 == 0)
            return "The substituent could not be bonded: the structure was kept.";
        after = NumbersAfterDeletion(s.Mol, marker1);
        ExecDeleteAtom(s, marker1);
        const int a = after[size_t(anchor1)], d = after[size_t(attach1)];
        if (a == 0 || d == 0) return "The substituent could not be bonded: the structure was kept.";
        ExecMakeBond(s, a, d);
        PrepareMoveGroupAlongBond(s, a, d);
        AnglePanelScrollBar2Change(s, -100);
        ExecApply(s);
        return {};
    };
    if (!s.Modes.Loaders.MergeSecondPdb(s, "Load User Defined Substituents", placed)) return;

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
