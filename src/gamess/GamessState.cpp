#include "gamess/GamessState.h"

#include "gamess/GamessOptionsForm.h"

namespace vx {

GamessState::GamessState() = default;
GamessState::~GamessState() = default;

}  // namespace vx
