/*
 * Loads the molecular orbitals tabulated in the $CUBE group of a punch file into the session.
 * LoadGamessPunchCubeMO drives the load: it finds the orbital list, chooses the atoms from the
 * run's output or from the punch, then has the grid and the energies parsed into local objects.
 * CommitResult is the turning point: the orbital state of the session is written after it
 * succeeds, so a failed parse leaves the earlier orbitals in place. The orbital list must be
 * parsed before the grid, because its header line and orbital count say where the values start and
 * how long a row is. MakeCubeMOViewerForm later fills the viewer from the state stored here.
 */
#include "gamess/GamessCubeOrbitals.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "gamess/GamessOrbitals.h"
#include "gamess/GamessOutput.h"
#include "io/LoadFrame.h"
#include "io/LoaderCommon.h"
#include "gamess/ResultFrame.h"
#include "io/StructureImport.h"
#include "session/Session.h"

namespace vx {

namespace {

constexpr size_t npos = std::string::npos;

const ResultReaderParams kCubeMOParams{
    .DialogTitle = "Load new GAMESS Punch File for $CUBE/Molecular Orbitals",
    .Filter = "Gamess punch ( *.pun )|*.pun||All (*.*)|*",
    .Folder = &Settings::Gamess,
    .FolderOnlyWhenExists = false,
    .FolderFollowsFile = false,
    .HeaderPrefix = "GAMESS Punch: ",
    .MissingMessage = "Warning: File does not exist : GAMESS Punch for MO",
    .Separator = "-------New GAMESS Punch for $CUBE/Molecular Orbitals-------",
    .NoAtomMessage = "MaxAtmNum = 0 : There is no atom.",
};

const ReaderWords kCubeMOWords{
    "GAMESS Punch: ",
    "-------New GAMESS Punch for $CUBE/Molecular Orbitals-------",
    "Warning: File does not exist : GAMESS Punch for MO",
    "Warning: Loaded file does not contain $CUBE MO data!",
};

// Lets callers look a fixed number of lines ahead without checking the length of the file: past
// the end they get an empty line. That line is static because a reference to it is returned.
const std::string& At(const StringList& l, size_t k) {
    static const std::string empty;
    return k < l.size() ? l[k] : empty;
}

std::string LineNo(size_t k) { return "line " + IntToStr(int64_t(k) + 1); }

// Columns `first` to `last` count from 1 and both belong to the field. `v` keeps its value when
// the field is no integer.
bool IntAt(std::string_view line, int first, int last, int& v) {
    const auto x = ParseInt(Trim(ColView(line, first, last)));
    if (!x) return false;
    v = *x;
    return true;
}

std::string WithoutBlanks(std::string_view s) {
    std::string t;
    for (char c : s)
        if (c != ' ') t += c;
    return t;
}

// Where the atom lines come from decides their columns: the geometry block of
// a successful search and an output's final table in Angstrom ("P"), an
// output's bohr table ("B"), a $DATA group ("A").
constexpr const GamessColumns& kLayoutP = kGamessAngstromColumns;
constexpr const GamessColumns& kLayoutB = kGamessBohrColumns;
constexpr const GamessColumns& kLayoutA = kPunchDataColumns;

// Replaces the last extension alone: "run.b.pun" gives "run.b.out". The output is therefore looked
// for in the folder of the punch and under the same base name.
std::string OutputPathOf(const std::string& punch) {
    return std::filesystem::path(punch).replace_extension(".out").string();
}

}  // namespace

bool ParseCubeOrbitalList(const StringList& lines, size_t cube, std::vector<int>& index, size_t& header,
                          std::string& why) {
    index.clear();
    header = npos;
    // The search begins below the "Orbitals #" line, so that line is never taken for the header. A
    // list line cannot be mistaken for it either: 43 is not of the form 12 + 5k.
    for (size_t k = cube + 3; k < lines.size(); ++k)
        if (lines[k].size() == 43) {
            header = k;
            break;
        }
    if (header == npos) {
        why = "no grid header (a line of 43 characters) follows the orbital list of " + LineNo(cube + 2);
        return false;
    }
    for (size_t k = cube + 2; k < header; ++k) {
        const size_t len = lines[k].size();
        // The lower bound is tested first, which keeps the unsigned `len - 12` from wrapping. A
        // line of 27 characters passes (15 is a multiple of 5) and gives three numbers, from
        // columns 13, 18 and 23.
        if (len < 17 || len > 72 || (len - 12) % 5 != 0) continue;
        for (int c = 13; c + 4 <= int(len); c += 5) {
            int n = 0;
            if (!IntAt(lines[k], c, c + 4, n)) {
                why = "an orbital number on " + LineNo(k) + " is not a number";
                // A partly read list is dropped, since its size would later be used as the number
                // of orbitals per grid point.
                index.clear();
                return false;
            }
            index.push_back(n);
        }
    }
    return true;
}

bool ReadCubeMOHeader(const StringList& lines, size_t header, CubeHeader& h, std::string& why) {
    if (header + 3 >= lines.size()) {
        why = "the grid header on " + LineNo(header) + " is not followed by its three axis lines";
        return false;
    }
    const std::string& head = lines[header];
    // The atom count must not be negative because the caller adds it, as an unsigned number, to a
    // line index. `ok` ends the remaining loops at the first bad field, so `h` may be partly
    // filled when false is returned.
    bool ok = IntAt(head, 1, 4, h.N) && h.N >= 0;
    // CubeNumberField counts columns from 0 while IntAt counts from 1: offsets 4, 17 and 30 are
    // the columns 5, 18 and 31.
    for (size_t k = 0; k < 3 && ok; ++k) ok = CubeNumberField(head, 4 + 13 * k, 13, h.Origin[k]);
    int* count[3] = {&h.NX, &h.NY, &h.NZ};
    for (size_t k = 0; k < 3 && ok; ++k) {
        const std::string& axis = lines[header + 1 + k];
        // Each axis line gives one step, the component along its own axis, at offset 4, 15 or 26.
        // The other two components are not read. A count below 1 is refused, so the grid has at
        // least one point in each direction.
        ok = IntAt(axis, 1, 4, *count[k]) && *count[k] >= 1 && CubeNumberField(axis, 4 + 11 * k, 11, h.Step[k]);
    }
    if (!ok) why = "the grid header on " + LineNo(header) + " or its axis lines cannot be read";
    return ok;
}

bool ParseGamessPunch4CubeMO(const StringList& lines, size_t cubeLine, size_t moCount, size_t listLines,
                             CubeOrbitalPunch& out, std::string& why) {
    out.Grid.clear();
    // The basis name: four lines below "$DATA" for C1, else five.
    out.HasBasis = false;
    // The first "$DATA" line decides. If the file ends before the basis line, At supplies an empty
    // one and the name comes out empty.
    for (size_t d = 0; d < lines.size(); ++d)
        if (ContainsText(lines[d], "$DATA")) {
            const std::string& basis = At(lines, ContainsText(At(lines, d + 2), "C1") ? d + 4 : d + 5);
            out.BasisName = WithoutBlanks(ColView(basis, 4, 7));
            // The Gaussian count stands right-aligned up to column 12.
            const std::string extra = WithoutBlanks(ColView(basis, 9, 16));
            // The count is joined to the name to form the keys BasisSetLine knows: "N31" and "6"
            // become "N316". A count of "0" is left off.
            if (extra != "0") out.BasisName += extra;
            out.HasBasis = true;
            break;
        }
    // Gives back the header line found by ParseCubeOrbitalList, as the caller passes `header -
    // cubeLine - 2` for `listLines`.
    const size_t header = cubeLine + listLines + 2;
    if (!ReadCubeMOHeader(lines, header, out.Header, why)) return false;
    const CubeHeader& h = out.Header;
    // The values follow the header, three axis lines and one line per atom. With `cubeLine` 10,
    // two list lines and 3 atoms, the header is at 14, the axes at 15 to 17, the atoms at 18 to 20
    // and the values start at 21.
    const size_t first = cubeLine + listLines + size_t(h.N) + 6;
    double lo, hi;
    // The products are formed in 64 bits so that large grids do not overflow an int. A row runs
    // over Z and the orbitals together: NZ = 10 with 4 orbitals makes 40 values, six full lines
    // and one of four. The extremes `lo` and `hi` are not used here.
    if (!ReadCubeRows(lines, first, int64_t(h.NX) * h.NY, int64_t(h.NZ) * int64_t(moCount), out.Grid, lo, hi, why)) {
        why = "the values of " + IntToStr(int64_t(moCount)) + " orbitals on " + IntToStr(h.NX) + " x " +
              IntToStr(h.NY) + " x " + IntToStr(h.NZ) + " points: " + why;
        return false;
    }
    return true;
}

// The last digit of the key moves to the front for the split-valence sets: "N213" becomes "3-21G",
// "N316" becomes "6-31G" and "N3116" becomes "6-311G". A name that fits none of the patterns is
// shown as it is.
std::string BasisSetLine(const std::string& name) {
    std::string shown = name;
    if (name.size() == 4 && name.starts_with("STO") && name[3] >= '2' && name[3] <= '6')
        shown = std::string("STO-") + name[3] + "G";
    else if (name == "N213" || name == "N214" || name == "N216")
        shown = std::string(1, name[3]) + "-21G";
    else if (name == "N314" || name == "N315" || name == "N316")
        shown = std::string(1, name[3]) + "-31G";
    else if (name.size() == 5 && name.starts_with("N311") && name[4] >= '2' && name[4] <= '6')
        shown = std::string(1, name[4]) + "-311G";
    return "BasisSet : " + shown;
}

void LoadNewGAMESSPunchpunforCubeMOClick(Session& s) {
    if (ResultDialog(s, kCubeMOParams)) LoadGamessPunchCubeMO(s);
}

void LoadGamessPunchCubeMO(Session& s) {
    if (!s.Load.CurrentFileName.empty()) s.log.Add("Extracting $CUBE Molecular Orbitals...");
    ResultEntry entry;
    if (!OpenResultFile(s, kCubeMOParams, entry)) return CloseResultReader(s);
    const StringList& L = entry.Lines;
    const std::string punchPath = s.Load.CurrentFileName;

    // The run kind from the last geometry-search line.
    size_t R = npos;
    // Searching backwards makes the last such line win. Without one, `uhf` keeps the run kind
    // already in the session.
    for (size_t k = L.size(); k-- > 0;)
        if (ContainsText(L[k], "RESULTS FROM SUCCESSFUL")) {
            R = k;
            break;
        }
    bool uhf = s.Orbitals.MOIsUHF;
    if (R != npos) {
        uhf = ContainsText(L[R], "UHF");
        if (uhf) s.log.Add("***** UHF calculation *****");
    }

    LoadFrame frame(s);
    // What cannot be read is named with its file: the orbitals and the punch's
    // atoms with the punch, atoms taken from the output with the output.
    auto broken = [&](const std::string& why, const std::string& what = "$CUBE orbitals",
                      const std::string& file = {}) {
        const std::string msg =
            "Warning: The " + what + " of " + (file.empty() ? punchPath : file) + " cannot be read: " + why + ".";
        s.prompt().Message(msg);
        RefuseResult(s, frame, entry.OldCaptionPath, {msg});
    };
    // For a punch without orbital data or without a usable start of the geometry. Unlike `broken`,
    // it also disables the viewer's menu item.
    auto refuse = [&] {
        RefuseResult(s, frame, entry.OldCaptionPath, {std::string(kCubeMOWords.RefusalLine)});
        s.Menu.SetEnabled("CUBEMOViewer1", false);
    };

    // The orbital group and its list.
    size_t C = npos;
    for (size_t k = 0; k < L.size(); ++k)
        if (ContainsText(L[k], "$CUBE")) {
            C = k;
            break;
        }
    // "Orbitals #" two lines below marks the group as one of orbitals. Without it the output is
    // not read, and the load ends in `refuse` further down.
    const bool found = C != npos && ContainsText(At(L, C + 2), "Orbitals #");
    std::vector<int> index;
    size_t header = 0;
    std::string why;
    if (found && !ParseCubeOrbitalList(L, C, index, header, why)) return broken(why);
    if (found && s.Verbose()) {
        s.log.Add("$CUBE MO Data was found.");
        s.log.Add("Number of MO : " + IntToStr(int64_t(index.size())));
    }

    // The output's geometry, with the lines the output reader writes.
    const std::string outputPath = OutputPathOf(punchPath);
    OutputGeometry og;
    if (found) {
        StringList log;
        ParseGamessOutput4Geometry(outputPath, s.Verbose(), og, log);
        for (const auto& line : log) s.log.Add(line);
    }

    // The geometry in the punch: the block of the geometry search, else the
    // $DATA group.
    size_t start = npos, end = npos;
    // The block starts five lines below the heading and runs up to the first later line holding
    // "$" or "---". A missing end is reported later, and then just when the output supplied no
    // atoms.
    if (R != npos) {
        start = R + 5;
        for (size_t k = R + 6; k < L.size(); ++k)
            if (L[k].find('$') != npos || L[k].find("---") != npos) {
                end = k;
                break;
            }
    } else {
        size_t data = npos;
        for (size_t k = 0; k < L.size(); ++k) {
            const bool hasData = ContainsText(L[k], "$DATA");
            if (hasData) data = k;
            else if (ContainsText(L[k], "$END")) {
                end = k;
                break;
            }
        }
        if (end != npos) start = data == npos ? 0 : data;
    }
    if (!found || start == npos) return refuse();
    if (!og.Why.empty()) return broken(og.Why, "geometry", outputPath);

    // The atom lines and their columns.
    StringList work;
    const GamessColumns* columns = &kLayoutA;
    // Atoms from the output take precedence over those in the punch.
    if (!og.Lines.empty()) {
        work = og.Lines;
        columns = og.FromBohrTable ? &kLayoutB : &kLayoutP;
    } else if (R != npos) {
        if (end == npos) return broken("the geometry block from " + LineNo(start) + " runs to the end of the file");
        work.assign(L.begin() + std::ptrdiff_t(std::min(start, end)), L.begin() + std::ptrdiff_t(end));
        columns = &kLayoutP;
    } else {
        // Skips the "$DATA" line and the two after it. Lines that begin with a blank are left out,
        // which drops the indented lines between the atoms.
        for (size_t k = start + 3; k < end; ++k)
            if (L[k].empty() || L[k][0] != ' ') work.push_back(L[k]);
    }
    ImportResult result;
    ImportedStructure& st = result.Structure;
    st.BondsByDistance = true;
    // `bad` is an index into `work`, so the message can quote the line. The file named is the one
    // that supplied `work`.
    if (size_t bad = 0; !AppendGamessAtoms(work, *columns, st, bad, why))
        return broken("atom #" + IntToStr(int64_t(bad) + 1) + " (" + why + "): \"" + TrimRight(work[bad]) + "\"",
                      og.Lines.empty() ? "$CUBE orbitals" : "geometry", og.Lines.empty() ? "" : outputPath);

    // The grid and the energies are read before the model changes. The
    // energy list is completed against the NumAO of the last $VEC load; an
    // output whose energies cannot be read leaves the list empty and is
    // named in the worksheet, and the orbitals are loaded still.
    CubeOrbitalPunch punch;
    OrbitalEnergies energies;
    StringList energyLog;
    std::string energyWhy;
    bool energiesOk = true;
    // With no atoms, neither grid nor energies are read, and the outcome is left to CommitResult.
    if (!st.Element.empty()) {
        if (!ParseGamessPunch4CubeMO(L, C, index.size(), header - C - 2, punch, why)) return broken(why);
        punch.Index = std::move(index);
        energiesOk = ParseGamessOutput4Energy(og, outputPath, s.Verbose(), uhf, s.Orbitals.NumAO, energies,
                                              energyLog, energyWhy);
    }

    // Whatever can still stop the load must come before this call; the steps after it store the
    // results and have no way back.
    if (!CommitResult(s, frame, kCubeMOWords, std::move(result), entry.OldCaptionPath)) return;

    OrbitalState& o = s.Orbitals;
    s.Load.PunchForMO = true;
    o.MOIsUHF = uhf;
    o.PolDiffuseBasis = og.PolDiffuseBasis;
    o.GeometryFromBohrTable = false;
    // Without a $DATA group the basis name of the earlier load stays and is the one logged.
    if (punch.HasBasis) o.MOBasisName = punch.BasisName;
    s.log.Add(BasisSetLine(o.MOBasisName));
    s.log.Add("For detail (polarized basis set? or diffused functions added?)");
    s.log.Add("please refer to the punch file.");
    s.log.Add("It may take several minutes. Please wait patiently.");
    const CubeHeader& h = punch.Header;
    if (s.Verbose()) {
        s.log.Add("nxcube : " + IntToStr(h.NX));
        s.log.Add("nycube : " + IntToStr(h.NY));
        s.log.Add("nzcube : " + IntToStr(h.NZ));
    }
    StoreCubeShape(h, o);
    o.CubeMOFound = true;
    o.CubeMOIndex = std::move(punch.Index);
    o.CubeMOGrid = std::move(punch.Grid);
    o.DropGridsOfOtherShape();  // a density or potential of another grid
    s.log.Add("Extraction of CUBE MO : Done");
    s.Menu.SetEnabled("CUBEMOViewer1", true);
    for (const char* item :
         {"NormalModeViewer1", "MolecularOrbitalViewer1", "ElDensandElPot1", "IRCDataViewer1", "ADMPBOMDTrajectoryViewer1"})
        s.Menu.SetEnabled(item, false);

    // The energies, labels and counts of the output.
    for (const auto& line : energyLog) s.log.Add(line);
    if (!energiesOk)
        s.log.Add("Warning: The orbital energies of " + outputPath + " cannot be read: " + energyWhy + ".");
    if (og.Exists) s.Gamess.GamessOutputLines = std::move(og.OutputLines);
    // A failed energy read counts as zero listed energies, which makes the viewer show "Not
    // available". The count is taken before `energies` is moved from.
    const size_t listed = energiesOk ? energies.Listed : 0;
    StoreOrbitalEnergies(s, std::move(energies));
    o.CubeMOEnergyCount = listed;
    // From here on the session's current file is the output, whether or not it exists; the punch
    // path was needed up to this point.
    s.Load.CurrentFileName = outputPath;
    s.FormPaint();
    CloseResultReader(s);
}

// 10 electrons give 5 and 9 give (9 + 1) / 2 = 5, the singly occupied orbital included.
int CubeMOHomo(const OrbitalState& o) { return (o.NumMOsInVec + 1) / 2; }

CubeMOViewerForm MakeCubeMOViewerForm(const OrbitalState& o, bool asPNG) {
    CubeMOViewerForm f;
    for (int n : o.CubeMOIndex) f.ComboBox1.push_back(IntToStr(n));
    f.ComboBox1Index = f.ComboBox1.empty() ? -1 : 0;
    f.Edit3 = "Not available";
    f.Edit4 = "---";
    if (!o.CubeMOIndex.empty()) {
        const int n = o.CubeMOIndex[0];
        // Orbital numbers count from 1, hence the `- 1` on the index. The number must lie within
        // both the stored energies and the count the output listed: orbital 7 with 6 listed
        // energies stays "Not available", even if the array is longer.
        if (n >= 1 && size_t(n) <= std::min(o.MOEnergy.size(), o.CubeMOEnergyCount)) {
            f.Edit3 = FloatToStr(o.MOEnergy[size_t(n) - 1]);
            f.Edit4 = size_t(n) <= o.MOSymmetry.size() ? o.MOSymmetry[size_t(n) - 1] : "---";
        }
    }
    const int homo = CubeMOHomo(o);
    // With no electron count the hint is not set and the form's default label remains.
    if (homo != 0) f.Label6 = "cf. HOMO: #" + IntToStr(homo);
    f.RadioButton4 = asPNG;
    f.RadioButton5 = !asPNG;
    return f;
}

}  // namespace vx
