#pragma once
// The DFTB parameter files of a deck, shared by the GAMESS dialog's composer
// and the FMO panels' writer: the parameter folder chosen by the DFTB list's
// item, and the $DFTBSK group naming the Slater-Koster file of every ordered
// pair of the model's elements.
#include <string>

#include "common/Text.h"

namespace vx {

struct Molecule;
struct Settings;

// Item 1..4 of a DFTB list stands for the folder setting DFTBpath1..4, which
// becomes the selected folder; any other item keeps the folder as it was.
void SelectDftbParamFolder(std::string& folder, int item, const Settings& set);

// The element symbols of the model's atoms, each once, in the order first met.
StringList DftbElements(const Molecule& m);

// " $DFTBSK", one line per ordered pair (A, B) of `elements` (A = B included)
// naming folder + separator + "A-B.skf" ("/" with `linux`, else "\"), " $END".
// An empty folder would make every file name absolute or drive-relative:
// std::runtime_error asks for the folder instead and nothing is appended.
void AppendDftbSkGroup(StringList& deck, const StringList& elements, const std::string& folder, bool linux);

}  // namespace vx
