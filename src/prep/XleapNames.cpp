/*
 * Renames digit-first hydrogen names in PDB lines and saves the result as a new file. XleapLine
 * converts a single line with a table picked by residue name; one ConvertAtomNameField4Xleap runs
 * it over a list of lines and logs notes, and the other wraps that in the input and output
 * dialogs. The form's button starts one such run and then closes the window. Without an ATOM line,
 * or when a dialog is cancelled, nothing is written.
 */
#include "prep/XleapNames.h"

#include <algorithm>
#include <exception>

#include "common/Log.h"
#include "session/Session.h"

namespace vx {

namespace {

struct XleapRename {
    const char* from;
    const char* to;
};

// Each pair of digits moves up by one, 1 to 2 and 2 to 3. Names are compared over all four
// columns, so the trailing blank is part of the match.
constexpr XleapRename kXleapBeta[] = {{"1HB ", "2HB "}, {"2HB ", "3HB "}};
constexpr XleapRename kXleapGamma[] = {{"1HB ", "2HB "}, {"2HB ", "3HB "}, {"1HG ", "2HG "}, {"2HG ", "3HG "}};
constexpr XleapRename kXleapDelta[] = {{"1HB ", "2HB "}, {"2HB ", "3HB "}, {"1HG ", "2HG "},
                                       {"2HG ", "3HG "}, {"1HD ", "2HD "}, {"2HD ", "3HD "}};
constexpr XleapRename kXleapEpsilon[] = {{"1HB ", "2HB "}, {"2HB ", "3HB "}, {"1HG ", "2HG "}, {"2HG ", "3HG "},
                                         {"1HD ", "2HD "}, {"2HD ", "3HD "}, {"1HE ", "2HE "}, {"2HE ", "3HE "}};
constexpr XleapRename kXleapAlpha[] = {{"1HA ", "2HA "}, {"2HA ", "3HA "}};
// These names fill all four columns, so the "1HG " entries of the other tables could not match
// them.
constexpr XleapRename kXleapIle[] = {{"1HG1", "2HG1"}, {"2HG1", "3HG1"}};

struct XleapRow {
    const XleapRename* begin;
    const XleapRename* end;
};

template <size_t N>
constexpr XleapRow XleapRowOf(const XleapRename (&r)[N]) {
    return {r, r + N};
}

XleapRow XleapRowFor(std::string_view residue) {
    static const std::pair<const char*, XleapRow> rows[] = {
        {"GLY", XleapRowOf(kXleapAlpha)},   {"SER", XleapRowOf(kXleapBeta)},    {"LEU", XleapRowOf(kXleapBeta)},
        {"CYS", XleapRowOf(kXleapBeta)},    {"PHE", XleapRowOf(kXleapBeta)},    {"TYR", XleapRowOf(kXleapBeta)},
        {"ASN", XleapRowOf(kXleapBeta)},    {"ASP", XleapRowOf(kXleapBeta)},    {"HIS", XleapRowOf(kXleapBeta)},
        {"TRP", XleapRowOf(kXleapBeta)},    {"GLU", XleapRowOf(kXleapGamma)},   {"MET", XleapRowOf(kXleapGamma)},
        {"GLN", XleapRowOf(kXleapGamma)},   {"ARG", XleapRowOf(kXleapDelta)},   {"PRO", XleapRowOf(kXleapDelta)},
        {"LYS", XleapRowOf(kXleapEpsilon)}, {"ILE", XleapRowOf(kXleapIle)},
    };
    for (const auto& [name, row] : rows)
        if (residue == name) return row;
    // A residue without a row, such as ALA or VAL, gets an empty range, and the loop in XleapLine
    // then does nothing.
    return {nullptr, nullptr};
}

}  // namespace

std::string XleapLine(std::string_view line, bool& his) {
    const std::string_view residue = ColView(line, 18, 20);
    if (residue == "HIS") his = true;
    // From here on the name has its full four characters, which the tests on name[0] and substr(1)
    // need.
    if (line.size() < 16) return std::string(line);
    std::string name(line.substr(12, 4));
    // "1H  " becomes " H1 ", and likewise for 2 and 3, in any residue but U, T and DT. No table
    // has such a name, so the loop below leaves the result alone.
    if (residue != "  U" && residue != "  T" && residue != " DT" && name[0] >= '1' && name[0] <= '3' &&
        name.substr(1) == "H  ")
        name = std::string(" H") + name[0] + " ";
    const XleapRow row = XleapRowFor(residue);
    for (const XleapRename* r = row.begin; r != row.end; ++r)
        if (name == r->from) {
            name = r->to;
            // Only one rename may apply: without the break "1HB " would become "2HB " and then
            // match the next entry and end as "3HB ".
            break;
        }
    std::string out(line.substr(0, 12));
    out += name;
    out += Copy(line, 17, 120);
    return out;
}

XleapRun ConvertAtomNameField4Xleap(const StringList& lines, Log& log) {
    XleapRun run;
    WarnMissingResidueRemarks(log, lines);
    // The record name is compared with both trailing blanks, so a file holding only HETATM atoms
    // is refused.
    if (std::none_of(lines.begin(), lines.end(),
                     [](const std::string& l) { return std::string_view(l).substr(0, 6) == "ATOM  "; })) {
        log.Add("*** No ATOM record to be converted ***");
        return run;
    }
    log.Add("Converting Atom Name Format...");
    // XleapLine sets this but does not clear it, so one HIS anywhere is enough and the notes
    // appear once per run.
    bool his = false;
    run.Text.reserve(lines.size());
    for (const std::string& l : lines) run.Text.push_back(XleapLine(l, his));
    if (his) {
        log.Add("*** Consider proper residue name for HIS ***");
        log.Add("*** HID, HIE or HIP for Xleap/AMBER ***");
    }
    run.Converted = true;
    return run;
}

PdbFileTool ConvertAtomNameField4Xleap(Session& s) {
    PdbFileTool tool{"PDB Atom Name Converter (for Xleap/AMBER)", {}, {}};
    // An exception from reading, converting or writing ends in tool.Fail, so the caller gets a
    // tool back in that case too.
    try {
        const std::optional<StringList> lines = tool.AskInput(s);
        if (!lines) return tool;
        const XleapRun run = ConvertAtomNameField4Xleap(*lines, s.log);
        if (!run.Converted) return tool;
        // Asked only after a successful conversion, so a file without ATOM records brings up no
        // save dialog.
        const std::string path = tool.AskOutput(s, "_CX");
        if (path.empty()) return tool;
        if (tool.Write(s, path, run.Text)) s.log.Add("Done.");
    } catch (const std::exception& e) {
        tool.Fail(s.log, e.what());
    }
    return tool;
}

void XleapForm::Button1Click(Session& s) {
    if (Closed) return;
    // The button is disabled for the length of the run, dialogs included, and the result is kept
    // in LastRun before the form closes.
    Button1Enabled = false;
    LastRun = ConvertAtomNameField4Xleap(s);
    Button1Enabled = true;
    FormClose(s);
}

}  // namespace vx
