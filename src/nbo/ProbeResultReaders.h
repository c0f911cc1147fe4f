#pragma once
// Readers of a probe-atom results folder: the vertex file "Vexil.ver", the
// values taken from each output (the total steric exchange energy, the
// donor-acceptor sums between the target, unit 1, and the probe, unit 2, and
// the NEDA summary of Firefly), and the loading of one output. Pure over
// lines, except the loader, which also checks the output against its input.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/Text.h"
#include "nbo/ProbeFiles.h"

namespace vx {

class Log;

inline constexpr const char* kNoVertexFile = "No Vexil.ver found.";
inline constexpr const char* kStericPattern = "Total steric exchange energy:";
inline constexpr const char* kUnit1ToUnit2 = "from unit  1 to unit  2";
inline constexpr const char* kUnit2ToUnit1 = "from unit  2 to unit  1";
inline constexpr const char* kNedaSummaryHeader = "Natural Energy Decomposition Analysis (Summary):";
inline constexpr const char* kNedaInvalid = "deletion energy is invalid";

// The probe positions, one per line of the vertex file.
struct ProbeVertices {
    std::vector<double> X, Y, Z;
    size_t Count() const { return X.size(); }
};

// Every line must hold three numbers separated by blanks (the writer's
// "%9.3f %9.3f %9.3f", a wider coordinate included). False on the first line
// that does not, with `why` naming it (1-based).
bool ParseVertexLines(const StringList& lines, ProbeVertices& out, std::string& why);

// The last line holding "Total steric exchange energy:": columns 34-42 with
// the blanks removed. `Line` is 1-based; `Bad` when that text is no number.
struct StericReading {
    bool Found = false;
    bool Bad = false;
    int Line = 0;
    std::string Text;
    double Value = 0;
};
StericReading StericValue(const StringList& lines);

// After the last line holding `pattern`, the lines that are exactly 80
// characters long, summed over their columns 55-64. `OddWidth` is the width
// of the line right after the pattern when it is neither empty nor 80 wide
// (the sum is then 0). `Bad` names the line (1-based) whose field is no number.
// `Cut` when the block runs to the end of the output, which closes no block:
// the sum is of the `Rows` lines before the cut.
struct DonorAcceptorReading {
    bool Found = false;
    double Sum = 0;
    size_t OddWidth = 0;
    int BadLine = 0;
    bool Cut = false;
    size_t Rows = 0;
};
DonorAcceptorReading DonorAcceptorSum(const StringList& lines, std::string_view pattern);

// The eleven NEDA components, in the order of the component choice.
enum NedaComponent { kNedaCT, kNedaES, kNedaPOL, kNedaXC, kNedaDEF1, kNedaDEF2, kNedaEL, kNedaCORE, kNedaSE1,
                     kNedaSE2, kNedaE, kNedaComponentCount };
// The radio items, in that order.
const std::array<const char*, kNedaComponentCount>& NedaComponentCaptions();

// The last NEDA summary of a Firefly output. Without a summary, or when the
// probe was united with the target, the target was broken or the deletion
// energy is invalid, every component is 0. A field of asterisks is too large
// and read as 0. `BadLine` (1-based) names a field that is no number.
struct NedaReading {
    bool Summary = false;
    bool Invalid = false, United = false, Broken = false, TooLarge = false;
    std::array<double, kNedaComponentCount> Values{};
    int BadLine = 0;
};
NedaReading NedaSummary(const StringList& lines);

// Loads the output of vertex k ("<k>.out" in `folder`) into `lines`. False
// when it is missing or cannot be read, and also when it is older than its
// input "<k><inputExt>": an output left from an earlier run of other
// positions, which gets one worksheet line.
bool LoadProbeOutput(const std::filesystem::path& folder, int k, std::string_view inputExt, StringList& lines,
                     Log& log);

}  // namespace vx
