/*
 * Appends a second molecule to the one on the screen. The first molecule is frozen as record text
 * plus exact coordinates, the second is loaded alone into the same Molecule and frozen likewise,
 * and both texts are then joined and rebuilt as one model. The frozen halves travel in s.Load.Two,
 * and the counts of the first in a FirstMolecule value. A LoadFrame spans the whole sequence, so
 * the first molecule comes back unless the merge is committed.
 */
#include "io/SecondMolecule.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "common/FileText.h"
#include "edit/AtomEdits.h"
#include "edit/EditModes.h"
#include "io/LoadFrame.h"
#include "io/LoaderCommon.h"
#include "io/PdbLoader.h"
#include "io/PdbRecords.h"
#include "io/SecondPlacement.h"
#include "io/StructureImport.h"
#include "io/TwoMoleculeDrop.h"
#include "model/BondRule.h"
#include "model/Connectivity.h"
#include "model/Rebuild.h"
#include "session/Session.h"

namespace vx {

namespace {

constexpr const char* kMergeFailed = "Warning : the second molecule was not merged; the first molecule was kept.";

// A line shorter than the head simply compares unequal, because compare cuts the length to what
// the line has.
bool StartsWith(const std::string& line, std::string_view head) { return line.compare(0, head.size(), head) == 0; }

}  // namespace

// Holds the flag for a scope, including early returns. The destructor sets it to false and does
// not restore an earlier value, so an inner guard would end the quiet of an outer one.
BondPhaseQuiet::BondPhaseQuiet(Session& s) : s_(s) { s_.Rebuild.SuppressBondPhaseRepaint = true; }
BondPhaseQuiet::~BondPhaseQuiet() { s_.Rebuild.SuppressBondPhaseRepaint = false; }

std::string NotLoadableMessage(const std::string& path) {
    return "WARNING : " + std::filesystem::path(path).filename().string() + " is not a loadable file.";
}

// Must run while s.Mol still holds the first molecule's atoms, since the records and the
// FirstX/Y/Z arrays are both taken from it.
void MakeFirstPDB(Session& s) {
    TwoMoleculeState& t = s.Load.Two;
    t.FirstMoleculeRecords = MoleculeRecords(s.Mol, 0, false, t.FirstX, t.FirstY, t.FirstZ);
}

// Needs s.Mol to hold the second molecule and FirstMaxSerNum to be set already; the first molecule
// passes 0 in that place.
void MakeSecondPDB(Session& s) {
    TwoMoleculeState& t = s.Load.Two;
    t.SecondMoleculeRecords = MoleculeRecords(s.Mol, t.FirstMaxSerNum, true, t.SecondX, t.SecondY, t.SecondZ);
}

// Uses up both frozen halves: the record lists are released and the first coordinate arrays are
// moved away, so another merge needs both molecules taken again. On false the model text has
// already been replaced, and the caller has to refuse the frame to get the first molecule back.
bool MergeFirstSecond(Session& s) {
    TwoMoleculeState& t = s.Load.Two;
    Molecule& m = s.Mol;
    // The two texts become the model's text (nothing reads them afterwards).
    m.PdbRecordList.clear();
    m.PdbRecordList.reserve(t.FirstMoleculeRecords.size() + t.SecondMoleculeRecords.size());
    for (const StringList* part : {&t.FirstMoleculeRecords, &t.SecondMoleculeRecords})
        for (const std::string& line : *part) m.PdbRecordList.push_back(line);
    ReleaseLines(t.FirstMoleculeRecords);
    ReleaseLines(t.SecondMoleculeRecords);
    if (!m.PdbRecordList.empty() && !m.PdbRecordList.front().empty()) {
        m.ResetRecordCounts();
        ExtractPDBdata(s);
        // TER records count as atoms too: 20 ATOM, 3 HETATM and 1 TER give 24 atoms and room for
        // 96 bonds.
        m.MaxAtmNum = m.AtomRecordCount + m.HetatmRecordCount + m.TerRecordCount;
        m.BondCapacity = 4 * m.MaxAtmNum;
    }
    if (m.MaxAtmNum == 0) {
        s.log.Add("MaxAtmNum = 0 : Merge was not performed.");
        return false;
    }
    CloseLSV(s);
    ResetArrays(s);
    // The rebuild takes the exact coordinates, not the three decimals of the text.
    m.HandedX = std::move(t.FirstX);
    // The second molecule's values go behind the first's, in the order the records were joined, so
    // coordinates and atoms stay in step: with 3 and 2 atoms, the first fill indexes 0 to 2 and
    // the second 3 and 4.
    m.HandedY = std::move(t.FirstY);
    m.HandedZ = std::move(t.FirstZ);
    m.HandedX.insert(m.HandedX.end(), t.SecondX.begin(), t.SecondX.end());
    m.HandedY.insert(m.HandedY.end(), t.SecondY.begin(), t.SecondY.end());
    m.HandedZ.insert(m.HandedZ.end(), t.SecondZ.begin(), t.SecondZ.end());
    BuildMoleculeFromPDB(s);
    s.log.Add("First and Second PDB are merged.");
    // Ends the quiet as soon as the merged model stands, before the caller's BondPhaseQuiet goes
    // out of scope.
    s.Rebuild.SuppressBondPhaseRepaint = false;
    return true;
}

// Compares atom n with atom n + f, which needs two halves of equal size. Entries must differ by
// exactly f: with f = 3, the entries 1 and 2 of atom 1 match 4 and 5 of atom 4. A slot that is
// zero on either side is passed over.
bool IdenticalConectRecord(const Molecule& m) {
    const int f = m.FirstMaxAtmNum;
    if (f <= 0 || m.MaxAtmNum - f != f) return false;
    for (int n = 1; n <= f; ++n) {
        const int c1 = ConRecColumn(m, n), c2 = ConRecColumn(m, n + f);
        for (size_t k = 0; k <= 8; ++k) {
            const int a = ConRecAt(m, k, c1), b = ConRecAt(m, k, c2);
            if (a != 0 && b != 0 && a != b - f) return false;
        }
    }
    return true;
}

// Call this before anything replaces the atoms in s.Mol; the returned counts are needed again once
// the second molecule has overwritten them.
FirstMolecule TakeFirstMolecule(Session& s) {
    TwoMoleculeState& t = s.Load.Two;
    const Molecule& m = s.Mol;
    t.FirstMoleculeFile = s.Load.CurrentFileName;
    MakeFirstPDB(s);
    FirstMolecule f;
    f.MaxAtmNum = m.MaxAtmNum;
    // Atoms count from 1 and the array from 0, so the serial of atom 24 is at index 23; with no
    // atoms or too short an array the result is 0.
    f.MaxSerNum = m.MaxAtmNum > 0 && size_t(m.MaxAtmNum) <= m.AtomSerial.size() ? m.AtomSerial[size_t(m.MaxAtmNum - 1)] : 0;
    f.BondCapacity = m.BondCapacity;
    return f;
}

// Expects the second molecule alone in s.Mol. FirstMaxSerNum is set before MakeSecondPDB, which
// reads it, and the second molecule's counts are saved before the merge replaces them with the
// totals.
bool TakeSecondMolecule(Session& s, const FirstMolecule& first, const std::string& secondFile) {
    TwoMoleculeState& t = s.Load.Two;
    t.SecondMoleculeFile = secondFile;
    t.FirstMaxSerNum = first.MaxSerNum;
    MakeSecondPDB(s);
    s.Load.SecondMaxAtmNum = s.Mol.MaxAtmNum;
    s.Load.SecondBondCapacity = s.Mol.BondCapacity;
    s.Mol.FirstMaxAtmNum = first.MaxAtmNum;
    s.Load.FirstBondCapacity = first.BondCapacity;
    if (s.Verbose()) s.log.Add("SecondMaxAtmNum : " + IntToStr(s.Load.SecondMaxAtmNum));
    if (!MergeFirstSecond(s)) return false;
    // Reached only after a successful merge, so a refused file leaves the user's centering choice
    // alone.
    if (s.Menu.Checked("AutoCentering")) {
        s.Menu.SetChecked("AutoCentering", false);
        s.log.Add("*** Auto Centering : OFF ***");
    }
    return true;
}

// The first molecule is taken before LoadOneFile puts the second in its place. The quiet guard is
// declared after the frame and so ends before it.
bool LoadAndMergeSecond(Session& s, const std::string& path) {
    LoadFrame frame(s);
    const BondPhaseQuiet quiet(s);
    const FirstMolecule first = TakeFirstMolecule(s);
    bool merged = false;
    if (LoadOneFile(s, path)) frame.RunLoadStep([&] { merged = TakeSecondMolecule(s, first, path); }, kMergeFailed);
    if (!merged) {
        // merged is false after a failed load, a failed step or a merge without atoms, and the
        // frame may be closed already in some of these cases, hence the test.
        if (frame.IsOpen()) frame.Refuse(kMergeFailed);
        s.log.Add(NotLoadableMessage(path));
        s.prompt().Message(NotLoadableMessage(path));
        return false;
    }
    frame.Commit();
    return true;
}

void Load2ndPDB(Session& s, std::string_view title) {
    TwoMoleculeState& t = s.Load.Two;
    // The quiet road of the user-defined substituent: each step reads the item when it runs.
    auto substituent = [&] { return s.Menu.Checked("UserDefined1"); };
    t.FirstMoleculeFile = s.Load.CurrentFileName;
    t.SecondFileName.clear();

    const std::string folder =
        substituent() ? (s.AppFolder / "UserDefinedSubstituents").string() : s.Set.PDB;
    t.SecondFileName = s.prompt().OpenFileName(title, "PDB files ( *.pdb/*.ent )|*.pdb;*.PDB;*.ent;*ENT", folder);
    t.SecondMoleculeFile = t.SecondFileName;
    const std::string path = t.SecondFileName;

    bool appended = false;
    // Run at once as a lambda so that each early return still reaches the repaint below, with the
    // frame and the quiet guard already gone by then.
    [&] {
        if (path.empty()) return;
        if (s.Verbose()) s.log.Add("Another PDB File: " + path);
        if (!FileExists(path)) {
            s.log.Add("Warning: File does not exist : Another PDB");
            return;
        }
        if (s.Mol.MaxAtmNum <= 0) {
            s.prompt().Message("Load a molecule first: another molecule is appended to the one on the screen.");
            return;
        }
        std::error_code ec;
        // The size is checked before reading, so a file above 1 GiB never gets into memory; the
        // error code form reports a failure without throwing.
        const auto size = std::filesystem::file_size(path, ec);
        std::string text;
        if (ec || size > kMaxPdbFileBytes || !ReadWholeFile(path, text)) {
            s.log.Add("Warning: File cannot be read. : " + path);
            return;
        }

        // From here the first molecule comes back whole unless the merge succeeds.
        LoadFrame frame(s);
        const BondPhaseQuiet quiet(s);
        s.log.Add("---------------------Another PDB File--------------------");
        Molecule& m = s.Mol;
        StringList lines = SplitLines(text);
        text.clear();
        bool atoms = false, atomRecords = false, longTer = false;
        for (const std::string& line : lines) {
            if (StartsWith(line, "HETATM")) atoms = true;
            if (StartsWith(line, "ATOM  ")) atoms = atomRecords = true;
            // Only a TER line with text at column 10 or beyond counts: "TER      25" has 11
            // characters and does, while "TER" padded with blanks trims to 3 and does not.
            if (StartsWith(line, "TER   ") && TrimView(line).size() >= 10) longTer = true;
        }
        if (atomRecords && !longTer) {
            s.log.Add("##### Invalid PDB #####");
            s.log.Add("ATOM records should be terminated by TER record.");
            s.log.Add("But I try to load it by changing record type ATOM with HETATM.");
            // Both names are six characters long, so the columns after them keep their places.
            for (std::string& line : lines)
                if (StartsWith(line, "ATOM  ")) line.replace(0, 6, "HETATM");
        }
        // The model text is now the second file's while the atoms are still the first molecule's,
        // so TakeFirstMolecule must come before ExtractPDBdata, and a refusal from here on has to
        // go through the frame.
        m.PdbRecordList = lines;
        ReleaseLines(lines);
        if (!atoms) return frame.Refuse("Warning: Loaded file is not a PDB file!");

        // Freeze the first molecule.
        const FirstMolecule first = TakeFirstMolecule(s);
        t.FirstMoleculeFile = s.Load.CurrentFileName;

        // Extract and rebuild the second molecule alone.
        const bool extracted = frame.RunLoadStep(
            [&] {
                m.ResetRecordCounts();
                ExtractPDBdata(s);
            },
            kInvalidFormatMessage);
        if (!extracted) return;
        if (m.MaxAtmNum == 0 || m.AtomRecordList.empty()) return frame.Refuse("MaxAtmNum = 0 : There is no atom.");
        // The second molecule is built completely on its own first, because TakeSecondMolecule
        // takes its records and coordinates from the finished model.
        const bool built = frame.RunLoadStep(
            [&] {
                CloseLSV(s);
                ResetArrays(s);
                BuildMoleculeFromPDB(s);
                ResetProperties(s);
                ResetEditButtons(s);
            },
            kInvalidFormatMessage);
        if (!built) return;
        s.Menu.SetEnabled("AlignFourAtoms1", true);
        ResetPreviousMolecule(s);
        if (s.Verbose()) {
            s.log.Add("FirstMaxAtmNum : " + IntToStr(first.MaxAtmNum));
            s.log.Add("FirstMaxSerNum : " + IntToStr(first.MaxSerNum));
        }

        // Merge.
        bool merged = false;
        // Two different failures: the step itself did not complete, or it ran and found no atoms
        // to merge, in which case the frame is still to be refused here.
        if (!frame.RunLoadStep([&] { merged = TakeSecondMolecule(s, first, path); }, kMergeFailed)) return;
        if (!merged) return frame.Refuse(kMergeFailed);
        frame.Commit();
        appended = true;

        // Menu items change only after the commit, and not for a user-defined substituent, which
        // also skips the distance adjustment and check.
        if (!substituent()) {
            s.Menu.SetChecked("ShowCoordinateAxis1", true);
            s.Menu.SetEnabled("DumpDiff1", true);
        }
        s.log.Add("MaxAtmNum : " + IntToStr(s.Mol.MaxAtmNum) + "  FirstMaxAtmNum : " + IntToStr(s.Mol.FirstMaxAtmNum));
        if (IdenticalConectRecord(s.Mol) && !substituent()) {
            s.log.Add("*** Two molecules have identical CONECT record in PDB. ***");
            s.Menu.SetEnabled("DumpDiff2", true);
        }
        if (!substituent()) AdjustRelativeDistance1Click(s);
    }();

    // Repaints whatever the outcome, including a cancelled dialog.
    s.FormPaint();
    // The distances are checked only on a molecule that was appended: a
    // cancelled dialog or a refused file says nothing more.
    if (appended && !substituent()) CheckInteratomicDistance(s);
}

void Rendezvous2Click(Session& s) { Load2ndPDB(s, "Load another PDB File"); }

}  // namespace vx
