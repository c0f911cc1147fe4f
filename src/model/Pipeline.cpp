// The rebuild driver, the rebuild of edited text (Refresh), the one-level
// undo and the after-load reset.
#include <algorithm>
#include <exception>
#include <utility>

#include "session/MenuTable.h"
#include "session/Session.h"
#include "model/ModelGeometry.h"
#include "model/Connectivity.h"
#include "model/DistanceBonds.h"
#include "model/Extraction.h"
#include "model/HydrogenBonds.h"
#include "model/Pipeline.h"
#include "model/Rebuild.h"

namespace vx {

namespace {

void ZeroTemplateCounters(Molecule& m) {
    for (int* c : {&m.ResCountIle, &m.ResCountVal, &m.ResCountGly, &m.ResCountAla, &m.ResCountTyr, &m.ResCountPhe,
                   &m.ResCountThr, &m.ResCountCys, &m.ResCountSer, &m.ResCountTrp, &m.ResCountAsn, &m.ResCountAsp,
                   &m.ResCountLeu, &m.ResCountMet, &m.ResCountGln, &m.ResCountGlu, &m.ResCountLys, &m.ResCountArg,
                   &m.ResCountPro, &m.ResCountHis, &m.ResCountNucA, &m.ResCountNucG, &m.ResCountNucC,
                   &m.ResCountNucT, &m.ResCountNucU, &m.ResCountNucI, &m.ResCountUnknown})
        *c = 0;
}

// Closes the windows that show parts of the previous structure: the local
// structure viewers and definer, "Closely Located Atoms" and "Find Neighboring
// Fragments" with its viewer while they are open.
void CloseStructureViewers(Session& s) {
    for (auto& v : s.Fmo.LSVRanges) v.Open = false;
    if (s.Windows.CloselyLocatedAtomsOpen || !s.Menu.Enabled("FindCloselyLocatedAtoms1")) {
        s.Windows.CloselyLocatedAtomsOpen = false;
        s.Menu.SetEnabled("FindCloselyLocatedAtoms1", true);
    }
    if (s.Fmo.NF.CloseForNewModel()) s.Menu.SetEnabled("FindNeighboringFragments1", true);
}

void CloseAtomHighlight(Session& s) {
    if (s.Windows.ShowAtomHighlight) s.Windows.ShowAtomHighlight = false;
}

// Extracts the text now in PdbRecordList and rebuilds it. On failure the
// molecule is returned to `before` (text and arrays together) and false is
// returned; a text without atoms also leaves `before` in place.
enum class Outcome { Built, NoAtoms, Failed };

// takenText: a text that is not kept after the rebuild, extracted instead of
// PdbRecordList (which is left empty); its lines are moved into the atom
// list rather than copied.
Outcome ExtractAndBuild(Session& s, bool closeViewers, bool extract, StringList* takenText = nullptr) {
    Molecule& m = s.Mol;
    if (extract) {
        m.ResetRecordCounts();
        if (takenText && m.HandedAtomLines) TakeRewrittenAtomLines(m, std::move(*takenText));
        else if (takenText) ExtractPDBdataTakingText(s.Mol, std::move(*takenText), s.log, s.verbose());
        else ExtractPDBdata(s);
        m.MaxAtmNum = m.AtomRecordCount + m.HetatmRecordCount + m.TerRecordCount;
        m.BondCapacity = 4 * m.MaxAtmNum;
    }
    if (m.MaxAtmNum == 0) return Outcome::NoAtoms;
    if (closeViewers) CloseStructureViewers(s);
    // The windows that hold an atom number of the old model let it go.
    s.ChangeAtom.ResetForNewModel();
    s.MoveAtom.ResetForNewModel();
    s.AnglePanel.ResetForNewModel();
    ResetArrays(s);
    BuildMoleculeFromPDB(s);
    return Outcome::Built;
}

Outcome RebuildKeepingOnFailure(Session& s, StringList newText, bool closeViewers, bool alwaysExtract,
                                bool rollback = true) {
    const bool extract = alwaysExtract || (!newText.empty() && !newText.front().empty());
    if (!rollback) {
        // Without a rollback this is the rewrite nested in a rebuild, whose
        // text its caller drops afterwards.
        return ExtractAndBuild(s, closeViewers, extract, &newText);
    }
    Molecule before = s.Mol;
    if (extract) s.Mol.PdbRecordList = std::move(newText);
    Outcome out;
    std::string why;
    try {
        out = ExtractAndBuild(s, closeViewers, extract);
    } catch (const UnwritableValueError& e) {
        out = Outcome::Failed;
        why = e.what();
    } catch (const std::exception&) {
        out = Outcome::Failed;
    }
    // Animation frames of a model with other atoms or bonds end here.
    if (out == Outcome::Built && s.Frames.FramesOutdated) s.Frames.FramesOutdated(s);
    if (out != Outcome::Built) {
        s.Mol = std::move(before);
        if (out == Outcome::Failed) s.log.Add("Warning : Invalid format was found. The structure was not changed.");
        if (!why.empty()) s.log.Add(why);
        s.FormPaint();
    }
    return out;
}

}  // namespace

void ExtractPDBdata(Session& s) { ExtractPDBdata(s.Mol, s.log, s.verbose()); }
void ExtractHelix(Session& s) { ExtractHelix(s.Mol, s.log, s.verbose()); }
void ExtractSheet(Session& s) { ExtractSheet(s.Mol, s.log, s.verbose()); }
void ExtractTurn(Session& s) { ExtractTurn(s.Mol, s.log, s.verbose()); }
bool ParseATOMRecord(Session& s) { return ParseATOMRecord(s.Mol, s.Set, s.log, s.Verbose(), s.Rebuild.Threads); }

void BuildMoleculeFromPDB(Session& s) {
    Molecule& m = s.Mol;
    s.Rebuild.ModelBuild = ++s.Rebuild.Builds;
    ZeroTemplateCounters(m);
    try {
        if (!ParseAtomCoordinates(s)) throw InvalidFormatError("Invalid atom records");
        // The rewrite by distance, when the bonds handed over leave it to
        // follow, has its search run meanwhile.
        StartDistanceSearchAhead(s);
        // Phase 3 makes ConectStrings afresh; the old lines go now.
        ReleaseLines(m.ConectStrings);
        if (!ParseATOMRecord(s)) throw InvalidFormatError("Invalid residue records");
        GatherRegularCONECT(s);
        // A rebuild nested in phase 4 leaves the hydrogen-bond search to
        // this one's phase 5 when that runs (the same menu check decides).
        const bool follows = s.Mol.HydrogenBondDetectionFollows;
        const bool sequenceFollows = s.Mol.ResidueSequenceFollows;
        s.Mol.HydrogenBondDetectionFollows = !s.Menu.Checked("SkipHydrogenBondDetection1");
        s.Mol.ResidueSequenceFollows = true;
        try {
            ParseRegularCONECT(s);
        } catch (...) {
            s.Mol.HydrogenBondDetectionFollows = follows;
            s.Mol.ResidueSequenceFollows = sequenceFollows;
            throw;
        }
        s.Mol.HydrogenBondDetectionFollows = follows;
        s.Mol.ResidueSequenceFollows = sequenceFollows;
        DropDistanceSearchAhead(s);
        s.Mol.WorkLines.clear();
        if (s.Menu.Checked("SkipHydrogenBondDetection1")) {
            if (!s.Rebuild.QuietReload && !s.Rebuild.MultiFrameBonds) s.log.Add("Hydrogen Bond Detection : Skipped");
            // No report of an earlier model stays to be shown or dumped.
            ClearHydrogenBonds(s.Mol);
            EnableAsWaitedFor(s, "ShowHydrogenBonds1");
            EnableAsWaitedFor(s, "DumpHydrogenBonds1");
            s.Rebuild.View.ZoomBarToZoom(s);
            s.FormPaint();
        } else {
            if (follows) LogHydrogenBondDetection(s);
            else MakeHydrogenBondList(s);
            EnableAsWaitedFor(s, "ShowHydrogenBonds1");
        }
        // A rebuild nested in phase 4 leaves the residue sequence to this
        // one, which makes it from the same atoms and bonds; a debug listing
        // still shows each rebuild's phase 6.
        if (sequenceFollows && !s.Verbose()) s.Mol.ResidueFieldsParsed = false;
        else MakeResidueSequence(s);
        // The bonds a reader handed over become CONECT lines of the atom list.
        WriteHandedConectPairs(s.Mol, s.Rebuild.Threads);
    } catch (...) {
        // Residue fields of a half-built structure must not survive into the
        // next rebuild, nor bonds handed to it.
        DropDistanceSearchAhead(s);
        ReleaseLines(s.Mol.SpareLines);
        s.Mol.ResidueFieldsParsed = false;
        std::vector<std::pair<int, int>>().swap(s.Mol.HandedConectPairs);
        std::vector<int>().swap(s.Mol.HandedRowStart);
        std::vector<int>().swap(s.Mol.HandedRowPartners);
        s.Mol.HandedRowLinesKept = 0;
        s.Mol.HandedRowsOfPairs = false;
        s.Mol.HandedAtomLines = false;
        throw;
    }
}

void ApplyStyleRadii(Session& s) {
    if (s.Mol.StyleStick) SetStickRadii(s);
    else if (s.Mol.StyleCPK) SetCPKRadii(s);
}

void Refresh(Session& s) { RefreshFromBuffer(s, true); }

void RefreshFromBuffer(Session& s, bool rollback) {
    CloseAtomHighlight(s);
    s.Menu.SetEnabled("PickOutSpecifiedAtom1", true);
    // A nested rebuild lends the buffer to the text (its caller gives it back).
    StringList text = rollback ? s.Mol.RebuildBuffer : std::move(s.Mol.RebuildBuffer);
    const Outcome out = RebuildKeepingOnFailure(s, std::move(text), false, false, rollback);
    if (out == Outcome::NoAtoms) s.log.Add("MaxAtmNum = 0 : Refresh was not performed.");
    ApplyStyleRadii(s);
    s.Rebuild.View.KeepWireVisible(s);
    if (s.Verbose()) s.log.Add("Refresh current structure.");
}

void Undo1Click(Session& s) {
    Molecule& m = s.Mol;
    // The substituent placement's copy, while there is one, undoes the whole placement.
    const bool substituent = !m.UndoRecordList2.empty();
    const StringList& copy = substituent ? m.UndoRecordList2 : m.UndoRecordList;
    if (copy.empty()) return;
    const Outcome out = RebuildKeepingOnFailure(s, copy, true, true);
    if (out == Outcome::NoAtoms) s.log.Add("MaxAtmNum = 0 : Undo was not performed.");
    if (out == Outcome::Failed) return;  // the copy stays for another try
    Molecule& mm = s.Mol;
    mm.FirstMaxAtmNum = mm.UndoFirstMaxAtmNum;
    mm.CenterPointX = mm.UndoCenterPointX;
    mm.CenterPointY = mm.UndoCenterPointY;
    mm.CenterPointZ = mm.UndoCenterPointZ;
    s.Menu.SetCaption("Undo1", "Undo");
    s.Menu.SetEnabled("Undo1", false);
    if (substituent) mm.UndoRecordList2.clear();
}

void ResetProperties(Session& s) {
    Molecule& m = s.Mol;
    MenuState& menu = s.Menu;
    // Each subsystem resets its own state at the step where its first field
    // is reset; nothing between the steps reads the state reset early.
    // 1-2
    s.Rebuild.ResetForNewModel();
    s.Gamess.ResetForNewModel();
    s.Load.PunchForMO = false;
    s.AnglePanel.ResetForNewModel();
    CloseAtomHighlight(s);
    // 3
    for (const char* item : {"PickOutSpecifiedAtom1", "ONIOMLayers1", "SIMOMMLayers1", "AtomProperties1",
                             "BondProperties1", "ShowCoordinateAxis1", "Rendezvous", "Rendezvous2",
                             "SavePreferences1", "LoadDefaultPreferences1", "Save", "SaveAsPDB", "SaveasWebLab1",
                             "SaveAsCC2", "SaveAsVCC", "Substituent1"})
        menu.SetEnabled(item, true);
    for (const char* item : {"Undo1", "AlignFourAtoms1", "DumpDiff1", "DumpDiff2", "LeastSquaresFit1",
                             "CalculateRMSD1", "SeeThrough1", "SeeThrough2", "DotSurfaceandWire1",
                             "DotSurfaceProperties1", "IsosurfaceProperties1", "NormalModeViewer1",
                             "MolecularOrbitalViewer1", "ElDensandElPot1", "IRCDataViewer1", "CUBEMOViewer1",
                             "ADMPBOMDTrajectoryViewer1", "PESScanViewer1"})
        menu.SetEnabled(item, false);
    // An open $VEC orbital viewer closes (after any evaluation under way);
    // its item stays disabled, the tables need not belong to the new model.
    if (s.Windows.MOViewerOpen && s.Orbitals.ReleaseForm22) {
        s.Orbitals.ReleaseForm22(s);
        menu.SetEnabled("MolecularOrbitalViewer1", false);
    }
    // An open cube orbital viewer no longer shows this model's orbitals.
    if (s.Orbitals.ModelReplaced31) s.Orbitals.ModelReplaced31(s);
    // The frame viewers' tables no longer fit a model they did not load.
    if (s.Playback.ModelReplaced) s.Playback.ModelReplaced(s);
    if (s.Frames.FramesOutdated) s.Frames.FramesOutdated(s);
    s.Windows.ResetForNewModel();
    s.Orbitals.ResetForNewModel();
    s.Rebuild.ModelLoaded = true;
    // 4
    s.Load.SaveKeepsAtomRecords = m.AtomRecordCount > 0 && m.ProteinPDB;
    if (m.AtomRecordCount > 0) {
        if (m.ProteinPDB) {
            menu.SetEnabled("Save", false);
            menu.SetEnabled("WirecoloredbychainID1", true);
            menu.SetEnabled("WirecoloredbySecondaryStructure1", true);
        } else {
            menu.SetEnabled("WirecoloredbychainID1", false);
            menu.SetEnabled("WirecoloredbySecondaryStructure1", false);
        }
        menu.SetEnabled("WireColoredbyChainIDOptions1", false);
        menu.SetEnabled("SecondaryStructureVisibility1", false);
    }
    // 5
    if (m.ProteinPDB || m.MaxAtmNum > s.Set.SafetyModeLevel) {
        s.Rebuild.SafetyMode = true;
        menu.SetChecked("EnableSafetyMode1", true);
        menu.SetCaption("DeleteAtom", "Delete Atom  [ Safety Mode ]");
        menu.SetCaption("AddHydrogen", "Add Hydrogen [ Safety Mode ]");
        s.log.Add("Safety Mode is ON");
        if (s.Rebuild.MissingResidueWarning) {
            s.log.Add("##### WARNING #####");
            s.log.Add("There exist missing residues and atoms.");
            s.log.Add("Please check REMARK record of the PDB.");
            s.log.Add("   ");
            s.Rebuild.MissingResidueWarning = false;
        }
    } else {
        s.Rebuild.SafetyMode = false;
        menu.SetChecked("EnableSafetyMode1", false);
        menu.SetCaption("DeleteAtom", "Delete Atom");
        menu.SetCaption("AddHydrogen", "Add Hydrogen");
        if (!s.Rebuild.QuietReload) s.log.Add("Safety Mode is OFF");
    }
    // 6
    if (s.Rebuild.ShowDistanceWarningOnLoad) s.Rebuild.Form123.Visible = true;
    // 7
    ApplyStyleRadii(s);
    s.Rebuild.View.KeepWireVisible(s);
    // 8
    for (const char* item : {"MoveAtom", "DeleteAtom", "ChangeAtom", "AddHydrogen", "MakeBond", "DeleteBond",
                             "ModifyDihedralAngle", "AddMethyl", "AddSP2", "AddSP1", "AddPhenyl", "AddOH",
                             "AddGlycosyl", "AddNH2"})
        menu.SetChecked(item, false);
    if (!m.EditPerformed) menu.SetChecked("UserDefined1", false);
    // 9
    s.Scene.ResetForNewModel();
    // 10 (the job state was reset with 1-2)
    menu.SetEnabled("ShowDipoleMoment1", false);
    menu.SetChecked("ShowDipoleMoment1", false);
    // 11 The open FMO panel closes (its close clears the flag).
    if (s.Windows.FMOPanelOpen) {
        if (s.Fmo.ClosePanel) s.Fmo.ClosePanel(s);
        s.Windows.FMOPanelOpen = false;
    }
    // "Find Neighboring Fragments" and its viewer close with the old model.
    if (s.Fmo.NF.CloseForNewModel()) menu.SetEnabled("FindNeighboringFragments1", true);
    s.Fmo.ResetForNewModel();
    menu.SetEnabled("FMOInput1", true);
    for (const char* item :
         {"LocalStructureViewer1", "LocalStructureViewer2", "LocalStructureViewer3", "LocalStructureViewer4"})
        EnableAsWaitedFor(s, item);
    // 12 (the viewer flags were reset with 3)
    if (!menu.Enabled("AdjustRelativeDistance1")) {
        s.Windows.AdjustPositionWindowOpen = false;
        menu.SetEnabled("AdjustRelativeDistance1", true);
    }
    // 13
    s.View.LissajousTime = 0;
    if (menu.Checked("MolecularBox")) menu.SetChecked("MolecularBox", false);
}

}  // namespace vx
