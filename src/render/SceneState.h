#pragma once
// What the scene renderer reads besides the model, the settings and the view:
// the switches and data that other windows set to have their marks drawn
// (animation frames, scan points, fragment colourings, orbital lobes, the
// local structure and residue highlights).
#include <array>
#include <string>
#include <vector>

#include "model/Molecule.h"
#include "render/LobeSet.h"
#include "render/LocalViewerState.h"
#include "render/NeighborViewerScene.h"
#include "render/StyleState.h"

namespace vx {

// Constant colours shared by the drawing passes.
inline constexpr RGBA ColorWhite{1, 1, 1, 1};
inline constexpr RGBA ColorRed{1, 0, 0, 1};
inline constexpr RGBA ColorOrange{1, 0.5f, 0, 1};
inline constexpr RGBA ColorYellow{1, 1, 0, 1};
inline constexpr RGBA ColorLime{0, 1, 0, 1};
inline constexpr RGBA ColorCyan{0, 1, 1, 1};
inline constexpr RGBA ColorBlue{0, 0, 1, 1};
inline constexpr RGBA ColorPurple{0.6f, 0, 0.7f, 1};
inline constexpr RGBA ColorMagenta{0.9f, 0, 0.8f, 1};
inline constexpr RGBA ColorTan{0.8f, 0.72f, 0.62f, 1};
inline constexpr RGBA ColorFirebrick{0.7f, 0.13f, 0.13f, 1};
inline constexpr RGBA ColorSalmon{1, 0.63f, 0.48f, 1};
inline constexpr RGBA ColorGreen{0.13f, 0.55f, 0.13f, 1};
inline constexpr RGBA ColorNavy{0, 0, 0.55f, 1};
inline constexpr RGBA ColorLavender{0.8f, 0.8f, 1, 1};
inline constexpr RGBA ColorKhaki{0.94f, 0.9f, 0.55f, 1};
inline constexpr RGBA ColorViolet{0.93f, 0.51f, 0.93f, 1};
inline constexpr RGBA ColorLightGrey{0.8f, 0.79f, 0.79f, 1};

// The fragment rainbow: entry k for k = (fragment number - 1) mod colour
// count; any k of 15 or more, and a negative k, is light grey.
const RGBA& FragmentColorCycle(int k);
// The rainbow index of a fragment number (from 1) with `colours` colours; the
// remainder keeps the sign of the dividend (fragment 0 gives -1). A colour
// count below 1 counts as 1.
int FragmentColorIndex(int fragmentNumber, int colours);

// The options of the "OpenGL Test" window, shared with "Metaball Options":
// wireframe metaballs, per-triangle colours, the grid size (5 to 50) and the
// window's zoom (its scroll bar, -400 to 400).
struct GLTestSettings {
    bool GLTestOption1 = true;   // "Wireframe"
    bool GLTestOption2 = false;  // "Smooth Shading"
    int GLTestAngle = 31;        // "Grid Size"
    double GLTestZoom = 0;
};

struct SceneState {
    GLTestSettings GLTest;
    // FMO fragments: rainbow (local structure definer) and 2D map selection.
    bool ShowFMOFragments = false;
    int LSVLabelMode = 7;            // rainbow colours, 2 to 16
    std::vector<int> AtomFragment;   // per atom its fragment number from 1, 0 = none
    bool ShowMapFragments = false;
    std::vector<bool> FragSelected;  // per fragment
    std::vector<RGBA> FragColor;     // per fragment
    RGBA RefFragColor{0, 0, 0, 1};

    // Orbital lobes (render/LobeSet.h): the main set the main view draws,
    // the twenty slot sets of the MO thumbnails, the slot the next cube
    // extraction also fills (0: none) and the thumbnails' open flags
    // (MultiMOOpen[n - 1] for thumbnail n). The display flags: ShowMOLobes
    // (the main view draws the main set), ShowLobePlus ("Marbled surface":
    // every point a small lit sphere), ShowLobeMinus ("Point Size = 2 at
    // Mesh Nodes"), ShowMesh (segments instead of points). A load touches
    // none of them.
    bool ShowMOLobes = false, ShowLobePlus = false, ShowLobeMinus = false, ShowMesh = false;
    LobeSet Lobes;
    std::array<LobeSet, kMultiMOSlots> MultiMOLobes;
    int MultiMOTargetWindow = 0;
    std::array<bool, kMultiMOSlots> MultiMOOpen{};
    // The cube cross-section.
    bool ShowCrossSection = false;
    double CrossSectionAlpha = 0.5;
    std::array<double, 8> CrossSectionPlane1{}, CrossSectionPlane2{}, CrossSectionPlane3{};

    // Highlights: transparency of the unselected part, the residue of the
    // residue sequence viewer. The local structures' open flags, ranges and
    // boxes are FmoState::LSVRanges; the definer's options read at every
    // paint of the viewers and of the main view are these.
    bool LSVUnselectedTransparent = false;
    bool ResidueHighlightActive = false;
    bool HighlightResidueChosen = false;  // the viewer's list has a current item
    std::string HighlightResidueSeq;      // its text
    bool LSVShowSelectedOnly = false;  // "Show Attached Hydrogen"
    bool LSVFragmentMode = false;      // " Define Local Structure " on "by FMO Fragment"
    bool LocalViewerShowsSelection = false;  // "Show Numeric Labels"
    bool LSVShowActiveFragment = true;       // "Show Active Fragment" (CheckBox13)
    bool LSVShowPolarizableBuffer = true;    // "Show Polarizable Buffer" (CheckBox14)
    // The four local structure viewers' zoom, centre and snapshot.
    std::array<LocalViewerState, 4> LocalViewers;
    // The neighbouring fragments viewer's snapshot, orientation and zoom.
    NeighborViewerScene NeighborViewer;

    // Chain colours of the chain-coloured wire (0 = "Red" .. 9 = "White")
    // shown by "Quaternary Structure Visibility".
    std::array<bool, 10> ChainVisible{true, true, true, true, true, true, true, true, true, true};
    // Hydrogen bonds as broken lines, and their width (never saved).
    bool HBondBrokenLine = true;
    int HBondLineWidth = 2;

    // The after-load reset: every chain shown again.
    void ResetForNewModel() { ChainVisible.fill(true); }

    // Overlays drawn after the model: the tetrahedra of the "Tetrahedron
    // Drawer" (per tetrahedron X, Y, Z of its four vertices, copies taken when
    // drawn; edges drawn while its "Draw Edge" is checked) and the box of the
    // "Box Drawer" (centre, edge lengths and the eight corners it keeps).
    bool ShowTetrahedra = false;
    std::vector<std::array<double, 12>> Tetrahedra;
    bool TetrahedronDrawEdge = true;
    bool ShowBox = false;
    // "Different Colors for Two Molecules" of the "Adjust Position/Tilting
    // Angles" window (first molecule red, second light green).
    bool DifferentColorForEachMolecule = false;
    double BoxCentreX = 0, BoxCentreY = 0, BoxCentreZ = 0;
    double BoxEdgeX = 15.0, BoxEdgeY = 15.0, BoxEdgeZ = 15.0;
    std::array<std::array<double, 3>, 8> BoxCorners{};

    // ---- marks that tool windows have drawn before the model ----------------------
    // The selected row of a Z-matrix grid: its atom and its three reference
    // atoms as atom indexes, -1 for a blank cell.
    bool ZMatrixEditing = false;
    bool ZMatrixConnectivityReady = false;
    int GridPickCount = -1, GridPickAtom1 = -1, GridPickAtom2 = -1, GridPickAtom3 = -1;
    // The SIMOMM layer window assigns atoms to layers by clicks while this is
    // set. (The ONIOM window's one flag is s.PickConsumers.OniomPickMode.)
    bool SimommPickMode = false;
    // Options of the local structure definer (also set by the FMO panels).
    bool ShowFractioningPointBox = false;
    bool ShowLocalBox = false;
    // The atom index of "Highlight Specified Atom" and the reference atom of
    // "Closely Located Atoms" (-1: no selection).
    int HighlightAtomIndex = -1;
    int CloseContactAtomIndex = -1;
    // Normal-mode displacement arrows, per atom: shaft length, head base
    // point, and the polar and azimuthal angles (degrees).
    bool ShowVibVectors = false;
    std::vector<double> FrameWork1, FrameWork2, FrameWork3, FrameWork4;
    TDirectionalAngle BondAnglesFrame;
    // The dipole arrow's origin, length (Debye) and angles (degrees), set by
    // the output readers together with the components and DipoleLoaded.
    double DipoleOriginX = 0, DipoleOriginY = 0, DipoleOriginZ = 0;
    double DipoleLength = 0, DipoleAngle1 = 0, DipoleAngle2 = 0;
    // The molecular box of the box report.
    double MolBoxMinX = 0, MolBoxMaxX = 0, MolBoxMinY = 0, MolBoxMaxY = 0, MolBoxMinZ = 0, MolBoxMaxZ = 0;
    // Atom labels ("Numeric Labels", "Atomic Symbols"; the site labels' switch
    // is the molecule's ShowSiteLabels).
    bool ShowAtomNumbers = false;
    bool ShowAtomSymbols = false;
    // Vertex numbers of the probe-atom analysis (the vertices are the
    // surface's, in Styles); PAAThreshold scales them.
    bool ShowPAAVertices = false;
    double PAAThreshold = 1.0;
    // The wire and see-through styles: surfaces, isosurfaces, switches.
    StyleState Styles;
};

}  // namespace vx
