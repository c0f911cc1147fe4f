#pragma once
// The closing groups of an FMO deck: $DATA with one entry per element, layer
// and basis set (label, basis line, diffuse and polarisation shells, the AP,
// carboxylate and layer-2 entries) and the default-basis remark, the $ECP or
// $MCP skeleton for core potentials read from the deck, the atoms in
// $FMOXYZ, the PDB file in $PDB for the partition analysis by PDB segments
// and the EFP waters in $EFRAG. $DATA takes the basis set names and keywords
// the hybrid orbital or AFO row fixed (FmoDeckRun::Frag). Each composer appends to the run's DeckLines
// from its row of the writer's group table; a field that stops the run
// throws, and the writer then writes no deck.
#include "fmo/basis/ElementBasis.h"
#include <string>
#include <string_view>
#include <vector>

#include "common/Text.h"

namespace vx {

struct FmoDeckRun;
class FmoDeckInputs;
struct ComboBoxCtl;
struct Molecule;
struct Session;

// The label lines of $DATA for the elements of the model (every element H to
// Rn its atoms are spelled as), in the order they first occur among the
// atoms, with their symbols (mixed case): basis set 1
// of layer 1 (plain labels where the element has one when `dftb`), the AP
// labels of basis set 2 in layer 1, every element (`ApLabels` only without
// DFTB, `ApAtoms` whenever `ap`), and basis set 1 of layer 2.
struct DataElementLists {
    StringList Labels, Atoms, ApLabels, ApAtoms, Labels2, Atoms2;
};
DataElementLists DataElementLabels(const Molecule& m, bool dftb, bool ap);

// How a panel's deck settles what its options leave open in $DATA and
// $FMOXYZ; DataStyleOf gives the one of the panels with diffuse lists.
struct DataGroupStyle {
    // The layers whose carboxylate atoms take basis set 2 (the " C.2-1" and
    // " O.2-1" entries, ".2" in $FMOXYZ) once the carboxylate lists are whole.
    bool Carboxylate1 = false, Carboxylate2 = false;
    // The line closing each element entry of layer 1.
    std::string_view Separator1 = "    ";
    // "Verbose" saves the element lists.
    bool VerboseLists = true;
};
// Carboxylates by each layer's diffuse list (its "Carboxylate" item).
DataGroupStyle DataStyleOf(const FmoDeckInputs& f);

// The deck's one basis style and every $DATA entry's basis, decided here
// alone (GAMESS reads an entry's basis lines only where the deck has no
// $BASIS group; with one, every card of $DATA is an atom card):
// - a $BASIS group (`Group`) and entries that are atom cards only, no blank
//   card between them: DFTB and HF-3c, whose group names the method, and a
//   cc layer (or two of one cc set) whose every entry is GAMESS's keyword
//   alone;
// - otherwise no $BASIS group, and every entry names its whole basis (a
//   keyword line GAMESS covers the element with, or its shells written out,
//   or a named placeholder) with its diffuse, polarisation, AP and
//   carboxylate shells, and ends with a blank card.
struct DeckEntry {
    std::string Label;   // " C.1-1    6"
    std::string Symbol;  // mixed case
    int Z = 0;
    int Layer = 1, Set = 1;  // layer, basis set (2: AP, carboxylates)
    StringList Lines;    // its basis lines; none in the $BASIS style
    BasisSource Source = BasisSource::Keyword;  // where its basis-set-1 lines come from
    std::string Blank;   // the blank card closing it; none in the $BASIS style
    int Functions = -1;  // basis set 1's functions of carbon and sulphur, the $BASIS group's for an atom card
};
struct DeckBasis {
    std::string Group;   // GBASIS of the deck's $BASIS group; empty for none
    std::vector<DeckEntry> Entries;  // in deck order
    // What the entries hold placeholders for (element, basis and entry), but AP's.
    StringList Missing;
};
DeckBasis PlanDeckBasis(const FmoDeckRun& r, const DataGroupStyle& style);
// Why this panel's deck cannot be written in one basis style: DFTB or HF-3c
// in the low layer with a second layer in use; empty when it can.
std::string BasisStyleRefusal(const FmoDeckInputs& f, const Session& s);

void ComposeDataGroup(FmoDeckRun& r);      // $DATA and the default-basis remark
void ComposeDataGroup(FmoDeckRun& r, const DataGroupStyle& style);
void ComposeCorePotential(FmoDeckRun& r);  // $ECP or $MCP skeleton
void ComposeFmoxyz(FmoDeckRun& r);         // $FMOXYZ
void ComposeFmoxyz(FmoDeckRun& r, const DataGroupStyle& style);
void ComposePdbCopy(FmoDeckRun& r);        // $PDB (throws when the PDB lines are not the model's)
void ComposeEfrag(FmoDeckRun& r);          // $EFRAG

// The basis functions (Cartesian d and f) the $DATA entry of element
// `symbol` (mixed case) gives in layer 1, or in layer 2 (`high`), of this
// run (PlanDeckBasis): its keyword and explicit shells, or the deck's $BASIS
// group for an atom card alone. Carbon and sulphur only: -1 for another
// element, a core potential or a keyword this count does not know.
int DataEntryFunctions(FmoDeckRun& r, bool high, std::string_view symbol);
// The same for the AP entry (basis set 2 of layer 1) of `symbol` in a deck
// that writes AP; -1 where there is none.
int ApEntryFunctions(const FmoDeckRun& r, std::string_view symbol);
// The elements of the model (mixed case) whose AP entry this deck cannot
// write: no 6-31+G diffuse shell here for them at 6-31G**, or no
// aug-cc-pVDZ in GAMESS at cc-pVDZ. Their entries hold a placeholder.
StringList ApElementsWithoutEntry(const FmoDeckRun& r);
// The hybrid orbital set that fits the $DATA entry of carbon or sulphur
// (`symbol`) in layer 1, or in layer 2 (`high`), as the basis room answers
// it (ElementBasisFor); empty for a layer basis without sets.
std::string LayerHybridSet(const FmoDeckRun& r, bool high, std::string_view symbol);
// The panel basis set of a basis box's item (ComboBox5, ComboBox14): "STO-3G"
// ... "cc-pVTZ"; empty for any other item.
std::string_view BoxBasis(const ComboBoxCtl& c);

// Why the PDB lines kept by the loader cannot stand for the model on the
// screen (none loaded, another model loaded or rebuilt since, another atom
// count); empty when they can.
std::string PdbCopyRefusal(const Session& s);

}  // namespace vx
