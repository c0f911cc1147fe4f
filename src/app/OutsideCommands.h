#pragma once
// The main-menu commands that open the windows of the outside programs
// (Gaussian, ONIOM and SIMOMM layers, NBO/NEDA/PAA, the AMBER and NBO
// utilities, the completion of missing hydrogens). Each runs its guards and
// computes what its window opens with; the windows themselves are built by
// the areas of those programs and reached by form name.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "prep/MissingHydrogens.h"
#include "common/Text.h"
#include "inputs/GaussianInput.h"
#include "inputs/OniomLayers.h"

namespace vx {

struct Session;

// The keyword memos of "NBO/NEDA/PAA (Probe Atom Analysis)" (TForm145): the
// non-empty lines of FireflyLines and of AdditionalLines.
struct NedaPrefill {
    StringList FireflyKeywords, AdditionalKeywords;
};
NedaPrefill MakeNedaPrefill(const Session& s);
inline constexpr const char* kNedaNeedsSurface = kProbeNeedsSurfaceFirefly;

// "Completion of Missing Hydrogen" (TForm114): its count label and check box
// (MakeMissingHPrefill, with the window in build/).

void Gaussian1Click(Session& s);
void ONIOMLayers1Click(Session& s);
void SIMOMMLayers1Click(Session& s);
void NEDAPAA1Click(Session& s);
// Calculations > "MSMS": with a model built, opens "Molecular Surface
// Calculation Options" (Form14, one at a time) and disables the item.
void Msms1Click(Session& s);
// Tools > Viewers > "ElDens and ElPot Viewer".
void ElDensandElPot1Click(Session& s);
void CompleteMissingH1Click(Session& s);
// The plain openers: Gaussian Utilities (Form37), TINKER-MM Input File Maker
// (Form60), Gaussian/AMBER Utility (Form143), the Gaussian NBO/PAA (Form144)
// and Firefly NEDA/PAA (Form146) visualisers.
void GaussianUtilities1Click(Session& s);
void AMBERInputFileMaker1Click(Session& s);
void GaussianAMBERUtility1Click(Session& s);
void NBOonSESUtilities1Click(Session& s);
void FireflyNEDAPAAUtility1Click(Session& s);

}  // namespace vx
