/*
 * Builds a structure with orbital coefficients, energies and symmetry labels from a punch file and
 * the ".out" file beside it. LoadGamessPunch4MO drives the pass: it measures the last $VEC group,
 * takes the geometry from the output or else from the punch, and parses coefficients and energies
 * into local values. The output lines read for the geometry are searched again for the energies,
 * so the geometry reader must run first, and the punch's NumAO must be known before the energy
 * list can be completed. The orbital tables are written only once CommitResult has succeeded. A
 * separate routine runs the output loader and only adds log lines about the punch.
 */
#include "gamess/GamessOrbitals.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "common/FileText.h"
#include "gamess/GamessOutput.h"
#include "io/LoadFrame.h"
#include "io/LoaderCommon.h"
#include "gamess/ResultFrame.h"
#include "io/StructureImport.h"
#include "session/Session.h"

namespace vx {

namespace {

constexpr size_t npos = std::string::npos;

const ResultReaderParams kVecParams{
    .DialogTitle = "Load new GAMESS Punch File for Molecular Orbitals",
    .Filter = "Firefly and WinGamess Punch(*.pun, *.dat)|*.pun;*.dat||All (*.*)|*",
    .Folder = &Settings::Gamess,
    .FolderOnlyWhenExists = false,
    .FolderFollowsFile = false,
    .HeaderPrefix = "GAMESS Punch: ",
    .MissingMessage = "Warning: File does not exist : GAMESS Punch for MO",
    .Separator = "----------New GAMESS Punch for Molecular Orbitals---------",
    .NoAtomMessage = "MaxAtmNum = 0 : There is no atom.",
};

const ReaderWords kVecWords{
    "GAMESS Punch: ",
    "----------New GAMESS Punch for Molecular Orbitals---------",
    "Warning: File does not exist : GAMESS Punch for MO",
    "Warning: Loaded file does not contain MO data!",
};

constexpr const char* kNoOutput = "Warning: The corresponding GAMESS Output does not exist.";

// Lets callers look at fixed offsets below a found title without testing the end of the file: an
// index past the end gives a shared empty line. Otherwise the reference points into the list and
// lives only as long as it does.
const std::string& LineAt(const StringList& lines, size_t k) {
    static const std::string empty;
    return k < lines.size() ? lines[k] : empty;
}

std::string LineNo(size_t k) { return "line " + IntToStr(int64_t(k) + 1); }

size_t FirstFrom(const StringList& lines, size_t from, std::string_view text) {
    for (size_t k = from; k < lines.size(); ++k)
        if (ContainsText(lines[k], text)) return k;
    return npos;
}

size_t LastWith(const StringList& lines, std::string_view text) {
    for (size_t k = lines.size(); k-- > 0;)
        if (ContainsText(lines[k], text)) return k;
    return npos;
}

// A number in columns first..last (from 1): blanks around it, "." decimal.
bool NumberIn(std::string_view line, int first, int last, double& v) {
    std::string_view f = TrimView(ColView(line, first, last));
    // std::from_chars takes a leading minus but no leading plus, so the plus is dropped first.
    if (!f.empty() && f.front() == '+') f.remove_prefix(1);
    if (f.empty()) return false;
    const auto [p, ec] = std::from_chars(f.data(), f.data() + f.size(), v);
    // The whole field has to be used up, so "1.5x" fails instead of giving 1.5. The finite test is
    // needed because from_chars accepts "inf" and "nan".
    return ec == std::errc() && p == f.data() + f.size() && std::isfinite(v);
}

// The first two columns serve two purposes: the element label of a $DATA atom line and the orbital
// number of a $VEC line.
std::string Label(std::string_view line) { return Trim(ColView(line, 1, 2)); }

// The basis names that have a worksheet name of their own.
std::string BasisLine(const std::string& name) {
    static const std::pair<const char*, const char*> kNames[] = {
        {"STO2", "STO-2G"},   {"STO3", "STO-3G"},   {"STO4", "STO-4G"},   {"STO5", "STO-5G"},
        {"STO6", "STO-6G"},   {"N213", "3-21G"},    {"N214", "4-21G"},    {"N216", "6-21G"},
        {"N314", "4-31G"},    {"N315", "5-31G"},    {"N316", "6-31G"},    {"N3112", "2-311G"},
        {"N3113", "3-311G"},  {"N3114", "4-311G"},  {"N3115", "5-311G"},  {"N3116", "6-311G"},
    };
    // The keys are names as ParseGamessPunch4MO joins them, basis plus count, so "N31" and "6"
    // match as "N316". A name not in the table is shown unchanged.
    for (const auto& [key, shown] : kNames)
        if (name == key) return std::string("BasisSet : ") + shown;
    return "BasisSet : " + name;
}

// Compares the joined punch name ("STO3"), not the worksheet form ("STO-3G"), and needs an exact
// match.
bool LobesPossible(const std::string& basis) {
    return basis == "STO3" || basis == "PM3" || basis == "AM1" || basis == "MNDO" || basis == "MINI";
}

// A line of the orbital listing whose column 22 carries the symmetry labels.
bool SymmetryLine(std::string_view line) {
    if (line.size() < 22) return false;
    // Coefficient rows carry their row number in these columns, so ten blanks keep them from
    // passing as label lines.
    for (size_t c = 0; c < 10; ++c)
        if (line[c] != ' ') return false;
    const char c = line[21];
    return c == 'A' || c == 'B' || c == 'E' || c == 'T' || c == 'F';
}

// A line that titles an orbital listing; count lines such as "TOTAL NUMBER
// OF MOLECULAR ORBITALS = 10" carry the words too and are not titles.
bool ListingTitle(std::string_view line) {
    return (ContainsText(line, "MOLECULAR ORBITALS") || ContainsText(line, "          EIGENVECTORS") ||
            ContainsText(line, "OPTIMIZED ORBITALS")) &&
           line.find('=') == std::string_view::npos;
}

size_t LastTitleBefore(const StringList& lines, size_t end) {
    // The end index itself is not examined, so passing the line of a title or marker finds the
    // title above it.
    for (size_t k = std::min(end, lines.size()); k-- > 0;)
        if (ListingTitle(lines[k])) return k;
    return npos;
}

}  // namespace

// ---- the output -----------------------------------------------------------------

void ParseGamessOutput4Geometry(const std::string& outputPath, bool verbose, OutputGeometry& g, StringList& log) {
    g = {};
    if (verbose && !outputPath.empty()) log.push_back("GAMESS Output: " + outputPath);
    if (!FileExists(outputPath)) {
        if (!outputPath.empty()) log.push_back(kNoOutput);
        return;
    }
    if (!LoadLines(outputPath, g.OutputLines)) {
        log.push_back("Warning: Cannot read file : " + outputPath);
        // Exists stays false as well, so the energy reader stops early and the caller keeps its
        // old output lines.
        g.OutputLines.clear();
        return;
    }
    g.Exists = true;
    const StringList& L = g.OutputLines;
    const bool mark = IsGamessOutputText(L);
    // The test is on text alone: a 1, 2, 3 or T on the third or fourth line below the title sets
    // the flag, be it a function count or a logical switch. Lines past the end read as empty and
    // match nothing.
    if (const size_t b = FirstFrom(L, 0, "BASIS OPTIONS"); b != npos)
        for (size_t k : {b + 3, b + 4})
            for (const char* t : {"1", "2", "3", "T"})
                if (!g.PolDiffuseBasis && ContainsText(LineAt(L, k), t)) g.PolDiffuseBasis = true;
    if (g.PolDiffuseBasis) log.push_back("*** There is polarization or diffuse function.");
    // A search that failed to converge leaves g.Lines empty even when coordinates were found, so
    // the caller falls back on the geometry in the punch.
    const size_t failure = LastWith(L, "FAILURE TO LOCATE");
    if (failure != npos) log.push_back(L[failure]);
    size_t start = npos;
    if (const size_t c = LastWith(L, "COORDINATES OF"); c != npos) {
        // The title is followed by the column titles and a rule of dashes, so the first atom
        // stands three lines below it.
        start = c + 3;
        // Without the rule its first atom would be taken for it.
        if (mark && failure == npos && !IsDashRule(LineAt(L, c + 2))) {
            g.Why = "no rule of dashes under the column titles of line " + IntToStr(int64_t(c) + 2) + ", line " +
                    IntToStr(int64_t(c) + 3) + ": " + TrimRight(LineAt(L, c + 2));
            return;
        }
    } else if (const size_t b = FirstFrom(L, 0, "COORDINATES (BOHR)"); b != npos) {
        // The input table has one line of column titles and no rule, so its atoms start two lines
        // below the title.
        start = b + 2;
        g.FromBohrTable = true;
    }
    if (mark && start != npos && failure == npos) {
        // The start line always, then up to the first empty line.
        g.Lines.push_back(LineAt(L, start));
        // Stops at the end of the file too, so a block without a closing empty line is still
        // taken.
        for (size_t k = start + 1; k < L.size() && !TrimView(L[k]).empty(); ++k) g.Lines.push_back(L[k]);
        return;
    }
    if (!mark) log.push_back("Warning: Loaded file is not a GAMESS Output!");
    if (start == npos) {
        log.push_back("Reading the corresponding GAMESS Output");
        log.push_back("to get Molecular Geometry.");
        log.push_back("Warning: There is no geometry data!");
    }
}

bool ParseGamessOutput4Energy(const OutputGeometry& g, const std::string& outputPath, bool verbose, bool moIsUHF,
                              int numAO, OrbitalEnergies& e, StringList& log, std::string& why) {
    e = {};
    if (verbose && !outputPath.empty()) log.push_back("GAMESS Output: " + outputPath);
    // An output that is missing or could not be read was named by the
    // geometry reader, once.
    if (!g.Exists) return true;
    // Without an output the function has already returned true with empty lists: the dummy
    // energies further down complete a listing that was found, they do not replace a missing
    // output.
    const StringList& L = g.OutputLines;
    const bool mark = IsGamessOutputText(L);
    std::string kindLine;
    e.IsGamessUS = OutputIsGamessUS(L, kindLine);
    e.KindRead = true;
    log.push_back(kindLine);

    // The listing: the last title; an unrestricted run lists the alpha set
    // and then the beta set.
    const size_t header = LastTitleBefore(L, L.size());
    size_t alphaE = npos, betaE = npos;
    bool mcscf = false;
    if (header != npos) {
        e.OrbitalEnergiesRead = true;
        mcscf = ContainsText(L[header], "MCHF") || ContainsText(L[header], "MCSCF");
        if (mcscf) log.push_back("*** MCSCF calculation ***");
        // These indices point at the energy line of the first block; the symmetry labels stand on
        // the next line. With a title on index 200, a restricted run has its energies on 204. The
        // unrestricted offset of 6 holds only when one title covers both sets, and is replaced
        // below when each set has its own.
        alphaE = header + (moIsUHF ? 6 : 4);
        if (moIsUHF) {
            // A title right below a "----- BETA SET -----" line lists the
            // beta set; the alpha set has the title before it.
            size_t betaSet = npos;
            // Looks at no more than four lines above the title, so a marker belonging to something
            // further up is not taken for this one.
            for (size_t k = header; k-- > 0 && header - k <= 4;)
                if (ContainsText(L[k], "BETA SET")) {
                    betaSet = k;
                    break;
                }
            if (betaSet != npos) {
                betaE = header + 4;
                const size_t alphaTitle = LastTitleBefore(L, betaSet);
                alphaE = alphaTitle == npos ? npos : alphaTitle + 4;
            } else if (const size_t b = LastWith(L, "**** BETA SET"); b != npos) {
                // Here both sets share one title, so alphaE keeps its offset of 6 and the beta
                // energies are found from their own marker.
                betaE = b + 3;
            }
        }
    }
    // Copies the summary from the last line of state 1 to the log; no stored value comes from it.
    if (mcscf) {
        size_t first = npos;
        for (size_t k = L.size(); k-- > 0 && first == npos;)
            if (ContainsText(L[k], "STATE #    1") || ContainsText(L[k], "STATE   1  ENERGY")) first = k;
        if (first != npos) {
            size_t stop = npos;
            // The two programs close this summary with different texts, so IsGamessUS has to be
            // set before this point.
            for (size_t k = first; k < L.size() && stop == npos; ++k)
                if (e.IsGamessUS ? ContainsText(L[k], "ENERGY COMPONENTS") ||
                                       ContainsText(L[k], "THE INITIAL GEOMETRY IS ALREADY CONVERGED")
                                 : ContainsText(L[k], "properties for the MCSCF density") || ContainsText(L[k], "$VIB"))
                    stop = k;
            // Without an end line the summary is not shown; the energies are still read.
            if (stop != npos)
                for (size_t k = first; k < stop; ++k) log.push_back(L[k]);
        }
    }
    if (!mark) {
        log.push_back("Warning: Loaded file is not a GAMESS Output!");
        if (header == npos) {
            log.push_back("Reading the corresponding GAMESS Output");
            log.push_back("to get Molecular Orbital energy.");
            log.push_back("Warning: There is no MO data!");
        }
        // Takes back the flag set when a title was found. The result is still true, so the
        // orbitals load without energies, and only the program kind is kept.
        e.OrbitalEnergiesRead = false;
        return true;
    }
    // Reads one count from the columns where the program in question prints it. On failure it
    // fills why and leaves the field alone, and the caller has to return false.
    auto count = [&](size_t k, int& field) {
        const std::string_view v = e.IsGamessUS ? ColView(L[k], 49, 52) : ColView(L[k], 40, 43);
        const auto x = ParseInt(Trim(v));
        if (!x) {
            why = "the count on " + LineNo(k) + " is not a number";
            return false;
        }
        field = *x;
        return true;
    };
    if (const size_t ecp = FirstFrom(L, 0, "THE ECP RUN REMOVES"); ecp != npos) {
        const auto x = ParseInt(Trim(ColView(L[ecp], 22, 25)));
        if (!x) {
            why = "the core electrons on " + LineNo(ecp) + " are not a number";
            return false;
        }
        // In this function IsUHF records that an ECP line was found and NumElectrons holds the
        // core electrons it removes. Whether the run is unrestricted comes in through moIsUHF.
        e.IsUHF = true;
        e.NumElectrons = *x;
    }
    // The field names do not follow the texts they are filled from: NumMO takes the shell count,
    // NumOccMOAlpha the number of basis functions, NumMOsInVec the electrons, NumOccMOBeta the
    // occupied alpha orbitals and NumMOBeta the occupied beta ones. The block stride below relies
    // on NumOccMOAlpha being the basis function count.
    for (size_t k = 0; k < L.size(); ++k) {
        const std::string& l = L[k];
        bool ok = true;
        if (ContainsText(l, e.IsGamessUS ? "TOTAL NUMBER OF BASIS SET SHELLS" : "TOTAL NUMBER OF SHELLS"))
            ok = count(k, e.NumMO);
        else if (ContainsText(l, e.IsGamessUS ? "NUMBER OF CARTESIAN GAUSSIAN BASIS FUNCTIONS"
                                              : "TOTAL NUMBER OF BASIS FUNCTIONS"))
            ok = count(k, e.NumOccMOAlpha);
        else if (ContainsText(l, "NUMBER OF ELECTRONS"))
            ok = count(k, e.NumMOsInVec);
        else if (ContainsText(l, "NUMBER OF OCCUPIED ORBITALS (ALPHA)"))
            ok = count(k, e.NumOccMOBeta);
        else if (ContainsText(l, "NUMBER OF OCCUPIED ORBITALS (BETA )"))
            ok = count(k, e.NumMOBeta);
        if (!ok) return false;
        // The beta count closes the group, so similar lines later in the output do not overwrite
        // these values.
        if (ContainsText(l, "(BETA )")) break;
    }
    // Done after the scan because it needs both numbers: 36 electrons with 10 in the core leave
    // 26.
    if (e.IsUHF) e.NumMOsInVec -= e.NumElectrons;
    if (header == npos) return true;

    // The block shape: full blocks of five orbitals and the size of the
    // last, partial one, from the alpha listing.
    int full = 0, partial = 0;
    // Starts one line below the first energies, so the line above a label line is its energy line.
    // The trimmed length of that line gives the orbitals in the block: 15 columns plus 11 for
    // each, so 70 is a full block of five and 37 holds (37 - 15) / 11 = 2.
    if (alphaE != npos)
        for (size_t k = alphaE + 1; k < L.size(); ++k) {
            if (SymmetryLine(L[k])) {
                const size_t n = TrimRight(L[k - 1]).size();
                if (n == 70) ++full;
                else if (n == 59 || n == 48 || n == 37 || n == 26) partial = int(n - 15) / 11;
            }
            // Beta blocks have the same shape and would be counted on top of the alpha ones.
            if (ContainsText(L[k], "BETA")) break;
        }
    struct Entry {
        std::string Energy, Symmetry;
        size_t Line;
    };
    std::vector<Entry> entries;
    // From one energy line to the next there is one row for each basis function and four more
    // lines. With 7 basis functions the next energies stand 11 lines further on.
    const size_t stride = size_t(std::max(e.NumOccMOAlpha, 0)) + 4;
    auto readListing = [&](size_t first) {
        // The pass with b equal to full reads the partial block, and adds nothing when there is
        // none. Twelve orbitals give two passes of five and one of two.
        for (int b = 0; b <= full; ++b) {
            const size_t k = first + size_t(b) * stride;
            const int n = b < full ? 5 : partial;
            // Orbital j of a block has 11 columns from column 16 on, so the fifth uses 60 to 70. A
            // line past the end gives an empty energy, which the number test below refuses.
            for (int j = 0; j < n; ++j)
                entries.push_back({Trim(ColView(LineAt(L, k), 16 + 11 * j, 26 + 11 * j)),
                                   Trim(ColView(LineAt(L, k + 1), 16 + 11 * j, 26 + 11 * j)), k});
        }
    };
    if (alphaE != npos) readListing(alphaE);
    // Beta entries go after the alpha ones, the same order as the rows of MOCoef.
    if (moIsUHF && betaE != npos) readListing(betaE);

    e.Listed = entries.size();
    // With 7 basis functions an unrestricted run needs 14 entries; if 12 were listed, two dummies
    // are added. A longer list is not cut.
    const size_t want = size_t(std::max(numAO, 0)) * (moIsUHF ? 2 : 1);
    if (entries.size() < want) {
        const size_t missing = want - entries.size();
        log.push_back("The number of Molecular Orbitals in output file is");
        log.push_back(moIsUHF ? "less than (Basis Functions * 2). " : "less than that of Basis Functions. ");
        log.push_back(IntToStr(int64_t(missing)) + " dummy values (0.0000) are added to MO Energy List.");
        // The line index npos is never shown, because "0.0000" always passes the number test.
        for (size_t i = 0; i < missing; ++i) entries.push_back({"0.0000", "---", npos});
    }
    e.MOEnergy.reserve(entries.size());
    e.MOSymmetry.reserve(entries.size());
    for (const Entry& x : entries) {
        double v;
        if (!NumberIn(x.Energy, 1, int(x.Energy.size()), v)) {
            why = "the orbital energy \"" + x.Energy + "\" of " + LineNo(x.Line) + " is not a number";
            // Both lists are emptied together so that they keep equal lengths; the counts read
            // before stay in e, and the caller drops e on false.
            e.MOEnergy.clear();
            e.MOSymmetry.clear();
            return false;
        }
        e.MOEnergy.push_back(v);
        e.MOSymmetry.push_back(x.Symmetry);
    }
    return true;
}

void StoreOrbitalEnergies(Session& s, OrbitalEnergies&& en) {
    OrbitalState& o = s.Orbitals;
    if (en.KindRead) s.Gamess.IsGamessUSOutput = en.IsGamessUS;
    // Overwrites without a condition, so when no energies were read the empty lists and zero
    // counts replace those of the molecule before.
    o.MOEnergy = std::move(en.MOEnergy);
    o.MOSymmetry = std::move(en.MOSymmetry);
    o.NumMO = en.NumMO;
    o.NumOccMOAlpha = en.NumOccMOAlpha;
    o.NumMOsInVec = en.NumMOsInVec;
    o.NumOccMOBeta = en.NumOccMOBeta;
    o.NumMOBeta = en.NumMOBeta;
    o.NumElectrons = en.NumElectrons;
    o.IsUHF = en.IsUHF;
    o.OrbitalEnergiesRead = en.OrbitalEnergiesRead;
}

// ---- the punch --------------------------------------------------------------------

VecGroupLayout LocateVecGroup(const StringList& punch) {
    VecGroupLayout v;
    // The last group is taken, so earlier $VEC groups in the same punch are ignored.
    const size_t vec = LastWith(punch, "$VEC");
    if (vec == npos) return v;
    v.Found = true;
    v.Begin = vec + 1;
    const size_t end = FirstFrom(punch, v.Begin, "$END");
    v.Closed = end != npos;
    v.End = v.Closed ? end : punch.size();
    if (v.End <= v.Begin) return v;
    // Orbital 1 runs up to the first line numbered 2; its last line tells
    // how many coefficients stand on it.
    size_t c = 0;
    // c becomes the number of lines orbital 1 takes. It stays 0 when no second orbital is found,
    // and then the first line alone is measured.
    for (size_t k = v.Begin; k < v.End; ++k)
        if (Label(punch[k]) == "2") {
            c = k - v.Begin;
            break;
        }
    const size_t n = TrimRight(punch[v.Begin + (c > 0 ? c - 1 : 0)]).size();
    // A line has 5 columns of numbering and 15 for each coefficient, so valid lengths run from 20
    // to 80 in steps of 15. Any other length returns with NumAO at 0, which ParseGamessPunch4MO
    // reports when it needs the coefficients.
    if (n < 20 || n > 80 || (n - 5) % 15 != 0) return v;
    const int k = int(n - 5) / 15;
    // For 7 coefficients orbital 1 takes two lines (c = 2) and its last line is 35 long, so k is 2
    // and NumAO is 5 * 1 + 2 = 7.
    v.NumAO = c > 0 ? 5 * int(c - 1) + k : k;
    v.LinesPerOrbital = v.NumAO / 5 + (v.NumAO % 5 ? 1 : 0);
    // The division drops an orbital that is cut short; ParseGamessPunch4MO tests the remainder and
    // refuses such a group.
    v.Orbitals = int((v.End - v.Begin) / size_t(v.LinesPerOrbital));
    // Orbitals are numbered modulo 100; the beta set starts at the first
    // orbital numbered 1 out of turn, or after NumAO orbitals when the
    // numbers run on (100 alpha orbitals).
    v.BetaStart = v.Orbitals > v.NumAO ? v.NumAO : v.Orbitals;
    // With o counted from 0, orbital 101 (o = 100) carries the number 1 in its regular turn and
    // must not be taken for the start of the beta set.
    for (int o = 1; o < v.Orbitals; ++o)
        if ((o + 1) % 100 != 1 && Label(punch[v.Begin + size_t(o) * size_t(v.LinesPerOrbital)]) == "1") {
            v.BetaStart = o;
            break;
        }
    return v;
}

bool ParseGamessPunch4MO(const StringList& punch, const VecGroupLayout& vec, bool uhf, bool polDiffuse,
                         const std::string& previousBasis, PunchOrbitals& mo, StringList& log, std::string& why) {
    mo = {};
    mo.BasisName = previousBasis;
    const size_t data = FirstFrom(punch, 0, "$DATA");
    size_t firstAtom = npos;
    if (data != npos) {
        const std::string& sym = LineAt(punch, data + 2);
        // A title and the symmetry group come first. Groups other than C1 have one more line
        // before the atoms, hence 4 instead of 3.
        firstAtom = data + (ContainsText(sym, "C1") || ContainsText(sym, "CI") ? 3 : 4);
        const std::string& basis = LineAt(punch, firstAtom + 1);
        mo.BasisName = Trim(ColView(basis, 4, 7));
        const std::string n = Trim(ColView(basis, 9, 16));
        // A count of 0 is left off, so a basis such as PM3 keeps the plain name that LobesPossible
        // compares with.
        if (n != "0") mo.BasisName += n;
    }
    log.push_back(BasisLine(mo.BasisName));

    // Centres: the labels of the $DATA lines up to its "$END".
    std::vector<std::string> labels;
    if (firstAtom != npos) {
        size_t k = firstAtom;
        for (;; ++k) {
            if (k >= punch.size()) {
                why = "the $DATA group from " + LineNo(data) + " has no $END line";
                return false;
            }
            // Basis lines and empty lines have blanks in the first two columns, so only atom lines
            // give a label.
            if (std::string l = Label(punch[k]); !l.empty()) labels.push_back(std::move(l));
            // Looks one line ahead, so the loop ends on the last line of the group and never takes
            // "$END" for a label.
            if (ContainsText(LineAt(punch, k + 1), "$END")) break;
        }
    }
    if (labels.empty()) {
        why = "the $DATA group names no atom";
        return false;
    }
    SortAsText(labels);
    // Sorting has put equal labels side by side, so comparing with the last one kept is enough: O,
    // H, H becomes H, O.
    for (const std::string& l : labels)
        if (mo.CentreList.empty() || !SameText(mo.CentreList.back(), l)) mo.CentreList.push_back(l);

    if (!LobesPossible(mo.BasisName) || polDiffuse) {
        log.push_back("Sorry.  MO Lobes can be calculated only for");
        log.push_back("MNDO, AM1, PM3, STO-3G and MINI basis sets");
        log.push_back("with no polarization or diffuse function.");
        // This is a success without coefficients: Accepted stays false and MOCoef empty, and the
        // $VEC checks below are skipped. NumAO is still handed on, since the energy list is
        // completed to that length.
        mo.NumAO = vec.NumAO;
        return true;
    }

    if (!vec.Closed) {
        why = "the $VEC group has no $END line";
        return false;
    }
    if (vec.NumAO == 0) {
        why = "the first orbital of the $VEC group (" + LineNo(vec.Begin) + ") is not laid out in 15-column fields";
        return false;
    }
    const size_t P = size_t(vec.LinesPerOrbital);
    // Orbitals counts only complete ones, so the cut one is the next: 21 lines at two per orbital
    // give 10 complete orbitals, and the message names orbital 11.
    if ((vec.End - vec.Begin) % P != 0) {
        why = "the $VEC group ends inside orbital " + IntToStr(vec.Orbitals + 1) + " (" + LineNo(vec.End) + ")";
        return false;
    }
    const int N = vec.NumAO;
    mo.NumAO = N;
    // Filling with zeros first means that orbitals the group does not hold remain as rows of
    // zeros, the dummy vectors named in the log.
    mo.MOCoef.assign(size_t(uhf ? 2 * N : N), std::vector<double>(size_t(N), 0.0));
    const int alpha = uhf ? std::min(vec.BetaStart, vec.Orbitals) : vec.Orbitals;
    const int beta = uhf ? vec.Orbitals - alpha : 0;
    if (alpha < N || (uhf && beta < N)) log.push_back("Dummy MO vectors are added to $VEC.");
    for (int o = 0; o < vec.Orbitals; ++o) {
        // Beta rows start at N however many alpha orbitals were punched. With N = 7 and 5 alpha
        // orbitals, o = 5 is the first beta orbital and goes to row 7, while rows 5 and 6 stay
        // zero. Orbitals beyond N in either set get -1 and are skipped.
        const int row = o < alpha ? (o < N ? o : -1) : (uhf && o - alpha < N ? N + o - alpha : -1);
        if (row < 0) continue;
        std::vector<double>& r = mo.MOCoef[size_t(row)];
        for (int a = 0; a < N; ++a) {
            // Five coefficients stand on a line: for a = 6 this is the orbital's second line with
            // j = 1, columns 21 to 35.
            const size_t k = vec.Begin + size_t(o) * P + size_t(a / 5);
            const int j = a % 5;
            if (!NumberIn(punch[k], 6 + 15 * j, 20 + 15 * j, r[size_t(a)])) {
                why = "coefficient " + IntToStr(a + 1) + " of orbital " + IntToStr(o + 1) + " (" + LineNo(k) +
                      ") is not a number";
                mo.MOCoef.clear();
                return false;
            }
        }
    }
    mo.Accepted = true;
    return true;
}

// ---- the menu item -----------------------------------------------------------------

void LoadGAMESSNotingPunchOrbitals(Session& s) {
    const long loads = s.Load.CommittedLoads;
    LoadGAMESS(s);
    // An unchanged counter means that LoadGAMESS committed no model, so there is no run to add
    // lines about.
    if (s.Load.CommittedLoads == loads) return;
    const StringList& lines = s.Gamess.GamessOutputLines;
    auto holds = [&](std::string_view text) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return ContainsText(l, text); });
    };
    if (holds(kFmoCreditLine)) return;
    // GAMESS writes the orbitals as the $VEC group of the punch file, named
    // as the output with ".dat" (".pun" by some run scripts), and the normal
    // modes of a Hessian run there too.
    std::string punch;
    // The first name that exists wins. Both spellings are tried because file names may be case
    // sensitive.
    for (const char* ext : {".dat", ".DAT", ".pun", ".PUN"}) {
        const std::string p = std::filesystem::path(s.Load.CurrentFileName).replace_extension(ext).string();
        if (FileExists(p)) {
            punch = p;
            break;
        }
    }
    const std::string file = punch.empty() ? " (.dat)" : " " + punch;
    if (!punch.empty() || holds("EIGENVECTORS"))
        s.log.Add("The orbitals of this run are read from its punch file" + file + ", not from the output: " +
                  "File > Load New GAMESS > \"Punch ( *.pun/*.dat ) for $VEC/Molecular Orbitals\" reads them.");
    if (holds("FREQUENCIES IN CM**-1"))
        s.log.Add("The normal modes of this run are read from its punch file" + file + ", not from the output: " +
                  "File > Load New GAMESS > \"Punch ( *.pun/*.dat ) for Normal Mode Vibration\" reads them.");
}

void LoadNewGAMESSPunchpunforMolecularOrbitals1Click(Session& s) {
    if (!ResultDialog(s, kVecParams)) return;
    // Reset before the file is opened, so the choice of the beta set is dropped even if the load
    // is then refused.
    s.Orbitals.MOBetaSelected = false;
    LoadGamessPunch4MO(s);
    s.FormPaint();
}

void LoadGamessPunch4MO(Session& s) {
    ResultEntry entry;
    if (!OpenResultFile(s, kVecParams, entry)) return CloseResultReader(s);
    const StringList& P = entry.Lines;
    // A copy is needed, because CurrentFileName is changed to the output path near the end of this
    // function.
    const std::string punchPath = s.Load.CurrentFileName;
    const std::string outputPath =
        std::filesystem::path(punchPath).replace_extension(".out").string();

    // The run kind: the marker of a geometry search names UHF; without one
    // the $VEC group tells (its orbitals numbered from 1 twice).
    const size_t marker = LastWith(P, "RESULTS FROM SUCCESSFUL");
    const VecGroupLayout vec = LocateVecGroup(P);
    // The marker line wins when there is one: without "UHF" on it the run counts as restricted,
    // whatever the numbering in $VEC says.
    const bool uhf = marker != npos ? ContainsText(P[marker], "UHF") : vec.Unrestricted();
    if (uhf) s.log.Add("***** UHF calculation *****");

    OutputGeometry og;
    StringList log;
    if (vec.Found) {
        ParseGamessOutput4Geometry(outputPath, s.Verbose(), og, log);
        // These lines are shown at once, so they appear even when the load is refused. Clearing
        // the list keeps them from being shown again after the commit.
        for (const auto& l : log) s.log.Add(l);
        log.clear();
    }

    // The punch's own geometry block.
    StringList block;
    bool blockFound = false;
    if (marker != npos) {
        // The end is sought from one line below the block's first, so a block holds at least one
        // line. If no closing line follows, blockFound stays false and the file is refused.
        for (size_t k = marker + 6; k < P.size(); ++k)
            if (ContainsText(P[k], "$") || ContainsText(P[k], "---")) {
                blockFound = true;
                for (size_t j = marker + 5; j < k; ++j) block.push_back(P[j]);
                break;
            }
    } else {
        size_t end = npos;
        for (size_t k = 0; k < P.size() && end == npos; ++k)
            if (ContainsText(P[k], "$END") && !ContainsText(P[k], "$DATA")) end = k;
        size_t data = npos;
        // Goes back from the first "$END" that does not share its line with "$DATA", so the
        // nearest $DATA group above it is used. With no such "$END" the loop does not run.
        for (size_t k = end == npos ? 0 : end; k-- > 0 && data == npos;)
            if (ContainsText(P[k], "$DATA")) data = k;
        if (data != npos) {
            blockFound = true;
            // Atom lines start in column 1; basis lines and empty lines are not atoms.
            for (size_t k = data + 3; k < end; ++k)
                if (!P[k].empty() && P[k][0] != ' ') block.push_back(P[k]);
        }
    }

    LoadFrame frame(s);
    // The punch needs its own geometry block even when the output has already given the atoms.
    if (!vec.Found || !blockFound) return RefuseResult(s, frame, entry.OldCaptionPath, {std::string(kVecWords.RefusalLine)});
    auto broken = [&](const std::string& file, const std::string& what, const std::string& why) {
        const std::string msg = "Warning: The " + what + " of " + file + " cannot be read: " + why + ".";
        s.prompt().Message(msg);
        RefuseResult(s, frame, entry.OldCaptionPath, {msg});
    };

    if (!og.Why.empty()) return broken(outputPath, "geometry", og.Why);
    // The atoms, each line in the layout of where it came from.
    const bool fromOutput = !og.Lines.empty();
    const StringList& geometry = fromOutput ? og.Lines : block;
    // The column layout must match the source of the lines: bohr table or final block from the
    // output, or, in the punch, search results or $DATA group.
    const GamessColumns& columns = fromOutput ? (og.FromBohrTable ? kGamessBohrColumns : kGamessAngstromColumns)
                                              : (marker != npos ? kGamessAngstromColumns : kPunchDataColumns);
    ImportResult result;
    ImportedStructure& st = result.Structure;
    st.BondsByDistance = true;
    size_t bad = 0;
    std::string why;
    if (!AppendGamessAtoms(geometry, columns, st, bad, why))
        return broken(fromOutput ? outputPath : punchPath, "geometry",
                      "atom #" + IntToStr(int64_t(bad) + 1) + " (" + why + "): " + TrimRight(geometry[bad]));
    if (st.Element.empty())
        return RefuseResult(s, frame, entry.OldCaptionPath, {std::string(kVecParams.NoAtomMessage)});

    // Orbitals and energies are read before the model changes.
    OrbitalState& o = s.Orbitals;
    PunchOrbitals mo;
    // Has to run before the energy reader, which needs mo.NumAO. The basis name of the session is
    // passed in as the fallback.
    if (!ParseGamessPunch4MO(P, vec, uhf, og.PolDiffuseBasis, o.MOBasisName, mo, log, why))
        return broken(punchPath, "$VEC data", why);
    if (mo.Accepted) log.push_back("Extraction of $VEC : Done");
    OrbitalEnergies en;
    if (!ParseGamessOutput4Energy(og, outputPath, s.Verbose(), uhf, mo.NumAO, en, log, why))
        return broken(outputPath, "orbital energies", why);

    if (!CommitResult(s, frame, kVecWords, std::move(result), entry.OldCaptionPath)) return;
    for (const auto& l : log) s.log.Add(l);
    s.Load.PunchForMO = true;
    // Set to the ".out" path whether or not that file exists.
    s.Load.CurrentFileName = outputPath;
    // The lines can be moved only now, because the energy reader worked on them through og.
    if (og.Exists) s.Gamess.GamessOutputLines = std::move(og.OutputLines);
    o.MOIsUHF = uhf;
    o.PolDiffuseBasis = og.PolDiffuseBasis;
    // FromBohrTable can be set while no lines were taken, for instance after a failed search, so
    // it counts only when the geometry did come from the output.
    o.GeometryFromBohrTable = og.FromBohrTable && fromOutput;
    o.MOBasisName = mo.BasisName;
    o.MOCentreList = std::move(mo.CentreList);
    // Without readable coefficients none of another molecule's stay.
    o.NumAO = mo.NumAO;
    o.MOCoef = std::move(mo.MOCoef);
    StoreOrbitalEnergies(s, std::move(en));
    o.PunchOrbitalsLoaded = mo.Accepted;
    // Without coefficients the menu items are left as they are here, although the geometry and any
    // energies have been stored.
    if (mo.Accepted) {
        s.Menu.SetEnabled("MolecularOrbitalViewer1", true);
        for (const char* item :
             {"NormalModeViewer1", "ElDensandElPot1", "IRCDataViewer1", "CUBEMOViewer1", "ADMPBOMDTrajectoryViewer1"})
            s.Menu.SetEnabled(item, false);
    }
    CloseResultReader(s);
}

}  // namespace vx
