#pragma once
// One running program's state, composed of the state of every subsystem (each
// struct lives in its owner's folder), the settings and menu items, and the
// services logic talks to: the worksheet log, the prompt service and the
// window service. Orchestrators and menu handlers take the session by
// reference; leaf algorithms take only the parts they use. Tests build as
// many independent sessions as they like.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "common/IniFile.h"
#include "common/Log.h"
#include "common/Prompts.h"
#include "edit/EditState.h"
#include "edit/PickState.h"
#include "fmo/analysis/FmoAnalysis.h"
#include "fmo/FmoState.h"
#include "gamess/GamessState.h"
#include "io/LoadState.h"
#include "gamess/VibrationTables.h"
#include "gamess/PathTables.h"
#include "model/Elements.h"
#include "model/FrameState.h"
#include "model/Molecule.h"
#include "model/RebuildState.h"
#include "model/ResidueColors.h"
#include "nbo/NboState.h"
#include "nbo/ProbeResultState.h"
#include "orbitals/OrbitalState.h"
#include "render/AnimationState.h"
#include "render/MultiFileState.h"
#include "render/SceneState.h"
#include "render/ViewState.h"
#include "results/readers/NmrTables.h"
#include "results/viewers/PlaybackState.h"
#include "session/MenuState.h"
#include "session/OutsideProgramState.h"
#include "session/Settings.h"
#include "session/WindowFlags.h"
#include "session/WindowService.h"
#include "tools/ToolsState.h"

namespace vx {

struct Session {
    // A session starts with every menu item at its state of design.
    explicit Session(std::filesystem::path appFolder = {}, Prompts* prompts = nullptr);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    std::filesystem::path AppFolder;      // program folder: settings files and work folders
    std::filesystem::path CurrentFolder;  // where verbose debug files are written

    Molecule Mol;
    Settings Set;
    ElementTable Elements;
    ResidueColorTable TQC;  // residue colours of the trapezoidal-quad display (TQC.ini)
    MenuState Menu;
    Log log;

    // ---- state per subsystem ------------------------------------------------------------
    LoadState Load;          // io: file names, caption, what a load clears
    RebuildState Rebuild;    // model: rebuild switches and after-load state
    FrameState Frames;       // model: animation frames and PES scan points
    PickState Pick;          // edit: the last pick and the chain of picked atoms
    ChangeAtomState ChangeAtom;  // edit: the "Change Atom" window as the atom edits preset it
    MoveAtomState MoveAtom;      // edit: the "Move Atom" window and the move under way
    EditModeState Modes;         // edit: mode panels, tool box, glycosyl choice, hooks to other areas
    GroupEditState Group;        // edit: the group of a group edit and its bond frame
    AnglePanelState AnglePanel;  // edit: the "Angle / Length Modification Panel"
    ReassignFormState Reassign;  // edit: "Reassign Atom Numbers"
    PickConsumersState PickConsumers;  // edit: FMO panel boxes and layer windows that take clicks
    GamessState Gamess;      // gamess: the job being composed and its results
    IrcTables Irc;           // gamess: the points of the last IRC path
    MdTables Md;             // gamess: the steps of the last GAMESS MD trajectory
    TrajTables Traj;         // gamess: the steps of the last Gaussian ADMP/BOMD trajectory
    GaussianState Gaussian;  // gamess: the last Gaussian output
    FmoState Fmo;            // fmo: fragments and local structure ranges
    FmoAnalysisData FmoData; // fmo: pair tables, PCM terms and partition analysis of the last FMO output
    OrbitalState Orbitals;   // orbitals: orbitals and isosurfaces
    ViewState View;          // render: camera, orientation, scroll bars
    SceneState Scene;        // render: what the scene renderer reads of other windows' marks
    AnimationState Anim;     // render: view point controller, Lissajous motion, capture series
    MultiFileState MultiFile;  // render: the multi-file controller and its ten display windows
    WindowFlags Windows;     // open flags of the windows of the current structure
    OutsideProgramState Outside;  // the outside-program commands: QST geometries, ONIOM layers, reader modes
    VibrationTables Vib;     // gamess: the normal modes of the last vibration read
    NmrTables Nmr;           // results: the shieldings and couplings of the last NMR load
    PlaybackState Playback;  // results: the frame viewers' shuttle directions and open viewers
    ToolsState Tools;        // tools: the closely-located-atoms windows and the atom highlight
    NboState Nbo;            // nbo: the probe-atom windows and their copy of the surface
    ProbeResultState ProbeResults;  // nbo: the probe-atom result windows, values and level colours

    // The prompt service; a session without one answers from its own script.
    Prompts& prompt() { return prompts_ ? *prompts_ : scripted_; }
    ScriptedPrompts& scripted() { return scripted_; }
    void SetPrompts(Prompts* p) { prompts_ = p; }

    // The window service; a session without one records the requests.
    WindowService& windows() { return windows_ ? *windows_ : recorded_; }
    RecordedWindows& recorded() { return recorded_; }
    void SetWindows(WindowService* w) { windows_ = w; }

    // Asks the main view to repaint (TMainForm.FormPaint); tests count calls.
    int RepaintCount = 0;
    void FormPaint() {
        ++RepaintCount;
        if (windows_) windows_->Repaint();
    }
    // Asks the window side to show a tool window by its form name.
    void ShowForm(const std::string& formName) { windows().ShowForm(formName); }

    bool Verbose() const { return Menu.Checked("Verbose1"); }
    VerboseOutput verbose() const { return {Verbose(), CurrentFolder}; }

    // The settings files, opened on AppFolder.
    IniFile& Ini(const std::string& fileName);

private:
    Prompts* prompts_ = nullptr;
    ScriptedPrompts scripted_;
    WindowService* windows_ = nullptr;
    RecordedWindows recorded_;
    std::map<std::string, std::unique_ptr<IniFile>> inis_;
};

}  // namespace vx
