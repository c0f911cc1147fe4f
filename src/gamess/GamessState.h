#pragma once
// The GAMESS job being composed and what its output left: the input lines,
// restart and frozen atoms, $HESS and $VEC groups, symmetry, the dipole; and
// (from GamessDialogState) the options dialog and the modes it was opened with.
#include <string>

#include "common/Text.h"
#include "gamess/GamessDialogState.h"

namespace vx {

struct GamessState : GamessDialogState {
    std::string GamessVersionText;  // version argument of the GAMESS (US) run scripts, set at start
    StringList GamessInputLines;    // the GAMESS input being composed
    std::string GamessJobBaseName;
    bool GamessInputLoaded = false;
    StringList FrozenAtomList;  // atom numbers written as IFREEZ
    std::string irest = "0";    // restart option
    StringList HessGroupLines, VecGroupLines;
    bool HessGroupLoaded = false, VecGroupLoaded = false;
    std::string PointGroup = "C1", PrincipalAxisOrder = "0";
    bool NormalModesLoaded = false;
    bool DipoleLoaded = false;
    double DipoleX = 0, DipoleY = 0, DipoleZ = 0, DipoleMagnifier = 1;

    // What a load clears of the previous molecule's job.
    void ClearPreviousJob() {
        FrozenAtomList.clear();
        irest.assign(1, '0');
        HessGroupLines.clear();
        VecGroupLines.clear();
        HessGroupLoaded = false;
        VecGroupLoaded = false;
    }
    // The after-load reset: the composed input, symmetry and dipole.
    void ResetForNewModel() {
        GamessInputLines.clear();
        NormalModesLoaded = false;
        PointGroup = "C1";
        PrincipalAxisOrder = "0";
        GamessInputLoaded = false;
        DipoleLoaded = false;
        DipoleMagnifier = 1;
        GamessJobBaseName.clear();
    }
};

}  // namespace vx
