#pragma once
// The groups of an FMO deck that say what GAMESS computes and how it runs,
// from $CONTRL to $DFTBAO: method, correlation and excited states, MD,
// memory, optimiser, parallel groups, SCF and integrals, Hessian, basis and
// DFTB, guess, the machine comment, $OPTFMO, DFT, solvent and EFP, and the
// FMO properties with the cube groups. Each composer appends its lines to the
// run's DeckLines and is called from its row of the writer's group table
// (fmo/deck/FmoInputWriter.h) when the row's condition holds; the conditions inside
// a group read the panel's controls, never the version.
#include "fmo/deck/FmoInputWriter.h"

namespace vx {

struct Molecule;
struct Session;
class FmoDeckInputs;

void ComposeContrl(FmoDeckRun& r);        // $CONTRL
void ComposeRiMp2(FmoDeckRun& r);         // $MP2 CODE=RIMP2, $RIMP2, $AUXBAS
void ComposeScsMp2(FmoDeckRun& r);        // $MP2 SCSPT=SCS
void ComposeCis(FmoDeckRun& r);           // $CIS
void ComposeTddft(FmoDeckRun& r);         // $TDDFT
void ComposeMd(FmoDeckRun& r);            // $MD
void ComposeSystem(FmoDeckRun& r);        // $SYSTEM
void ComposeStatpt(FmoDeckRun& r);        // $STATPT
void ComposeGddi(FmoDeckRun& r);          // $GDDI (DFTB: nodes x cores, which must be whole numbers)
void ComposeIntgrl(FmoDeckRun& r);        // $INTGRL of a conventional run
void ComposeScf(FmoDeckRun& r);           // $SCF, direct or conventional
void ComposeForce(FmoDeckRun& r);         // $FORCE
// The GBASIS of the deck's one $BASIS group ("DFTB", "HF-3c", "CCD", "CCT"),
// as PlanDeckBasis decides the deck's basis style; empty where every $DATA
// entry names its own basis.
std::string BasisGroupKeyword(const FmoDeckRun& r);
// The $BASIS group stands here (row 14): any but HF-3c's, which stands before $FMOPRP.
bool WritesBasisGroup(const FmoDeckRun& r);
void ComposeBasis(FmoDeckRun& r);         // $BASIS of a cc basis set, or $BASIS and $DFTB
// $DFTBSK: the parameter folder chosen by the DFTB item, the files of every
// element pair; the elements are left in the model's WorkLines.
void ComposeDftbSk(FmoDeckRun& r);
void ComposeGuess(FmoDeckRun& r);         // $GUESS
void ComposeResourceComment(FmoDeckRun& r);  // "!*** NumCPU : ..."
void ComposeOptfmo(FmoDeckRun& r);        // $OPTFMO
void ComposeDft(FmoDeckRun& r);           // $DFT, full or dispersion only
void ComposePcm(FmoDeckRun& r);           // $PCM, $PCMCAV, $TESCAV
void ComposePcmitr(FmoDeckRun& r);        // $PCMITR
void ComposeFmoefp(FmoDeckRun& r);        // $FMOEFP
// HF-3c's $BASIS group is written: HF-3c in the low layer and no DFTB (DFTB
// greys the basis box, and its $BASIS group is the deck's).
bool WritesHf3cBasis(const FmoDeckRun& r);
void ComposeHf3cBasis(FmoDeckRun& r);     // $BASIS GBASIS=HF-3c
void ComposeFmoprp(FmoDeckRun& r);        // $FMOPRP (may ask about isolated atoms)
void ComposeGrid(FmoDeckRun& r);          // $GRID, and $DFTBAO with DFTB
// A multilayer FMO3 run (three-body terms, two layers): GAMESS then wants
// RUNTYP=ENERGY, NPRINT of $FMOPRP without 8 added and $ELMOM IEMOM=0.
bool MultilayerThreeBody(const FmoDeckRun& r);
// The NPRINT line `level` of $FMOPRP ("    NPRINT=9") as the run takes it:
// its 8 taken off in a multilayer FMO3 run, else as it is.
std::string ThreeBodyPrintLevel(const FmoDeckRun& r, std::string level);
void ComposeElmom(FmoDeckRun& r);         // " $ELMOM IEMOM=0 $END"
// The NGRFMO lines of $FMOPRP: ten processor group counts per layer.
void ComposeProcessorGroups(FmoDeckRun& r);

// The integrals are stored (conventional SCF with $INTGRL): 20 million words
// per core or more, "DIRSCF" unchecked and no DFTB.
bool ConventionalScf(const FmoDeckRun& r);
// A $DFT group is written: a functional in either layer, or else a Grimme
// dispersion correction alone.
bool WantsDft(const FmoDeckRun& r);
// $BASIS carries the DFTB case: a DFTB item, whatever the basis boxes show.
bool WritesDftb(const FmoDeckRun& r);

// The atoms (from 1) that no connectivity record holds, in order: one pass
// over the records; the first of them, 0 when every atom has one.
std::vector<int> IsolatedAtoms(const Molecule& m);
int FirstIsolatedAtom(const Molecule& m);
// The question of $FMOPRP about `atoms` (isolated, at least one): the
// question's line, then their count and the first five by number and element.
std::string IsolatedAtomsQuestion(const Molecule& m, const std::vector<int>& atoms);

}  // namespace vx
