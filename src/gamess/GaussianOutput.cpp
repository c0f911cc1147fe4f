#include "gamess/GaussianOutput.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>

#include "common/FileText.h"
#include "common/StatedCount.h"
#include "io/LoadFrame.h"
#include "io/LoaderCommon.h"
#include "gamess/ResultFiles.h"
#include "gamess/ResultFrame.h"
#include "io/StructureImport.h"
#include "model/ModelGeometry.h"
#include "model/Rebuild.h"
#include "session/MenuTable.h"
#include "session/Session.h"

namespace vx {

namespace {

constexpr std::string_view kInput = "Input orientation:";
constexpr std::string_view kStandard = "Standard orientation:";
constexpr std::string_view kZMatrix = "Z-Matrix orientation:";
constexpr std::string_view kStationary = "Stationary point found";
constexpr std::string_view kTableEnd = "----------------------";

const ResultReaderParams kGaussianParams{
    .DialogTitle = "Load new Gaussian Output File for Optimized Geometry",
    .Filter = "Gaussian output ( *.out/*.log )|*.out;*.log",
    .Folder = &Settings::Gaussian,
    .FolderOnlyWhenExists = true,
    .FolderFollowsFile = true,
    .HeaderPrefix = "Gaussian Output: ",
    .MissingMessage = "Warning: File does not exist : Gaussian Output",
    .Separator = "---------New Gaussian Output for Optimized Geometry--------",
    .NoAtomMessage = "MaxAtmNum = 0 : There is no atom!",
};

const ReaderWords kGaussianWords{
    "Gaussian Output: ",
    "---------New Gaussian Output for Optimized Geometry--------",
    "Warning: File does not exist : Gaussian Output",
    "Warning: Loaded file is not a Gaussian Output!",
};

std::string LineText(size_t k) { return "Line " + IntToStr(int64_t(k) + 1); }

// The first table titled `title` from line `from` on.
size_t FirstTitle(const StringList& lines, std::string_view title, size_t from) {
    for (size_t k = from; k < lines.size(); ++k)
        if (IsGaussianTableTitle(lines[k], title)) return k;
    return std::string::npos;
}

// Whether line `line` is the title of a table of orientation `m` (a Z-matrix
// table too with `zMatrix`).
bool IsTitleOf(std::string_view line, std::string_view m, bool zMatrix = false) {
    return IsGaussianTableTitle(line, m) || (zMatrix && IsGaussianTableTitle(line, kZMatrix));
}

// The last table of orientation `m` (or a Z-matrix table with `zMatrix`).
size_t LastTitle(const StringList& lines, std::string_view m, bool zMatrix = false) {
    for (size_t k = lines.size(); k-- > 0;)
        if (IsTitleOf(lines[k], m, zMatrix)) return k;
    return std::string::npos;
}

size_t LastWith(const StringList& lines, std::string_view a) {
    for (size_t k = lines.size(); k-- > 0;)
        if (ContainsText(lines[k], a)) return k;
    return std::string::npos;
}

// The first token after the first `mark` of a line.
std::string TokenAfterMark(std::string_view line, std::string_view mark) {
    const size_t p = line.find(mark);
    return p == std::string_view::npos ? std::string() : TokenAfter(line, p + mark.size());
}

bool IsEnergyLine(const std::string& line) { return ContainsText(line, "SCF Done:") || line.starts_with(" Energy="); }

// An atom line of an orientation table: the centre, the atomic number,
// (the atom type) and three coordinates, every field a number.
bool AtomShaped(std::string_view line) {
    size_t fields = 0;
    for (size_t p = 0; p < line.size();) {
        while (p < line.size() && line[p] == ' ') ++p;
        if (p == line.size()) break;
        size_t q = p;
        while (q < line.size() && line[q] != ' ') ++q;
        const std::string_view field = line.substr(p, q - p);
        if (fields < 2 ? !ParseInt(field) : !ParseFloat(field)) return false;
        ++fields;
        p = q;
    }
    return fields == 5 || fields == 6;
}

// The first atom line of the table whose header is line `e`: the line after
// the dashed line that closes the column titles, or an earlier line of the
// atom shape (the titles need not all be there).
size_t FirstAtomLine(const StringList& lines, size_t e) {
    int dashed = 0;
    for (size_t k = e + 1; k < lines.size() && k <= e + 5; ++k) {
        if (ContainsText(lines[k], kTableEnd)) {
            if (++dashed == 2) return k + 1;
        } else if (dashed == 1 && AtomShaped(lines[k])) {
            return k;
        }
    }
    return e + 5;
}

// The atoms of the table whose header is line `e`, as many as the output
// states.
bool ReadTable(const StringList& lines, size_t e, bool oldOutput, const std::vector<GaussianAtomCount>& counts,
               GaussianStep& st, std::string& why) {
    st = GaussianStep{};
    st.HeaderLine = e;
    const int nc[2] = {oldOutput ? 12 : 13, oldOutput ? 16 : 19};
    const int xc = oldOutput ? 24 : 35;
    for (size_t k = FirstAtomLine(lines, e);; ++k) {
        if (k >= lines.size()) {
            why = "The orientation table at " + LineText(e) + " is cut off by the end of the file.";
            return false;
        }
        const std::string& line = lines[k];
        if (ContainsText(line, kTableEnd)) {
            why = GaussianTableProblem(counts, st);
            return why.empty();
        }
        const auto z = ParseInt(TrimView(ColView(line, nc[0], nc[1])));
        double v[3];
        bool ok = z.has_value();
        for (int c = 0; c < 3 && ok; ++c) ok = ColumnNumber(line, xc + 12 * c, xc + 12 * c + 11, v[c]);
        if (!ok) {
            why = LineText(k) + " of the output cannot be read (an orientation table line): " + TrimRight(line);
            return false;
        }
        if (!GaussianRowIsAtom(*z)) continue;
        st.Element.push_back(AtomicNumberToAtomName(*z));
        st.Lines.push_back(k);
        st.Ghosts += *z == 0;
        st.X.push_back(v[0]);
        st.Y.push_back(v[1]);
        st.Z.push_back(v[2]);
    }
}

// The last dipole moment of an output.
struct GaussianDipole {
    bool Loaded = false;
    double X = 0, Y = 0, Z = 0, Total = 0;
    std::string Unread;  // the warning line of a dipole line that does not read
};

// The four labelled fields of a dipole line, "X=", "Y=", "Z=" and "Tot=" in
// that order, each followed by its number, however the line spaces them:
// Gaussian 03 and Gaussian 09/16 place them in other columns, and an ONIOM
// job's summary dipole in the older places whatever the version.
bool LabelledDipole(std::string_view line, double (&v)[4]) {
    static constexpr std::string_view kLabels[4] = {"X=", "Y=", "Z=", "Tot="};
    size_t p = 0;
    for (int i = 0; i < 4; ++i) {
        p = line.find_first_not_of(' ', p);
        if (p == std::string_view::npos || line.substr(p, kLabels[i].size()) != kLabels[i]) return false;
        p += kLabels[i].size();
        const size_t end = i < 3 ? line.find(kLabels[i + 1], p) : line.size();
        if (end == std::string_view::npos) return false;
        const auto x = ParseFloat(TrimView(line.substr(p, end - p)));
        if (!x || !std::isfinite(*x)) return false;
        v[i] = *x;
        p = end;
    }
    return true;
}

bool ReadDipole(const StringList& lines, GaussianDipole& d, std::string& why) {
    const size_t k = LastWith(lines, "Dipole moment");
    if (k == std::string::npos) return true;
    if (k + 1 >= lines.size()) {
        why = "The last \"Dipole moment\" line (" + LineText(k) + ") ends the file: the output is cut off.";
        return false;
    }
    const std::string& next = lines[k + 1];
    if (ColView(next, 5, 6) != "X=") return true;
    // The dipole is no part of the model: a line of another layout leaves it
    // unread, and the warning says so.
    double v[4];
    if (!LabelledDipole(next, v)) {
        d.Unread = "Warning: " + LineText(k + 1) +
                   " of the output holds the dipole moment in a layout this reader does not know (it reads the "
                   "labelled fields X=, Y=, Z= and Tot=, each with its number); the dipole is left unread: " +
                   TrimRight(next);
        return true;
    }
    d.X = v[0];
    d.Y = v[1];
    d.Z = v[2];
    d.Total = v[3];
    d.Loaded = true;
    return true;
}

// The atoms of the formula of a "Stoichiometry" line ("CH3Cl2", "C2H3O2(1-)":
// element symbols, each with its count or one, up to the charge and
// multiplicity in brackets); nothing when the line holds no such formula.
std::optional<uint64_t> FormulaAtoms(std::string_view line) {
    constexpr std::string_view kMark = "Stoichiometry";
    std::string_view rest = TrimView(line);
    if (!rest.starts_with(kMark)) return std::nullopt;
    rest = TrimView(rest.substr(kMark.size()));
    rest = rest.substr(0, std::min(rest.find_first_of(" \t"), rest.find('(')));
    if (rest.empty()) return std::nullopt;
    uint64_t atoms = 0;
    for (size_t p = 0; p < rest.size();) {
        if (rest[p] < 'A' || rest[p] > 'Z') return std::nullopt;
        ++p;
        if (p < rest.size() && rest[p] >= 'a' && rest[p] <= 'z') ++p;
        uint64_t n = 0;
        size_t digits = 0;
        for (; p < rest.size() && rest[p] >= '0' && rest[p] <= '9'; ++p, ++digits) {
            if (digits == 9) return std::nullopt;
            n = 10 * n + uint64_t(rest[p] - '0');
        }
        if (digits > 0 && n == 0) return std::nullopt;
        atoms += digits ? n : 1;
    }
    return atoms;
}

template <class Lines>
std::vector<GaussianAtomCount> AtomCountsOf(const Lines& lines) {
    constexpr std::string_view kMark = "NAtoms=";
    std::vector<GaussianAtomCount> out;
    for (size_t k = 0; k < lines.size(); ++k) {
        const std::string_view line = lines[k];
        const size_t at = line.find(kMark);
        if (at == std::string_view::npos) continue;
        const std::string_view rest = TrimView(line.substr(at + kMark.size()));
        const auto n = ParseInt(rest.substr(0, rest.find_first_of(" \t")));
        if (n && *n >= 0) out.push_back({k, uint64_t(*n), false});
    }
    if (out.empty())
        for (size_t k = 0; k < lines.size(); ++k)
            if (const auto n = FormulaAtoms(lines[k])) out.push_back({k, *n, true});
    return out;
}

}  // namespace

bool IsGaussianTableTitle(std::string_view line, std::string_view title) {
    const std::string_view t = TrimView(line);
    return t.size() == title.size() && ContainsText(t, title);
}

std::vector<GaussianAtomCount> GaussianAtomCounts(const StringList& lines) { return AtomCountsOf(lines); }
std::vector<GaussianAtomCount> GaussianAtomCounts(const std::vector<std::string_view>& lines) {
    return AtomCountsOf(lines);
}

std::string GaussianTableProblem(const std::vector<GaussianAtomCount>& counts, const GaussianStep& table) {
    const std::string name = "the orientation table at " + LineText(table.HeaderLine);
    if (!counts.empty()) {
        auto after = std::upper_bound(counts.begin(), counts.end(), table.HeaderLine,
                                      [](size_t h, const GaussianAtomCount& c) { return h < c.Line; });
        const GaussianAtomCount& stated = after != counts.end() ? *after : counts.back();
        // A formula counts the atoms with a nucleus.
        const size_t found = table.Element.size() - (stated.Formula ? table.Ghosts : 0);
        const std::string why =
            CheckStatedCount((stated.Formula ? "\"Stoichiometry\" at " : "\"NAtoms=\" at ") + LineText(stated.Line),
                             stated.Count, "atoms", uint64_t(found));
        if (!why.empty()) return "The orientation table at " + LineText(table.HeaderLine) + ": " + why;
    }
    // Two atoms at one place: a table that lists an atom twice (a table
    // written twice over in an output that states no count).
    if (const auto [a, b] = CoincidentAtoms(table.X, table.Y, table.Z); b)
        return LineText(table.Lines[b]) + " of the output: atom " + IntToStr(int64_t(b) + 1) + " of " + name +
               " lies where atom " + IntToStr(int64_t(a) + 1) + " does (" + LineText(table.Lines[a]) +
               "): the table lists an atom twice.";
    return "";
}

GaussianGeometry ParseGaussianGeometry(const StringList& lines, bool inputOrientation, bool oldOutput, bool verbose) {
    GaussianGeometry g;
    StringList& notes = g.Notes;
    std::string_view m = inputOrientation ? kInput : kStandard;
    auto other = [&] { return m == kInput ? kStandard : kInput; };

    // The stationary points and the table after them.
    bool located = false, followed = false, anyStationary = false;
    for (size_t s = 0; s < lines.size(); ++s) {
        if (!ContainsText(lines[s], kStationary)) continue;
        anyStationary = true;
        g.StationaryText = "Stationary point found! : Line " + IntToStr(int64_t(s));
        notes.push_back(g.StationaryText);
        const size_t e = FirstTitle(lines, m, s);
        if (e != std::string::npos) {
            located = followed = true;
            notes.push_back(std::string(m) + " Line " + IntToStr(int64_t(e)));
        } else if (!followed) {
            if (m == kInput) {
                notes.push_back("There is no Input Orientation Coordinates.");
                notes.push_back("Thus I try to read Standard Orientation Coordinates.");
            } else {
                notes.push_back("There is no Standard Orientation Coordinates.");
                notes.push_back("Thus I try to read Input Orientation Coordinates.");
            }
            if (FirstTitle(lines, other(), s) != std::string::npos) {
                m = other();
                located = followed = true;
            }
        }
    }
    if (!located) {
        if (anyStationary) {
            notes.push_back("*** Probably, the initial structure is already optimized. ***");
        } else {
            notes.push_back("**************************************");
            notes.push_back(" Stationary point was NOT found.");
            notes.push_back(" But I try to retrieve the last data.");
            notes.push_back("**************************************");
        }
        if (LastTitle(lines, m, true) != std::string::npos) {
            located = true;
        } else if (LastTitle(lines, other()) != std::string::npos) {
            m = other();
            located = true;
        }
    }
    g.InputOrientation = m == kInput;
    if (!located) {
        notes.push_back("Warning: No stationary point found");
        return g;
    }
    g.Located = true;

    // Energies, MP2 energies and forces.
    notes.push_back("parsing Gaussian output ...");
    for (size_t k = lines.size(); k-- > 0;)
        if (IsEnergyLine(lines[k])) {
            notes.push_back(lines[k]);
            break;
        }
    for (const auto& line : lines) {
        if (!IsEnergyLine(line)) continue;
        g.Energy.push_back(TokenAfterMark(line, "="));
        if (verbose) notes.push_back("Final Energy : " + g.Energy.back());
    }
    if (g.Energy.empty())
        for (size_t k = 0; k < lines.size(); ++k) {
            if (!ContainsText(lines[k], "MCSCF converged")) continue;
            for (size_t i = k + 1; i-- > 0;)
                if (ContainsText(lines[i], "ITN=")) {
                    g.Energy.push_back(TokenAfterMark(lines[i], "E="));
                    if (verbose) notes.push_back("Final Energy : " + g.Energy.back());
                    break;
                }
        }
    for (size_t k = 0; k < lines.size(); ++k) {
        const std::string& line = lines[k];
        if (!ContainsText(line, "EUMP2 =")) continue;
        const size_t at = UpperCase(line).find("EUMP2 =");
        const std::string text = ReplaceAll(Trim(ColView(line, int(at) + 9, int(at) + 48)), "D", "E");
        double v = 0;
        // The MP2 energies are no part of the model: one that does not
        // read leaves the series unread.
        if (!ReadFiniteNumber(text, v)) {
            notes.push_back("Warning: " + LineText(k) +
                            " of the output cannot be read (the MP2 energy); the MP2 energies are left unread: " +
                            TrimRight(line));
            g.Mp2.clear();
            break;
        }
        g.Mp2.push_back(FloatToStr(v));
        if (verbose) notes.push_back("EUMP2 = " + g.Mp2.back());
    }
    for (const auto& line : lines) {
        if (!ContainsText(line, "Cartesian Forces:")) continue;
        g.MaxForce.push_back(Trim(ColView(line, 24, 39)));
        g.RmsForce.push_back(Trim(ColView(line, 44, 59)));
    }
    if (g.Mp2.size() > 1) notes.push_back(" EUMP2 = " + g.Mp2.back());

    // The tables kept.
    const std::vector<GaussianAtomCount> counts = GaussianAtomCounts(lines);
    std::vector<size_t> files, links;
    for (size_t k = 0; k < lines.size(); ++k) {
        if (IsTitleOf(lines[k], m, true))
            files.push_back(k);
        else if (ContainsText(lines[k], "Entering Link 1"))
            links.push_back(k);
    }
    // A last table cut by the end of the file means a cut output, although
    // the last table is not kept.
    size_t lastTable = std::string::npos;
    if (!files.empty()) {
        GaussianStep last;
        if (!ReadTable(lines, files.back(), oldOutput, counts, last, g.Error)) {
            g.Steps.clear();
            return g;
        }
        lastTable = files.back();
        // The table after a located stationary point repeats the last step.
        // A run without one (a scan, a search that stopped) ends on a
        // geometry of its own: its last table is a step when an energy
        // follows it.
        bool energyAfter = false;
        if (!anyStationary && files.size() > 1)
            for (size_t k = lastTable + 1; k < lines.size() && !energyAfter; ++k) energyAfter = IsEnergyLine(lines[k]);
        if (!energyAfter) files.pop_back();
    }
    // A trajectory (BOMD, ADMP) prints a table for every trial point of its
    // integrator too: a step is a table that a step summary follows before
    // the next table, and its energy the one between them.
    std::vector<size_t> summaries;
    for (size_t k = 0; k < lines.size(); ++k)
        if (ContainsText(lines[k], "Summary information for step")) summaries.push_back(k);
    if (!summaries.empty() && lastTable != std::string::npos) {
        std::vector<size_t> all;
        for (size_t k = 0; k < lines.size(); ++k)
            if (IsTitleOf(lines[k], m, true)) all.push_back(k);
        std::vector<size_t> steps;
        StringList energies;
        for (size_t i = 0; i < all.size(); ++i) {
            const size_t next = i + 1 < all.size() ? all[i + 1] : lines.size();
            const auto sum = std::lower_bound(summaries.begin(), summaries.end(), all[i]);
            if (sum == summaries.end() || *sum >= next) continue;
            steps.push_back(all[i]);
            for (size_t k = all[i] + 1; k < *sum; ++k)
                if (IsEnergyLine(lines[k])) {
                    energies.push_back(TokenAfterMark(lines[k], "="));
                    break;
                }
        }
        files = std::move(steps);
        links.clear();
        g.Energy = std::move(energies);
    }
    auto dropAfter = [&](size_t link) {
        const auto it = std::upper_bound(files.begin(), files.end(), link);
        if (it != files.end()) files.erase(it);
    };
    if (files.size() < 2) {
        if (files.empty()) {
            notes.push_back(m == kInput ? "*** No Input orientation" : "*** No Standard orientation");
            for (size_t k = 0; k < lines.size(); ++k)
                if (IsGaussianTableTitle(lines[k], other())) files.push_back(k);
            // An output that prints one table of one orientation only (a
            // single point in the standard orientation): that table is the
            // geometry.
            if (files.empty() && lastTable != std::string::npos) files.push_back(lastTable);
        }
        if (files.size() > 1)
            for (size_t link : links) dropAfter(link);
    } else {
        for (size_t link : links)
            if (link > 80) dropAfter(link);
    }
    if (inputOrientation && m == kStandard)
        notes.push_back("*** The output prints no Input orientation: the Standard orientation is read. ***");
    notes.push_back(m == kInput ? "### Gaussian Coordinate System : Input Orientation"
                                : "### Gaussian Coordinate System : Standard Orientation");
    for (size_t i = 0; i < files.size(); ++i) {
        GaussianStep st;
        if (!ReadTable(lines, files[i], oldOutput, counts, st, g.Error)) {
            g.Steps.clear();
            return g;
        }
        notes.push_back(files.size() == 1 ? "* Retrieving initial geometry ..."
                                          : "* Retrieving intermediate geometry " + IntToStr(int64_t(i) + 1) + " ...");
        g.Steps.push_back(std::move(st));
    }
    if (!g.Steps.empty()) notes.push_back(g.StationaryText);
    return g;
}

void LoadGaussian(Session& s) {
    GaussianState& gs = s.Gaussian;
    gs.GaussianOldOutput = false;
    gs.GaussianStandardOrientation = false;
    gs.OutputLines.clear();
    ResultEntry entry;
    if (!OpenResultFile(s, kGaussianParams, entry)) return CloseResultReader(s);
    gs.OutputLines = std::move(entry.Lines);
    const StringList& lines = gs.OutputLines;
    LoadFrame frame(s);
    auto refuse = [&](std::initializer_list<std::string> why) { RefuseResult(s, frame, entry.OldCaptionPath, why); };

    int version = 0;
    for (const auto& line : lines) {
        if (ContainsText(line, "Gaussian 03:") || ContainsText(line, "Gaussian 98:"))
            version = 3;
        else if (ContainsText(line, "Gaussian 09:") || ContainsText(line, "Gaussian 16:"))
            version = 9;
        else if (ContainsText(line, "Gaussian 94:") || ContainsText(line, "Gaussian 90:"))
            version = 94;
        if (version != 0) break;
    }
    if (version == 0)
        return refuse({std::string(kGaussianWords.RefusalLine), "Warning: There is no optimized geometry!"});
    gs.GaussianStandardOrientation = version == 9;
    gs.GaussianOldOutput = version == 94;
    if (gs.GaussianOldOutput) s.log.Add("### Gaussian 90 and 94 are not fully supported. ###");

    bool input = s.Menu.Checked("GaussianOutputCoordinate1");
    if (!input && !s.Menu.Checked("GaussianOutputCoordinate2")) {
        input = true;
        s.Menu.SetChecked("GaussianOutputCoordinate1", true);
    }
    GaussianGeometry g = ParseGaussianGeometry(lines, input, gs.GaussianOldOutput, s.Verbose());
    GaussianDipole dipole;
    std::string why;
    if (g.Error.empty() && g.Located && !g.Steps.empty() && !ReadDipole(lines, dipole, why))
        g.Error = why;
    if (!g.Error.empty()) {
        const std::string message = "Warning: " + g.Error;
        s.prompt().Message(message);
        return refuse({message});
    }
    for (const auto& line : g.Notes) s.log.Add(line);
    if (g.Steps.empty()) return refuse({std::string(kGaussianParams.NoAtomMessage)});
    const GaussianStep& last = g.Steps.back();
    ImportResult result;
    result.Structure.Element = last.Element;
    result.Structure.X = last.X;
    result.Structure.Y = last.Y;
    result.Structure.Z = last.Z;
    result.Structure.BondsByDistance = true;
    result.Structure.KeepLongCoords = true;
    {
        std::string problem;
        MakeImportedAtomLines(s.Set, result.Structure, problem);
        if (!problem.empty()) return refuse({problem});
    }

    // The chart of the old steps closes; the step files replace the old set.
    if (!s.Menu.Enabled("SummarizeEnergyChangesDuring1") && s.Gamess.Form100Close) s.Gamess.Form100Close();
    const std::filesystem::path folder = s.AppFolder / "PDB" / "OptResults";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    DeleteListedFiles(folder, "OptResultsList.txt");
    StringList names;
    GamessState& rec = s.Gamess;
    rec.EnergyChangeFiles.clear();
    ImportedStructure step;
    step.BondsByDistance = true;
    for (size_t i = 0; i < g.Steps.size(); ++i) {
        const GaussianStep& st = g.Steps[i];
        rec.EnergyChangeFiles.push_back(IntToStr(int64_t(st.HeaderLine)));
        step.Element = st.Element;
        step.X = st.X;
        step.Y = st.Y;
        step.Z = st.Z;
        std::string problem;
        const StringList text = MakeImportedAtomLines(s.Set, step, problem);
        const std::string name = "Opt_" + IntToStr(int64_t(i) + 1) + ".pdb";
        if (!problem.empty())
            s.log.Add(problem);
        else if (SaveResultFile(s, folder / name, text))
            names.push_back(name);
    }
    if (!names.empty()) SaveResultFile(s, folder / "OptResultsList.txt", names);
    rec.EnergyChangeList1 = std::move(g.Energy);
    rec.EnergyChangeList2 = std::move(g.Mp2);
    rec.EnergyChangeList3 = std::move(g.MaxForce);
    rec.EnergyChangeList4 = std::move(g.RmsForce);
    SeriesRange(rec.EnergyChangeList1, rec.LastTotalEnergy, rec.LastEnergy2);
    SeriesRange(rec.EnergyChangeList2, rec.LastEnergy3, rec.LastEnergy4);
    SeriesRange(rec.EnergyChangeList3, rec.LastEnergy5, rec.LastEnergy6);
    SeriesRange(rec.EnergyChangeList4, rec.LastEnergy7, rec.LastEnergy8);

    if (!CommitResult(s, frame, kGaussianWords, std::move(result), entry.OldCaptionPath)) return;
    s.Load.OrientX = last.X;
    s.Load.OrientY = last.Y;
    s.Load.OrientZ = last.Z;

    // The dipole group of the previous molecule goes; the output's own comes.
    rec.DipoleLoaded = dipole.Loaded;
    rec.DipoleX = dipole.X;
    rec.DipoleY = dipole.Y;
    rec.DipoleZ = dipole.Z;
    rec.DipoleTotal = dipole.Total;
    s.Scene.DipoleOriginX = s.Scene.DipoleOriginY = s.Scene.DipoleOriginZ = 0;
    if (dipole.Loaded) {
        EnableAsWaitedFor(s, "ShowDipoleMoment1");
        s.log.Add("*** Dipole moment ***");
        s.log.Add("X : " + FloatToStr(dipole.X));
        s.log.Add("Y : " + FloatToStr(dipole.Y));
        s.log.Add("Z : " + FloatToStr(dipole.Z));
        s.log.Add("Total : " + FloatToStr(dipole.Total) + " Debye");
        SetDipoleArrow(s);
    } else if (!dipole.Unread.empty()) {
        s.log.Add(dipole.Unread);
    }
    CloseResultReader(s);
}

void LoadNewGaussianClick(Session& s) {
    if (!ResultDialog(s, kGaussianParams)) return;
    LoadGaussian(s);
    s.FormPaint();
}

}  // namespace vx
