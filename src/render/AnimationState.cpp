/*
 * Defines the constructor and destructor where the forms held by unique_ptr are complete types.
 */
#include "render/AnimationState.h"

#include "render/Capture.h"
#include "render/MotionForms.h"
#include "render/ViewPointController.h"

namespace vx {

AnimationState::AnimationState() = default;
AnimationState::~AnimationState() = default;

}  // namespace vx
