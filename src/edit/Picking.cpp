#include "edit/Picking.h"

#include <algorithm>

#include "session/Session.h"
#include "common/Text.h"
#include "edit/ChainEdits.h"
#include "edit/Measurements.h"
#include "edit/SingleAtomEdits.h"

namespace vx {

namespace {

// The highest number the range-checked consumers of a click accept.
constexpr unsigned kPickLimit = 1000000;

bool InPickRange(int n) { return unsigned(n) - 1u < kPickLimit - 1u; }  // 1 <= n < limit, unsigned

using Completion = void (*)(Session&);

// A chain mode: the menu item that arms it and what the last pick does.
// `anyViewer` marks the completions that run while local structure viewer 1
// is open.
struct ChainMode {
    const char* item;
    Completion complete;
    bool anyViewer;
};

const ChainMode kTwoAtomModes[] = {
    {"InteratomicDistance1", &CompleteInteratomicDistance, true},
    {"MakeBond", &CompleteMakeBond, false},
    {"DeleteBond", &CompleteDeleteBond, false},
    {"MoveGroupAlongBond1", &CompleteMoveGroupAlongBond, false},
    {"RotateGroupAroundBond1", &CompleteRotateGroupAroundBond, false},
    {"ModifyBondLength1", &CompleteModifyBondLength, false},
};
const ChainMode kThreeAtomModes[] = {
    {"BondAngle1", &CompleteBondAngle, false},
    {"MoveGroupwithAngleChange1", &CompleteMoveGroupWithAngleChange, false},
    {"ModifyBondAngle1", &CompleteModifyBondAngle, false},
};
const ChainMode kFourAtomModes[] = {
    {"DihedralAngle1", &CompleteDihedralAngle, false},
    {"AlignFourAtoms1", &CompleteAlignFourAtoms, true},
    {"ModifyDihedralAngle", &CompleteModifyDihedralAngle, false},
};

template <size_t N>
bool AnyChecked(const Session& s, const ChainMode (&modes)[N]) {
    return std::any_of(std::begin(modes), std::end(modes), [&](const ChainMode& m) { return s.Menu.Checked(m.item); });
}

// The first armed mode whose completion may run completes the chain.
template <size_t N>
void Complete(Session& s, const ChainMode (&modes)[N]) {
    for (const auto& m : modes) {
        if (!s.Menu.Checked(m.item)) continue;
        if (!m.anyViewer && s.Windows.LocalViewer1Open) continue;
        m.complete(s);
        return;
    }
}

// While a mode of the chain is checked: the picked atom takes the first empty
// place of a chain of `atoms` picked atoms; with every place before the last
// taken, the pick completes the chain's measurement or edit.
template <size_t N>
void ExtendChain(Session& s, int atoms, const ChainMode (&modes)[N]) {
    if (!AnyChecked(s, modes)) return;
    PickState& p = s.Pick;
    int* const chain[] = {&p.SelectedAtom1, &p.SelectedAtom2, &p.SelectedAtom3, &p.SelectedAtom4};
    for (int k = 0; k < atoms - 1; ++k)
        if (*chain[k] == 0) {
            *chain[k] = p.PickedAtom;
            return;
        }
    if (*chain[atoms - 1] == 0) Complete(s, modes);
}

}  // namespace

SelectHit PickNearestHit(const std::vector<uint32_t>& buffer, int hits) {
    SelectHit r;
    if (hits == 0) return r;
    if (buffer.size() < 4) {
        r.overflow = hits < 0;
        return r;
    }
    uint32_t depth = buffer[1];
    r.name = int(buffer[3]);
    if (hits < 0) {
        r.overflow = true;
        return r;
    }
    const size_t records = std::min(size_t(hits), buffer.size() / 4);
    for (size_t k = 0; k < records; ++k) {
        if (buffer[4 * k + 1] < depth) {
            depth = buffer[4 * k + 1];
            r.name = int(buffer[4 * k + 3]);
        }
    }
    return r;
}

int RequiredSelectBufferWords(int objects) { return 4 * (std::max(objects, 0) + 1); }

SelectHit RunPickPasses(const SelectPass& pass, int objects) {
    std::vector<uint32_t> buffer(size_t(kSelectBufferWords), 0u);
    SelectHit hit = PickNearestHit(buffer, pass(buffer));
    const int needed = RequiredSelectBufferWords(objects);
    if (hit.overflow && needed > kSelectBufferWords) {
        buffer.assign(size_t(needed), 0u);
        hit = PickNearestHit(buffer, pass(buffer));
    }
    return hit;
}

int GetSelectBufferHit(Session& s, const SelectPass& pass) {
    return GetPickHit(s, [&] {
        return RunPickPasses(pass, s.View.PickAtomsNotBonds ? s.Mol.MaxAtmNum : s.Mol.BondCount).name;
    });
}

int GetPickHit(Session& s, const std::function<int()>& nearestName) {
    int name = 0;
    try {
        name = nearestName();
    } catch (...) {
        name = 0;
    }
    return ValidateSelectHit(s, name);
}

int ValidateSelectHit(Session& s, int name) {
    s.Pick.LastSelectHit = name;
    if (s.View.PickAtomsNotBonds) {
        if (name > s.Mol.MaxAtmNum || name < 0) {
            s.prompt().Message("Warning : Invalid Atom Select Buffer Hit");
            return 0;
        }
    } else if (name > s.Mol.BondCount || name < 0) {
        s.prompt().Message("Warning : Invalid Bond Select Buffer Hit");
        return 0;
    }
    return name;
}

void ResetSelectedAtom1234(Session& s) { s.Pick.SelectedAtom1 = s.Pick.SelectedAtom2 = s.Pick.SelectedAtom3 = s.Pick.SelectedAtom4 = 0; }

void AtomPicked(Session& s, int name) {
    // The picked atom's serial; after every load and rebuild it equals the
    // atom number. A bond number is passed on as it is.
    int picked = 0;
    if (name > 0) {
        if (!s.View.PickAtomsNotBonds)
            picked = name;
        else if (size_t(name) <= s.Mol.AtomSerial.size())
            picked = s.Mol.AtomSerial[size_t(name - 1)];
        else if (name <= s.Mol.MaxAtmNum)
            picked = name;
    }
    s.Pick.PickedAtom = picked;

    if (InPickRange(s.Pick.PickedAtom) && s.Menu.Checked("ShowSelectedAtomNumber1"))
        s.log.Add("Selected Atom : #" + IntToStr(s.Pick.PickedAtom));
    s.Pick.CenterTargetAtom = s.Pick.PickedAtom;

    // The two-, three- and four-atom chains in turn; each step sees the chain
    // as the step before left it.
    ExtendChain(s, 2, kTwoAtomModes);
    ExtendChain(s, 3, kThreeAtomModes);
    ExtendChain(s, 4, kFourAtomModes);

    SingleAtomPicked(s);

    s.Pick.PickedAtom = 0;
}

}  // namespace vx
