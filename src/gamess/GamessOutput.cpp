/*
 * Turns the text of a GAMESS output into a series of geometries, energy and gradient lists, log
 * notes and a new current model. LoadGAMESS drives the path: it opens the file into the shared
 * GamessOutputLines, sets the run flags, fills the series, has ParseAllGamessGeom build the steps
 * without touching the session, and only then writes step files and commits the last step.
 * ParseGamessOutput wraps that load for a job and reports termination and run type from the same
 * lines. The IRC, saddle and program-kind flags must be set before the series and geometry
 * readers, which choose their markers by them. Many searches run from the last line up, so that
 * the latest report in the file wins.
 */
#include "gamess/GamessOutput.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "common/FileText.h"
#include "common/StatedCount.h"
#include "io/LoadFrame.h"
#include "io/LoaderCommon.h"
#include "gamess/GamessOrbitals.h"
#include "gamess/ResultFiles.h"
#include "gamess/ResultFrame.h"
#include "io/StructureImport.h"
#include "model/ModelGeometry.h"
#include "model/Rebuild.h"
#include "session/MenuTable.h"
#include "session/Session.h"
#include "common/Units.h"

namespace vx {

// Blanks around the dashes are ignored, but one inside breaks the rule: " ---- " passes and "--
// --" does not. A blank line is no rule, while a single dash is enough.
bool IsDashRule(std::string_view line) {
    const std::string_view t = TrimView(line);
    return !t.empty() && t.find_first_not_of('-') == std::string_view::npos;
}

namespace {


// Shared by the dialog in LoadNewGamessOutputClick and the open in LoadGAMESS, so both work from
// the same settings. LoadGAMESS also takes its refusal text for an output without steps from here.
const ResultReaderParams kGamessOutputParams{
    .DialogTitle = "Load new GAMESS Output File",
    .Filter = "Gamess output ( *out/*.log )|*.out;*.OUT;*.log;*.LOG",
    .Folder = &Settings::Gamess,
    .FolderOnlyWhenExists = true,
    .FolderFollowsFile = true,
    .HeaderPrefix = "GAMESS Output: ",
    .MissingMessage = "Warning: File does not exist : GAMESS Output",
    .Separator = "---New GAMESS Output for Optimized Geometry/Saddle Point---",
    .NoAtomMessage = "MaxAtmNum = 0 : There is no atom!",
};

// Used only for the refusal of the import step; the GAMESS words come first.
const ReaderWords kGamessWords{
    "GAMESS Output: ",
    "---New GAMESS Output for Optimized Geometry/Saddle Point---",
    "Warning: File does not exist : GAMESS Output",
    "Warning: Loaded file is not a GAMESS Output!",
};

// Only this many lines from the top are searched for a program name, so the same words deeper in
// the output do not change the verdict.
constexpr size_t kProgramKindLines = 37;

// Lets callers look ahead, as in m + 4, near the end of the file: past the last line they get an
// empty string. The result refers into `lines` or to the static string, so it must not be kept
// after the list changes.
const std::string& LineAt(const StringList& lines, size_t k) {
    static const std::string empty;
    return k < lines.size() ? lines[k] : empty;
}

// The first line from the top holding `text` (case ignored); npos when none.
size_t FirstLine(const StringList& lines, std::string_view text, size_t from = 0) {
    for (size_t i = from; i < lines.size(); ++i)
        if (ContainsText(lines[i], text)) return i;
    return std::string::npos;
}

// The character in column `col` (from 1) is a decimal point.
bool DotAt(std::string_view line, size_t col) { return line.size() >= col && line[col - 1] == '.'; }

// Field c/w: `w` characters from column `c`, trimmed (shorter at the line's end).
std::string Field(std::string_view line, size_t c, size_t w) {
    // Column 0 would wrap c - 1 to a huge offset, and substr throws for a start beyond the end, so
    // both give an empty field here. A width that runs over the end is harmless: "AB  12" with c =
    // 5 and w = 10 gives "12".
    if (c < 1 || c > line.size()) return {};
    return Trim(line.substr(c - 1, w));
}

// The gradient pair of a "MAXIMUM GRADIENT ... RMS GRADIENT" line.
bool GradientPair(std::string_view line, std::string& maxGrad, std::string& rmsGrad) {
    const size_t p = line.find("MAXIMUM GRADIENT");
    const size_t q = line.find("RMS GRADIENT");
    // Both labels must stand on the same line. If either is absent the outputs are left untouched,
    // so callers must test the result before using them.
    if (p == std::string_view::npos || q == std::string_view::npos) return false;
    // find counts from 0 and Field from 1, hence the + 1. The labels are 16 and 12 characters
    // long, so 18 and 14 step over the label and two characters more. With the first label at p =
    // 4, the value is read from columns 23 to 32.
    maxGrad = Field(line, p + 1 + 18, 10);
    rmsGrad = Field(line, q + 1 + 14, 10);
    return true;
}

// Every gradient line's maximum and RMS gradient.
void GradientSeries(const StringList& lines, StringList& maxGrad, StringList& rmsGrad) {
    // The two lists stay parallel: entry i of both comes from the same line, because a line that
    // yields no pair adds to neither.
    maxGrad.clear();
    rmsGrad.clear();
    for (const auto& line : lines) {
        std::string mx, rms;
        if (!ContainsText(line, "MAXIMUM GRADIENT") || !ContainsText(line, "RMS GRADIENT")) continue;
        if (!GradientPair(line, mx, rms)) continue;
        maxGrad.push_back(std::move(mx));
        rmsGrad.push_back(std::move(rms));
    }
}

// The energy and gradient series with their ranges.
void ReadSeries(Session& s, const StringList& lines) {
    // Needs GamessIrcRun set for this output beforehand, since it picks the energy lines. The
    // values are kept as text in file order.
    GamessState& g = s.Gamess;
    g.EnergyChangeList1.clear();
    g.EnergyChangeList2.clear();
    for (const auto& line : lines) {
        std::string value;
        // IRC runs take their energies from the TOTAL ENERGY line, matched with its exact run of
        // blanks before the equals sign. Other runs use the FINAL ... ENERGY IS line.
        if (g.GamessIrcRun) {
            if (!ContainsText(line, "TOTAL ENERGY            =")) continue;
            value = TokenAfter(line, line.find('=') + 1);
        } else {
            if (!ContainsText(line, "FINAL") || !ContainsText(line, "ENERGY IS")) continue;
            // This find needs capital letters, so a line that matched only in another case is
            // passed over. Adding 2 to the position steps over the word "IS" itself.
            const size_t is = line.find("IS");
            if (is == std::string::npos) continue;
            value = TokenAfter(line, is + 2);
        }
        g.EnergyChangeList1.push_back(value);
        if (s.Verbose()) s.log.Add("Final Energy : " + value);
    }
    for (const auto& line : lines) {
        if (!ContainsText(line, "E(MP2)=")) continue;
        // The first equals sign on the line marks the start, and up to 25 characters after it are
        // taken and trimmed.
        const std::string value = Trim(std::string_view(line).substr(line.find('=') + 1, 25));
        g.EnergyChangeList2.push_back(value);
        if (s.Verbose()) s.log.Add("E(MP2)= " + value);
    }
    GradientSeries(lines, g.EnergyChangeList3, g.EnergyChangeList4);
    // Without gradient lines, lists 3 and 4 get one "0" for each energy, so that lists 1, 3 and 4
    // have the same length: three energies give three zeros in both. Where gradients were found,
    // the lists keep the lengths they were read with.
    if (g.EnergyChangeList3.empty())
        for (size_t i = 0; i < g.EnergyChangeList1.size(); ++i) {
            g.EnergyChangeList3.push_back("0");
            g.EnergyChangeList4.push_back("0");
        }
    SeriesRange(g.EnergyChangeList1, g.LastTotalEnergy, g.LastEnergy2);
    // One MP2 energy alone makes no series: its value stays in list 2, but no range is computed
    // and the summary line is not logged.
    if (g.EnergyChangeList2.size() > 1) {
        SeriesRange(g.EnergyChangeList2, g.LastEnergy3, g.LastEnergy4);
        s.log.Add(" E(MP2)= " + g.EnergyChangeList2.back());
    }
    SeriesRange(g.EnergyChangeList3, g.LastEnergy5, g.LastEnergy6);
    SeriesRange(g.EnergyChangeList4, g.LastEnergy7, g.LastEnergy8);
}

// The chart of the series and step files closes before they are replaced.
void CloseEnergyChangeWindow(Session& s) {
    // The menu entry being disabled is the condition for closing. The callback may be unset, so it
    // is tested before the call.
    if (!s.Menu.Enabled("SummarizeEnergyChangesDuring1") && s.Gamess.Form100Close) s.Gamess.Form100Close();
}

}  // namespace

// The highest matching line decides, and within one line the tests run in the order WinGamess,
// Firefly, PC GAMESS. A line naming both Firefly and PC GAMESS is therefore reported as Firefly.
// WinGamess counts as the US program, and so does an output with none of the three names, which
// gets the caller's text as its kind line.
bool OutputIsGamessUS(const StringList& lines, std::string& kindLine, std::string_view gamessUsLine) {
    const size_t n = std::min(lines.size(), kProgramKindLines);
    for (size_t i = 0; i < n; ++i) {
        if (ContainsText(lines[i], "WinGamess")) {
            kindLine = "*** WinGamess Output ***";
            return true;
        }
        if (ContainsText(lines[i], "Firefly")) {
            kindLine = "*** Firefly Output ***";
            return false;
        }
        if (ContainsText(lines[i], "PC GAMESS")) {
            kindLine = "*** PC GAMESS Output ***";
            return false;
        }
    }
    kindLine = std::string(gamessUsLine);
    return true;
}

// Stores the verdict that LoadGAMESS later hands to ParseAllGamessGeom, where it decides how a
// block of symmetry-unique atoms ends. It therefore has to run before the geometry is parsed.
void ReadProgramKind(Session& s, const StringList& lines, std::string_view gamessUsLine) {
    std::string kindLine;
    s.Gamess.IsGamessUSOutput = OutputIsGamessUS(lines, kindLine, gamessUsLine);
    s.log.Add(kindLine);
}

// Goes from the last line up. Four of the messages end the search at once, so only the latest of
// them is reported; the two tests at the bottom of the loop let it go on.
void ReadDiagnostics(Session& s, const StringList& lines, DiagnosticsOf of) {
    for (size_t k = lines.size(); k-- > 0;) {
        const std::string& line = lines[k];
        if (ContainsText(line, "FAILURE TO LOCATE STATIONARY POINT")) {
            // The two texts differ only in the blanks before the closing stars.
            s.log.Add(of == DiagnosticsOf::Job ? "*** Failure to Locate Stationary Point ***"
                                               : "*** Failure to Locate Stationary Point    ***");
            return;
        }
        if (ContainsText(line, "NO PARAMETERS ARE AVAILABLE")) {
            s.log.Add("*** Some elements have been specified");
            s.log.Add("*** for which NO PARAMETERS are available.");
            return;
        }
        if (ContainsText(line, "SCFTYP=RHF MUST HAVE MULT=1")) {
            s.log.Add("*** SCFTYP=RHF must have MULT=1 ***");
            return;
        }
        if (ContainsText(line, "CHECK YOUR INPUT CHARGE AND MULTIPLICITY")) {
            s.log.Add("*** Check your input charge and multiplicity ***");
            // The two lines under the message are echoed as they stand; near the end of the file
            // LineAt supplies empty ones.
            s.log.Add(LineAt(lines, k + 1));
            s.log.Add(LineAt(lines, k + 2));
            return;
        }
        // No return here, so each such line adds its own log entry, and a message higher up in the
        // file can still be found.
        if (ContainsText(line, "ILLEGAL EXTENDED BASIS FUNCTION REQUESTED"))
            s.log.Add("*** Illegal extended basis function requested. ***");
        // The loader leaves this message out; of its two callers here, only ParseGamessOutput asks
        // for it.
        if (of != DiagnosticsOf::Loader && ContainsText(line, "TOO MANY ITERATIONS"))
            s.log.Add("*** SCF is unconverged. Too many iterations. ***");
    }
}

// Logs only the match nearest the end of the file, framed in stars, and then stops.
// ParseGamessOutput calls it when the run counts neither as normal nor as a completed CONOPT
// search.
void ReportRunErrors(Session& s, const StringList& lines) {
    for (size_t k = lines.size(); k-- > 0;) {
        const std::string& line = lines[k];
        if (ContainsText(line, "non-local drive")) {
            const std::string stars(54, '*');
            s.log.Add(stars);
            s.log.Add(line);
            s.log.Add(stars);
            return;
        }
        // The comparison ignores case, so a "DIIS ERROR" line would pass as an "Error" line
        // without this exclusion and could hide the real message.
        if (ContainsText(line, "DO NOT USE F WITH") || (ContainsText(line, "Error") && !ContainsText(line, "DIIS ERROR"))) {
            const std::string stars(37, '*');
            s.log.Add(stars);
            s.log.Add(line);
            s.log.Add(stars);
            return;
        }
    }
}

// Finds the last energy line and echoes it with up to two lines below it. The next line is added
// only if it mentions DFT.
void EchoFinalEnergy(Session& s, const StringList& lines) {
    for (size_t m = lines.size(); m-- > 0;) {
        if (!ContainsText(lines[m], "FINAL") || !ContainsText(lines[m], "ENERGY IS")) continue;
        s.log.Add(lines[m]);
        if (ContainsText(LineAt(lines, m + 1), "DFT")) s.log.Add(LineAt(lines, m + 1));
        const std::string& two = LineAt(lines, m + 2);
        // The second line below is left out when it is a rule or a CPU time line. An empty line
        // passes both tests and is logged, also when it lies past the end of the file.
        if (!ContainsText(two, "----------") && !ContainsText(two, "STEP CPU")) s.log.Add(two);
        return;
    }
}

// One of three start banners anywhere in the text is enough; the file's name and extension play no
// part in the decision.
bool IsGamessOutputText(const StringList& lines) {
    for (const auto& line : lines)
        if (ContainsText(line, "EXECUTION OF PC GAMESS BEGUN") || ContainsText(line, "EXECUTION OF GAMESS BEGUN") ||
            ContainsText(line, "EXECUTION OF FIREFLY BEGUN"))
            return true;
    return false;
}

// A CONOPT message counts only when the coordinate title stands exactly four lines below it: for a
// message at index 100, index 104 is tested. One without it does not end the search, so a marker
// higher up can still give true. ParseAllGamessGeom differs there, as its last marker decides
// alone.
bool HasStationaryMarker(const StringList& lines) {
    for (size_t m = lines.size(); m-- > 0;) {
        const std::string& line = lines[m];
        if (ContainsText(line, "EQUILIBRIUM GEOMETRY LOCATED") || ContainsText(line, "SADDLE POINT LOCATED") ||
            (ContainsText(line, "CONVERGENCE ON GRADIENT AND STEPLENGTH") &&
             ContainsText(LineAt(lines, m + 4), "COORDINATES OF ALL ATOMS ARE")))
            return true;
    }
    return false;
}

namespace {

// The last electrostatic-moments block: origin and dipole, the arrow and the
// worksheet lines. The model is already the new one.
void ReadDipole(Session& s, const StringList& lines) {
    size_t h = std::string::npos;
    for (size_t k = lines.size(); k-- > 0;)
        if (ContainsText(lines[k], "ELECTROSTATIC MOMENTS")) {
            h = k;
            break;
        }
    // Without a block the dipole fields keep what they held, which is why LoadGAMESS calls
    // ClearDipole just before this.
    if (h == std::string::npos) return;
    // Each number sits in a field of 12 characters. One that is missing or cannot be read becomes
    // 0 and does not stop the load.
    auto num = [](const std::string& line, size_t c) { return StrToFloatDef(Field(line, c, 12), 0); };
    // The origin stands four lines below the title and the moment six. The moment's fields start
    // at columns 2, 14, 26 and 38; the origin's three start one field further right, at 14, 26 and
    // 38.
    const std::string& origin = LineAt(lines, h + 4);
    const std::string& moment = LineAt(lines, h + 6);
    GamessState& g = s.Gamess;
    SceneState& sc = s.Scene;
    g.DipoleLoaded = true;
    // The origin is converted from Bohr because the scene works in Angstrom, while the moment
    // components are kept in the unit printed, logged as Debye.
    sc.DipoleOriginX = num(origin, 14) * kBohrInAngstrom;
    sc.DipoleOriginY = num(origin, 26) * kBohrInAngstrom;
    sc.DipoleOriginZ = num(origin, 38) * kBohrInAngstrom;
    g.DipoleX = num(moment, 2);
    g.DipoleY = num(moment, 14);
    g.DipoleZ = num(moment, 26);
    g.DipoleTotal = num(moment, 38);
    EnableAsWaitedFor(s, "ShowDipoleMoment1");
    s.log.Add("*** Electrostatic Moments ***");
    s.log.Add(" Point (in Angstrom)");
    s.log.Add(" X : " + FloatToStr(sc.DipoleOriginX));
    s.log.Add(" Y : " + FloatToStr(sc.DipoleOriginY));
    s.log.Add(" Z : " + FloatToStr(sc.DipoleOriginZ));
    s.log.Add("--------------------------------");
    s.log.Add("dX : " + FloatToStr(g.DipoleX));
    s.log.Add("dY : " + FloatToStr(g.DipoleY));
    s.log.Add("dZ : " + FloatToStr(g.DipoleZ));
    s.log.Add("Total : " + FloatToStr(g.DipoleTotal) + " Debye");
    // The arrow call receives only the session, so origin and moment must be stored before it.
    SetDipoleArrow(s);
}

void ClearDipole(Session& s) {
    GamessState& g = s.Gamess;
    g.DipoleLoaded = false;
    g.DipoleX = g.DipoleY = g.DipoleZ = g.DipoleTotal = 0;
    s.Scene.DipoleOriginX = s.Scene.DipoleOriginY = s.Scene.DipoleOriginZ = 0;
}

// The step's atom lines: internal HETATM lines, then CONECT lines by the bond rule.
ImportedStructure StepStructure(const GamessStep& st) {
    // Element names and coordinates are copied, so the step stays usable; LoadGAMESS still reads
    // the last step after the commit. The steps carry no bonds of their own, so the distance rule
    // is switched on.
    ImportedStructure im;
    im.Element = st.Element;
    im.X = st.X;
    im.Y = st.Y;
    im.Z = st.Z;
    im.BondsByDistance = true;
    return im;
}

}  // namespace

std::string GamessElement(std::string_view label, double charge) {
    const int z = int(std::lround(charge));
    const std::string name(TrimView(label));
    const int labelZ = AtomNameToAtomicNumber(name);
    // The charge is believed over the label when it is a whole number: label "C1" or "XX" with 6.0
    // both give the name for 6. The next test already covers 1 to 86, so this one matters for
    // heavier elements, where label and charge must agree.
    if (labelZ > 0 && labelZ == z && std::fabs(charge - z) < 1e-6) return AtomicNumberToAtomName(z);
    if (z >= 1 && z <= 86 && std::fabs(charge - z) < 1e-6) return AtomicNumberToAtomName(z);
    // Reached with a fractional, zero or out-of-range charge. The label is then the only hint, cut
    // to three characters: "CARBON" with charge 6.5 becomes "CAR".
    return Trim(name.substr(0, std::min<size_t>(3, name.size())));
}

// Splits what stands before the X column at blanks: the last field is the charge and the rest is
// the label, which may itself contain blanks. `out` is written only on success and `why` only on
// failure.
bool ParseGamessAtomColumns(std::string_view line, const GamessColumns& col, GamessAtomLine& out, std::string& why) {
    std::vector<std::string_view> head;
    WhiteFields(ColView(line, 1, int(col.X) - 1), head);
    if (head.size() < 2) {
        why = "no label and nuclear charge";
        return false;
    }
    const auto charge = ParseFloat(head.back());
    // The finite test keeps out an infinity or a NaN, which no later comparison of charge or
    // distance could handle.
    if (!charge || !std::isfinite(*charge)) {
        why = "the nuclear charge is not a number";
        return false;
    }
    const size_t c[3] = {col.X, col.Y, col.Z};
    const size_t w[3] = {col.XW, col.YW, col.ZW};
    double v[3];
    for (int k = 0; k < 3; ++k) {
        const auto x = ParseFloat(Field(line, c[k], w[k]));
        if (!x || !std::isfinite(*x)) {
            why = std::string("the ") + "XYZ"[k] + " coordinate is not a number";
            return false;
        }
        v[k] = col.Scale == 1.0 ? *x : *x * col.Scale;
    }
    // The label is everything before the charge.
    const size_t chargeAt = head.back().data() - line.data();
    // The pointer difference works because the fields are views into `line`, not copies. For " O1
    // 8.0" the charge starts at offset 6, so the label is the six characters before it, trimmed
    // later in GamessElement.
    out.Element = GamessElement(line.substr(0, chargeAt), *charge);
    out.X = v[0];
    out.Y = v[1];
    out.Z = v[2];
    return true;
}

// Stops at the first line that cannot be read. The atoms before it stay in `st`, so a caller that
// goes on after false holds a partial structure. `bad` is an index from 0 and is set only on
// failure.
bool AppendGamessAtoms(const StringList& lines, const GamessColumns& c, ImportedStructure& st, size_t& bad,
                       std::string& why) {
    for (size_t i = 0; i < lines.size(); ++i) {
        GamessAtomLine atom;
        if (!ParseGamessAtomColumns(lines[i], c, atom, why)) {
            bad = i;
            return false;
        }
        st.Element.push_back(std::move(atom.Element));
        st.X.push_back(atom.X);
        st.Y.push_back(atom.Y);
        st.Z.push_back(atom.Z);
    }
    return true;
}

namespace {

// With both flags false, a block ends at the first line that is blank or lacks a decimal point in
// column 21, 36 or 51.
struct BlockLayout {
    bool Bohr = false;       // the "COORDINATES (BOHR)" table
    bool UntilAll = false;   // a GAMESS (US) unique-atom block, ended by the all-atom title
};

// Three outcomes have to be told apart. Stopped with an empty Why is a regular end; Why filled
// means that line End could not be read; neither means the file ran out, with End equal to the
// number of lines.
struct BlockRead {
    GamessStep Step;
    size_t End = 0;        // the line that ended the block, or the line that cannot be read
    bool Stopped = false;  // a line that is no atom line ended it (not the end of the file)
    std::string Why;       // why line End cannot be read; empty when every atom line was read
};

// The atoms of the block whose title is line `e`.
BlockRead ReadCoordinateBlock(const StringList& lines, size_t e, const BlockLayout& layout) {
    BlockRead r;
    r.Step.HeaderLine = e;
    // Atoms start below the title and its heading lines: for a title at index 10 the first atom is
    // at 13, or at 12 in the Bohr table. ParseAllGamessGeom uses the same offsets to name an
    // atom's line, so both must change together.
    size_t k = e + (layout.Bohr ? 2 : 3);
    // Under the title and the column titles a rule of dashes: a block without
    // it would take its first atom for the rule.
    if (!layout.Bohr && e + 2 < lines.size() && !IsDashRule(lines[e + 2])) {
        r.Why = "no rule of dashes under the column titles of line " + IntToStr(int64_t(e) + 1);
        r.End = e + 2;
        return r;
    }
    for (; k < lines.size(); ++k) {
        const std::string& line = lines[k];
        // In this layout only the all-atom title ends the block. Other lines, blank ones included,
        // go to the line parser, and one it rejects fills Why.
        if (layout.UntilAll) {
            if (ContainsText(line, "COORDINATES OF ALL ATOMS ARE")) {
                r.Stopped = true;
                break;
            }
        } else if (layout.Bohr) {
            // An atom line is recognised by its decimal points in fixed columns, here 23, 43 and
            // 63, and 21, 36 and 51 in the other table. Text below the table fails this test and
            // ends the block without an error.
            if (TrimView(line).empty() || !DotAt(line, 23) || !DotAt(line, 43) || !DotAt(line, 63)) {
                r.Stopped = true;
                break;
            }
        } else if (TrimView(line).empty() || !DotAt(line, 21) || !DotAt(line, 36) || !DotAt(line, 51)) {
            r.Stopped = true;
            break;
        }
        GamessAtomLine atom;
        // Leaving the loop here keeps Stopped false and k on the offending line, which becomes End
        // for the error message.
        if (!ParseGamessCoordinateLine(line, layout.Bohr, atom, r.Why)) break;
        r.Step.Element.push_back(std::move(atom.Element));
        r.Step.X.push_back(atom.X);
        r.Step.Y.push_back(atom.Y);
        r.Step.Z.push_back(atom.Z);
    }
    r.End = k;
    return r;
}

}  // namespace

// Works on the lines and flags alone and changes nothing outside its result. An error leaves Error
// filled and Steps empty, so a partly read series is never loaded. The one tolerated defect is a
// last block cut by the end of the file, which is dropped with a note if earlier steps exist.
GamessGeometry ParseAllGamessGeom(const StringList& lines, bool isGamessUS, bool ircRun, bool saddleLocated,
                                  bool onlySymUnique) {
    GamessGeometry g;
    // Stationary point, from the last line up.
    for (size_t m = lines.size(); m-- > 0;) {
        const std::string& line = lines[m];
        const bool eq = ContainsText(line, "EQUILIBRIUM GEOMETRY LOCATED");
        const bool sp = ContainsText(line, "SADDLE POINT LOCATED");
        const bool conopt = ContainsText(line, "CONVERGENCE ON GRADIENT AND STEPLENGTH");
        if (!eq && !sp && !conopt) continue;
        if (eq || sp) {
            g.StationaryLine = std::string(eq ? "*** Equilibrium Geometry Located *** : Line "
                                              : "*** Saddle Point Located *** : Line ") +
                               IntToStr(int64_t(m) + 1);
            g.Notes.push_back(g.StationaryLine);
            if (ContainsText(LineAt(lines, m + 1), "SUBJECT TO")) g.Notes.push_back(LineAt(lines, m + 1));
        }
        // The marker nearest the end decides alone, because the loop breaks after it. A failed
        // CONOPT search at the bottom thus gives -1 even if an equilibrium was reported further
        // up.
        g.StationaryVerdict = 1;
        if (conopt) {
            if (ContainsText(LineAt(lines, m + 4), "COORDINATES OF ALL ATOMS ARE")) {
                g.Notes.push_back("*** CONOPT sadpoint search may be OK ***");
            } else {
                g.Notes.push_back("*** CONOPT sadpoint search may be failed ***");
                g.StationaryVerdict = -1;
            }
        }
        break;
    }

    const bool symLayout = FirstLine(lines, "COORDINATES OF SYMMETRY UNIQUE ATOMS") != std::string::npos &&
                           FirstLine(lines, "ENTIRE $IRC GROUP FOLLOW") == std::string::npos;
    // The setting takes effect only if the output has such blocks and is no IRC run; otherwise all
    // atoms are read as usual.
    const bool symOnly = onlySymUnique && symLayout;
    std::vector<size_t> entries;
    size_t skipped = std::string::npos;  // the first block, not a step
    bool bohr = false;
    if (symOnly) {
        g.Notes.push_back("*** Only SYMMETRY UNIQUE ATOMS are shown ***");
        const size_t pg = FirstLine(lines, "THE POINT GROUP OF THE MOLECULE IS");
        if (pg != std::string::npos) {
            g.Notes.push_back(lines[pg]);
            g.Notes.push_back(LineAt(lines, pg + 1));
        }
    }
    const std::string_view blockMarker = symOnly ? "COORDINATES OF SYMMETRY UNIQUE ATOMS" : "COORDINATES OF ALL ATOMS ARE";
    for (size_t k = 0; k < lines.size(); ++k)
        if (ContainsText(lines[k], blockMarker)) entries.push_back(k);
    // With fewer than two blocks the Bohr tables are added behind whatever was found. One ordinary
    // block and two Bohr tables make three entries; dropping the first leaves only Bohr tables,
    // which matters because the single `bohr` flag holds for the whole list. A lone entry is kept,
    // since dropping it would leave no geometry.
    if (entries.size() < 2) {
        g.Notes.push_back("*** No \"COORDINATES OF ALL ATOMS\" Line");
        const size_t before = entries.size();
        for (size_t k = 0; k < lines.size(); ++k)
            if (ContainsText(lines[k], "COORDINATES (BOHR)")) entries.push_back(k);
        bohr = entries.size() > before;
        if (entries.size() > 1) {
            skipped = entries.front();
            entries.erase(entries.begin());
        }
    } else if (!ircRun && !saddleLocated) {
        // Outside IRC and saddle runs the first block is the input geometry, so five blocks give
        // four steps. In those two kinds of run all five are kept.
        skipped = entries.front();
        entries.erase(entries.begin());
    }
    const BlockLayout layout{bohr, isGamessUS && symOnly};

    // The atoms every block holds: the output's own count where it states one
    // and every atom is shown, else the first block's. Symmetry-unique atoms
    // are never more than the output states.
    size_t stated = 0;
    if (const size_t t = FirstLine(lines, "TOTAL NUMBER OF ATOMS"); t != std::string::npos) {
        const std::string& line = lines[t];
        const size_t eq = line.find('=');
        if (eq != std::string::npos)
            if (const auto v = ParseInt(TrimView(std::string_view(line).substr(eq + 1))); v && *v > 0)
                stated = size_t(*v);
    }
    // 0 means that no exact count applies. With 12 atoms stated and 3 unique ones shown, demanding
    // 12 would refuse a good block, so 12 then serves only as the upper limit checked further
    // down.
    const size_t statedAll = symOnly ? 0 : stated;

    // The input geometry, left out of the steps, still tells how many atoms
    // every geometry of the output holds (where none is stated).
    size_t referenceAtoms = 0, referenceLine = 0;
    if (skipped != std::string::npos) {
        // A skipped block that cannot be read is no error: it merely gives no reference count.
        const BlockRead r = ReadCoordinateBlock(lines, skipped, layout);
        if (r.Stopped && r.Why.empty() && !r.Step.Element.empty()) {
            referenceAtoms = r.Step.Element.size();
            referenceLine = skipped;
        }
    }

    for (size_t n = 0; n < entries.size(); ++n) {
        const size_t e = entries[n];
        BlockRead r = ReadCoordinateBlock(lines, e, layout);
        GamessStep& st = r.Step;
        const size_t k = r.End;
        const bool stopped = r.Stopped;
        if (!r.Why.empty()) {
            // A line cut by the end of the file ends the last block early.
            if (!(k + 1 == lines.size() && n + 1 == entries.size())) {
                g.Error = "Warning: Line " + IntToStr(int64_t(k) + 1) + " of the output cannot be read (" + r.Why +
                          "): " + TrimRight(lines[k]);
                // Steps already read are discarded with the error, so that the caller cannot
                // mistake them for a complete series.
                g.Steps.clear();
                return g;
            }
        }
        // The last block is cut when the file ends inside it: on an
        // unfinished line (even one of blanks only; a block ends with an
        // empty line).
        const bool lastBlock = n + 1 == entries.size();
        // A block that ran to the last line without an end counts as cut even if its atoms look
        // complete. One stopped at index 199 of 200 lines is also cut when that line has any
        // characters, as with a half-written atom line.
        const bool cut = !stopped || (k + 1 == lines.size() && !lines[k].empty());
        // The expected atom count comes from the best source at hand: the stated total, then the
        // input geometry, then the first accepted step. 0 means nothing is known yet, so the first
        // block is taken at its own size and sets the measure for later ones.
        const size_t want = statedAll        ? statedAll
                            : referenceAtoms ? referenceAtoms
                            : g.Steps.empty() ? 0
                                              : g.Steps.front().Element.size();
        if (lastBlock && cut) {
            if (g.Steps.empty()) {
                // k equals the number of lines when the file ran out, so it is limited to the last
                // real line before the message adds 1.
                g.Error = "Warning: Line " + IntToStr(int64_t(std::min(k, lines.size() - 1)) + 1) +
                          " of the output: the file ends inside the geometry of line " + IntToStr(int64_t(e) + 1) +
                          ", after " + IntToStr(int64_t(st.Element.size())) +
                          (want ? " of " + IntToStr(int64_t(want)) : std::string()) + " atoms.";
                return g;
            }
            // Earlier passes each stored one step or returned, so n + 1 is the number this step
            // would have had.
            g.Notes.push_back("Warning: The last geometry (step " + IntToStr(int64_t(n) + 1) +
                              ") was cut off by the end of the file and was not loaded.");
            // Tells LoadGAMESS that the last stored step is not the final geometry, so it is not
            // marked as the stationary point.
            g.LastCut = true;
            break;
        }
        // Has to come before the count test: with nothing expected yet, 0 atoms would not be fewer
        // than 0 and an empty step would be stored.
        if (st.Element.empty()) {
            g.Error = "Warning: Line " + IntToStr(int64_t(e) + 1) + " of the output starts a geometry without atoms.";
            g.Steps.clear();
            return g;
        }
        // A line that is no atom line ended the block early.
        if (st.Element.size() < want) {
            g.Error = "Warning: Line " + IntToStr(int64_t(k) + 1) + " of the output ends the geometry of line " +
                      IntToStr(int64_t(e) + 1) + " after " + IntToStr(int64_t(st.Element.size())) + " of " +
                      IntToStr(int64_t(want)) + " atoms: " + TrimRight(lines[k]);
            g.Steps.clear();
            return g;
        }
        // More atoms than the output's other geometries hold (where it
        // states no count for them): the block repeats some of them.
        if (!statedAll && want && st.Element.size() > want) {
            // front() is valid here: without a stated or reference count, `want` is nonzero only
            // if a step has been stored.
            const size_t from = referenceAtoms ? referenceLine : g.Steps.front().HeaderLine;
            g.Error = "Warning: Line " + IntToStr(int64_t(e) + 1) + " of the output: " +
                      StatedCountRefusal("the geometry of line " + IntToStr(int64_t(from) + 1), want, "atoms",
                                         st.Element.size());
            g.Steps.clear();
            return g;
        }
        // Two atoms at one place: a block that lists an atom twice.
        if (const auto [a, b] = CoincidentAtoms(st.X, st.Y, st.Z); b) {
            const size_t first = e + (bohr ? 2 : 3);
            g.Error = "Warning: Line " + IntToStr(int64_t(first + b) + 1) + " of the output: atom " +
                      IntToStr(int64_t(b) + 1) + " of the geometry of line " + IntToStr(int64_t(e) + 1) +
                      " lies where atom " + IntToStr(int64_t(a) + 1) + " does (line " +
                      IntToStr(int64_t(first + a) + 1) + "): the block lists an atom twice.";
            g.Steps.clear();
            return g;
        }
        // More atoms than the output states: another run's geometry (two
        // outputs in one file), not this one's.
        if (stated && st.Element.size() > stated) {
            // Together with the test for too few atoms, this makes a block match the stated total
            // exactly. For symmetry-unique blocks it is just the upper limit.
            g.Error = "Warning: Line " + IntToStr(int64_t(e) + 1) + " of the output starts a geometry of " +
                      IntToStr(int64_t(st.Element.size())) + " atoms; the output states " +
                      IntToStr(int64_t(stated)) + " atoms.";
            g.Steps.clear();
            return g;
        }
        // `st` refers into this pass's BlockRead, so its contents can be moved out; it must not be
        // read after this.
        g.Steps.push_back(std::move(st));
    }

    // An FMO geometry optimisation: RUNTYP=OPTIMIZE above the first mention of
    // the method.
    const size_t fmoLine = FirstLine(lines, "Fragment Molecular Orbital");
    // The search goes up from the mention, that line included, so an optimisation keyword further
    // down does not count.
    if (fmoLine != std::string::npos)
        for (size_t k = fmoLine + 1; k-- > 0;)
            if (ContainsText(lines[k], "RUNTYP=OPTIMIZE")) {
                g.FmoOptimization = true;
                break;
            }
    if (g.FmoOptimization) {
        // Each step's energy: the nearest energy line above its block, down to
        // the previous step's block.
        size_t floor = 0;
        for (const GamessStep& st : g.Steps) {
            for (size_t k = st.HeaderLine + 1; k-- > floor;) {
                const std::string& line = lines[k];
                std::string e;
                if (ContainsText(line, "NSERCH:") && ContainsText(line, "E="))
                    e = Field(line, 17, 20);
                else if (ContainsText(line, "NSERCH=") && ContainsText(line, "ENERGY="))
                    e = Field(line, 33, 16);
                if (!e.empty()) {
                    g.FmoEnergies.push_back(std::move(e));
                    break;
                }
            }
            // Without this lower limit, a step lacking its own energy line would take over the
            // energy of the step before.
            floor = st.HeaderLine;
        }
        // Gradients are gathered from the whole output and not matched to steps, so their number
        // may differ from the number of energies.
        GradientSeries(lines, g.FmoMaxGradients, g.FmoRmsGradients);
    }
    return g;
}

// Moves a parsed result into the session and onto disk: notes to the log, FMO series to the lists,
// one PDB file for each step and a list naming them. It replaces the previous series, so it should
// run only after the new one has been accepted.
void LoadALLGamessGeom(Session& s, const GamessGeometry& g) {
    for (const auto& line : g.Notes) s.log.Add(line);
    GamessState& gs = s.Gamess;
    // The FMO values overwrite what ReadSeries stored, so this has to run after it. List 2 is
    // emptied because no MP2 series is read here.
    if (g.FmoOptimization) {
        gs.EnergyChangeList1.clear();
        gs.EnergyChangeList2.clear();
        s.log.Add("Retrieving Final Energy for FMO Normal Gamess Optimization...");
        s.log.Add("  ");
        for (const auto& e : g.FmoEnergies) {
            gs.EnergyChangeList1.push_back(e);
            if (s.Verbose()) s.log.Add("Final Energy : " + e);
        }
        gs.EnergyChangeList3 = g.FmoMaxGradients;
        gs.EnergyChangeList4 = g.FmoRmsGradients;
        SeriesRange(gs.EnergyChangeList1, gs.LastTotalEnergy, gs.LastEnergy2);
        SeriesRange(gs.EnergyChangeList3, gs.LastEnergy5, gs.LastEnergy6);
        SeriesRange(gs.EnergyChangeList4, gs.LastEnergy7, gs.LastEnergy8);
    }
    const std::filesystem::path folder = s.AppFolder / "PDB" / "OptResults";
    const std::filesystem::path listPath = folder / "OptResultsList.txt";
    // Must run before the new list is saved under the same name, which would lose the names of the
    // previous series' files.
    DeleteListedFiles(folder, "OptResultsList.txt");
    s.Gamess.EnergyChangeFiles.clear();
    StringList names;
    std::error_code ec;
    // The error code form does not throw. A folder that could not be made shows up below as files
    // that cannot be written.
    std::filesystem::create_directories(folder, ec);
    for (size_t n = 0; n < g.Steps.size(); ++n) {
        const GamessStep& st = g.Steps[n];
        // Holds the title's index from 0, as text, in step with the file names: a first step whose
        // title is at index 412 gives "412" here and Opt_1.pdb below.
        s.Gamess.EnergyChangeFiles.push_back(IntToStr(int64_t(st.HeaderLine)));
        s.log.Add("# Retrieving intermediate geometry " + IntToStr(int64_t(n) + 1) + " ...");
        std::string problem;
        const StringList atomLines = MakeImportedAtomLines(s.Set, StepStructure(st), problem);
        const std::string name = "Opt_" + IntToStr(int64_t(n) + 1) + ".pdb";
        if (!problem.empty())
            s.log.Add(problem);
        else if (!SaveLines(folder / name, atomLines))
            s.log.Add("Warning: Cannot write file : " + (folder / name).string());
        // The name is listed even if the file could not be made, so that entry n of the list still
        // belongs to step n.
        names.push_back(name);
    }
    if (!g.Steps.empty()) s.log.Add(g.StationaryLine);
    if (!names.empty() && !SaveLines(listPath, names)) s.log.Add("Warning: Cannot write file : " + listPath.string());
}

void CheckImgFreq(Session& s) {
    const StringList& lines = s.Gamess.GamessOutputLines;
    for (size_t k = lines.size(); k-- > 0;)
        if (ContainsText(lines[k], "THIS IS NOT A STATIONARY POINT ON THE MOLECULAR PES")) {
            const std::string stars(46, '*');
            s.log.Add(stars);
            s.log.Add("This is NOT a stationary point on the molecular PES");
            s.log.Add("    The Vibrational Analysis is NOT Valid !!");
            s.log.Add(stars);
            break;
        }
    std::vector<const std::string*> freq;
    for (const auto& line : lines)
        if (ContainsText(line, "FREQUENCY:")) freq.push_back(&line);
    // Without frequency lines nothing is logged, not even a count of zero.
    if (freq.empty()) return;
    // Up to five modes a line in fields of 12 characters after 20; an
    // imaginary mode has "I" in its field's last column.
    int count = 0;
    int mode = 0;
    for (size_t k = 0; k < freq.size(); ++k) {
        const std::string& line = *freq[k];
        const size_t len = line.size();
        // The fields end in columns 32, 44, 56, 68 and 80, and only lines ending exactly there are
        // counted. A line of 56 characters has three modes, with the mark looked for in columns
        // 32, 44 and 56.
        if (len >= 32 && len <= 80 && (len - 32) % 12 == 0)
            for (size_t col = 32; col <= len; col += 12)
                if (line[col - 1] == 'I') ++count;
        const size_t first = line.find('I');
        // The mode number counts five modes for each earlier frequency line. An "I" in column 44
        // of the second line (k = 1) gives 5 + (44 - 32) / 12 + 1 = 7. Later hits overwrite it, so
        // it is used only when the count is exactly one.
        if (first != std::string::npos && first + 1 >= 32 && first + 1 <= 80 && (first + 1 - 32) % 12 == 0)
            mode = int(5 * k + (first + 1 - 32) / 12 + 1);
    }
    s.log.Add("Number of Imaginary Frequency : " + IntToStr(count));
    if (count == 1) {
        const std::string stars(52, '*');
        s.log.Add(stars);
        s.log.Add("There is Only ONE Imaginary Frequency at Normal Mode #" + IntToStr(mode));
        s.log.Add(stars);
    }
}

// Loads CurrentFileName as the new model. Checks come first: a file without a banner, an
// unreadable geometry or an output without atoms is refused before step files or model are
// touched.
void LoadGAMESS(Session& s) {
    GamessState& g = s.Gamess;
    // Cleared before the file is opened, so that a failed open does not leave the flags or lines
    // of the previous output behind.
    g.GamessIrcRun = false;
    g.GamessSaddleLocated = false;
    g.GamessOutputLines.clear();
    s.log.Add("FName: " + s.Load.CurrentFileName);
    ResultEntry entry;
    if (!OpenResultFile(s, kGamessOutputParams, entry)) return CloseResultReader(s);
    LoadFrame frame(s);
    // The one line buffer the later readers of this output share.
    g.GamessOutputLines = std::move(entry.Lines);
    // Refers to the shared buffer rather than a copy, so GamessOutputLines must not be replaced
    // while this load is running. entry.Lines is moved from; only the old caption path of `entry`
    // is used from here on.
    const StringList& lines = g.GamessOutputLines;

    const bool isGamess = IsGamessOutputText(lines);
    auto refuse = [&](std::initializer_list<std::string> why) { RefuseResult(s, frame, entry.OldCaptionPath, why); };
    if (!isGamess) return refuse({"Warning: Loaded file is not a GAMESS Output!", "Warning: There is no optimized geometry!"});

    const bool fmo = FirstLine(lines, kFmoCreditLine) != std::string::npos;
    g.GamessIrcRun = FirstLine(lines, "ENTIRE $IRC GROUP FOLLOW") != std::string::npos;
    g.GamessSaddleLocated = FirstLine(lines, "SADDLE POINT LOCATED") != std::string::npos;
    if (fmo) s.log.Add("### Gamess/FMO Output ###");
    if (g.GamessIrcRun) s.log.Add("### Gamess/IRC Output ###");
    if (g.GamessSaddleLocated) s.log.Add("### Gamess/Saddle Output ###");
    if (fmo) {
        // The FMO reader takes the output from here, in the line buffer
        // already read; the model stays until that reader has a geometry.
        frame.Refuse("");
        // The callback may be unset. When it is set, nothing below runs and the caption is not
        // restored here.
        if (g.FmoOutputReader) return g.FmoOutputReader(s, entry.OldCaptionPath);
        s.log.Add("FMO outputs need the FMO output reader, which is not built yet.");
        RestoreCaption(s, entry.OldCaptionPath);
        return CloseResultReader(s);
    }

    // A stationary point found: the diagnostics are not needed.
    const bool stationary = HasStationaryMarker(lines);
    EchoFinalEnergy(s, lines);
    ReadSeries(s, lines);
    CloseEnergyChangeWindow(s);
    ReadProgramKind(s, lines);
    CheckImgFreq(s);
    if (!stationary) ReadDiagnostics(s, lines, DiagnosticsOf::Loader);

    // Every block is parsed before the model or a step file changes.
    GamessGeometry geom =
        ParseAllGamessGeom(lines, g.IsGamessUSOutput, g.GamessIrcRun, g.GamessSaddleLocated, s.Set.onlySymUnique);
    if (!geom.Error.empty()) {
        s.prompt().Message(geom.Error);
        return refuse({geom.Error});
    }
    if (geom.Steps.empty()) {
        // The notes are normally logged by LoadALLGamessGeom, which is not reached on this path.
        for (const auto& line : geom.Notes) s.log.Add(line);
        return refuse({std::string(kGamessOutputParams.NoAtomMessage)});
    }
    // A reference into geom.Steps, used until the coordinates are stored below, so the steps must
    // not be changed or moved before then.
    const GamessStep& last = geom.Steps.back();
    ImportResult result;
    result.Structure = StepStructure(last);
    std::string problem;
    // The last step's atom lines are made before any step file is written, so a problem with them
    // still leaves the old files and model alone.
    const StringList text = MakeImportedAtomLines(s.Set, result.Structure, problem);
    if (!problem.empty()) return refuse({problem});
    result.Structure.Records = text;

    LoadALLGamessGeom(s, geom);
    if (!CommitResult(s, frame, kGamessWords, std::move(result), entry.OldCaptionPath)) return;
    // The last step is the stationary point, or else the long-format set; a
    // step before a cut-off last block is not the stationary point.
    Molecule& m = s.Mol;
    // Both conditions are needed: a marker can be present while the geometry it speaks of was cut
    // off, and then the step before it goes to the long-format set.
    if (geom.StationaryVerdict > 0 && !geom.LastCut) {
        m.StationaryX = last.X;
        m.StationaryY = last.Y;
        m.StationaryZ = last.Z;
        m.HasStationaryPoint = true;
    } else {
        m.LongX = last.X;
        m.LongY = last.Y;
        m.LongZ = last.Z;
        m.LongCoordsValid = true;
    }
    // ReadDipole returns early when the output has no moments, so the old model's dipole has to be
    // cleared first.
    ClearDipole(s);
    ReadDipole(s, lines);
    CloseResultReader(s);
}

// Loads a job's output and then reports how the run ended. With an empty folder the file is looked
// for in the base folder of the program in use.
void ParseGamessOutput(Session& s, const std::filesystem::path& jobFolder) {
    GamessState& g = s.Gamess;
    s.Load.CurrentFileName =
        jobFolder.empty() ? InFolder(g.UsePCGAMESS ? s.Set.GamessBase : s.Set.WinGamessBase, "Vexil.out")
                          : (jobFolder / "Vexil.out").string();
    LoadGAMESS(s);
    // If the file could not be opened, the list is empty: the searches below find nothing and the
    // run does not count as normal.
    const StringList& lines = g.GamessOutputLines;
    g.GamessNormalTermination = false;
    bool stationary = false;
    bool conopt = false;
    // Hands line indices to `hit` from the last to the first until it returns true. If nothing
    // matches, the flags the caller set beforehand stand.
    auto fromEnd = [&](auto&& hit) {
        for (size_t k = lines.size(); k-- > 0;)
            if (hit(k)) return;
    };
    // Whichever of the termination or CONOPT lines is nearest the end decides. `conopt` can
    // therefore become true only when no termination line stands below that message.
    fromEnd([&](size_t k) {
        const std::string& line = lines[k];
        if (ContainsText(line, "TERMINATED NORMALLY")) {
            s.log.Add("Execution of GAMESS terminated normally");
            g.GamessNormalTermination = true;
            return true;
        }
        if (ContainsText(line, "TERMINATED ABNORMALLY") || ContainsText(line, "TERMINATED -ABNORMALLY-")) {
            s.log.Add("Execution of GAMESS terminated abnormally");
            return true;
        }
        if (ContainsText(line, "CONVERGENCE ON GRADIENT AND STEPLENGTH")) {
            conopt = ContainsText(LineAt(lines, k + 4), "COORDINATES OF ALL ATOMS ARE");
            s.log.Add(conopt ? "GAMESS CONOPT saddle point search terminated normally."
                             : "GAMESS CONOPT saddle point search terminated abnormally.");
            return true;
        }
        return false;
    });
    // A located equilibrium makes the run count as normal even without a normal end, so the run
    // type report below is still given. The SCF warning is searched for in either case.
    if (!g.GamessNormalTermination) {
        fromEnd([&](size_t k) {
            if (ContainsText(lines[k], "EQUILIBRIUM GEOMETRY LOCATED")) {
                s.log.Add("But Equilibeium Geometry Located");
                g.GamessNormalTermination = true;
                return true;
            }
            return false;
        });
        fromEnd([&](size_t k) {
            if (!ContainsText(lines[k], "SCF HAS NOT CONVERGED")) return false;
            s.log.Add("#####");
            s.log.Add("##### SCF has not converged ");
            s.log.Add("#####");
            return true;
        });
    }
    ReadProgramKind(s, lines);
    if (g.GamessNormalTermination) {
        if (g.RunTypeEnergy) {
            EchoFinalEnergy(s, lines);
        } else if (g.RunTypeOptimize) {
            fromEnd([&](size_t k) {
                const bool eq = ContainsText(lines[k], "EQUILIBRIUM GEOMETRY LOCATED");
                if (!eq && !ContainsText(lines[k], "SADDLE POINT LOCATED")) return false;
                s.log.Add(eq ? "*** Equilibrium Geometry Located ***" : "*** Saddle Point Located ***");
                if (ContainsText(LineAt(lines, k + 1), "SUBJECT TO")) s.log.Add(LineAt(lines, k + 1));
                // Set here from the marker alone; LoadGAMESS sets the same flag only together with
                // the stationary coordinates.
                s.Mol.HasStationaryPoint = true;
                stationary = true;
                return true;
            });
            fromEnd([&](size_t k) {
                if (!ContainsText(lines[k], "NUCLEAR ENERGY")) return false;
                s.log.Add(lines[k]);
                s.log.Add(LineAt(lines, k + 1));
                s.log.Add(LineAt(lines, k + 2));
                return true;
            });
        } else if (g.RunTypeIRC) {
            fromEnd([&](size_t k) {
                if (!ContainsText(lines[k], "CONSTRAINED OPTIMIZATION STEPS WERE PERFORMED")) return false;
                s.log.Add("*** IRC Calculation Performed ***");
                return true;
            });
        }
    } else if (conopt) {
        // Reached only without a normal end, when the last report was a CONOPT search followed by
        // its coordinate table. That counts as a stationary point.
        fromEnd([&](size_t k) {
            if (!ContainsText(lines[k], "CONVERGENCE ON GRADIENT AND STEPLENGTH")) return false;
            s.Mol.HasStationaryPoint = true;
            stationary = true;
            return true;
        });
    } else {
        // An IRC run that ends abnormally may simply have passed a minimum, so this is noted
        // before the general search for errors.
        if (g.RunTypeIRC)
            fromEnd([&](size_t k) {
                if (!ContainsText(lines[k], "YOU MAY JUST HAVE PASSED THROUGH A MINIMUM")) return false;
                s.log.Add("*** IRC point has passed through a minimum ***");
                return true;
            });
        ReportRunErrors(s, lines);
    }
    // With a stationary point found the diagnostics are skipped. ExeTypeRun being false marks a
    // check run, which gets its own note.
    if (stationary) {
        if (!g.ExeTypeRun) s.log.Add("*** CHECK Run is OK ***");
        return;
    }
    ReadDiagnostics(s, lines, DiagnosticsOf::Job);
    // "Save" stays as the load left it: never bound to the file the structure
    // came from, which a Save would overwrite with the job's geometry.
    s.FormPaint();
}

void LoadNewGamessOutputClick(Session& s) {
    // If the dialog returns false, the current model and view stay as they are.
    if (!ResultDialog(s, kGamessOutputParams)) return;
    LoadGAMESSNotingPunchOrbitals(s);
    s.FormPaint();
}

}  // namespace vx
