#pragma once
// The GAMESS (US) input of a single-fragment optimisation: the atoms of local
// structure 1 cut out of the molecule, the bonds that the fractioning cut
// capped with a hydrogen or with a group (CONH2 on the detached side, CH3 on
// the attached side, SCH3 across a sulphur), the fractioning atoms (and on
// request every heavy atom) frozen. "Vexil.inp" in the GAMESS (US) job folder.
//
// Input atom numbers: the piece atoms first, 1, 2, ... in atom order, then
// the cap atoms in the order in which they are made.
#include <array>
#include <string>
#include <vector>

#include "common/Text.h"

namespace vx {

struct Session;

// The choices of the optimisation window and the definer's charge box.
struct FragmentInputOptions {
    std::string Charge = "0";    // ICHARG as typed
    int MultIndex = 0;           // 0: RHF with MULT=1; else ROHF with MultText
    std::string MultText = "1";
    std::string Opttol = "3";    // OPTTOL=1.0E-<text>
    int BasisIndex = 0;          // PM3, STO-3G, 3-21G, 6-31G, 6-31G*, 6-31+G*; -1 none
    bool MP2 = false;
    bool FreezeHeavy = true;     // "Freeze Non-Hydrogen"
    bool GroupCaps = false;      // "CH3 and CONH2 / SCH3" rather than "Hydrogen Atom"
};

struct CapAtom {
    std::string Element;
    double X = 0, Y = 0, Z = 0;
};

enum class CapKind { Amide, Methyl, SMethyl };

using CapPoint = std::array<double, 3>;

// The atoms of a cap on the cut bond from the piece atom at `root` to its
// partner at `base`; `ref` is the root's first bonded partner (the base
// itself may be it), which turns the cap about the bond. The first cap atom
// sits on the partner, so the bond to the cap keeps the cut bond's length.
std::vector<CapAtom> MakeCap(CapKind kind, const CapPoint& root, const CapPoint& base, const CapPoint& ref);

// The IFREEZ lines of $STATPT for the frozen input atoms (ascending);
// none for an empty list.
StringList FreezeLines(const std::vector<int>& frozen);

struct FragmentInput {
    StringList XRef;      // per piece atom its model atom number
    StringList Frozen;    // input numbers of the frozen atoms
    StringList CapAtoms;  // input numbers of the cap atoms
    StringList Lines;     // the deck
};

// The deck of the piece that Mol.LSV1FragMember marks, dummy atoms left out.
// Partners are read through the atom-to-column lookup, and only a bond to an
// atom outside the piece is capped.
FragmentInput ComposeFragmentInput(const Session& s, const FragmentInputOptions& o);

// TForm105.SaveFragment: composes the deck, fills s.Fmo.XRef,
// s.Gamess.FrozenAtomList and s.Fmo.CapAtoms for the read-back and writes
// "Vexil.inp" (LF line ends) into the job folder; with "Verbose" checked the
// three lists go to "XRef.txt", "FreezeList.txt" and "CapAtoms.txt" in the
// current folder. False, with the lists untouched and nothing written, when
// the piece is empty or the file cannot be written (`why` says which).
bool SaveFragment(Session& s, const FragmentInputOptions& o, std::string& why);

}  // namespace vx
