#pragma once
// The input set of a probe-atom analysis, written into one folder: one input
// per probe point (Gaussian with NBO keywords, or Firefly for NEDA), the list
// of the inputs, the vertex file "Vexil.ver" with the points, and the file
// that runs the set ("Vexil.bcf" for Gaussian, "Vexil_NEDA.bat" for Firefly;
// written, never started). Every file has CRLF line ends and is written whole.
#include <string>
#include <vector>

#include "common/Text.h"
#include "nbo/ProbeFiles.h"
#include "nbo/ProbePositions.h"

namespace vx {

struct Session;

// What a run writes besides the model's atoms.
struct ProbeInputRequest {
    std::string Folder;              // created when missing
    std::vector<ProbePoint> Points;  // point k (from 1) is input k
    std::string Probe;               // the probe's element symbol
    std::string Title;               // the title of input k is this text followed by k
    // Gaussian inputs.
    StringList Link0;                // the Link 0 lines of the "Gaussian Input" window
    std::string Route, NboKeywords;
    std::string Charge = "0", Multiplicity = "1";
    // Firefly inputs.
    StringList KeywordGroups, AdditionalKeywords;
};


// The Gaussian set: 1.gjf .. N.gjf, "NBOPAA_List.txt", "Vexil.bcf",
// "Vexil.ver". The inputs named by an earlier list in the folder are deleted
// first (only names of the form <number>.gjf; outputs stay). False, with a
// message, when the folder or a file cannot be written.
bool SaveAsNBOPAA(Session& s, const ProbeInputRequest& in);

// The Firefly set: 1.inp .. N.inp, "NEDAPAA_List.txt", "Vexil_NEDA.bat",
// "Vexil.ver"; an earlier list's <number>.inp inputs are deleted first.
bool SaveAsNEDAPAA(Session& s, const ProbeInputRequest& in);

// One atom line of a Gaussian probe input: "%3s%-5d%15.6f%15.6f%15.6f" with
// the element and `label`, or five blanks in place of the number when the
// symbol and the number together reach five characters.
std::string GaussianProbeAtomLine(const std::string& element, int label, double x, double y, double z);

}  // namespace vx
