/*
 * Reads the result of a fragment optimisation back into the model. ParseGamessOutput4FMOFrag loads
 * the output from the folder where SaveFragment put the deck, looks for how the run ended, then
 * for the last stationary point, and checks the whole coordinate block before it changes any atom.
 * The session's XRef, FrozenAtomList and CapAtoms must still be those of the job that was run,
 * since they alone say which output line belongs to which model atom. RecalcBondInFrag then
 * refreshes the bonds from the new positions.
 */
#include "fmo/local/FragmentOptimisation.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include "common/FileText.h"
#include "gamess/GamessOutput.h"
#include "gamess/ResultFiles.h"
#include "model/Connectivity.h"
#include "session/JobFolders.h"
#include "session/Session.h"

namespace vx {

// On Linux the name of the GAMESS executable decides: one containing ".exe" does not get the shell
// form, unless WineskinApp is set.
bool FragmentJobShellForm(const Settings& set) {
    return set.WineskinApp || (set.Linux && !ContainsText(set.WinGamessExeName, ".exe"));
}

// Both the writer of the deck and the reader of the output take their folder from here, so the two
// cannot drift apart.
std::filesystem::path FragmentJobFolder(const Settings& set) {
    return SetJobFolder(set, JobProgram::GamessUS, FragmentJobShellForm(set));
}

namespace {

// An index past the end yields an empty line, so callers can look ahead of a marker near the end
// of the output without a bounds check.
const std::string& LineAt(const StringList& lines, size_t k) {
    static const std::string empty;
    return k < lines.size() ? lines[k] : empty;
}

// A line of the coordinate block: three numbers in the columns of X, Y and Z.
bool IsCoordinateLine(const std::string& line) {
    // The three fields touch each other, so they are read by column; splitting at blanks could
    // merge neighbouring numbers.
    double v = 0;
    return ColumnNumber(line, 17, 31, v) && ColumnNumber(line, 32, 46, v) && ColumnNumber(line, 47, 61, v);
}

// Compares text, not values: entries must have the plain form that IntToStr gives.
bool Listed(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

}  // namespace

// A bond counts as part of the fragment by its first atom alone. With XRef 5, 8 a bond stored as
// 8-12 is flagged and one stored as 12-8 is not. Flags of all current bonds are overwritten, so
// none survive from an earlier fragment.
void RecalcBondInFrag(Session& s) {
    Molecule& m = s.Mol;
    const FmoState& f = s.Fmo;
    // Fragment-local number (from 1) of each model atom named in XRef; the first entry wins.
    std::unordered_map<std::string, size_t> local;
    for (size_t k = 0; k < f.XRef.size(); ++k) local.emplace(f.XRef[k], k + 1);
    if (m.BondInGroup.size() < size_t(m.BondCount)) m.BondInGroup.resize(size_t(m.BondCount), false);
    for (int b = 0; b < m.BondCount; ++b) {
        const auto it = local.find(IntToStr(m.BondList[0][size_t(b)]));
        const bool in = it != local.end() && !Listed(f.CapAtoms, IntToStr(int64_t(it->second)));
        m.BondInGroup[size_t(b)] = in;
        if (in) OrientBond(m, b);
    }
}

void ParseGamessOutput4FMOFrag(Session& s) {
    GamessState& g = s.Gamess;
    FmoState& f = s.Fmo;
    // Returns nothing, so "return fail(...)" logs the reason and leaves the function in one step.
    // It is also the only place here that sets FragOptRunning.
    auto fail = [&](const std::string& why) {
        s.log.Add("Warning: " + why);
        f.FragOptRunning = true;
    };
    const std::filesystem::path out = FragmentJobFolder(s.Set) / "Vexil.out";
    // Cleared before the file test, so a missing output does not leave the lines of an earlier run
    // in the session.
    g.GamessOutputLines.clear();
    if (!FileExists(out) || !LoadLines(out, g.GamessOutputLines))
        return fail("The output of the fragment optimisation cannot be read : " + out.string());
    const StringList& lines = g.GamessOutputLines;
    // The job scripts always make the file: an empty one means that GAMESS did not run.
    if (std::all_of(lines.begin(), lines.end(), [](const std::string& l) { return TrimView(l).empty(); }))
        return fail("The output of the fragment optimisation is empty : " + out.string());
    g.GamessNormalTermination = false;
    bool stationary = false;
    size_t block = 0;
    // Searches from the end, so the last marker decides. The two texts cannot be confused, because
    // "TERMINATED ABNORMALLY" does not contain "TERMINATED NORMALLY". With neither present the run
    // counts as not normally terminated.
    for (size_t k = lines.size(); k-- > 0;) {
        if (ContainsText(lines[k], "TERMINATED NORMALLY")) {
            s.log.Add("Execution of GAMESS terminated normally");
            g.GamessNormalTermination = true;
            break;
        }
        if (ContainsText(lines[k], "TERMINATED ABNORMALLY")) {
            s.log.Add("Execution of GAMESS terminated abnormally");
            break;
        }
    }
    ReadProgramKind(s, lines);
    if (!g.GamessNormalTermination) {
        ReportRunErrors(s, lines);
    } else if (g.RunTypeOptimize) {
        for (size_t k = lines.size(); k-- > 0;) {
            const bool eq = ContainsText(lines[k], "EQUILIBRIUM GEOMETRY LOCATED");
            if (!eq && !ContainsText(lines[k], "SADDLE POINT LOCATED")) continue;
            s.log.Add(eq ? "*** Equilibrium Geometry Located ***" : "*** Saddle Point Located ***");
            block = k;
            // This line, when present, pushes the coordinate block down by one, so block moves
            // with it. A match also proves that line k + 1 exists.
            if (ContainsText(LineAt(lines, k + 1), "SUBJECT TO")) {
                s.log.Add(lines[k + 1]);
                block = k + 1;
            }
            stationary = true;
            break;
        }
        for (size_t k = lines.size(); k-- > 0;)
            if (ContainsText(lines[k], "NUCLEAR ENERGY")) {
                s.log.Add(lines[k]);
                s.log.Add(LineAt(lines, k + 1));
                s.log.Add(LineAt(lines, k + 2));
                break;
            }
    }
    // Also reached after a failed run, and after a normal one that was not an optimisation, since
    // only the marker search above sets the flag.
    if (!stationary) {
        ReadDiagnostics(s, lines, DiagnosticsOf::FragmentJob);
        s.log.Add("*** The geometry search is NOT converged. ***");
        s.log.Add("Check FMO Fragment structure, charge, and try it again.");
        s.FormPaint();
        return;
    }
    // The model takes the stationary point only with a block it accepts.
    if (!g.ExeTypeRun) {
        s.Mol.HasStationaryPoint = true;
        return;
    }

    // The block GAMESS prints after the marker: one line per fragment atom.
    s.log.Add("parsing Gamess.out ...");
    // Output of another program gives a count of 0: no coordinates are read or applied, yet the
    // steps after the checks still run, with empty FragOpt lists.
    const size_t count = g.IsGamessUSOutput ? f.XRef.size() : 0;
    std::vector<double> x(count), y(count), z(count);
    std::vector<int> target(count, 0);
    for (size_t k = 0; k < count; ++k) {
        // The first atom stands four lines below the marker: with the marker at index 100 it is
        // index 104, or 105 when a "SUBJECT TO" line follows the marker.
        const size_t n = block + 4 + k;
        if (n >= lines.size())
            return fail("The optimised geometry ends early: line " + IntToStr(int64_t(n) + 1) + " of " +
                        IntToStr(int64_t(lines.size())) + ".");
        const std::string& line = lines[n];
        if (!ColumnNumber(line, 17, 31, x[k]) || !ColumnNumber(line, 32, 46, y[k]) || !ColumnNumber(line, 47, 61, z[k]))
            return fail("Line " + IntToStr(int64_t(n) + 1) + " of the output cannot be read (a coordinate is not a number): " +
                        TrimRight(line));
        const auto atom = ParseInt(TrimView(f.XRef[k]));
        if (!atom || *atom < 1 || *atom > s.Mol.MaxAtmNum)
            return fail("The fragment atom " + IntToStr(int64_t(k) + 1) + " names the model atom \"" + f.XRef[k] +
                        "\", which does not exist.");
        // Targets and coordinates are only collected here; the model stays unchanged until every
        // line and the block size have passed.
        target[k] = *atom;
    }
    // The block holds the whole input, the piece and its caps, and no more:
    // a block of another size is of another piece, not of this job.
    if (count > 0) {
        // The highest cap number is the size of the input: 20 piece atoms with caps 21 to 25 make
        // 25. Without caps it is the piece itself.
        size_t inputAtoms = count;
        for (const std::string& c : f.CapAtoms)
            if (const auto n = ParseInt(TrimView(c)); n && *n > 0) inputAtoms = std::max(inputAtoms, size_t(*n));
        // The piece lines are already read, so counting goes on from there to the first line that
        // holds no coordinates.
        size_t atoms = count;
        while (IsCoordinateLine(LineAt(lines, block + 4 + atoms))) ++atoms;
        if (atoms != inputAtoms)
            return fail("The optimised geometry holds " + IntToStr(int64_t(atoms)) + " atoms, the fragment's input " +
                        IntToStr(int64_t(inputAtoms)) + ": the output is not of this job.");
    }
    s.log.Add("applying optimized geometry ...");
    s.Mol.HasStationaryPoint = true;
    // These keep the printed positions of all piece atoms, frozen ones included, but none of the
    // caps.
    f.FragOptX = x;
    f.FragOptY = y;
    f.FragOptZ = z;
    Molecule& m = s.Mol;
    for (size_t k = 0; k < count; ++k) {
        const std::string localNumber = IntToStr(int64_t(k) + 1);
        // Frozen atoms keep their model coordinates, which are finer than the three decimals the
        // deck carried: 1.23456 went out as 1.235 and must not come back that way.
        if (Listed(g.FrozenAtomList, localNumber) || Listed(f.CapAtoms, localNumber)) continue;
        const size_t a = size_t(target[k] - 1);
        m.AtomX[a] = x[k];
        m.AtomY[a] = y[k];
        m.AtomZ[a] = z[k];
    }
    // Has to follow the coordinate loop, so that OrientBond works on the moved atoms.
    RecalcBondInFrag(s);
    // Every open local structure viewer takes the moved atoms.
    if (s.Modes.RefreshLSV) s.Modes.RefreshLSV(s);
    s.FormPaint();
}

}  // namespace vx
