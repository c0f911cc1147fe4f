#pragma once
// One running program's state: the molecule, the settings and element tables,
// the view, the menu items, the worksheet log and the prompt service. Core
// functions take what they use from here by reference; tests build as many
// independent sessions as they like.
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/MenuState.h"
#include "app/Settings.h"
#include "common/IniFile.h"
#include "common/Log.h"
#include "common/Prompts.h"
#include "edit/EditState.h"
#include "gamess/GamessDialogState.h"
#include "model/Elements.h"
#include "model/Molecule.h"
#include "model/ResidueColors.h"
#include "render/SceneState.h"
#include "render/ViewState.h"

namespace vx {

inline constexpr const char* ProgramTitle = "Vexil 25.1.2.64";

struct Session {
    // A session starts with every menu item at its state of design.
    explicit Session(std::filesystem::path appFolder = {}, Prompts* prompts = nullptr);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    std::filesystem::path AppFolder;  // program folder: settings files and work folders
    std::filesystem::path CurrentFolder;  // where verbose debug files are written
    std::string CurrentFileName;      // the structure file a loader reads
    std::string GamessVersionText;    // version argument of the GAMESS (US) run scripts, set at start

    Molecule Mol;
    Settings Set;
    ElementTable Elements;
    ViewState View;
    MenuState Menu;
    Log log;
    ResidueColorTable TQC;  // residue colours of the trapezoidal-quad display (TQC.ini)

    // The prompt service; a session without one answers from its own script.
    Prompts& prompt() { return prompts_ ? *prompts_ : scripted_; }
    ScriptedPrompts& scripted() { return scripted_; }
    void SetPrompts(Prompts* p) { prompts_ = p; }

    // Asks the main view to repaint (TMainForm.FormPaint); tests count calls.
    std::function<void()> RepaintRequest;
    int RepaintCount = 0;
    void FormPaint() {
        ++RepaintCount;
        if (RepaintRequest) RepaintRequest();
    }

    // Asked by the defaults reload ("Load Default Preferences"): hand the light
    // positions of lights 0 and 1, the specular colour of light 0 and
    // SHININESS to the main view's lights; place the main window and the
    // worksheet from the PositionAndSize settings.
    std::function<void()> ApplyLightState;
    std::function<void()> ApplyWindowPlacement;
    // Asks the window side to show a tool window by its form name ("Form20",
    // "Form128"); tests record the names.
    std::function<void(const std::string&)> ShowFormRequest;
    void ShowForm(const std::string& formName) {
        if (ShowFormRequest) ShowFormRequest(formName);
    }
    // What the scene renderer reads of other windows' marks.
    SceneState Scene;

    bool Verbose() const { return Menu.Checked("Verbose1"); }

    // The settings files, opened on AppFolder.
    IniFile& Ini(const std::string& fileName);

    // ---- loading: caption, folders, per-load flags ------------------------------
    std::string MainCaption = ProgramTitle;  // the main window's caption (the window mirrors it)
    std::string CaptionFileName;     // the path shown in the caption (cut to its last 45 characters)
    std::string LastDropFolder;      // folder of the last file dropped on the main window
    std::string SaveFileName;        // the file "Save" rewrites: the last one loaded or saved as; empty = none
    bool DialogFolderReset = false;  // the next coordinate-file dialog opens in the program folder's own sub-folder
    StringList RawFileLines;         // untouched copy of the last PDB file's lines
    bool QuietReload = false;        // frame playback: the PDB loader skips its separator and distance check
    bool MissingResidueWarning = false;
    bool ShowHighlightOnLoad = false;
    // Runs when a new model replaces the old one and the local structure
    // windows must close (the windows set it).
    std::function<void()> CloseLocalStructureWindows;

    // ---- state of the previous molecule, reset by every load -------------------------
    int FirstBondCapacity = 0, SecondMaxAtmNum = 0, SecondBondCapacity = 0;
    bool UseAltCoords = false;
    StringList FrozenAtomList;       // atom numbers written as IFREEZ
    std::string irest = "0";         // GAMESS restart option
    StringList HessGroupLines, VecGroupLines;
    bool HessGroupLoaded = false, VecGroupLoaded = false;
    double SecondShiftX = 0, SecondShiftY = 0, SecondShiftZ = 0;
    double SecondRotX = 0, SecondRotY = 0, SecondRotZ = 0;
    double SecondRotStepX = 0, SecondRotStepY = 0, SecondRotStepZ = 0;
    std::vector<double> OrientX, OrientY, OrientZ;

    // ---- picking and the chain of picked atoms -----------------------------------------
    int LastSelectHit = 0;
    int PickedAtom = 0;
    int CenterTargetAtom = 0;
    ChangeAtomState ChangeAtom;     // the "Change Atom" window as the atom edits preset it
    int SelectedAtom1 = 0, SelectedAtom2 = 0, SelectedAtom3 = 0, SelectedAtom4 = 0;
    bool LocalViewer1Open = false;
    // Coordinates shown instead of the model's: an animation frame or a PES scan
    // point ([frame][atom]).
    bool MultiFrameMode = false;
    int CurrentFrame = 0;
    std::vector<std::vector<double>> FrameX, FrameY, FrameZ;
    bool PESViewerOpen = false;
    int PESCurrentPoint = 0;
    std::vector<std::vector<double>> PESX, PESY, PESZ;

    // ---- rebuild and after-load state --------------------------------------------
    bool MultiFrameBonds = false;   // a rebuild runs nested (or per frame): no phase messages
    bool RebuildKeepBonds = false;  // bond-keeping mode of the merge windows: no redraw in phase 4
    bool SafetyMode = false;
    bool ModelLoaded = false;
    bool ShowDistanceWarningOnLoad = false;
    int IsolatedAtomCount = 0;
    bool HBondBrokenLine = true;
    int HBondLineWidth = 2;
    bool WireAntialias = true;     // smoothed lines in the wire styles; never saved

    // The hidden "Checking Interatomic Distance" window: its labels and whether it is shown.
    struct DistanceWarningWindow {
        bool Visible = false;
        std::string Label4, Label5;
    } Form123;

    // Check boxes of the "TQ Representation" window, in the order Gly, Ala, Val,
    // Leu, Ile, Met, Pro, Phe, Trp, Ser, Thr, Asn, Gln, Tyr, Cys, Lys, Arg, His,
    // Asp, Glu, Xaa; all checked at start.
    std::array<bool, 21> TQRepresentationChecked{true, true, true, true, true, true, true, true, true, true, true,
                                                 true, true, true, true, true, true, true, true, true, true};

    // Windows that belong to the current structure, as open flags; a window
    // closes itself when its flag is cleared.
    bool ShowAtomHighlight = false;            // "Highlight Specified Atom" shown
    std::array<bool, 4> LocalStructureViewerOpen{false, false, false, false};
    bool LocalStructureDefinerOpen = false;
    bool LSVFragmentMode = false;              // the definer defines the local structure "by FMO Fragment"
    bool FMOPanelOpen = false;
    bool MOViewerOpen = false;
    bool AdjustPositionWindowOpen = false;     // "Adjust Position/Tilting Angles"
    bool CloselyLocatedAtomsOpen = false;

    // Per-structure state that the after-load reset returns to its start values.
    bool IRCViewerActive = false, IsosurfaceShown = false, IsosurfaceShown2 = false;
    bool NormalModesLoaded = false, PunchOrbitalsLoaded = false;
    StringList GamessInputLines;               // the GAMESS input being composed
    std::string PointGroup = "C1", PrincipalAxisOrder = "0";
    bool GamessInputLoaded = false, DipoleLoaded = false;
    double DipoleX = 0, DipoleY = 0, DipoleZ = 0, DipoleMagnifier = 1;
    std::string GamessJobBaseName;
    // The GAMESS options dialog and the modes it was opened with.
    GamessDialogState Gamess;
    std::array<bool, 10> ChainVisible{true, true, true, true, true, true, true, true, true, true};
    bool LSVClosed = false, FragmentSelectionMode = false;
    int NumFrag = 0;
    struct LSVRange {
        int FirstAtom = 1, LastAtom = 1;
        double MinX = 0, MaxX = 0, MinY = 0, MaxY = 0, MinZ = 0, MaxZ = 0;
    };
    std::array<LSVRange, 4> LSVRanges{};
    double LissajousTime = 0;

private:
    Prompts* prompts_ = nullptr;
    ScriptedPrompts scripted_;
    std::map<std::string, std::unique_ptr<IniFile>> inis_;
};

}  // namespace vx
