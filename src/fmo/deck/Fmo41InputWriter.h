#pragma once
// "Make FMO Input" of the FMO 4.1 panel: the writer frame of the 5.x panels
// (fmo/deck/FmoInputWriter.h) over a group table of its own. The 4.1 deck has its
// own control groups, $FMOPRP and $FMO (fewer methods, its own NAODIR and
// MCONV values, one-line $STATPT and $OPTFMO); the hybrid orbital sets, the
// bond rows, the AFO charges, the processor groups, $DATA, $FMOXYZ and
// $EFRAG are the shared composers', $DATA and $FMOXYZ in the 4.1 style.
#include <vector>

#include "fmo/deck/FmoInputWriter.h"

namespace vx {

struct DataGroupStyle;

void Compose41Contrl(FmoDeckRun& r);      // $CONTRL, DFTTYP from either layer
void Compose41Statpt(FmoDeckRun& r);      // " $STATPT NSTEP=200 $END"
void Compose41Scf(FmoDeckRun& r);         // $SCF by MWORDS
void Compose41Optfmo(FmoDeckRun& r);      // one-line $OPTFMO
void Compose41Dft(FmoDeckRun& r);         // $DFT of a DFT layer
void Compose41Dispersion(FmoDeckRun& r);  // $DFT with the dispersion correction alone
void Compose41Pcm(FmoDeckRun& r);         // $PCM, $PCMCAV, $TESCAV
void Compose41Fmoprp(FmoDeckRun& r);      // $FMOPRP
void Compose41Fmo(FmoDeckRun& r);         // $FMO
// "Add Diffuse Functions on Carboxylate" gives the carboxylate atoms of both
// layers basis set 2; each element entry closes with three blanks.
DataGroupStyle DataStyle41(const FmoDeckInputs& f);
void Compose41Data(FmoDeckRun& r);        // $DATA
void Compose41Fmoxyz(FmoDeckRun& r);      // $FMOXYZ

// The 4.1 deck's groups in deck order.
const std::vector<FmoGroupRow>& FmoGroupRows41();

// The click of "Make FMO Input" on the 4.1 panel.
void MakeFmo41Input(FmoDeckInputs& f);

}  // namespace vx
