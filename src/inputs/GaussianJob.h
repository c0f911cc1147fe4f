#pragma once
// The Gaussian job file of the loaded molecule: the header line, the Link 0
// commands, the route section, the molecule (title, charge and multiplicity,
// atom lines in the coordinate set that applies; or the stored QST2/QST3
// structures), the connectivity block, the NBO keylist and the further job
// steps. ComposeGaussianJob builds the lines and touches nothing;
// SaveGaussianJob asks for the file and writes them with CR LF line ends.
#include <string>
#include <vector>

#include "common/Text.h"

namespace vx {

struct Molecule;
struct OutsideProgramState;
struct Session;

// The coordinates the atom lines take: the orientation of the last output
// read (a stationary point of exactly this molecule), the stationary point,
// the coordinates as read, or the displayed ones.
enum class GaussianGeometrySet { Orientation, Stationary, Long, Display };
struct GaussianJobGeometry {
    GaussianGeometrySet Set = GaussianGeometrySet::Display;
    const std::vector<double>* X = nullptr;
    const std::vector<double>* Y = nullptr;
    const std::vector<double>* Z = nullptr;
    int Decimals = 6;
};
// The first set that applies; an ONIOM job never takes the stationary point
// alone. Every set taken holds MaxAtmNum entries in each of its arrays.
GaussianJobGeometry ChooseGaussianJobGeometry(const Molecule& m, const std::vector<double>& orientX,
                                        const std::vector<double>& orientY, const std::vector<double>& orientZ,
                                        bool oniom);

// What a job file is composed of: the window's boxes as typed, and the model,
// the ONIOM and QST state and the orientation of the last output it reads.
struct GaussianJobInputs {
    StringList Link0, Route, Title;
    std::string Charge = "0", Multiplicity = "1";
    bool Connectivity = false;
    const Molecule* Mol = nullptr;
    const OutsideProgramState* Outside = nullptr;
    const std::vector<double>* OrientX = nullptr;
    const std::vector<double>* OrientY = nullptr;
    const std::vector<double>* OrientZ = nullptr;
};
// The inputs of the session `s` with empty boxes.
GaussianJobInputs GaussianJobInputsOf(const Session& s);

// What the route asks for (each line counts for the first class it names).
struct GaussianRouteClasses {
    bool Qst2 = false, Qst3 = false, GeomCheck = false, GeomAllCheck = false, NboRead = false, Oniom = false;
};

struct GaussianJob {
    StringList Lines;     // the file's lines, without line ends
    StringList Warnings;  // the message boxes the composition shows, in order
    StringList Log;       // the worksheet lines the save adds
    GaussianRouteClasses Route;
    GaussianJobGeometry Geometry;  // the coordinate set of the atom lines
};
GaussianJob ComposeGaussianJob(const GaussianJobInputs& in);

// The ranges of a typed charge (-kMaxTypedCharge .. kMaxTypedCharge) and
// spin multiplicity (1 .. kMaxTypedMultiplicity) in the input windows.
inline constexpr int kMaxTypedCharge = 999;
inline constexpr int kMaxTypedMultiplicity = 99;

// The charge and multiplicity that the job's charge line takes (the six of
// the layers for an ONIOM route) held to their ranges: the message naming
// the first box out of range, empty when all hold. A save checks them
// before its dialog.
std::string GaussianChargeRefusal(const GaussianJobInputs& in);

// The ONIOM charge and multiplicity line of the ONIOM state: the real system
// and the small model twice, or with three layers the real system, the
// intermediate model twice and the small model three times; "charge  mult"
// pairs three blanks apart.
std::string OniomChargeLine(const OutsideProgramState& o);

// A structure stored for Opt=QST2/QST3: the title lines (at most five), a
// blank line, the charge, four blanks and the multiplicity, one numbered
// atom line per atom that is not a dummy ("Du"), numbered as written, in the
// orientation set of a stationary point of this molecule or else in the
// displayed coordinates, and a blank line.
StringList MakeQstBlock(const GaussianJobInputs& in);
// The element sequence of a stored block's atom lines (the labels without
// their numbers).
StringList QstBlockElements(const StringList& block);

// The save step of "Save as Gaussian Job File ( *.gjf / *.com)": the save
// dialog and the overwrite question, the composition's warnings, the file
// written whole with CR LF line ends (or not at all, with a message). True
// when the file was written: the job and output file names and the Gaussian
// folder are then set and the further steps consumed.
bool SaveGaussianJob(Session& s, const GaussianJobInputs& in);

}  // namespace vx
