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
#include <string>

#include "common/Text.h"

namespace vx {

struct FmoDeckRun;
struct Molecule;
struct Session;

// The label lines of $DATA for the elements of the model, in the order they
// first occur among the atoms, with their symbols (mixed case): basis set 1
// of layer 1 (plain labels where the element has one when `dftb`), the AP
// labels of hydrogen, carbon, nitrogen and oxygen (`ApLabels` only without
// DFTB, `ApAtoms` whenever `ap`), and basis set 1 of layer 2.
struct DataElementLists {
    StringList Labels, Atoms, ApLabels, ApAtoms, Labels2, Atoms2;
};
DataElementLists DataElementLabels(const Molecule& m, bool dftb, bool ap);

void ComposeDataGroup(FmoDeckRun& r);      // $DATA and the default-basis remark
void ComposeCorePotential(FmoDeckRun& r);  // $ECP or $MCP skeleton
void ComposeFmoxyz(FmoDeckRun& r);         // $FMOXYZ
void ComposePdbCopy(FmoDeckRun& r);        // $PDB (throws when the PDB lines are not the model's)
void ComposeEfrag(FmoDeckRun& r);          // $EFRAG

// Why the PDB lines kept by the loader cannot stand for the model on the
// screen (none loaded, another model loaded or rebuilt since, another atom
// count); empty when they can.
std::string PdbCopyRefusal(const Session& s);

}  // namespace vx
