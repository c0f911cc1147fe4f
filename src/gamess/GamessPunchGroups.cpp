/*
 * Takes the last $HESS or $VEC group out of a punch file the user picks and holds it in s.Gamess.
 * Both menu handlers share one path and differ only in the PunchGroupKind they pass, whose member
 * pointers choose the fields to fill. The group is cut out and, for $VEC, its orbitals counted
 * before the held lines are replaced, so a failed check leaves them untouched.
 */
#include "gamess/GamessPunchGroups.h"

#include <exception>
#include <string>

#include "session/Session.h"
#include "common/FileText.h"
#include "gamess/ResultFrame.h"

namespace vx {

// Searches backwards, so the first hit is the last group. If that one has no "$END" the result is
// none; an earlier complete group is not used instead.
std::optional<StringList> LastPunchGroup(const StringList& lines, std::string_view marker) {
    size_t start = lines.size();
    while (start > 0) {
        --start;
        if (ContainsText(lines[start], marker)) {
            for (size_t end = start; end < lines.size(); ++end)
                if (ContainsText(lines[end], "$END"))
                    return StringList(lines.begin() + std::ptrdiff_t(start), lines.begin() + std::ptrdiff_t(end) + 1);
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Labels have two columns, so orbital 100 shows as "0" and 101 as "1". An orbital's coefficients
// span several lines with the same label, hence runs are counted, not lines. One run of "0" and a
// last label of 5 give 105; a group ending on orbital 100 gives 100 + 0.
std::optional<int> VecGroupOrbitalCount(const StringList& group) {
    if (group.size() < 2) return std::nullopt;
    int runs = 0;
    bool inRun = false;
    for (const std::string& line : group) {
        const bool zero = Trim(Col(line, 1, 2)) == "0";
        if (zero && !inRun) ++runs;
        inRun = zero;
    }
    const std::optional<int> last = ParseInt(Trim(Col(group[group.size() - 2], 1, 2)));
    if (!last) return std::nullopt;
    return 100 * runs + *last;
}

namespace {

struct PunchGroupKind {
    const char* Title;
    const char* Marker;
    const char* Missing;
    const char* NotFound;
    StringList GamessState::*Lines;
    bool GamessState::*Loaded;
};

const PunchGroupKind kHess{"Get $HESS group from GAMESS Punch", "$HESS",
                           "Warning: File does not exist : GAMESS Punch for $HESS group",
                           "Warning: NO $HESS group found.", &GamessState::HessGroupLines,
                           &GamessState::HessGroupLoaded};
const PunchGroupKind kVec{"Get $VEC group from GAMESS Punch", "$VEC",
                          "Warning: File does not exist : GAMESS Punch for $VEC group",
                          "Warning: NO $VEC group found.", &GamessState::VecGroupLines, &GamessState::VecGroupLoaded};

// Reads the chosen punch file and holds its last group of the kind. A $VEC
// group is held only together with its orbital count.
void ReadGroup(Session& s, const PunchGroupKind& k) {
    GamessState& g = s.Gamess;
    const std::string path =
        s.prompt().OpenFileName(k.Title, "Firefly and WinGamess Punch(*.pun, *.dat)|*.pun;*.dat||All (*.*)|*.*",
                                s.Set.Gamess);
    if (path.empty()) return;
    s.Load.CurrentFileName = path;
    if (s.Verbose()) s.log.Add("GAMESS Punch: " + path);
    if (!FileExists(path)) {
        s.log.Add(k.Missing);
        return;
    }
    g.PunchLines.clear();
    if (!LoadLines(path, g.PunchLines)) {
        s.log.Add("Warning: Cannot read file : " + path);
        return;
    }
    std::optional<StringList> group = LastPunchGroup(g.PunchLines, k.Marker);
    if (!group) {
        s.log.Add(k.NotFound);
        return;
    }
    std::optional<int> norb;
    // The member pointer tells the kinds apart; norb stays empty for $HESS, which the test further
    // down relies on.
    if (k.Lines == &GamessState::VecGroupLines) {
        norb = VecGroupOrbitalCount(*group);
        if (!norb) {
            s.log.Add("Warning: The number of orbitals of the $VEC group cannot be read.");
            return;
        }
    }
    g.*k.Lines = std::move(*group);
    g.*k.Loaded = true;
    if (!norb) {
        s.log.Add("*** $HESS group was successfully retrieved. ***");
        return;
    }
    g.VecGroupNorb = std::to_string(*norb);
    s.log.Add("*** $VEC group was successfully retrieved. ***");
    s.log.Add("Number of orbitals : " + g.VecGroupNorb);
}

void GetPunchGroup(Session& s, const PunchGroupKind& k) {
    // Cleared before the dialog opens, so a cancelled or failed reading leaves the flag false even
    // though the earlier lines remain.
    s.Gamess.*k.Loaded = false;
    try {
        ReadGroup(s, k);
    } catch (const std::exception&) {
        // A failure on the way ends the reading quietly; the earlier group stays.
    }
    CloseResultReader(s);
}

}  // namespace

void GetHESSgroupfromGAMESSPunchpun1Click(Session& s) { GetPunchGroup(s, kHess); }

void GetVECgroupMolecularOrbitalfromGAMESSPunchpun1Click(Session& s) { GetPunchGroup(s, kVec); }

}  // namespace vx
