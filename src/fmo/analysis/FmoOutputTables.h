#pragma once
// The readers of a GAMESS FMO output, as pure functions over its lines: the
// FMO version and SCF state, the "Cartesian coordinates for" geometry blocks
// with the optimisation's energy series, the two-body (pair) table in each of
// its four column layouts with the fragment names and Delta Q, the PCM
// monomer terms and the partition analysis. Each fills a fresh
// FmoAnalysisData or fails with a worksheet line that names the output line
// it could not read; nothing of the session is touched.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/Text.h"
#include "fmo/analysis/FmoAnalysis.h"
#include "gamess/GamessOutput.h"

namespace vx {

// The lines of an output that hold anything but numbers. The tables of an
// FMO output are millions of purely numeric rows, and no marker the readers
// look for can be found in such a row, so every marker search runs over these
// lines alone. Indices are those of the output's lines (from 0).
class OutputLandmarks {
public:
    static constexpr size_t npos = std::string::npos;
    explicit OutputLandmarks(const StringList& lines);
    const StringList& Lines() const { return lines_; }
    // The first line at or after `from` holding `needle` (case ignored).
    size_t First(std::string_view needle, size_t from = 0) const;
    // The last line holding `needle`; with `upTo`, the last one at or before it.
    size_t Last(std::string_view needle, size_t upTo = npos) const;
    // The last line holding both texts.
    size_t LastWithBoth(std::string_view a, std::string_view b) const;
    // Every line holding `needle`, in order.
    std::vector<size_t> All(std::string_view needle) const;

private:
    const StringList& lines_;
    std::vector<size_t> text_;
};

// The FMO banner's version lines ("FMO Version = 5.3", or "Probably, FMO
// Version > 5.5" when there is none); Detected55 selects the PCM layout.
struct FmoVersionInfo {
    bool Older = false;
    bool Detected55 = false;
    StringList Log;
};
FmoVersionInfo DetectFmoVersion(const OutputLandmarks& lm);

// "SCF IS UNCONVERGED" without a later "-Monomer SCF converging:" anywhere.
bool FmoScfUnconverged(const OutputLandmarks& lm);

// The "Cartesian coordinates for" blocks: every complete block a step, the
// last one the final geometry; a last block cut by the end of the output is
// dropped with a note. The energy series of the optimisation's step lines.
struct FmoGeometry {
    bool HeaderFound = false;   // the output holds a "Cartesian coordinates for" line
    std::string ConvergedText;  // "*** Geometry optimization converged ***" or empty
    std::vector<GamessStep> Steps;
    StringList Notes;
    StringList Energy, MP2, MaxGrad, RmsGrad;
    std::string Error;  // a field that is not a number, naming the line
};
FmoGeometry ReadFmoGeometry(const OutputLandmarks& lm);

// What the two-body table search found.
struct PairTableRead {
    bool Found = false;    // a two-body table was read into the data
    bool IsPIEDA = false;  // its header names the decomposition terms
    char Layout = 0;       // 'A' .. 'D'
    StringList Notes;      // worksheet lines of the reader
    std::string Error;     // a row or field that does not read, naming the line
};

// The two-body table (the last one of the output), the fragment names of the
// one-body table ("1" ... "N" without one) and Delta Q. The older or newer
// column positions are taken from where the header puts its total; the FMO
// version setting decides only when the header does not tell. False with
// r.Error when the table cannot be read; r.Found false when there is none.
// The layout flags are set in `out` in any case.
bool ReadPairTable(const OutputLandmarks& lm, std::string_view fmoVersionSetting, FmoAnalysisData& out,
                   PairTableRead& r);

// The PCM monomer table into out.FragPCM (already sized to N); `found` when
// the output has one.
bool ReadPcmTable(const OutputLandmarks& lm, bool detected55, FmoAnalysisData& out, bool& found, std::string& error);

// The partition analysis: PANumFrag, PAFragName and PAMatrix; `atomCount`
// rows of its atom table. `found` when the output has one.
bool ReadPartitionAnalysis(const OutputLandmarks& lm, size_t atomCount, FmoAnalysisData& out, bool& found,
                           std::string& error);

// The pair table written back in the GAMESS output layout: banner, the
// model's coordinates, the table in the newer decomposition columns (kcal/mol)
// and the closing banner; `creditLine` is the second line.
struct PiedaAtom {
    std::string Element;
    double X = 0, Y = 0, Z = 0;
};
StringList PiedaFileLines(const FmoAnalysisData& d, const std::vector<PiedaAtom>& atoms, std::string_view creditLine);

}  // namespace vx
