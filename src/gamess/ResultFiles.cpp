/*
 * Small helpers for readers of computed results: they pull numbers and tokens out of text lines,
 * find the extremes of a series, remove and write files, and derive the geometry of bonds and of
 * the dipole arrow. They keep no state of their own; results go to the caller's arguments, or to
 * the session for the arrow and the write warning. Bonds and dipole both go through
 * BondOrientation, so they share one convention for length and angles.
 */
#include "gamess/ResultFiles.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "common/FileText.h"
#include "model/Connectivity.h"
#include "session/Session.h"

namespace vx {

bool ColumnNumber(std::string_view line, int first, int last, double& out) {
    const auto v = ParseFloat(TrimView(ColView(line, first, last)));
    // `out` is assigned only after both checks, so the caller's earlier value survives a bad
    // field.
    if (!v || !std::isfinite(*v)) return false;
    out = *v;
    return true;
}

std::string TokenAfter(std::string_view line, size_t pos) {
    while (pos < line.size() && line[pos] == ' ') ++pos;
    size_t end = pos;
    while (end < line.size() && line[end] != ' ') ++end;
    // `pos` may lie past the end of the line, where substr would throw; clamping the start to the
    // line's size gives an empty token instead.
    return Trim(line.substr(std::min(pos, line.size()), end - std::min(pos, line.size())));
}

void SeriesRange(const StringList& list, double& hi, double& lo) {
    if (list.size() < 2) return;
    // Text that is no number counts as 0 and can become an extreme: "3", "x", "5" give hi 5 and lo
    // 0.
    double mx = StrToFloatDef(list[0], 0), mn = mx;
    for (size_t i = 1; i < list.size(); ++i) {
        const double v = StrToFloatDef(list[i], 0);
        if (v > mx) mx = v;
        if (v < mn) mn = v;
    }
    hi = mx;
    lo = mn;
}

void DeleteListedFiles(const std::filesystem::path& folder, std::string_view listName) {
    const std::filesystem::path listPath = folder / std::string(listName);
    StringList old;
    if (!FileExists(listPath) || !LoadLines(listPath, old)) return;
    std::error_code ec;
    for (const auto& name : old) {
        const std::string file = Trim(name);
        // "." and ".." hold no separator but name folders, so they need their own test.
        if (file.empty() || file.find_first_of("/\\") != std::string::npos || file == "." || file == "..") continue;
        // The error_code overload does not throw when a removal fails, so the loop goes on to the
        // next name.
        std::filesystem::remove(folder / file, ec);
    }
}

bool SaveResultFile(Session& s, const std::filesystem::path& path, const StringList& lines) {
    if (SaveLines(path, lines)) return true;
    s.log.Add("Warning: Cannot write file : " + path.string());
    return false;
}

void SetDipoleArrow(Session& s) {
    GamessState& g = s.Gamess;
    SceneState& sc = s.Scene;
    BondOrientation(g.DipoleX, g.DipoleY, g.DipoleZ, sc.DipoleLength, sc.DipoleAngle1, sc.DipoleAngle2);
    g.DipoleArrowWork1 = sc.DipoleOriginX + g.DipoleX;
    g.DipoleArrowWork2 = sc.DipoleOriginY + g.DipoleY;
    g.DipoleArrowWork3 = sc.DipoleOriginZ + g.DipoleZ;
}

void MeasureBonds(const Molecule& m, const std::vector<double>& x, const std::vector<double>& y,
                  const std::vector<double>& z, std::vector<double>& length, std::array<std::vector<double>, 2>& angles) {
    const size_t bonds = size_t(std::max(m.BondCount, 0));
    length.resize(bonds);
    angles[0].resize(bonds);
    angles[1].resize(bonds);
    for (size_t b = 0; b < bonds; ++b) {
        // BondList numbers atoms from 1, the coordinate vectors from 0; the entries must be at
        // least 1 and within those vectors.
        const size_t i = size_t(m.BondList[0][b] - 1), j = size_t(m.BondList[1][b] - 1);
        BondOrientation(x[j] - x[i], y[j] - y[i], z[j] - z[i], length[b], angles[0][b], angles[1][b]);
    }
}

}  // namespace vx
