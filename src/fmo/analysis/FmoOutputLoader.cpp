/*
 * Loads a GAMESS fragment output into the session and writes the stored pair table back to disk.
 * The menu item and the hand-off both end in ReadFmoOutput, which needs the text in
 * GamessOutputLines and the path in CurrentFileName, because the input deck is sought beside that
 * path. It builds one landmark index, runs the table readers on it into local objects, and turns
 * to the session's model and FmoData only when none of them has reported an error. From there the
 * order is geometry, pair tables, partition analysis and last the deck. SavePIEDA1Click goes the
 * other way, from FmoData and the model to a layout that the pair table reader accepts again.
 */
#include "fmo/analysis/FmoOutputLoader.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/FileText.h"
#include "fmo/analysis/FmoOutputTables.h"
#include "fmo/analysis/PcmChart.h"
#include "fmo/analysis/PiedaChart.h"
#include "fmo/deck/FmoInputParser.h"
#include "gamess/GamessOutput.h"
#include "gamess/ResultFiles.h"
#include "gamess/ResultFrame.h"
#include "io/LoadFrame.h"
#include "io/LoaderCommon.h"
#include "io/StructureImport.h"
#include "session/Session.h"

namespace vx {

namespace {

const ResultReaderParams kFmoOutputParams{
    .DialogTitle = "Load new GAMESS FMO Output for PIEDA",
    .Filter = "Gamess output ( *out/*.log )|*.out;*.log",
    .Folder = &Settings::WinGamessBase,
    .FolderOnlyWhenExists = true,
    .FolderFollowsFile = false,
    .HeaderPrefix = "GAMESS Output: ",
    .MissingMessage = "Warning: File does not exist : GAMESS Output",
    .Separator = "---New GAMESS FMO Output ---",
    .NoAtomMessage = "MaxAtmNum = 0 : There is no atom!",
};

const ReaderWords kFmoOutputWords{
    "GAMESS Output: ",
    "---New GAMESS FMO Output ---",
    "Warning: File does not exist : GAMESS Output",
    "Warning: Loaded file is not a GAMESS Output!",
};

constexpr std::string_view kNotGamess = "Warning: Loaded file is not a GAMESS Output!";

// A fresh GAMESS-layout step set for the step writer.
GamessGeometry StepsOf(const FmoGeometry& g) {
    // The energy and gradient series stay behind: ReadFmoOutput copies them from FmoGeometry into
    // the session's EnergyChangeList1 to 4 itself.
    GamessGeometry out;
    out.Steps = g.Steps;
    out.Notes = g.Notes;
    out.StationaryLine = g.ConvergedText;
    return out;
}

// A geometry step carries elements and coordinates but no bond list, so the bonds are left to be
// found by distance.
ImportResult StructureOf(const GamessStep& st) {
    ImportResult r;
    r.Structure.Element = st.Element;
    r.Structure.X = st.X;
    r.Structure.Y = st.Y;
    r.Structure.Z = st.Z;
    r.Structure.BondsByDistance = true;
    r.Structure.KeepLongCoords = true;
    return r;
}

// The input deck beside the output, or the one the user names; empty when
// there is none (a cancelled dialog).
bool FindDeck(Session& s, const std::string& output, StringList& deck) {
    std::filesystem::path p(output);
    // "run1.out" leads to "run1.inp" in the same folder; a name without an extension gets .inp
    // appended.
    p.replace_extension(".inp");
    std::string path = p.string();
    if (!FileExists(path)) {
        path = s.prompt().OpenFileName("Load the corresponding GAMESS input file", "Gamess Input ( *.inp )|*.inp;*.INP", "");
        // A name from the dialog is checked as well. Returning false is no error for the load:
        // ReadFmoOutput goes on and skips the deck.
        if (path.empty() || !FileExists(path)) return false;
    }
    std::string text;
    if (!ReadWholeFile(path, text)) return false;
    deck = SplitLines(text);
    return true;
}

// Moves the pair-table part of a fresh reading into the session's data.
void TakeTables(FmoAnalysisData& to, FmoAnalysisData&& from) {
    // The PIEDAHas flags and the PA fields are left alone here. ReadFmoOutput copies the flags
    // itself, also when there is no table, and still takes the PA fields out of the same source
    // object after this call, so they must not be moved away.
    to.PIEDANumFrag = from.PIEDANumFrag;
    to.PairR = std::move(from.PairR);
    to.PairQ = std::move(from.PairQ);
    to.PairZ = std::move(from.PairZ);
    to.PairTot = std::move(from.PairTot);
    to.PairEEE = std::move(from.PairEEE);
    to.PairdDV = std::move(from.PairdDV);
    to.PairEes = std::move(from.PairEes);
    to.PairEex = std::move(from.PairEex);
    to.PairEctmix = std::move(from.PairEctmix);
    to.PairEdisp = std::move(from.PairEdisp);
    to.PairGsol = std::move(from.PairGsol);
    to.PairEbs = std::move(from.PairEbs);
    to.PairErc = std::move(from.PairErc);
    to.PIEDAFragName = std::move(from.PIEDAFragName);
    to.PIEDALineHead = std::move(from.PIEDALineHead);
    to.FragDeltaQ = std::move(from.FragDeltaQ);
    for (int t = 0; t < 11; ++t) to.FragPCM[t] = std::move(from.FragPCM[t]);
    to.PairEnergiesInHartree = from.PairEnergiesInHartree;
    ++to.Revision;
}

// Opens the result windows by form name; those no area registers yet get
// one worksheet line.
void OpenResultWindows(Session& s, const std::vector<std::string>& forms) {
    std::string missing;
    for (const auto& f : forms) {
        if (s.windows().HasForm(f))
            s.ShowForm(f);
        else
            missing += (missing.empty() ? "" : ", ") + f;
    }
    if (!missing.empty())
        s.log.Add("The FMO result windows (" + missing + ") are not built yet; the data is loaded.");
}

// The load over the output in GamessOutputLines; the caption already shows it.
void ReadFmoOutput(Session& s, const std::string& oldCaption) {
    s.log.Add("Parsing ...");
    const StringList& lines = s.Gamess.GamessOutputLines;
    LoadFrame frame(s);
    // Shows the reason in a message box and hands it, with the frame and the old caption, to
    // RefuseResult. It returns nothing, so a reader's failure can end the load with "return
    // refuse(...)" as long as the session's data is untouched.
    auto refuse = [&](const std::string& why) {
        s.prompt().Message(why);
        RefuseResult(s, frame, oldCaption, {why});
    };

    // ---- everything is read first ----
    const OutputLandmarks lm(lines);
    // One of three banners makes the output a member of the family. PiedaFileLines writes the
    // second one as its first line, so a saved table passes this test too.
    const bool family = lm.First("EXECUTION OF PC GAMESS BEGUN") != OutputLandmarks::npos ||
                        lm.First("EXECUTION OF GAMESS BEGUN") != OutputLandmarks::npos ||
                        lm.First("EXECUTION OF FIREFLY BEGUN") != OutputLandmarks::npos;
    const FmoVersionInfo version = DetectFmoVersion(lm);
    for (const auto& line : version.Log) s.log.Add(line);
    const bool scfFailed = FmoScfUnconverged(lm);
    std::string kindLine;
    const bool gamessUS = OutputIsGamessUS(lines, kindLine, "*** Gamess (US) Output ***");

    const FmoGeometry geom = ReadFmoGeometry(lm);
    if (!geom.Error.empty()) return refuse(geom.Error);
    GamessGeometry alt;
    // The fragment program's own coordinate blocks come first; the general GAMESS reader is the
    // fallback. A saved PIEDA file takes the fallback, as its atoms stand under "COORDINATES OF
    // ALL ATOMS ARE".
    const bool blocks = !geom.Steps.empty();
    if (!blocks) {
        // The GAMESS geometry reader scans the whole output several times;
        // an output without any of its block markers gives it nothing to read.
        const bool markers = lm.First("COORDINATES OF ALL ATOMS ARE") != OutputLandmarks::npos ||
                             lm.First("COORDINATES (BOHR)") != OutputLandmarks::npos ||
                             lm.First("COORDINATES OF SYMMETRY UNIQUE ATOMS") != OutputLandmarks::npos;
        if (markers)
            alt = ParseAllGamessGeom(lines, gamessUS, false, false, s.Set.onlySymUnique);
        else
            alt.Notes.push_back("*** No \"COORDINATES OF ALL ATOMS\" Line");
        if (!alt.Error.empty()) return refuse(alt.Error);
    }
    const GamessGeometry steps = blocks ? StepsOf(geom) : alt;

    FmoAnalysisData data;
    PairTableRead table;
    bool pcm = false, pa = false;
    if (family && gamessUS) {
        // A missing table is no failure: the call returns true and leaves table.Found false. Only
        // a table that is there and cannot be read refuses the load.
        if (!ReadPairTable(lm, s.Set.FMOVersion, data, table)) return refuse(table.Error);
        std::string why;
        // Must follow ReadPairTable, which sizes FragPCM to the fragment count; ReadPcmTable takes
        // its number of rows from that size.
        if (table.Found && !ReadPcmTable(lm, version.Detected55, data, pcm, why)) return refuse(why);
    } else if (family) {
        // The layout flags still describe this output's header.
        FmoAnalysisData flags;
        PairTableRead ignored;
        ReadPairTable(lm, s.Set.FMOVersion, flags, ignored);
        data.PIEDAHasE0 = flags.PIEDAHasE0;
        data.PIEDAHasEbs = flags.PIEDAHasEbs;
        data.PIEDAHasErc = flags.PIEDAHasErc;
        data.PIEDAHasErcDi = flags.PIEDAHasErcDi;
    }
    if (family) {
        // The analysis lists one row per atom without giving their number here, so the count comes
        // from the last geometry step, or from the model on the screen when the output has no
        // step.
        const size_t atoms = steps.Steps.empty() ? size_t(std::max(s.Mol.MaxAtmNum, 0)) : steps.Steps.back().Element.size();
        std::string why;
        if (!ReadPartitionAnalysis(lm, atoms, data, pa, why)) return refuse(why);
    }
    StringList deck;
    // This may open a dialog, so it runs before anything in the model or the data changes. A
    // cancel only means that no deck is parsed.
    const bool haveDeck = FindDeck(s, s.Load.CurrentFileName, deck);

    // ---- then the model, the step files and the data ----
    if (geom.HeaderFound) {
        if (!geom.ConvergedText.empty()) s.log.Add(geom.ConvergedText);
    } else {
        s.log.Add("*** No \"Cartesian coordinates for\" line ***");
        if (!s.Menu.Enabled("SummarizeEnergyChangesDuring1") && s.Gamess.Form100Close) s.Gamess.Form100Close();
    }
    GamessState& g = s.Gamess;
    if (blocks) {
        g.EnergyChangeList1 = geom.Energy;
        g.EnergyChangeList2 = geom.MP2;
        g.EnergyChangeList3 = geom.MaxGrad;
        g.EnergyChangeList4 = geom.RmsGrad;
        SeriesRange(g.EnergyChangeList1, g.LastTotalEnergy, g.LastEnergy2);
        SeriesRange(g.EnergyChangeList2, g.LastEnergy3, g.LastEnergy4);
        SeriesRange(g.EnergyChangeList3, g.LastEnergy5, g.LastEnergy6);
        SeriesRange(g.EnergyChangeList4, g.LastEnergy7, g.LastEnergy8);
        if (g.EnergyChangeList2.size() > 1) s.log.Add(" E(MP2)= " + g.EnergyChangeList2.back());
    } else {
        g.EnergyChangeList1.clear();
        g.EnergyChangeList2.clear();
    }
    LoadALLGamessGeom(s, steps);
    bool geometry = false;
    if (!steps.Steps.empty()) {
        // A commit that fails ends the load here, before FmoData, the deck or the result windows
        // are touched.
        if (!CommitResult(s, frame, kFmoOutputWords, StructureOf(steps.Steps.back()), oldCaption)) return;
        geometry = true;
    } else {
        s.log.Add(std::string(kFmoOutputParams.NoAtomMessage));
        frame.Refuse("");  // the model on the screen stays
    }
    // Coordinates found by the fallback reader do not count: the flag needs steps from the
    // fragment blocks and a committed model.
    s.Fmo.FMOOutputLoaded = geometry && blocks;

    FmoAnalysisData& d = s.FmoData;
    d.PIEDAHasE0 = data.PIEDAHasE0;
    d.PIEDAHasEbs = data.PIEDAHasEbs;
    d.PIEDAHasErc = data.PIEDAHasErc;
    d.PIEDAHasErcDi = data.PIEDAHasErcDi;
    std::vector<std::string> forms;
    if (family) {
        g.IsGamessUSOutput = gamessUS;
        s.log.Add(kindLine);
    }
    if (!family) {
        s.log.Add(std::string(kNotGamess));
    } else if (!gamessUS) {
        s.log.Add("Warning: Loaded file is not a Gamess Output!");
        s.log.Add("##### Use Gamess for FMO calculation. #####");
    } else if (!table.Found) {
        s.log.Add("Warning : There is no PIEDA output!");
        RestoreCaption(s, oldCaption);
    } else {
        for (const auto& line : table.Notes) s.log.Add(line);
        TakeTables(d, std::move(data));
        // In difference mode the tables are taken over all the same, but no window is opened for
        // them.
        if (!d.FMODiffMode) {
            OpenPiedaWindows(s, table.IsPIEDA);
            if (pcm) OpenPcmWindow(s);
        }
    }
    // Both are reset first, so an output without a partition analysis does not keep the count of
    // an earlier load.
    d.PANumFrag = 0;
    d.PAPairArraysFit = false;
    if (!family) {
        s.log.Add(std::string(kNotGamess));
    } else if (pa) {
        d.PANumFrag = data.PANumFrag;
        d.PAFragName = std::move(data.PAFragName);
        for (int t = 0; t < 7; ++t) d.PAMatrix[t] = std::move(data.PAMatrix[t]);
        s.log.Add("***** Partition Analysis *****");
        s.log.Add("Number of Segments: " + IntToStr(d.PANumFrag));
        // table.Found is needed beside the equal counts: without a new table, PIEDANumFrag is
        // still that of an earlier load and could match by chance.
        d.PAPairArraysFit = table.Found && d.PIEDANumFrag == d.PANumFrag;
    }
    if (!forms.empty()) OpenResultWindows(s, forms);
    if (pa && d.PANumFrag > 0) OpenPaWindows(s);

    if (haveDeck) {
        s.log.Add("Loading the corresponding input file...");
        // The list is filled before the call, since ParseFMOInput is given nothing but the
        // session.
        s.Fmo.FMOInputList4 = std::move(deck);
        ParseFMOInput(s);
    }
    EnablePiedaSaveAsPdb(s);
    if (scfFailed) s.prompt().Message("WARNING :  SCF is unconverged. Check the output file.");
    CloseResultReader(s);
    s.FormPaint();
}

}  // namespace

void LoadGamessOutput4FMO(Session& s) {
    ResultEntry entry;
    if (!OpenResultFile(s, kFmoOutputParams, entry)) return CloseResultReader(s);
    s.Gamess.GamessOutputLines = std::move(entry.Lines);
    ReadFmoOutput(s, entry.OldCaptionPath);
}

void LoadFmoFromGamessOutput(Session& s, const std::string& oldCaptionPath) {
    // The hand-off does not pass through OpenResultFile, so the separator line is written here.
    s.log.Add(std::string(kFmoOutputParams.Separator));
    ReadFmoOutput(s, oldCaptionPath);
}

void LoadFMOoutputout1Click(Session& s) {
    if (ResultDialog(s, kFmoOutputParams)) LoadGamessOutput4FMO(s);
}

void SavePIEDA1Click(Session& s) {
    const FmoAnalysisData& d = s.FmoData;
    if (d.PairTot.Empty()) {
        s.log.Add("*** No PIEDA to be saved. ***");
        return;
    }
    const std::filesystem::path current(s.Load.CurrentFileName);
    const std::string proposal = current.stem().string() + s.Set.SavePIEDA_Suffix;
    const std::string name = s.prompt().SaveFileName("Save PIEDA in Gamess Output Format", "Gamess Output ( *.out )|*.out",
                                                     InFolder(current.parent_path().string(), proposal), "out");
    if (name.empty()) return;
    s.Load.CurrentFileName = name;
    std::error_code ec;
    // The error_code form does not throw; a path that cannot be examined counts as not existing,
    // and a failure then shows up when SaveLines writes.
    if (std::filesystem::exists(name, ec) &&
        s.prompt().Ask(std::filesystem::path(name).filename().string() + " already exists. Overwrite?") != Answer::Yes)
        return;
    std::vector<PiedaAtom> atoms;
    const Molecule& m = s.Mol;
    atoms.reserve(size_t(std::max(m.MaxAtmNum, 0)));
    for (int a = 0; a < m.MaxAtmNum; ++a) atoms.push_back({m.AtomElement[size_t(a)], m.AtomX[size_t(a)], m.AtomY[size_t(a)], m.AtomZ[size_t(a)]});
    const std::string credit =
        " The FMO method in GAMESS is " + std::string(kFmoCreditLine) + ", J. Chem. Phys. 120, 6832 (2004).";
    if (!SaveLines(name, PiedaFileLines(d, atoms, credit)))
        s.prompt().Message("Warning: Cannot write file : " + name);
}

}  // namespace vx
