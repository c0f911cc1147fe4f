#pragma once
// Gaussian frequency outputs: Tools > Load Gaussian > "Output for Normal
// Mode Vib.". From the first "Harmonic frequencies" section, the frequency,
// IR intensity, Raman activity, rotatory strength and displacements of every
// normal mode, laid on the molecule of the job step that computed them: its
// last orientation block before the section (a standard or Z-matrix one where
// the step prints one). A later step of the same file (another molecule, or
// the same atoms in another order) is no part of it. Each row of a mode block
// is held to the atom it is laid on, by its number and its atomic number.
//
// The value rows are read as the numbers after their "--"; a block holds as
// many modes as its frequency row prints. A high-precision section
// ("Frequencies ---", Freq=HPModes) is passed over for the ordinary one.
// The displacements are fixed columns of six characters, two columns further
// right in Gaussian 09 and 16 outputs.
//
// The whole output is parsed before anything changes: a missing block, a row
// past the end of the file or a field that is no number is named with its
// line in the worksheet, and the model and the tables stay as they were. A
// value row printed as asterisks (a value too wide for its field) gives one
// worksheet line for each kind of value, naming its modes.
#include <string>
#include <string_view>
#include <vector>

#include "common/Text.h"
#include "gamess/VibrationTables.h"
#include "results/readers/OutputFrame.h"

namespace vx {

struct Session;

// The version line of a Gaussian output: the first line that names
// "Gaussian 03:"/"Gaussian 98:" (Older), "Gaussian 09:"/"Gaussian 16:"
// (Standard, the newer column layouts) or "Gaussian 94:"/"Gaussian 90:"
// (Oldest, with its worksheet line).
enum class GaussianVersion { None, Older, Standard, Oldest };
GaussianVersion FindGaussianVersion(const std::vector<std::string_view>& lines);
inline constexpr const char* kOldestGaussianLine = "### Gaussian 90 and 94 are not fully supported. ###";

// The atoms of the orientation block whose header is line `header`: the rows
// from five lines below it up to the dashed line ("-" x 22) that ends them,
// atomic number in columns 13-19, X, Y, Z in 35-46, 47-58, 59-70 (Angstrom),
// and with `numbers` the atomic number of each atom kept. False with `why`
// naming the line when the block is cut or a field is no number.
bool ParseGaussianOrientationBlock(const std::vector<std::string_view>& lines, size_t header, OutputAtoms& atoms,
                                   std::string& why, std::vector<int>* numbers = nullptr);

// What a frequency output holds.
struct GaussianModesRead {
    enum class Outcome { Read, NotGaussian, NoFrequencies, Unusable };
    Outcome Result = Outcome::Unusable;
    GaussianVersion Version = GaussianVersion::None;
    bool Stationary = false;  // an orientation block was found
    StringList Notes;         // worksheet lines up to the model's change, in order
    OutputAtoms Atoms;        // the frequency job step's orientation block
    VibrationTables Modes;    // the per-mode tables and the displacements [mode][atom]
    StringList After;         // worksheet lines after the model's change (imaginary frequencies)
    std::string Error;        // Unusable: the worksheet line naming the place
};

// Parses a whole frequency output.
GaussianModesRead ReadGaussianNormalModes(std::string_view text);

// The reader (the frame's dialog first).
void LoadGaussianOutput4NormalMode(Session& s);

}  // namespace vx
