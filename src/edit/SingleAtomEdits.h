#pragma once
// The edit modes that act on one picked atom: Move Atom, the "Replace H
// with" substituents, Delete Atom, Change Atom and Add Hydrogen, tried in
// that order after the chains of a click; and the resets that follow an edit.
#include <string_view>

namespace vx {

struct Session;

// The derived-data reset: the stored coordinate sets (stationary point, long
// format, alternative) no longer match, the frozen-atom list is cleared and
// the restart option is "0".
void ResetDerivedData(Session& s);
// The full after-edit reset: the derived-data reset, the two-molecule state
// ended (FirstMaxAtmNum 0) and the centre point at the origin.
void ResetAfterEdit(Session& s);

// The single-atom step of a click with Pick.PickedAtom: the first checked
// mode acts, and only while local structure viewer 1 and the "Closely
// Located Atoms" window are closed. Every mode acts on atoms 1..MaxAtmNum only.
void SingleAtomPicked(Session& s);

// The names of the substituent routines a "Replace H with" item calls.
struct SubstituentItem {
    std::string_view item;     // menu item
    std::string_view caption;  // its caption
    std::string_view routine;  // hook name in Modes.Substituents
};
inline constexpr SubstituentItem kSubstituentItems[] = {
    {"AddMethyl", "CH3", "SubstituteMethyl"},     {"AddSP2", "C(sp2)H2", "SubstituteSP2"},
    {"AddSP1", "C(sp)H", "SubstituteSP1"},        {"AddPhenyl", "Phenyl", "SubstitutePhenyl"},
    {"AddGlycosyl", "Glycosyl", ""},              {"AddOH", "OH", "SubstituteOH"},
    {"AddFormyl", "Formyl ( CHO )", "SubstituteFormyl"}, {"AddNH2", "NH2", "SubstituteNH2"},
};

// The sugar of "Glycosyl Set" button `button` (1..16): its routine and its
// index within the routine's family; an empty routine for no button.
struct SugarCall {
    std::string_view routine;
    int index = 0;
};
SugarCall GlycosylCall(int button);

}  // namespace vx
