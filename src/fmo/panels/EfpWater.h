#pragma once
// Water for FMO/EFP: "Load Water for EFP" reads the atom records of a solvent
// file into the panel's EFPWaterLines (three records a water, oxygen first),
// and "Reset Water for EFP" drops them. Loaded water and the PCM solvent model
// exclude each other.
#include <string>
#include <string_view>

namespace vx {

class FmoPanelForm;

// The click of Button21: unloads the water when there is any, else asks for a
// file and loads it.
void Button21Click(FmoPanelForm& f);

// The element of a PDB atom record as the water check reads it: the element
// columns 77-78 state, else the first letter of the atom name (columns 13-16);
// upper case, empty when there is neither.
std::string WaterRecordElement(std::string_view record);

}  // namespace vx
