#pragma once
// Made-by-hand excerpts of probe-atom outputs (no Gaussian NBO or Firefly NEDA
// output is at hand): steric lines, 80-character donor-acceptor lines and
// NEDA summaries with their values at the columns the programs print them,
// and a results folder written from them.
#include <array>
#include <filesystem>
#include <string>

#include "TestSupport.h"
#include "common/FileText.h"
#include "common/Text.h"

namespace vxtest {

// `text` written into `line` from column `col` (1-based), padding with blanks.
inline std::string ProbeResultAt(std::string line, int col, const std::string& text) {
    if (line.size() < size_t(col - 1 + text.size())) line.resize(size_t(col - 1 + text.size()), ' ');
    line.replace(size_t(col - 1), text.size(), text);
    return line;
}

// A steric summary line whose columns 34-42 hold `field` (right-aligned).
inline std::string StericLine(const std::string& field) {
    const std::string nine = field.size() < 9 ? std::string(9 - field.size(), ' ') + field : field;
    return ProbeResultAt(" Total steric exchange energy:", 34, nine) + " kcal/mol";
}

// An 80-character donor-acceptor line with energy `e` in columns 55-64.
inline std::string DonorAcceptorLine(double e) {
    const std::string head = "    1. BD (   1) C   1 - H   2       /  12. RY*(   1) H   5";
    std::string l = head.substr(0, 54);
    l.resize(54, ' ');
    l += vx::FormatFixed(e, 10, 2) + "    0.50   0.182";
    return l;
}

// The values of one made NEDA summary, in the component order CT, ES, POL,
// XC, DEF1, DEF2, EL, CORE, SE1, SE2, E, written at their columns; a field
// given as text (asterisks) replaces its number.
struct NedaFields {
    std::array<std::string, 11> Text;
    bool United = false, Broken = false;
};
inline NedaFields NedaValues(const std::array<double, 11>& v) {
    NedaFields f;
    const std::array<int, 11> widths = {9, 9, 9, 9, 9, 9, 11, 11, 7, 7, 9};
    for (size_t c = 0; c < v.size(); ++c) f.Text[c] = vx::FormatFixed(v[c], widths[c], 2);
    return f;
}
inline vx::StringList NedaSummaryLines(const NedaFields& f) {
    vx::StringList l(18, std::string(80, ' '));
    l[0] = " Natural Energy Decomposition Analysis (Summary):";
    l[2] = "                                                   Component       Energy  SE";
    const std::array<int, 6> rows = {5, 6, 7, 8, 9, 10};
    const std::array<const char*, 6> names = {"Charge transfer", "Electrostatic", "Polarization", "Exchange",
                                              "Deformation", "Deformation"};
    for (size_t c = 0; c < rows.size(); ++c) l[size_t(rows[c])] = ProbeResultAt("    " + std::string(names[c]), 63, f.Text[c]);
    l[9] = ProbeResultAt(" 1." + l[9].substr(3), 73, f.Text[8]);
    l[10] = ProbeResultAt((f.United ? " 1." : " 2.") + l[10].substr(3), 73, f.Text[9]);
    if (f.Broken) l[11] = " 3.  Deformation of unit 3";
    l[12] = ProbeResultAt("    Total interaction", 63, f.Text[10]);
    l[15] = ProbeResultAt(" Electrical (EL)", 26, f.Text[6]);
    l[17] = ProbeResultAt(" Core (CORE)", 26, f.Text[7]);
    return l;
}

// A results folder: "Vexil.ver" from the vertices, the list file naming
// outputs 1 .. listLines with `inputExt`, and the inputs themselves (older
// than any output written afterwards).
inline void WriteProbeFolder(const std::filesystem::path& dir, const std::vector<std::array<double, 3>>& vertices,
                             const std::string& listName, int listLines, const std::string& inputExt) {
    vx::StringList ver, list;
    for (const auto& v : vertices) ver.push_back(vx::Format("%9.3f %9.3f %9.3f", {v[0], v[1], v[2]}));
    vx::SaveLines(dir / "Vexil.ver", ver);
    for (int k = 1; k <= listLines; ++k) {
        list.push_back(vx::IntToStr(k) + inputExt);
        vx::SaveLines(dir / list.back(), {"input " + vx::IntToStr(k)});
        std::filesystem::last_write_time(dir / list.back(),
                                         std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    }
    vx::SaveLines(dir / listName, list);
}

}  // namespace vxtest
