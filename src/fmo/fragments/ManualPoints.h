#pragma once
// Fractioning points set by hand on an FMO control panel: bond points defined,
// undefined and exchanged from the two atom boxes (typed, or filled by clicks
// in the view), and the non-bonded points that only go into $FMOBND, with
// their ".nbf" file. Every operation works on the panel it is given.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/Text.h"

namespace vx {

class FmoPanelForm;
struct PanelActions;

// The manual-point buttons of a profile row.
void AddManualPointActions(PanelActions& actions);

// "Define" of "  Manual Definition  " (also a bond clicked in the view): the
// pair of the boxes is checked and defined, or undefined when it is defined.
void ManualDefineFP(FmoPanelForm& f);
// "Undefine".
void ManualUndefineFP(FmoPanelForm& f);
// "Exchange": a defined pair is defined the other way round; otherwise the
// boxes are swapped.
void ExchangeFP(FmoPanelForm& f);

// The four buttons of the non-bonded points: "Define", "Undefine",
// "Load NBF File", "Save As NBF File".
void DefineNonBondedFP(FmoPanelForm& f);
void UndefineNonBondedFP(FmoPanelForm& f);
void LoadNbfFile(FmoPanelForm& f);
void SaveNbfFile(FmoPanelForm& f);

// ---- the pair text and the ".nbf" file ------------------------------------------

// "%10d%10d".
std::string PairText(int bda, int baa);
// The two atoms of a pair line: columns 1 to 10 and 11 to 20, trimmed, as
// whole numbers (text after column 20 is ignored); none when either is not.
std::optional<std::pair<int, int>> PairOfLine(std::string_view line);

// The ".nbf" file of the records (CR LF after every line).
std::string NbfFileText(const StringList& records);

// A ".nbf" file read: its records as written, their atoms, or why it is refused.
struct NbfContent {
    enum class Outcome { Records, NotNbf, BadRecord } Result = Outcome::NotNbf;
    StringList Records;
    std::vector<std::pair<int, int>> Pairs;
    std::string BadLine;  // the first record whose numbers are not atoms 1..atomCount
};
NbfContent ReadNbf(const StringList& lines, int atomCount);

}  // namespace vx
