#pragma once
// The GAMESS job being composed and what its output left: the input lines,
// frozen atoms, $HESS and $VEC groups, symmetry, the dipole; the options
// dialog (at most one at a time) with the program and platform modes it was
// opened with, the Unix forms of the program folders, values taken from a
// loaded input deck and the Z-matrix state. The GAMESS options themselves
// (irest, gbasis, ...) are settings (Settings, section GamessOptions).
#include <functional>
#include <memory>
#include <string>

#include "common/Text.h"

namespace vx {

class GamessOptionsForm;
class GamessPreviewForm;
class ZMatrixForm;
struct Session;

// The MCSCF settings that "Apply" (and "Close") of the "MCSCF Options"
// window write and every later deck reads; they keep their last applied
// values after the window is gone. All counts are decimal texts.
struct McscfSettings {
    std::string McscfOption1;   // NSTATE ($GUGDIA for GUGA, $DET for ALDET)
    std::string McscfOption2;   // IROOT ($GUGDM for GUGA, $DET for ALDET)
    std::string McscfOption3;   // CISTEP: "GUGA" or "ALDET"
    std::string McscfOption4;   // FCORE: ".TRUE." or ".FALSE."
    std::string McscfOption5;   // converger: "FOCAS", "SOSCF", "FULLNR" or "QUAD"
    std::string McscfOption6;   // NMCC
    std::string McscfOption7;   // NDOC
    std::string McscfOption8;   // NVAL
    std::string McscfOption9;   // NAOS and NBOS
    std::string McscfOption10;  // NALP
    std::string McscfOption11;  // CI space "FORS", "FOCI", "SOCI", or the IEXCIT text
    std::string McscfOption12;  // NCORE
    std::string McscfOption13;  // NACT
    std::string McscfOption14;  // NELS
    std::string McscfOption15;  // ISTSYM
    std::string McscfOption16;  // ISTSYM of $MCQDPT (Firefly, "CNH" 2: 2->4, 3->2, 4->3)
    std::string McscfOption17;  // NMOFZC: chemical core orbitals, when MRMP2 is on
    std::string McscfOption18;  // NMODOC
    std::string McscfOption19;  // NMOACT
    StringList McscfLines;      // the state weights (WSTATE), one per line
    bool McscfEnabled = false;  // "MRMP2" is checked: the $MRMP and $MCQDPT groups
};

struct GamessState {
    GamessState();
    ~GamessState();
    GamessState(const GamessState&) = delete;
    GamessState& operator=(const GamessState&) = delete;

    std::string GamessVersionText;  // version argument of the GAMESS (US) run scripts, set at start
    StringList GamessInputLines;    // the GAMESS input being composed
    std::string GamessJobBaseName;
    bool GamessInputLoaded = false;
    StringList FrozenAtomList;  // atom numbers written as IFREEZ
    StringList HessGroupLines, VecGroupLines;
    bool HessGroupLoaded = false, VecGroupLoaded = false;
    std::string PointGroup = "C1", PrincipalAxisOrder = "0";
    bool NormalModesLoaded = false;
    bool DipoleLoaded = false;
    double DipoleX = 0, DipoleY = 0, DipoleZ = 0, DipoleMagnifier = 1;
    double DipoleTotal = 0;
    double DipoleArrowWork1 = 0, DipoleArrowWork2 = 0, DipoleArrowWork3 = 0;

    // ---- the last GAMESS/Firefly output loaded ----------------------------------
    StringList GamessOutputLines;      // the whole output, one entry per line
    bool GamessIrcRun = false;         // "ENTIRE $IRC GROUP FOLLOW"
    bool GamessSaddleLocated = false;  // "SADDLE POINT LOCATED"
    bool IsGamessUSOutput = false;     // GAMESS (US) or WinGamess; false for Firefly and PC GAMESS
    // Per optimisation step: total energy, MP2 energy, maximum and RMS
    // gradient (numbers as printed), and their ranges.
    StringList EnergyChangeList1, EnergyChangeList2, EnergyChangeList3, EnergyChangeList4;
    double LastTotalEnergy = 0, LastEnergy2 = 0, LastEnergy3 = 0, LastEnergy4 = 0;
    double LastEnergy5 = 0, LastEnergy6 = 0, LastEnergy7 = 0, LastEnergy8 = 0;
    // Per step file: the line number (from 0) that introduces its block.
    StringList EnergyChangeFiles;
    // Closes the "Energy/Grad/Geometry Changes during Optimization" window
    // (Form100), which plays back the series and step files; set by that
    // window while it is open ("Summarize Energy/Grad/Geometry Changes" is
    // then disabled). A loader calls it before it replaces them.
    std::function<void()> Form100Close;
    // The FMO output reader the output loader hands an FMO output to, with
    // the output in GamessOutputLines and the caption path the load started
    // with (set by the session).
    void (*FmoOutputReader)(Session&, const std::string& oldCaptionPath) = nullptr;
    // "Execute Calculation" and "Monitor Energy Conv." of the options dialog:
    // the job runner and its monitor, which read the job's output back through
    // the result readers (set at start by the application).
    std::function<void(Session&)> Button1Click, Button9Click;
    // Shows the energy-change chart (SummarizeEnergyChanges); set by the
    // chart's window once it exists.
    std::function<void(Session&)> SummarizeEnergyChanges;
    bool JobRunning = false;  // a waited job is running: the dialog does not close
    // The job last written: its run type and whether it really ran (not a
    // check run); the post-job check's verdict on its termination.
    bool RunTypeEnergy = false, RunTypeOptimize = false, RunTypeIRC = false, RunTypeHessian = false,
         ExeTypeRun = true;
    bool GamessNormalTermination = false;

    // ---- the options dialog ---------------------------------------------------
    // True while the dialog is open for Firefly, false for GAMESS (US); apart
    // from the setting usePCGAMESS (the program in use by default).
    bool UsePCGAMESS = false;
    bool UseWineBash = false;        // the Firefly executable is a Windows program (".exe")
    bool WinGamessSelected = false;  // the GAMESS (US) executable is a Windows program
    std::string FireflyAppName;      // the Firefly folder as the shell scripts name it
    std::string GamessUSAppName;     // the GAMESS (US) folder as the shell scripts name it

    // Point group, NAXIS and DFTTYP of a loaded input deck; empty when none was loaded.
    std::string LoadedGamessInput1, LoadedGamessInput2, LoadedGamessInput3;
    std::string GamessInputWork2;          // $PCM solvent of the last composed input
    bool GamessOptionsInitialised = false; // NOSYM of the last composed input

    // The Z-matrix window's products ("Apply"): the deck composer writes a
    // Z-matrix scan deck from them while ZMatrixInputReady is set. The
    // selected row's marks are the view's (s.Scene.ZMatrixEditing, GridPick...).
    bool ZMatrixInputReady = false;
    StringList ZMatrixLines;   // the Z-matrix lines of $DATA
    std::string ZMatrixText;   // NZVAR of the Z-matrix deck
    StringList ZMatrixLines2;  // the scan group ($SURF) of the Z-matrix window

    // ---- what the deck composer reads of the other windows ------------------------
    // SIMOMM: the molecule in TINKER xyz form for $TINXYZ, refreshed by
    // MakeMM3Input (the TINKER MM3 input writer, set by the session); empty
    // when the last call wrote no files.
    StringList SimommLines;
    std::function<void(Session&)> MakeMM3Input;
    std::string DFTBParamFolder;  // the DFTB parameter folder of the last deck (GAMESS dialog and FMO panels)
    std::string VecGroupNorb;      // orbitals of the held $VEC group (NORB of GUESS=MOREAD)
    StringList PunchLines;         // the punch file last read for a group

    McscfSettings Mcscf;  // written by the "MCSCF Options" window

    // The open options dialog (TForm12); empty when none is open.
    std::unique_ptr<GamessOptionsForm> Form12;
    // The open preview of its deck (TForm57, owned by the dialog); empty when none is open.
    std::unique_ptr<GamessPreviewForm> Form57;
    // The open Z-matrix window of its "PES Scan" (TForm86, owned by the dialog); empty when none is open.
    std::unique_ptr<ZMatrixForm> Form86;

    // What a load clears of the previous molecule's job (the loader also sets
    // the restart option irest to "0").
    void ClearPreviousJob() {
        FrozenAtomList.clear();
        HessGroupLines.clear();
        VecGroupLines.clear();
        HessGroupLoaded = false;
        VecGroupLoaded = false;
    }
    // The after-load reset: the composed input, symmetry and dipole; the
    // values of a loaded deck stay only for the load of that deck.
    void ResetForNewModel() {
        GamessInputLines.clear();
        NormalModesLoaded = false;
        PointGroup = "C1";
        PrincipalAxisOrder = "0";
        if (!GamessInputLoaded) {
            LoadedGamessInput1.clear();
            LoadedGamessInput2.clear();
            LoadedGamessInput3.clear();
        }
        GamessInputLoaded = false;
        DipoleLoaded = false;
        DipoleMagnifier = 1;
        GamessJobBaseName.clear();
    }
};

}  // namespace vx
