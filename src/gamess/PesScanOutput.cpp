/*
 * Turns a Firefly output with optimized geometries into a model plus a set of scan points, or
 * falls back to the last geometry when the output has no stationary point. The menu handler asks
 * for the file, and the loader parses all of it into local results before it commits the model.
 * After the commit the point files and the list strings in s.Frames are replaced, and then the
 * point files are read back to build the viewer's coordinate and bond tables. That order matters:
 * the read-back takes its atom count and bond list from the committed model and its point count
 * from PESLines. Line indexes count from 0 inside the code and from 1 in messages.
 */
#include "gamess/PesScanOutput.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/FileText.h"
#include "gamess/GamessOutput.h"
#include "io/LoadFrame.h"
#include "gamess/ResultFiles.h"
#include "gamess/ResultFrame.h"
#include "io/StructureImport.h"
#include "model/Connectivity.h"
#include "session/Session.h"

namespace vx {

namespace {

const ResultReaderParams kPesParams{
    .DialogTitle = "Extract Opt. Geom. from Firefly (PC GAMESS) Relaxed PES Scan Output",
    .Filter = "Gamess output ( *out/*.log )|*.out;*.OUT;*.log;*.LOG",
    .Folder = &Settings::Gamess,
    .FolderOnlyWhenExists = false,
    .FolderFollowsFile = false,
    .HeaderPrefix = "GAMESS Output: ",
    .MissingMessage = "Warning: File does not exist : GAMESS Output",
    .Separator = "---Extracting Opt. Geom. from Relaxed PES Scan Output ---",
    .NoAtomMessage = "MaxAtmNum = 0 : There is no atom!",
};

const ReaderWords kPesWords{
    "GAMESS Output: ",
    "---Extracting Opt. Geom. from Relaxed PES Scan Output ---",
    "Warning: File does not exist : GAMESS Output",
    "Warning: Loaded file is not a GAMESS Output!",
};

constexpr std::string_view kListName = "PESResultsList.txt";

// Lets the marker code look ahead without a bounds check: an index past the end yields a shared
// empty string, which matches no marker text. The result is a reference, so it must not outlive
// `lines`.
const std::string& LineAt(const StringList& lines, size_t k) {
    static const std::string empty;
    return k < lines.size() ? lines[k] : empty;
}

std::string LineText(size_t k) { return "Line " + IntToStr(int64_t(k) + 1); }

// The first line in [from, to] (clipped to the output) holding one of the texts.
size_t FindWithin(const StringList& lines, size_t from, size_t to, std::initializer_list<std::string_view> texts) {
    // `to` is inclusive, and the clip to the output lets callers pass lines.size() or a window
    // that runs past the end. Lines form the outer loop, so the earliest line wins whichever of
    // the texts it holds.
    for (size_t k = from; k <= to && k < lines.size(); ++k)
        for (std::string_view t : texts)
            if (ContainsText(lines[k], t)) return k;
    return std::string::npos;
}

// A block of coordinate lines: from `start` up to, not including, the first
// empty line. Cut when the output ends first.
struct Block {
    size_t Start = 0, End = 0;  // [Start, End); End is the empty line
    bool Cut = false;
};

// A start past the end gives a cut block. A start on an empty line gives a block with no lines
// that is not cut; ParseBlock then reports success with zero atoms, so callers have to test for an
// empty element list themselves.
Block CopyBlock(const StringList& lines, size_t start) {
    Block b{start, start, false};
    while (b.End < lines.size() && !TrimView(lines[b.End]).empty()) ++b.End;
    // Without the closing empty line there is no proof that the last atom was written, so a block
    // that runs into the end of the output counts as cut even if each of its lines could be read.
    b.Cut = b.End >= lines.size();
    return b;
}

// Parallel arrays: index j is the same atom in all four.
struct Atoms {
    std::vector<std::string> Element;
    std::vector<double> X, Y, Z;
};

// Parses the lines of a block. 1: read; 0: the block ends in an unfinished
// last line of the output (cut); -1: `error` names the line that cannot be read.
int ParseBlock(const StringList& lines, const Block& b, bool bohr, Atoms& out, std::string& error) {
    // The caller may try several blocks with the same `out`, so atoms of an earlier attempt have
    // to go first.
    out = Atoms{};
    for (size_t k = b.Start; k < b.End; ++k) {
        GamessAtomLine a;
        std::string why;
        if (!ParseGamessCoordinateLine(lines[k], bohr, a, why)) {
            if (k + 1 == lines.size()) return 0;
            error = "Warning: " + LineText(k) + " of the output cannot be read (" + why + "): " + TrimRight(lines[k]);
            return -1;
        }
        out.Element.push_back(std::move(a.Element));
        out.X.push_back(a.X);
        out.Y.push_back(a.Y);
        out.Z.push_back(a.Z);
    }
    return 1;
}

// The all-atom block after the symmetry-unique block that ended at line `e`
// (empty): under its header when it stands within three lines, else four
// lines below `e`.
size_t AllAtomStart(const StringList& lines, size_t e) {
    const size_t h = FindWithin(lines, e + 1, e + 3, {"COORDINATES OF ALL ATOMS ARE"});
    return h != std::string::npos ? h + 3 : e + 4;
}

// The notes of a symmetry-unique point: the first point-group line of the
// output and the line after it (`pg`: npos until searched, then the line or
// the size of the output when there is none).
void PointGroupNotes(const StringList& lines, size_t& pg, StringList& notes) {
    // `pg` belongs to the caller and is kept between points, so the search from the top of the
    // output runs once per scan. Storing the output's size for "none" keeps a failed search from
    // being repeated for the next point.
    notes.push_back("*** Only SYMMETRY UNIQUE ATOMS are shown ***");
    if (pg == std::string::npos) {
        pg = FindWithin(lines, 0, lines.size(), {"THE POINT GROUP OF THE MOLECULE IS"});
        if (pg == std::string::npos) pg = lines.size();
    }
    if (pg >= lines.size()) return;
    notes.push_back(lines[pg]);
    notes.push_back(LineAt(lines, pg + 1));
}

// The parsed blocks supply elements and coordinates but no bonds, so BondsByDistance is set
// instead of passing a bond list.
ImportedStructure StructureOf(const std::vector<std::string>& e, const std::vector<double>& x,
                              const std::vector<double>& y, const std::vector<double>& z) {
    ImportedStructure im;
    im.Element = e;
    im.X = x;
    im.Y = y;
    im.Z = z;
    im.BondsByDistance = true;
    return im;
}

std::filesystem::path PointFolder(const Session& s) { return s.AppFolder / "PDB" / "PESResults"; }

// `n` counts from 1. The writer and ParsePES_PDB both build the name here, and must go on doing so
// for the read-back to find the files.
std::string PointFileName(size_t n) { return "PES_" + IntToStr(int64_t(n)) + ".pdb"; }

// Empties only the five tables; PESPointCount, PESLines and PESEnergyList stay as they are.
void ClearPointTables(FrameState& f) {
    f.PESX.clear();
    f.PESY.clear();
    f.PESZ.clear();
    f.PESBondLength.clear();
    f.PESBondAngles.clear();
}

}  // namespace

// Works in two passes: the first records each marker with its base line and energy, the second
// reads the atoms. In the second pass a point is appended, ends the loop, or empties the result,
// and none is skipped. Points[i] therefore always comes from the i-th marker, and the numbers in
// messages and file names agree.
PesScan LoadGamessOutput4PESScan(const StringList& lines, bool onlySymUnique) {
    PesScan r;
    const size_t n = lines.size();
    // Marker pass. A "SUBJECT TO" line after an equilibrium marker shifts the
    // base line of that marker and of every later one by one.
    size_t shift = 0;
    std::string energy;
    bool haveEnergy = false;
    std::vector<PesScanPoint> marks;
    std::vector<size_t> energyLine;
    size_t lastEnergyLine = 0;
    for (size_t m = 0; m < n; ++m) {
        const std::string& line = lines[m];
        // Tested before the markers, so an energy on the marker's own line would count for that
        // point. The text is kept as printed; whether it is a number is checked in the second
        // pass.
        if (ContainsText(line, "FINAL ENERGY IS")) {
            energy = Trim(ColView(line, 18, 36));
            haveEnergy = true;
            lastEnergyLine = m;
        }
        const bool eq = ContainsText(line, "EQUILIBRIUM GEOMETRY LOCATED");
        const bool sp = ContainsText(line, "SADDLE POINT LOCATED");
        const bool conopt = ContainsText(line, "CONVERGENCE ON GRADIENT AND STEPLENGTH");
        if (!eq && !sp && !conopt) continue;
        PesScanPoint p;
        p.MarkerLine = m;
        if (eq) {
            r.Notes.push_back("*** Equilibrium Geometry Located *** : Line " + IntToStr(int64_t(m) + 1));
            if (ContainsText(LineAt(lines, m + 1), "SUBJECT TO")) {
                r.Notes.push_back(LineAt(lines, m + 1));
                shift = 1;
            }
        }
        if (sp) r.Notes.push_back("*** Saddle Point Located ***");
        if (conopt) {
            if (ContainsText(LineAt(lines, m + 4), "COORDINATES OF ALL ATOMS ARE")) {
                r.Notes.push_back("*** CONOPT sadpoint search may be OK ***");
            } else {
                r.Notes.push_back("*** CONOPT sadpoint search may be failed ***");
                // The point still stays in the scan. The flag only keeps the loader from storing
                // the first point's coordinates as the stationary-point set.
                p.Stationary = false;
            }
        }
        // `shift` is never reset. An equilibrium marker at 100 with "SUBJECT TO" at 101 gets base
        // 101, and a saddle point marker at 200 then gets 201 although no such line follows it.
        p.BaseLine = m + shift;
        // Eight more lines must exist below the base: in an output of 100 lines base 91 passes and
        // base 92 does not. The point is recorded all the same, and the second pass reports it as
        // cut off.
        if (!(p.BaseLine + 7 + 1 < n)) r.Notes.push_back("... but there is no coordinate.");
        // Every point gets the nearest energy at or above its marker.
        p.Energy = haveEnergy ? energy : std::string();
        // Kept in step with `marks` and used to name the line of an unreadable energy. The npos
        // entries are never used as an index, because those points have an empty energy and take
        // the branch that sets it to 0.
        energyLine.push_back(haveEnergy ? lastEnergyLine : std::string::npos);
        marks.push_back(std::move(p));
    }
    if (marks.empty()) return r;

    r.Notes.push_back("parsing Gamess.out ...");
    // Stays true once a point with a symmetry-unique header was met, and changes the fallback for
    // later points without a header: with base 100 the atoms are then taken from 106 instead of
    // 107.
    bool symLayout = false;
    size_t pointGroup = std::string::npos;
    for (size_t i = 0; i < marks.size(); ++i) {
        PesScanPoint& p = marks[i];
        const size_t b = p.BaseLine;
        const std::string point = "Scan point " + IntToStr(int64_t(i) + 1);
        auto cut = [&] {
            r.Notes.push_back("Warning: " + point + " was cut off by the end of the file and was not loaded.");
        };
        if (!(b + 7 + 1 < n)) {
            cut();
            break;
        }
        // The block stands three lines under its header, which follows the
        // marker within four lines (a title line between them).
        const size_t header =
            FindWithin(lines, b + 1, b + 4, {"COORDINATES OF SYMMETRY UNIQUE", "COORDINATES OF ALL ATOMS ARE"});
        const bool sym = header != std::string::npos && ContainsText(lines[header], "COORDINATES OF SYMMETRY UNIQUE");
        if (sym) {
            symLayout = true;
            r.Notes.push_back("*** Coordinates of Symmetry Unique were found. ***");
        }
        Block block = CopyBlock(lines, header != std::string::npos ? header + 3 : b + (symLayout ? 6 : 7));
        // When all atoms are wanted, the unique block serves only to locate the all-atom block
        // behind it. A cut block has no closing empty line to count from, so it is left alone and
        // reported below.
        if (sym && !block.Cut) {
            if (onlySymUnique)
                PointGroupNotes(lines, pointGroup, r.Notes);
            else
                block = CopyBlock(lines, AllAtomStart(lines, block.End));
        }
        if (block.Cut) {
            cut();
            break;
        }
        Atoms atoms;
        const int read = ParseBlock(lines, block, false, atoms, r.Error);
        if (read < 0) {
            r.Points.clear();
            return r;
        }
        if (read == 0) {
            cut();
            break;
        }
        // Every point must have the atom count of the first, because the first point becomes the
        // model and its atom count and bond list are applied to all point files later. If the
        // first has 12 atoms and another 11, the whole scan is refused, as it is for a block
        // without atoms.
        if (atoms.Element.empty() || (!r.Points.empty() && atoms.Element.size() != r.Points[0].Element.size())) {
            r.Error = "Warning: " + point + " at " + LineText(p.MarkerLine) + " holds " +
                      IntToStr(int64_t(atoms.Element.size())) + " atoms" +
                      (r.Points.empty() ? std::string(".")
                                        : ", the first point " + IntToStr(int64_t(r.Points[0].Element.size())) + ".");
            r.Points.clear();
            return r;
        }
        // A number is stored even here, so the energy list keeps one entry per point.
        if (p.Energy.empty()) {
            r.Notes.push_back("Warning: " + point + " has no \"FINAL ENERGY IS\" line above it; its energy is 0.");
            p.Energy = "0";
        } else if (!ParseFloat(p.Energy)) {
            r.Error = "Warning: " + LineText(energyLine[i]) + " of the output cannot be read (the energy is not a number): " +
                      TrimRight(lines[energyLine[i]]);
            r.Points.clear();
            return r;
        }
        p.Element = std::move(atoms.Element);
        p.X = std::move(atoms.X);
        p.Y = std::move(atoms.Y);
        p.Z = std::move(atoms.Z);
        r.Points.push_back(std::move(p));
    }
    return r;
}

// Looks for the last marker from the end. An unconverged search is read from the geometry printed
// below its report; in the other cases the last complete all-atom block of the output is used. An
// empty Element on return means that nothing was loaded, with Error set if a field was the cause.
GamessLastGeometry LoadNotConvergedGamessOutput(const StringList& lines, bool onlySymUnique) {
    GamessLastGeometry g;
    const size_t n = lines.size();
    size_t m = std::string::npos;
    // The test decrements after comparing, so k runs from n - 1 down to 0 without wrapping below
    // zero, and an empty output skips the loop.
    for (size_t k = n; k-- > 0;)
        if (ContainsText(lines[k], "GEOMETRY SEARCH IS NOT CONVERGED") || ContainsText(lines[k], "SADDLE POINT LOCATED") ||
            ContainsText(lines[k], "CONVERGENCE ON GRADIENT AND STEPLENGTH")) {
            m = k;
            break;
        }
    bool notConverged = false;
    size_t b = 0;
    if (m != std::string::npos) {
        b = m;
        if (ContainsText(lines[m], "GEOMETRY SEARCH IS NOT CONVERGED")) {
            const std::string stars(55, '*');
            g.Notes.insert(g.Notes.end(), {stars, " Finished but Geometry Search is NOT Converged !! ",
                                           " But I try to retrieve the last data ", stars});
            notConverged = true;
            if (ContainsText(LineAt(lines, m + 1), "SUBJECT TO")) {
                g.Notes.push_back(lines[m + 1]);
                // Here the shift applies to this one report, unlike in the scan, where it carries
                // over to later markers.
                b = m + 1;
            }
        } else if (ContainsText(lines[m], "SADDLE POINT LOCATED")) {
            g.Notes.push_back("*** Saddle Point Located ***");
        } else if (ContainsText(LineAt(lines, m + 4), "COORDINATES OF ALL ATOMS ARE")) {
            g.Notes.push_back("*** CONOPT sadpoint search may be OK ***");
        } else {
            g.Notes.push_back("*** CONOPT sadpoint search may be failed ***");
            g.ConoptFailed = true;
        }
        if (!(b + 7 + 1 < n)) {
            g.Notes.push_back("... but there is no coordinate.");
            return g;
        }
    } else {
        const std::string stars(35, '*');
        g.Notes.insert(g.Notes.end(),
                       {stars, " Optimization is NOT finished.", " But I try to retrieve the last data. ", stars});
    }

    Atoms atoms;
    auto take = [&](const Block& block, bool bohr) {
        // 1: read, 0: cut, -1: an unreadable field.
        if (block.Cut) return 0;
        return ParseBlock(lines, block, bohr, atoms, g.Error);
    };
    int read = 0;
    if (notConverged) {
        // The predicted geometry under its header, which follows the report's
        // text; the symmetry-unique block when the output prints one.
        g.Notes.push_back("parsing Gamess.out ...");
        const size_t header =
            FindWithin(lines, b + 1, b + 14, {"COORDINATES OF SYMMETRY UNIQUE", "COORDINATES OF ALL ATOMS"});
        Block block;
        if (header != std::string::npos && ContainsText(lines[header], "COORDINATES OF SYMMETRY UNIQUE")) {
            g.Notes.push_back("*** Coordinates of Symmetry Unique were found. ***");
            block = CopyBlock(lines, header + 3);
            if (onlySymUnique)
                g.Notes.push_back("*** Only SYMMETRY UNIQUE ATOMS are shown ***");
            else if (!block.Cut)
                block = CopyBlock(lines, AllAtomStart(lines, block.End));
        } else {
            block = CopyBlock(lines, header != std::string::npos ? header + 3 : b + 14);
        }
        read = take(block, false);
        if (read == 0) g.Notes.push_back("Warning: The last geometry was cut off by the end of the file and was not loaded.");
    } else {
        // The last all-atom block; a last block cut by the end of the file
        // gives way to the one before it. Without any, the first bohr block.
        std::vector<size_t> headers;
        for (size_t k = 0; k < n; ++k)
            if (ContainsText(lines[k], "COORDINATES OF ALL ATOMS")) headers.push_back(k);
        bool bohr = false;
        // The bohr block has its atoms two lines under the header instead of three, and the flag
        // is passed on to the line parser. Only the first such block is taken, so there is no
        // earlier one to fall back to.
        if (headers.empty()) {
            const size_t h = FindWithin(lines, 0, n, {"COORDINATES (BOHR)"});
            if (h != std::string::npos) headers.push_back(h);
            bohr = true;
        }
        if (headers.empty()) return g;
        g.Notes.push_back("parsing Gamess.out ...");
        bool lastCut = false;
        // Only a cut block (0) moves on to the header before it. A block that was read (1) or
        // holds an unreadable field (-1) ends the search, so a bad field is reported rather than
        // hidden behind an older geometry.
        for (size_t i = headers.size(); i-- > 0;) {
            read = take(CopyBlock(lines, headers[i] + (bohr ? 2 : 3)), bohr);
            if (read != 0) break;
            if (!lastCut)
                g.Notes.push_back("Warning: The last geometry was cut off by the end of the file and was not loaded.");
            lastCut = true;
        }
        if (read > 0 && lastCut) g.Notes.push_back("The geometry before it was loaded.");
    }
    if (read < 0) return g;
    if (read > 0) {
        g.Element = std::move(atoms.Element);
        g.X = std::move(atoms.X);
        g.Y = std::move(atoms.Y);
        g.Z = std::move(atoms.Z);
    }
    return g;
}

// Needs PESPointCount set, the point files written and the model committed. The tables are built
// in a local `got` and moved over after the last point, so a failure midway never leaves tables
// that cover only some of the points.
bool ParsePES_PDB(Session& s) {
    FrameState& f = s.Frames;
    const Molecule& m = s.Mol;
    // The counts are signed; clamping them to 0 keeps a negative one from becoming a huge size.
    const size_t points = size_t(std::max(f.PESPointCount, 0));
    const size_t atoms = size_t(std::max(m.MaxAtmNum, 0));
    const size_t bonds = size_t(std::max(m.BondCount, 0));
    const std::filesystem::path folder = PointFolder(s);
    auto refuse = [&](const std::string& why) {
        ClearPointTables(f);
        s.log.Add("Warning: " + why);
        s.log.Add("The PES scan tables were not built.");
        return false;
    };
    FrameState got;
    got.PESX.assign(points, {});
    got.PESY.assign(points, {});
    got.PESZ.assign(points, {});
    got.PESBondLength.assign(points, std::vector<double>(bonds, 0.0));
    got.PESBondAngles.assign(points, TDirectionalAngle(2, std::vector<double>(bonds, 0.0)));
    for (size_t i = 0; i < points; ++i) {
        const std::filesystem::path file = folder / PointFileName(i + 1);
        StringList text;
        if (!LoadLines(file, text)) return refuse("Cannot read " + file.string());
        // Line j of the file is taken as atom j, with no look at the record name, so the atom
        // lines must come first and in model order. Lines after them are ignored.
        if (text.size() < atoms)
            return refuse(file.string() + " holds " + IntToStr(int64_t(text.size())) + " lines for " +
                          IntToStr(int64_t(atoms)) + " atoms.");
        auto& x = got.PESX[i];
        auto& y = got.PESY[i];
        auto& z = got.PESZ[i];
        x.resize(atoms);
        y.resize(atoms);
        z.resize(atoms);
        // These are the x, y and z columns of a PDB atom record.
        for (size_t j = 0; j < atoms; ++j)
            if (!ColumnNumber(text[j], 31, 38, x[j]) || !ColumnNumber(text[j], 39, 46, y[j]) ||
                !ColumnNumber(text[j], 47, 54, z[j]))
                return refuse(LineText(j) + " of " + file.string() + " holds no coordinates: " + TrimRight(text[j]));
        for (size_t k = 0; k < bonds; ++k) {
            // Bond ends are numbered from 1, so an end of 0 becomes -1 and is refused by the next
            // line. The vector runs from the first end to the second, and swapping the ends would
            // reverse the stored direction.
            const int a = m.BondList[0][k] - 1, c = m.BondList[1][k] - 1;
            if (a < 0 || c < 0 || size_t(a) >= atoms || size_t(c) >= atoms) return refuse("a bond of the model has no atom.");
            BondOrientation(x[size_t(c)] - x[size_t(a)], y[size_t(c)] - y[size_t(a)], z[size_t(c)] - z[size_t(a)],
                            got.PESBondLength[i][k], got.PESBondAngles[i][0][k], got.PESBondAngles[i][1][k]);
        }
    }
    f.PESX = std::move(got.PESX);
    f.PESY = std::move(got.PESY);
    f.PESZ = std::move(got.PESZ);
    f.PESBondLength = std::move(got.PESBondLength);
    f.PESBondAngles = std::move(got.PESBondAngles);
    s.Menu.SetEnabled("PESScanViewer1", true);
    s.Load.DialogFolderReset = true;
    return true;
}

void LoadPDB_PES(Session& s) {
    // Called after this load's model was committed, which already cleared
    // the two-molecule counts and the undo copy.
    s.Rebuild.MultiFrameBonds = false;
    FrameState& f = s.Frames;
    f.PESPointCount = int(f.PESLines.size());
    // A single point has no file to read back, and an unconverged output gives a count of 0; both
    // just empty the tables. A failed build reports itself in the log, so its result is not used
    // here.
    if (f.PESPointCount > 1)
        ParsePES_PDB(s);
    else
        ClearPointTables(f);
}

void LoadGAMESS_PESScan(Session& s) {
    GamessState& g = s.Gamess;
    ResultEntry entry;
    if (!OpenResultFile(s, kPesParams, entry)) return CloseResultReader(s);
    LoadFrame frame(s);
    // `lines` refers to the session's copy from here on; entry.Lines has been moved from, while
    // entry.OldCaptionPath is still needed for a refusal or the commit.
    g.GamessOutputLines = std::move(entry.Lines);
    const StringList& lines = g.GamessOutputLines;
    auto refuse = [&](const StringList& why) {
        for (const auto& w : why) s.log.Add(w);
        RefuseResult(s, frame, entry.OldCaptionPath, {});
    };

    const bool isGamess = IsGamessOutputText(lines);
    bool stationary = false;
    if (isGamess) {
        stationary = HasStationaryMarker(lines);
        EchoFinalEnergy(s, lines);
        ReadProgramKind(s, lines, "*** GAMESS (US) Output***");
        if (!stationary) ReadDiagnostics(s, lines, DiagnosticsOf::Loader);
    }
    // The flag is looked at only for a GAMESS output, after ReadProgramKind has run. `stationary`
    // is still false for a foreign file, so that one gets the first two warnings; a GAMESS (US)
    // output is refused with or without an optimized geometry.
    if (!isGamess || g.IsGamessUSOutput) {
        StringList why;
        if (!isGamess) why.push_back("Warning: Loaded file is not a GAMESS Output!");
        if (!stationary) why.push_back("Warning: There is no optimized geometry!");
        if (isGamess) why.push_back("Warning: Load Firefly (PC GAMESS) output!");
        return refuse(why);
    }

    // Everything is read and every point's text made before the model or a
    // file changes.
    const std::string noAtom(kPesParams.NoAtomMessage);
    ImportResult result;
    PesScan scan;
    std::vector<StringList> pointText;
    std::string problem;
    if (stationary) {
        scan = LoadGamessOutput4PESScan(lines, s.Set.onlySymUnique);
        for (const auto& line : scan.Notes) s.log.Add(line);
        if (!scan.Error.empty()) {
            s.prompt().Message(scan.Error);
            return refuse({scan.Error});
        }
        if (scan.Points.empty()) return refuse({noAtom});
        // pointText[i] belongs to scan.Points[i] and is later written unchanged as that point's
        // file. One point that cannot be turned into atom lines refuses the load while the old
        // model and files are still in place.
        for (const PesScanPoint& p : scan.Points) {
            pointText.push_back(MakeImportedAtomLines(s.Set, StructureOf(p.Element, p.X, p.Y, p.Z), problem));
            if (!problem.empty()) return refuse({problem});
        }
        const PesScanPoint& first = scan.Points.front();
        result.Structure = StructureOf(first.Element, first.X, first.Y, first.Z);
        // The model takes the same text that goes into PES_1.pdb, so its atoms and those of the
        // point files come in the same order.
        result.Structure.Records = pointText.front();
    } else {
        GamessLastGeometry last = LoadNotConvergedGamessOutput(lines, s.Set.onlySymUnique);
        for (const auto& line : last.Notes) s.log.Add(line);
        // Checked before the empty test: an unreadable field also leaves Element empty and would
        // otherwise be reported as a missing atom.
        if (!last.Error.empty()) {
            s.prompt().Message(last.Error);
            return refuse({last.Error});
        }
        if (last.Element.empty()) return refuse({noAtom});
        result.Structure = StructureOf(last.Element, last.X, last.Y, last.Z);
        result.Structure.Records = MakeImportedAtomLines(s.Set, result.Structure, problem);
        if (!problem.empty()) return refuse({problem});
    }
    if (!CommitResult(s, frame, kPesWords, std::move(result), entry.OldCaptionPath)) return;

    FrameState& f = s.Frames;
    // Cleared for an unconverged output as well, so that LoadPDB_PES counts 0 points and drops the
    // tables of an earlier scan.
    f.PESLines.clear();
    f.PESEnergyList.clear();
    if (stationary) {
        // The stationary-point set is the shown molecule: the first point.
        const PesScanPoint& first = scan.Points.front();
        if (first.Stationary) {
            s.Mol.StationaryX = first.X;
            s.Mol.StationaryY = first.Y;
            s.Mol.StationaryZ = first.Z;
            s.Mol.HasStationaryPoint = true;
        }
        // The point files replace the old set; a single point writes none.
        const std::filesystem::path folder = PointFolder(s);
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        // The old files are found through the list, so the list itself may be removed only after
        // this call.
        DeleteListedFiles(folder, kListName);
        std::filesystem::remove(folder / std::string(kListName), ec);
        StringList names;
        if (scan.Points.size() > 1)
            for (size_t i = 0; i < scan.Points.size(); ++i) {
                const std::string name = PointFileName(i + 1);
                // Only files that were really written enter the list. PESLines still gets an entry
                // for each point, so after a failed write ParsePES_PDB looks for that file too
                // and, if it is missing, leaves the tables empty.
                if (SaveResultFile(s, folder / name, pointText[i])) names.push_back(name);
            }
        if (!names.empty()) SaveResultFile(s, folder / std::string(kListName), names);
        // Both lists get one entry per point, in scan order. The number of PESLines entries
        // becomes the point count; the entries themselves are base lines counted from 0.
        for (const PesScanPoint& p : scan.Points) {
            f.PESLines.push_back(IntToStr(int64_t(p.BaseLine)));
            f.PESEnergyList.push_back(p.Energy);
        }
    }
    // Has to follow the writing of the files and the filling of PESLines, since it works from
    // both.
    LoadPDB_PES(s);
    CloseResultReader(s);
}

void LoadNewPCGAMESSOutputoutforPESScan1Click(Session& s) {
    // A dialog that returns false ends here, with nothing loaded and no repaint.
    if (!ResultDialog(s, kPesParams)) return;
    LoadGAMESS_PESScan(s);
    s.FormPaint();
}

}  // namespace vx
