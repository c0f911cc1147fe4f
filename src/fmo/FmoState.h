#pragma once
// Fragments of an FMO calculation, the fractioning points they are cut at,
// the open control panel and the ranges of the local structure viewers.
// Lists of atom numbers hold canonical decimal text ("7", never "07").
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fmo/analysis/ChartColors.h"
#include "fmo/analysis/MapLevels.h"
#include "fmo/local/NeighborFragmentState.h"

namespace vx {

struct Session;
class FmoPanelForm;
class PiedaChartForm;
class PcmChartForm;
class PairMapForm;
class PartialMapForm;
class OutputDifferenceForm;
class LocalDefinerForm;
class LevelsEditorForm;
class FragmentOptimisationForm;

// What the PIEDA chart's synchronisation asks of the local structure definer
// (Form105); empty while the definer is not built or not open.
struct LocalDefinerLink {
    std::function<bool()> ByFmoFragment;                 // RadioGroup1 on "by FMO Fragment"
    std::function<int()> FragmentItems;                  // the items of its ComboBox9
    std::function<void(int viewer, int item)> SelectFragment;  // From and To boxes of a viewer
    std::function<void()> CheckSyncBoxes;                // its two "Sync." boxes checked
    // What the fragment optimisation reads and steps: the "Estimated
    // Fragment Charge" box, the charge and name boxes, the "Sync." box of
    // local structure 1 (checked, its click rule run).
    std::function<std::string()> ChargeText;
    std::function<void(const std::string& charge, const std::string& name)> ShowChargeAndName;
    std::function<void()> CheckSyncBox1;
};

// What the local structure definer asks of the viewers' and the edit modes'
// areas, which fmo does not include (set by the session).
struct LocalDefinerCalls {
    std::function<void(Session&, int n)> RefreshLocalViewer;  // snapshot again, centred
    std::function<void(Session&, int n)> CloseLocalViewer;    // its close: place saved, flag cleared
    std::function<void(Session&)> ResetEditButtons;           // the armed edit mode ended
};

struct FmoState {
    bool LSVClosed = false, FragmentSelectionMode = false;
    // The number of fragments: the domains after a reset, the FMO fragments
    // after a definition or a parsed deck; 0 when there are none.
    int NumFrag = 0;
    // The fragment definition (per fragment, NumFrag entries): member atom
    // numbers (from 1, as text, ascending), charge, name, layer (1 low, 2
    // high), active flag. The per-atom marks of the fractioning points are
    // Molecule::FragMarkA/B/C; the fragment of each atom is Scene.AtomFragment.
    std::vector<std::vector<std::string>> FMO_Frag;
    std::vector<int> FMO_Charge;
    std::vector<std::string> FMO_FragName;
    std::vector<int> FMO_FragLayer;
    std::vector<int> FMO_ActiveFrag;
    std::vector<int> FMO_ActiveAtom;          // atoms (from 1, ascending) of the active fragments
    std::vector<std::string> AtomFragLayer;   // per atom "1" or "2", set by the local structure definer
    std::vector<int> AFOCharge;               // per FMOBND_List item, for the AFO bond detachment

    // Fractioning points: FMOBND_List items "%10d%10d" (BDA, BAA) of the
    // deck's bond list; List_A / List_B the detached and attached atoms of
    // the fractioned bonds; List_InitA / List_InitB the two sides of each
    // initial fractioning point (entry k links domain k to domain k + 1).
    std::vector<std::string> FMOBND_List, List_A, List_B, List_InitA, List_InitB;

    // The $FMO text lines a definition builds and the input writers copy.
    std::vector<std::string> FMO_IndatLines, FMO_IndatP, FMO_ChargeLines, FMO_FragNameLines, FMO_LayerLines,
        FMO_ActiveFragList, FMO_ActiveFragLines, FMO_ActiveAtomLines;

    // The sections of a loaded fragment definition file, per fragment (per
    // active atom for preFMO_ActiveAtom); used when their count matches.
    std::vector<int> preFMO_Charge, preFMO_FragLayer, preFMO_ActiveFrag, preFMO_ActiveAtom;
    std::vector<std::string> preFMO_FragName;
    // The two-layer switch: a fragment lies in layer 2 (set by a definition
    // file with a layer-2 fragment and by the local structure definer's layer
    // edits through FmoLayersEdited, cleared by the panel's reset). The
    // option rules and the input writers read it.
    bool FMOHighLayerUsed = false;

    // What the peptide finder recognised: alpha carbons, amide nitrogens, residues.
    std::vector<std::string> AlphaC, AmideN, ResidueList;
    // The residue sequence of a loaded ".rsq" file, one entry per line: the
    // residue number, its name and its alpha carbon's atom number (trimmed
    // text). It names the fragments while the panel's FMOResSeqLoaded is set.
    std::vector<std::string> RsqResidueSeq, RsqResName, RsqCAPDB;
    // The local structure definer's refill after a fragment definition
    // (fragments 1..NumFrag offered, its four structures set to fragment 1);
    // run while the definer is open, once the definer sets it.
    void (*Reset_FragMem_1234)(Session&) = nullptr;
    // The group search of the editing tools (split at the bond a-b into
    // GroupMemberList / GroupMemberList2); the peptide finder weighs the two
    // sides of a bond between alpha-carbon candidates with it.
    void (*FindGroupMember)(Session&, int a, int b) = nullptr;

    // The open control panel (one at a time), and its close, which the
    // after-load reset runs while FMOPanelOpen (set when a panel opens).
    std::shared_ptr<FmoPanelForm> Panel;
    void (*ClosePanel)(Session&) = nullptr;
    // The FMO deck last parsed, and whether its FMO output gave the geometry.
    std::vector<std::string> FMOInputList4;
    bool FMOOutputLoaded = false;

    // A single-fragment optimisation: per atom of the fragment's input the
    // model atom number (from 1, as text), the fragment-local numbers of the
    // capping atoms, and the abort flag of a series of fragments (set: no
    // further fragment starts; a failed read-back and the definer's close set it).
    std::vector<std::string> XRef, CapAtoms;
    bool FragOptRunning = false;
    std::vector<double> FragOptX, FragOptY, FragOptZ;
    // "Simple Optimization of FMO Fragment" while open.
    std::shared_ptr<FragmentOptimisationForm> Form150;
    // Per local structure viewer (1 to 4 at 0 to 3) the one open flag, atom
    // range (atom numbers from 1, inclusive) and bounding box that the
    // viewer, the styles, the overlays, picking and the rebuild read.
    struct LSVRange {
        bool Open = false;
        int FirstAtom = 1, LastAtom = 1;
        double MinX = 0, MaxX = 0, MinY = 0, MaxY = 0, MinZ = 0, MaxZ = 0;
    };
    std::array<LSVRange, 4> LSVRanges{};
    // The viewer (1 to 4) whose opener opened the local structure definer
    // last: the definer's place defaults depend on it.
    int LSVOpeningViewer = 0;
    // "Find Neighboring Fragments" and its viewer.
    NeighborFragmentState NF;
    // First and last fragment (from 1) of the local structures of viewers 1 to 4.
    std::array<int, 4> LSVFragFirst{1, 1, 1, 1}, LSVFragLast{1, 1, 1, 1};
    LocalDefinerLink Definer;
    LocalDefinerCalls DefinerCalls;
    std::shared_ptr<LocalDefinerForm> Form105;  // the open local structure definer
    // TForm104/TForm106.MoveSelectedAtomsToCenter of viewer n (set by the session).
    void (*MoveSelectedAtomsToCenter)(Session&, int n) = nullptr;
    // The screenshot capture window opened for a chart series ("as PNG"
    // checked), and its series of one picture per fragment (set by the session).
    void (*OpenCaptureWindow)(Session&) = nullptr;
    void (*PIEDACapture)(Session&, int fragments, const std::function<bool(int, const std::string&)>& paint) = nullptr;

    // ---- the FMO charts ----
    ChartColorState Colors;              // the chart colours and their dialog (Form117)
    std::shared_ptr<PiedaChartForm> Form110;  // the open PIEDA chart
    std::shared_ptr<PairMapForm> Form118;     // its 2D map, created with it
    std::shared_ptr<PcmChartForm> Form142;    // the PCM monomer chart
    std::shared_ptr<PartialMapForm> Form127;  // the map's partial extract
    std::shared_ptr<OutputDifferenceForm> Form120;  // "Make FMO Output Difference "
    // The predefined levels of the 2D maps, one record for every map and
    // both levels editors; LevelsLoading is set while an editor loads a set.
    MapLevels Levels = DefaultMapLevels();
    bool LevelsLoading = false;
    std::shared_ptr<LevelsEditorForm> Form126;  // the PIEDA map's levels editor, owned by the chart
    std::shared_ptr<LevelsEditorForm> Form161;  // the partition-analysis map's levels editor
    // The partition-analysis charts, one per load that read one (the last
    // is Form159), and the 2D map and extract of the set.
    std::vector<std::shared_ptr<PiedaChartForm>> PACharts;
    std::shared_ptr<PiedaChartForm> Form159;
    std::shared_ptr<PairMapForm> Form160;
    std::shared_ptr<PartialMapForm> Form162;
    bool PACaptureMode = false;  // a partition-analysis chart's picture series is under way
    bool SyncWithLocalStructure = false;  // a chart drives local structure viewers 1 and 2

    void ResetForNewModel() {
        LSVClosed = false;
        FragmentSelectionMode = false;
        NumFrag = 0;
        LSVRanges.fill(LSVRange{});
    }
};

}  // namespace vx
