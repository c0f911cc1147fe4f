#pragma once
// What the GAMESS options dialog, its opener and the later steps of a GAMESS
// job share: the program and platform modes of the open dialog, the Unix
// forms of the program folders, values taken from a loaded input deck, the
// Z-matrix state and the dialog itself (at most one at a time).
#include <memory>
#include <string>

#include "common/Text.h"

namespace vx {

class GamessOptionsForm;

struct GamessDialogState {
    GamessDialogState();
    ~GamessDialogState();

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

    bool ZMatrixInputReady = false, ZMatrixEditing = false;
    StringList ZMatrixLines;

    // The open options dialog (TForm12); empty when none is open.
    std::unique_ptr<GamessOptionsForm> Form12;
};

}  // namespace vx
