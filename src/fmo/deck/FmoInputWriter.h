#pragma once
// "Make FMO Input": one run of the FMO input writer. It reads the resource
// fields and checks the fragments first, asks before a deck whose fragments'
// electrons GAMESS refuses, asks for the deck's file, checks the
// model, rebuilds the atoms' layers, derives the values the groups share,
// composes the deck in memory (header, the groups in their fixed order, seven
// blanks) and writes it in one piece with LF line ends; then it points out
// fractioned bonds that need hybrid orbitals of the user's own.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/Text.h"

namespace vx {

struct Session;
struct Molecule;
class FmoDeckInputs;

// The computer resources as numbers.
struct FmoResources {
    double MemoryPerNode = 0;  // "Memory / Node" (MB)
    double CoresPerNode = 0;   // "Number of CPU Core / Node"
    int Nodes = 0;             // "Number of Node"
};
// The three fields read; a text that is not a number, or a value of 0 or
// less, gives `why` naming the field and no result.
std::optional<FmoResources> ReadFmoResources(const FmoDeckInputs& f, std::string& why);

// Values of one run, derived once before the first group.
struct FmoRunValues {
    std::string IspherText;  // "1" or "-1"
    std::string RuntypText;
    int LowLayerFragCount = 0, HighLayerFragCount = 0;
    int64_t MemWordsPerCore = 0;  // millions of 8-byte words per core
    int64_t NinticWords = 0;
    int GroupsMonomer1 = 1, GroupsDimer1 = 1, GroupsTrimer1 = 1;
    int GroupsMonomer2 = 1, GroupsDimer2 = 1, GroupsTrimer2 = 1;
    bool RobustScf = false;
};

// ISPHER: "1" for a polarised basis set in either layer or an element from
// scandium on (not the lanthanides) in the model, else "-1".
std::string IspherTextFor(const FmoDeckInputs& f, const Molecule& m);
std::string RuntypTextFor(const FmoDeckInputs& f);
// Memory per node x 0.9 / (cores x 8), rounded half to even.
int64_t MemWordsPerCoreFor(double memoryPerNode, double coresPerNode);
int64_t NinticWordsFor(int64_t memWordsPerCore);
// The node count bounded by `bound`, at least 1, rounded.
int GroupCountFor(int nodes, double bound);
FmoRunValues DeriveFmoValues(const FmoDeckInputs& f, const Session& s, const FmoResources& r);

// Values fixed by the $FMO and hybrid orbital groups for the later groups.
struct FmoFragmentValues {
    bool SulfurBDA = false, ThirdRowBDA = false;
    std::string AFOScaleText;
    std::string HybName1, BasisCode1, HybName2, BasisCode2, APHybName;
    // The sets the bond rows of a sulphur BDA name in each layer (HOP), and
    // for the AP basis (basis set 2) of a one-layer AP deck.
    std::string SulfurHybName1, SulfurHybName2, SulfurAPHybName;
};

// What the group composers work on in one run.
struct FmoDeckRun {
    Session& s;
    FmoDeckInputs& f;
    FmoRunValues v;
    StringList DeckLines;
    FmoFragmentValues Frag{};
    // The deck's number of each model atom (from 1): the atoms in model
    // order without the virtual sites, which get 0 (DeckAtomNumbers). Empty
    // where the model holds no virtual site: every atom keeps its number.
    std::vector<int> DeckAtom{};
};
// The deck numbers of a model's atoms (FmoDeckRun::DeckAtom): a virtual
// site (kVirtualSiteElement: a water's extra point, a lone pair, a Drude
// particle) never enters $FMOXYZ, INDAT or any other atom list of the deck,
// and the atoms after it move up.
std::vector<int> DeckAtomNumbers(const Molecule& m);
// The model's deuterium atoms (element "D"), which the deck writes as H.
int DeuteriumCount(const Molecule& m);
// The remark after $DATA of what the deck writes otherwise than the model
// holds: the virtual sites left out, the deuterium written as H; none when
// neither.
StringList LeftOutRemark(const FmoDeckRun& run);
// The deck's number of model atom `atom` (from 1); 0 for a virtual site.
int DeckNumber(const FmoDeckRun& run, int atom);
// An INDAT entry (IndatEntry) over the deck's numbers, virtual sites left
// out; the entry as it is where no atom is renumbered.
std::string DeckIndatEntry(const FmoDeckRun& run, const std::string& entry);
// One row of the deck's group table: the groups in deck order, each written
// when its condition holds by its composer (null: not built yet).
struct FmoGroupRow {
    int Order;
    const char* Name;
    bool (*When)(const FmoDeckRun&);
    void (*Compose)(FmoDeckRun&);
};
const std::vector<FmoGroupRow>& FmoGroupRows55();
// The names of the rows whose condition holds in `run`, in deck order.
StringList FmoGroupsFor(const FmoDeckRun& run);

// A fragment whose electrons, less its charge, cannot have the multiplicity
// the deck gives it: GAMESS stops on it ("... - impossible!").
// Electrons are counted as GAMESS counts them when it stops: the nuclear
// charges of the fragment's atoms (with the electron a detached bond moves)
// less the fragment's charge.
struct ElectronMismatch {
    int Fragment = 0;  // from 1
    int Electrons = 0, Charge = 0, Multiplicity = 1;
};
// The definition's electron count per fragment (`counted`, the worksheet's
// electron check, which gives every BDA and BAA one electron) as GAMESS takes
// it from the deck: each $FMOBND row moves one electron from the fragment of
// its BDA to the fragment of its BAA.
StringList GamessFragmentElectrons(const StringList& counted, const Session& s);
// Per fragment those counts (GamessFragmentElectrons) and its charge; `open` names the one fragment of another
// multiplicity, the others are singlets. A multiplicity M needs electrons
// less charge of at least M - 1 and of the parity of M - 1.
std::vector<ElectronMismatch> ElectronMismatches(const StringList& electrons, const std::vector<int>& charges,
                                                 int openFragment, int openMultiplicity);
// "Fragment #k : n electrons, charge q, multiplicity m" for the first five,
// "... and N more" after them, joined by `separator`.
std::string ElectronMismatchList(const std::vector<ElectronMismatch>& bad, const std::string& separator);
// The box before a deck with such fragments: what GAMESS will do, the
// fragments, the usual causes, and whether to write the deck anyway.
std::string ElectronMismatchQuestion(const std::vector<ElectronMismatch>& bad);
// The question asked of every FMO deck before its file is chosen: true when
// the fragments' electrons fit their multiplicities or the user answers Yes
// (the fragments are then in `accepted` for the worksheet line after the
// write); false, with nothing changed, on No. `openShellFragment`: the
// deck's $FMO gives one fragment a multiplicity of its own.
bool FragmentElectronsAccepted(FmoDeckInputs& f, bool openShellFragment, std::vector<ElectronMismatch>& accepted);

// The run of "Make FMO Input" over a panel's group table: checks, the
// fragments' electrons, file, derived values, header, the rows whose
// condition holds, seven blanks, the deck written in one piece, the closing
// checks and "Make FMO Input : Done". `openShellFragment` as above.
void WriteFmoDeck(FmoDeckInputs& f, const std::vector<FmoGroupRow>& rows, bool openShellFragment);

// The click of "Make FMO Input" (the 5.x groups).
void MakeFmoInput(FmoDeckInputs& f);

}  // namespace vx
