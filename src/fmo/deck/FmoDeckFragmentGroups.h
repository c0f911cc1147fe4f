#pragma once
// The fragment half of the FMO deck: the $FMO group (layers, charges, names,
// atoms and the many-body options), the hybrid orbital group ($FMOHYB or
// $FMOLMO) with the set names the later groups read, the AFO charges of the
// fractioned bonds and the $FMOBND rows with the comment block for bond
// detached atoms the built-in sets do not cover. Each composer appends to the
// run's DeckLines; the writer's group table calls them in deck order.
#include <string>
#include <vector>

#include "common/Text.h"

namespace vx {

struct FmoDeckRun;
struct Molecule;
struct Session;
class FmoDeckInputs;

// Some fragment lies in layer 2: every group is written in its two-layer form.
bool FmoTwoLayerDeck(const FmoDeckRun& run);
// "AP" is written: checked, in a one-layer deck without DFTB. GAMESS's
// dual-basis pass reads a second basis per layer that the panel offers for
// layer 1 only, so a two-layer deck leaves AP out (no NDUALB, no basis-set-2
// names or entries) and the writer says so in the worksheet.
bool FmoApDeck(const FmoDeckRun& run);

// SulfurBDA, ThirdRowBDA (the first bond detached atom of sulphur, of a
// third-row element) and AFOScaleText (the bond criterion / 2.1, "%2.1f").
void FixBondValues(FmoDeckRun& run);
// NFRAG, LAYER (two-layer decks), ICHARG, FRGNAM and INDAT (eight entries a
// line) of $FMO.
void AppendFragmentTables(FmoDeckRun& run);
// The $FMO group; first fixes SulfurBDA, ThirdRowBDA and AFOScaleText.
void ComposeFmoGroup(FmoDeckRun& run);
// The fragment the $FMO group above gives an open-shell SCF type and a
// multiplicity of its own (SCFFRG and MULT: "non-RHF Fragment" and "SCF
// Multiplicity", written while either layer's SCFTYP is not RHF); {0, 1}
// when it writes none, so every fragment is a singlet.
struct OpenShellFragment {
    int Fragment = 0;
    int Multiplicity = 1;
};
OpenShellFragment FmoOpenShellFragment(const FmoDeckInputs& f);
// " $FMOHYB" or " $FMOLMO" with the built-in sets of both layers and
// the comments after " $END" (HOP): the sp2 warning, the sulphur recipe,
// and every set a bond row names for a carbon or sulphur BDA that the group
// does not give over the functions of the layer's $DATA entry (also in the
// worksheet and a message box).
void ComposeHybridOrbitalGroup(FmoDeckRun& run);
// AFO: the set names from the basis rows and the bonds' AFO charges.
void ComposeAfoCharges(FmoDeckRun& run);
// $FMOBND and the comment block for unsupported bond detached atoms.
void ComposeFmoBndGroup(FmoDeckRun& run);

// Per entry of `bonds` ("%10d%10d": BDA, BAA) the formal charge of the
// charged centres at the bond: nitrogen with four partners +1, oxygen with
// three +1, aluminium with four -1; with the large bond model also the
// centres among partner slots 1-4 of either bond atom (the other bond atom
// left out). An entry whose numbers do not read counts 0.
std::vector<int> FindAFOCharge(const Molecule& m, const StringList& bonds, bool largeModel);

// A fractioned bond whose BDA or BAA is not an atom of the model: the
// message refusing the run, else empty.
std::string FmoBondOutsideModel(const Session& s);

}  // namespace vx
