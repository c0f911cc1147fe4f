/*
 * Defined here because the unique_ptr members need complete window types for deletion.
 */
#include "gamess/GamessState.h"

#include "gamess/GamessOptionsForm.h"
#include "gamess/GamessPreview.h"
#include "gamess/ZMatrixForm.h"

namespace vx {

GamessState::GamessState() = default;
GamessState::~GamessState() = default;

}  // namespace vx
