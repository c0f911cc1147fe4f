/*
 * Scans the lines of a quantum chemistry output for two independent results: the atom lines of a
 * geometry table, and the orbital energies with their symmetry labels. Both entry points first ask
 * HasGamessMark whether the text is a recognised output; without the mark they return messages but
 * no data. Headings are located by text search, and values are then cut from fixed columns at
 * fixed line offsets from them. Nothing is shared between the two calls, so their order is free.
 */
#include "io/CubeOrbitalOutput.h"

#include <cmath>
#include <string_view>

namespace vx {

namespace {

constexpr size_t npos = std::string::npos;

// An index past the end yields an empty line, so offsets added to a heading can run off a
// truncated file; an energy read there then fails to parse and is reported.
const std::string& At(const StringList& l, size_t k) {
    static const std::string empty;
    return k < l.size() ? l[k] : empty;
}

size_t First(const StringList& l, std::string_view text, size_t from = 0) {
    for (size_t k = from; k < l.size(); ++k)
        if (ContainsText(l[k], text)) return k;
    return npos;
}

size_t Last(const StringList& l, std::string_view text) {
    for (size_t k = l.size(); k-- > 0;)
        if (ContainsText(l[k], text)) return k;
    return npos;
}

bool HasGamessMark(const StringList& l) {
    for (const auto& line : l)
        if (ContainsText(line, "EXECUTION OF PC GAMESS BEGUN") || ContainsText(line, "EXECUTION OF GAMESS BEGUN") ||
            ContainsText(line, "EXECUTION OF FIREFLY BEGUN"))
            return true;
    return false;
}

// Recognises the label line under a row of energies: the first 10 characters blank and a symmetry
// letter at index 21, where the first orbital's label stands.
bool SymmetryLine(std::string_view line) {
    if (line.size() < 22 || !TrimView(line.substr(0, 10)).empty()) return false;
    const char c = line[21];
    return c == 'A' || c == 'B' || c == 'E' || c == 'T' || c == 'F';
}

}  // namespace

CubeOutputGeometry ReadCubeOutputGeometry(const StringList& output) {
    CubeOutputGeometry g;
    const bool mark = HasGamessMark(output);
    if (const size_t b = First(output, "BASIS OPTIONS"); b != npos)
        for (size_t k : {b + 3, b + 4})
            for (std::string_view t : {"1", "2", "3", "T"})
                if (ContainsText(At(output, k), t)) g.PolDiffuse = true;
    if (g.PolDiffuse) g.Log.push_back("*** There is polarization or diffuse function.");
    const size_t failure = Last(output, "FAILURE TO LOCATE");
    if (failure != npos) g.Log.push_back(output[failure]);
    size_t start = npos;
    // The last table wins here, since an output can print one per geometry step; the Bohr table is
    // a fallback with a different heading height, 2 lines instead of 3.
    if (const size_t f = Last(output, "COORDINATES OF"); f != npos) {
        start = f + 3;
    } else if (const size_t b = First(output, "COORDINATES (BOHR)"); b != npos) {
        start = b + 2;
        g.FromBohrTable = true;
    }
    if (mark && start != npos && failure == npos) {
        // The first line is taken even when blank; from the second on, a blank line ends the
        // table.
        for (size_t k = start; k < output.size() && (k == start || !TrimView(output[k]).empty()); ++k)
            g.Geometry.push_back(output[k]);
    } else if (!mark) {
        g.Log.push_back("Warning: Loaded file is not a GAMESS Output!");
    } else if (start == npos) {
        g.Log.insert(g.Log.end(), {"Reading the corresponding GAMESS Output", "to get Molecular Geometry.",
                                   "Warning: There is no geometry data!"});
    }
    return g;
}

// Returns true with empty lists when there is no listing or no basis size; false is kept for an
// unreadable energy, and `out` then still holds the values read before it.
bool ReadCubeOutputEnergies(const StringList& output, bool uhf, CubeOutputEnergies& out, std::string& why) {
    out = {};
    const bool mark = HasGamessMark(output);
    // Program kind, from the first lines.
    bool kind = false;
    // The first matching line among the first 37 decides; without a match GamessUS keeps its
    // default of true, which selects the columns and the basis heading used below.
    for (size_t k = 0; k < 37 && k < output.size() && !kind; ++k) {
        if (ContainsText(output[k], "WinGamess")) {
            out.GamessUS = true;
            out.Log.push_back("*** WinGamess Output ***");
            kind = true;
        } else if (ContainsText(output[k], "Firefly")) {
            out.GamessUS = false;
            out.Log.push_back("*** Firefly Output ***");
            kind = true;
        } else if (ContainsText(output[k], "PC GAMESS")) {
            out.GamessUS = false;
            out.Log.push_back("*** PC GAMESS Output ***");
            kind = true;
        }
    }
    if (!kind) out.Log.push_back("*** GAMESS (US) Output ***");
    size_t header = npos;
    // Walks backwards and stops at the first hit, so the last listing in the file is used.
    for (size_t k = output.size(); k-- > 0 && header == npos;)
        if (ContainsText(output[k], "MOLECULAR ORBITALS") || output[k].find("          EIGENVECTORS") != npos ||
            ContainsText(output[k], "OPTIMIZED ORBITALS"))
            header = k;
    if (header != npos && (ContainsText(output[header], "MCHF") || ContainsText(output[header], "MCSCF")))
        out.Log.push_back("*** MCSCF calculation ***");
    if (!mark) {
        out.Log.push_back("Warning: Loaded file is not a GAMESS Output!");
        if (header == npos)
            out.Log.insert(out.Log.end(), {"Reading the corresponding GAMESS Output", "to get Molecular Orbital energy.",
                                           "Warning: There is no MO data!"});
        return true;
    }
    // Electron count less the ECP core electrons.
    int core = 0;
    if (const size_t e = First(output, "THE ECP RUN REMOVES"); e != npos) {
        const auto n = ParseInt(Trim(ColView(output[e], 22, 25)));
        if (n) core = *n;
    }
    const int first = out.GamessUS ? 49 : 40;
    int basis = 0;
    for (const auto& line : output) {
        const bool functions = out.GamessUS ? ContainsText(line, "NUMBER OF CARTESIAN GAUSSIAN BASIS FUNCTIONS")
                                            : ContainsText(line, "TOTAL NUMBER OF BASIS FUNCTIONS");
        // A later match overrides an earlier one, while an unreadable number keeps the value
        // already held.
        if (functions) basis = StrToIntDef(Trim(ColView(line, first, first + 3)), basis);
        if (ContainsText(line, "NUMBER OF ELECTRONS"))
            out.Electrons = StrToIntDef(Trim(ColView(line, first, first + 3)), out.Electrons);
        if (ContainsText(line, "(BETA )")) break;
    }
    out.Electrons -= core;
    if (header == npos || basis <= 0) return true;

    // Blocks of five orbitals: an energy line, its symmetry line, a line per
    // basis function and two more.
    const size_t alpha = header + (uhf ? 6 : 4);
    size_t full = 0, partial = 0;
    for (size_t k = alpha + 1; k < output.size(); ++k) {
        if (SymmetryLine(output[k])) {
            // Energies take 11 characters each after a 15 character margin: 70 is a full row of
            // five, and 48 gives (48 - 15) / 11 = 3 orbitals in the last block.
            const size_t len = output[k - 1].size();
            if (len == 70) ++full;
            else if (len == 59 || len == 48 || len == 37 || len == 26) partial = (len - 15) / 11;
        }
        // Stops before the beta listing, whose blocks would otherwise be counted too; beta is read
        // with the alpha counts.
        if (ContainsText(output[k], "BETA")) break;
    }
    const size_t stride = size_t(basis) + 4;
    auto readListing = [&](size_t energyLine) {
        // The pass with b == full reads the shorter last block, and does nothing when partial is
        // 0.
        for (size_t b = 0; b <= full; ++b)
            for (size_t j = 0; j < (b < full ? 5 : partial); ++j) {
                // With 20 basis functions the stride is 24, so the third block's energy line lies
                // 48 lines below the first.
                const size_t k = energyLine + b * stride;
                const int c = 16 + 11 * int(j);
                const auto e = ParseFloat(Trim(ColView(At(output, k), c, c + 10)));
                if (!e || !std::isfinite(*e)) {
                    // Numbering starts at 1 in each listing: b = 1, j = 1 is orbital 7.
                    why = "the energy of orbital " + IntToStr(int64_t(b * 5 + j) + 1) + " (line " +
                          IntToStr(int64_t(k) + 1) + ") is not a number";
                    return false;
                }
                out.Energy.push_back(*e);
                out.Symmetry.push_back(Trim(ColView(At(output, k + 1), c, c + 10)));
            }
        return true;
    };
    if (!readListing(alpha)) return false;
    // Beta values are appended after the alpha ones; a missing beta heading leaves the alpha set
    // alone and still succeeds.
    if (uhf)
        if (const size_t beta = Last(output, "**** BETA SET"); beta != npos && !readListing(beta + 3)) return false;
    return true;
}

}  // namespace vx
