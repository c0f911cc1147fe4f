#pragma once
// The last pick and the chain of picked atoms that the measurements and the
// edit modes complete (atom numbers from 1, 0 = none).
namespace vx {

struct PickState {
    int LastSelectHit = 0;
    int PickedAtom = 0;
    int CenterTargetAtom = 0;
    int SelectedAtom1 = 0, SelectedAtom2 = 0, SelectedAtom3 = 0, SelectedAtom4 = 0;
};

}  // namespace vx
