/*
 * Creates and destroys the shared dialog state where GamessOptionsForm is a complete type, as
 * deleting Form12 requires.
 */
#include "gamess/GamessDialogState.h"

#include "gamess/GamessOptionsForm.h"

namespace vx {

GamessDialogState::GamessDialogState() = default;
GamessDialogState::~GamessDialogState() = default;

}  // namespace vx
