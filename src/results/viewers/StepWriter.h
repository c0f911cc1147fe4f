#pragma once
// One step of a path, scan or trajectory table put straight into the model
// arrays: atom positions, the orientation angles and length of every bond
// and, for a trajectory with bonds of its own, the bond list and its count.
// The record text stays as loaded, so the next rebuild returns to it.
#include <vector>

#include "gamess/PathTables.h"
#include "model/FrameState.h"
#include "model/Molecule.h"

namespace vx {

struct TableStep {
    const std::vector<double>*X = nullptr, *Y = nullptr, *Z = nullptr;  // [atom]
    const std::vector<double>*Polar = nullptr, *Azimuth = nullptr;      // [bond], degrees
    const std::vector<double>* Length = nullptr;                        // [bond]
    int Bonds = 0;
    // The step's own bond list (atom numbers from 1); null keeps the model's.
    const std::vector<int>*From = nullptr, *To = nullptr;
};

// Whether the step holds exactly the model's atoms and every bond it names
// (own bonds with both ends among the model's atoms).
bool StepFitsModel(const Molecule& m, const TableStep& p);

// Step k (from 0) of each table; an empty step (which fits no model) where
// the table has no such step. The IRC, trajectory and PES steps carry the
// geometry of the model's `bonds` bonds, an MD step its own bonds.
TableStep IrcStep(const IrcTables& t, int k, int bonds);
TableStep TrajStep(const TrajTables& t, int k, int bonds);
TableStep MdStep(const MdTables& t, int k);
TableStep PesStep(const FrameState& f, int k, int bonds);

// Writes the step; the bond arrays grow to hold its bonds. The caller has
// checked StepFitsModel.
void WriteStep(Molecule& m, const TableStep& p);

}  // namespace vx
