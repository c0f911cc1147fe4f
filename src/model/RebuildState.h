#pragma once
// The rebuild's switches and the after-load state it leaves: how quietly a
// rebuild runs, the safety mode, the isolated-atom retry count and the
// warnings shown once the model is loaded.
#include <memory>
#include <string>

namespace vx {

struct DistanceRowsAhead;
struct NearPairs;
struct Session;

// What a rebuild asks of the main view, which lies above the model: the
// session sets both (Session::Session); unset, they do nothing.
struct RebuildViewCalls {
    // The zoom scroll bar brought to the zoom after the bonds are made.
    void (*ZoomBar)(Session&) = nullptr;
    // A wire style that cannot show the new structure falls back to plain wire.
    bool (*KeepWire)(Session&) = nullptr;

    void ZoomBarToZoom(Session& s) const {
        if (ZoomBar) ZoomBar(s);
    }
    void KeepWireVisible(Session& s) const {
        if (KeepWire) KeepWire(s);
    }
};

struct RebuildState {
    bool QuietReload = false;       // frame playback: the PDB loader skips its separator and distance check
    bool MultiFrameBonds = false;   // a rebuild runs nested (or per frame): no phase messages
    bool RebuildKeepBonds = false;  // bond-keeping mode of the merge windows: no redraw in phase 4
    bool SuppressBondPhaseRepaint = false;  // a two-molecule load: no redraw in phase 4 until the merge
    bool SafetyMode = false;
    bool ModelLoaded = false;
    bool MissingResidueWarning = false;
    bool ShowDistanceWarningOnLoad = false;
    int IsolatedAtomCount = 0;
    // The rebuild nested in the bonding of isolated atoms: the outer one has
    // named the atoms without bonds (up to the allowed count) already.
    bool UnbondedNamed = false;
    // A load of a PDB file: phase 4 adds the bonds of the bond model beside
    // those the file states and the templates give (BondsOfLoad,
    // model/DistanceBonds.h), where no rewrite by distance does.
    bool BondsByChemistry = false;
    // Threads for the rebuild's per-atom and per-bond work on large models
    // (the rewrite's lines, the bond geometry): 0 takes as many as the
    // machine offers where the size makes it pay; a number > 0 takes that
    // many whatever the size. The results do not depend on it.
    int Threads = 0;
    // The rewrite by distance goes through its text even where it could hand
    // its atoms and bonds to its nested rebuild as numbers (it always does
    // while the debug listing is on), and the rebuild that starts it fills
    // the bond list that the rewrite replaces. The model is the same either
    // way; this lets the two be compared.
    bool RewriteThroughText = false;
    // The rewrite's search by distance may start on a thread of its own once
    // the atoms are read, while the rebuild makes the bonds that decide
    // whether the rewrite follows: by the size of the model (where it pays),
    // always, or never. The model is the same either way.
    enum class SearchAhead { BySize, Always, Never };
    SearchAhead DistanceSearchAhead = SearchAhead::BySize;
    // That search while it runs or waits to be taken (model/DistanceBonds.h).
    std::shared_ptr<DistanceRowsAhead> DistanceAhead;
    long SearchesTakenAhead = 0;  // rewrites that took such a search's partners
    // The pairs near the bond criterion that a reader's search by the rule
    // found, where many atoms came out without a bond: the search started
    // ahead takes its partners from them instead of searching (where they
    // are sure to give the same), and lets them go either way.
    std::shared_ptr<NearPairs> NearPairsFromImport;
    // Every rebuild of the model counts Builds up and gives the model it makes
    // that number: a reader can tell whether the model is still the one it saw.
    long Builds = 0;
    long ModelBuild = 0;

    RebuildViewCalls View;

    // The hidden "Checking Interatomic Distance" window: its labels and whether it is shown.
    struct DistanceWarningWindow {
        bool Visible = false;
        std::string Label4, Label5;
    } Form123;

    // The after-load reset of this state (the rest of it is set by the reset's
    // own rules).
    void ResetForNewModel() { IsolatedAtomCount = 0; }
};

}  // namespace vx
