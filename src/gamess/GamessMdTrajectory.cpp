/*
 * Loads a GAMESS MD trajectory into step tables, one PDB file per step and the model on screen.
 * LoadGamessMdFile has ParseGamessMdTrajectory read the whole file first, then lets
 * ComputeMdStepBonds find the bonds of each step while it writes that step's file. Everything
 * gathers in a local MdTrajectory and moves into s.Md only after CommitResult has accepted the
 * last step as the model. A load refused on the way thus keeps the old tables, though step files
 * already written remain on disk.
 */
#include "gamess/GamessMdTrajectory.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "common/FileText.h"
#include "io/LoadFrame.h"
#include "io/LoaderCommon.h"
#include "gamess/ResultFiles.h"
#include "gamess/ResultFrame.h"
#include "io/StructureImport.h"
#include "model/BondRule.h"
#include "model/Connectivity.h"
#include "model/Rebuild.h"
#include "session/Session.h"

namespace vx {

namespace {

constexpr const char* kNotTrajectory = "Warning: Loaded file does NOT contain Gamess MD Trajectory.";

const ReaderWords kMdWords{
    "Gamess MD Trajectory: ",
    "---------New Gamess MD Trajectory --------",
    "Warning: File does not exist : Gamess MD Trajectory",
    kNotTrajectory,
};

// Both marks are required. The parser counts steps by these lines, and the loader uses the same
// test to recognise the file type.
bool IsEnergyLine(const std::string& line) { return ContainsText(line, "P=") && ContainsText(line, "K="); }

std::string LineText(size_t k) { return "Line " + IntToStr(int64_t(k) + 1); }

// A coordinate as the step file's "%8.3f" field gives it back: k / 1000 for
// the integer k the field shows (the quotient is the double nearest to the
// decimal text, as reading the text gives). Values near a half take the text.
double AsWritten(double v) {
    const double scaled = v * 1000;
    const double k = std::nearbyint(scaled);
    // 1.23456 scales to 1234.56, rounds to 1235 and returns 1.235 without making text. 0.0625
    // scales to 62.5, a tie, so the formatter decides. The size limit keeps k within the range
    // where a double holds whole numbers exactly; NaN fails the comparison and also takes the text
    // path.
    if (std::fabs(std::fabs(scaled - k) - 0.5) > 1e-6 && std::fabs(k) < 1e15) return k / 1000;
    std::string text;
    AppendFixed(text, v, 8, 3);
    return StrToFloatDef(text, v);
}

std::vector<double> AsWritten(const std::vector<double>& v) {
    std::vector<double> out(v.size());
    for (size_t i = 0; i < v.size(); ++i) out[i] = AsWritten(v[i]);
    return out;
}

}  // namespace

bool ParseGamessMdTrajectory(const StringList& lines, MdTrajectory& out, std::string& why) {
    // Starts from empty tables. After a false return `why` holds the reason and `out` may be
    // partly filled, so the caller must not use it.
    out = MdTrajectory{};
    MdTables& t = out.Tables;
    // A line past the end reads as empty, so a short file ends in a "not a number" message and not
    // in an access out of range.
    auto line = [&](size_t k) -> const std::string& {
        static const std::string empty;
        return k < lines.size() ? lines[k] : empty;
    };
    auto fail = [&](size_t k, const char* what) {
        why = LineText(k) + " of the trajectory cannot be read (" + what + "): " + TrimRight(line(k));
        return false;
    };
    // The count of the first step holds for the whole file: the count lines of later steps are not
    // read, so all steps must have the same number of atoms.
    const auto n = ParseInt(TrimView(ColView(line(0), 1, 11)));
    if (!n || *n < 0) return fail(0, "the atom count is not a number");
    // Steps are counted by their energy lines and not by dividing the line count, so extra lines
    // at the end add no step.
    int steps = 0;
    for (const auto& l : lines)
        if (IsEnergyLine(l)) ++steps;
    // A step takes a count line, an energy line and one line per atom. With 3 atoms a block is 5
    // lines, and step 2 (from 0) has its energy at index 11 and its atoms at 12 to 14.
    const size_t atoms = size_t(*n), block = atoms + 2;
    if (atoms > 0 && size_t(steps) * block > lines.size()) {
        const size_t s = lines.size() / block;
        why = "the trajectory ends inside step " + IntToStr(int64_t(s)) + " (from 0) of " + IntToStr(steps) +
              " with " + IntToStr(*n) + " atoms each.";
        return false;
    }
    t.MDStepCount = steps;
    // Zero atoms counts as a successful parse with unsized tables; the loader has to test for it
    // before it uses them.
    if (atoms == 0) return true;
    out.Element.resize(atoms);
    for (size_t a = 0; a < atoms; ++a) {
        // Elements come from the first step only and are taken to hold for all later ones.
        const auto z = ParseInt(TrimView(ColView(line(2 + a), 1, 3)));
        if (!z) return fail(2 + a, "the atomic number is not a number");
        out.Element[a] = AtomicNumberToAtomName(*z);
    }
    // The tables are sized for all steps up front, because the loop below writes by index.
    for (auto* v : {&t.MD_Potential, &t.MD_Kinetic, &t.MDTemperature, &t.MDTime}) v->resize(size_t(steps));
    for (auto* v : {&t.MDX, &t.MDY, &t.MDZ}) v->resize(size_t(steps));
    for (size_t s = 0; s < size_t(steps); ++s) {
        const size_t e = s * block + 1;
        const std::string& energy = line(e);
        // Values are taken from fixed columns and not split at blanks; the first bad one ends the
        // parse with its line number.
        if (!ColumnNumber(energy, 5, 31, t.MD_Potential[s])) return fail(e, "the potential energy is not a number");
        if (!ColumnNumber(energy, 36, 54, t.MD_Kinetic[s])) return fail(e, "the kinetic energy is not a number");
        if (!ColumnNumber(energy, 59, 69, t.MDTemperature[s])) return fail(e, "the temperature is not a number");
        if (!ColumnNumber(energy, 73, 79, t.MDTime[s])) return fail(e, "the time is not a number");
        auto& x = t.MDX[s];
        auto& y = t.MDY[s];
        auto& z = t.MDZ[s];
        x.resize(atoms);
        y.resize(atoms);
        z.resize(atoms);
        for (size_t a = 0; a < atoms; ++a) {
            const std::string& l = line(e + 1 + a);
            // The three fields are 15 columns wide and touch each other, so long numbers are read
            // correctly even with no blank between them.
            if (!ColumnNumber(l, 5, 19, x[a]) || !ColumnNumber(l, 20, 34, y[a]) || !ColumnNumber(l, 35, 49, z[a]))
                return fail(e + 1 + a, "a coordinate is not a number");
        }
    }
    return true;
}

MdStepBonds ComputeMdStepBonds(const Settings& set, const std::vector<std::string>& element,
                               const std::vector<double>& x, const std::vector<double>& y,
                               const std::vector<double>& z) {
    MdStepBonds b;
    // Bonds are decided on the full coordinates; the rounded ones below serve only for lengths and
    // angles.
    b.Pairs = FindBondsByRule(set, element, x, y, z);
    const size_t count = b.Pairs.size();
    b.Length.resize(count);
    b.Angles[0].resize(count);
    b.Angles[1].resize(count);
    // Rounded to three decimals so that the lengths and angles in memory agree with those computed
    // from the step's PDB file.
    const std::vector<double> wx = AsWritten(x), wy = AsWritten(y), wz = AsWritten(z);
    for (size_t k = 0; k < count; ++k) {
        const size_t i = size_t(b.Pairs[k].first), j = size_t(b.Pairs[k].second);
        // The vector runs from the first atom of the pair to the second; swapping them would
        // reverse the orientation. Both indices count from 0.
        BondOrientation(wx[j] - wx[i], wy[j] - wy[i], wz[j] - wz[i], b.Length[k], b.Angles[0][k], b.Angles[1][k]);
    }
    return b;
}

void LoadGamessMdFile(Session& s) {
    const std::string path = s.Load.CurrentFileName;
    const std::string oldCaption = s.Load.CaptionFileName;
    auto close = [&] { CloseResultReader(s); };
    // Used when the file is missing, unreadable or of another type. Unlike `refuse` below it
    // disables the viewer menu item; with an empty path it logs nothing.
    auto notLoaded = [&] {
        s.Menu.SetEnabled("GamessMDTrajectoryViewer1", false);
        if (!path.empty()) {
            s.log.Add(kNotTrajectory);
            RestoreCaption(s, oldCaption);
        }
        close();
    };
    if (s.Verbose() && !path.empty()) s.log.Add(std::string(kMdWords.VerboseLead) + path);
    if (!FileExists(path)) {
        if (!path.empty()) {
            s.log.Add(std::string(kMdWords.MissingWarning));
            RestoreCaption(s, oldCaption);
        }
        return notLoaded();
    }
    const std::filesystem::path file(path);
    // The file's folder is remembered even if the load fails later, and LoadGamessMDTrajectory
    // offers it the next time.
    s.Set.Gamess = file.parent_path().string();
    SetCaptionToFile(s, path);
    if (s.Verbose()) s.log.Add(std::string(kMdWords.VerboseLead) + path);
    s.log.Add(std::string(kMdWords.Separator));
    std::string text;
    if (!ReadWholeFile(path, text)) return notLoaded();
    StringList lines = SplitLines(text);
    // The split lines carry the content from here on, so the text buffer is given up before the
    // tables are built.
    text.clear();
    text.shrink_to_fit();
    // A quick check on the second line before the full parse; the size test must come first to
    // make lines[1] valid.
    if (lines.size() < 2 || !IsEnergyLine(lines[1])) return notLoaded();

    // For a recognised trajectory that cannot be used: the user gets the reason, and the viewer
    // menu item stays as it was.
    auto refuse = [&](const std::string& why) {
        const std::string message = "Warning: " + why;
        s.prompt().Message(message);
        s.log.Add(message);
        s.log.Add("The model on the screen and the MD tables were kept.");
        RestoreCaption(s, oldCaption);
        close();
    };
    MdTrajectory traj;
    std::string why;
    if (!ParseGamessMdTrajectory(lines, traj, why)) return refuse(why);
    MdTables& t = traj.Tables;
    const size_t atoms = traj.Element.size();
    s.log.Add("Number of Atoms: " + IntToStr(int64_t(atoms)));
    s.log.Add("Number of MD Trajectory: " + IntToStr(t.MDStepCount));
    // The second line has already matched as an energy line, so in practice this catches an atom
    // count of 0.
    if (atoms == 0 || t.MDStepCount == 0) {
        s.log.Add("MaxAtmNum = 0 : There is no atom!");
        s.log.Add("The model on the screen was kept.");
        RestoreCaption(s, oldCaption);
        return close();
    }
    s.log.Add("Extracting Gamess MD Trajectory ...");
    s.log.Add("It may take several minutes. Please wait patiently.");

    // The step folder, by its full path.
    const std::filesystem::path folder = path + "_MD";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // create_directories returns false for a folder that already exists, so the test is whether
    // the folder is there afterwards. "run.trj" gets the folder "run.trj_MD".
    if (!std::filesystem::is_directory(folder, ec))
        return refuse("The folder " + folder.string() + " for the MD steps cannot be created.");

    // Every step: its bonds in memory and its file, in one pass.
    const size_t steps = size_t(t.MDStepCount);
    t.MDBondCount.resize(steps);
    t.MDBondList.resize(steps);
    t.MDBondLength.resize(steps);
    t.MDBondAngles.resize(steps);
    ImportedStructure step;
    // Set once for all steps; the loop replaces only the coordinates and the bond lines.
    step.Element = traj.Element;
    StringList lastConect;
    for (size_t k = 0; k < steps; ++k) {
        MdStepBonds b = ComputeMdStepBonds(s.Set, traj.Element, t.MDX[k], t.MDY[k], t.MDZ[k]);
        step.X = t.MDX[k];
        step.Y = t.MDY[k];
        step.Z = t.MDZ[k];
        step.ConectLines = ConectLinesOfBonds(atoms, b.Pairs);
        std::string problem;
        StringList out = MakeImportedAtomLines(s.Set, step, problem);
        // Returning here leaves s.Md and the model untouched, because up to now only local data
        // has been filled.
        if (!problem.empty()) return refuse(problem + " (step " + IntToStr(int64_t(k)) + ")");
        out.push_back("END");
        const std::filesystem::path stepFile = folder / ("MD_" + IntToStr(int64_t(k)) + ".pdb");
        if (!SaveLines(stepFile, out)) return refuse("Cannot write file : " + stepFile.string());
        t.MDBondCount[k] = int(b.Pairs.size());
        auto& list = t.MDBondList[k];
        list[0].resize(b.Pairs.size());
        list[1].resize(b.Pairs.size());
        for (size_t q = 0; q < b.Pairs.size(); ++q) {
            // Pairs count atoms from 0, MDBondList from 1: the pair (0, 4) is stored as 1 and 5.
            list[0][q] = b.Pairs[q].first + 1;
            list[1][q] = b.Pairs[q].second + 1;
        }
        // Moved only after Pairs has been used; `b` is made anew for each step.
        t.MDBondLength[k] = std::move(b.Length);
        t.MDBondAngles[k] = std::move(b.Angles);
        // Only the last step's bond lines are kept, for the model built below; earlier ones live
        // on in their files.
        if (k + 1 == steps) lastConect = std::move(step.ConectLines);
    }

    // The last step becomes the model.
    LoadFrame frame(s);
    ImportResult result;
    result.Structure.Element = traj.Element;
    // back() needs at least one step, which the zero test above guarantees.
    result.Structure.X = t.MDX.back();
    result.Structure.Y = t.MDY.back();
    result.Structure.Z = t.MDZ.back();
    result.Structure.ConectLines = std::move(lastConect);
    // Must come before the move into s.Md, so that a refused commit returns with the previous
    // tables still in place.
    if (!CommitResult(s, frame, kMdWords, std::move(result), oldCaption)) return;
    t.MDLines = std::move(lines);
    t.MDFileName = folder.string();
    t.MDCurrentStep = 0;
    // `t` refers into `traj` and is empty of use after this move, which is why the message below
    // takes its number from `steps`.
    s.Md = std::move(t);
    s.log.Add("Each MD point was saved as PDB in");
    s.log.Add(file.filename().string() + "_MD folder.");
    s.log.Add(std::string(72, '-'));
    s.log.Add(IntToStr(int64_t(steps)) + " points of Gamess MD Trajectory was loaded.");
    s.Menu.SetEnabled("GamessMDTrajectoryViewer1", true);
    close();
}

void LoadGamessMDTrajectory(Session& s) {
    std::string folder = s.Set.Gamess;
    std::error_code ec;
    // If the remembered folder is gone, the dialog opens in the folder of the default program,
    // chosen by the setting and not by the mode of an open options dialog.
    if (!std::filesystem::is_directory(folder, ec)) folder = s.Set.usePCGAMESS ? s.Set.GamessBase : s.Set.WinGamessBase;
    s.Load.CurrentFileName = s.prompt().OpenFileName("Load new Gamess MD Trajectoryt",
                                                     "Gamess MD Trajectory(*.trj)|*.trj||All (*.*)|*.*", folder);
    LoadGamessMdFile(s);
    s.FormPaint();
}

}  // namespace vx
