#include "edit/Picking.h"

#include <algorithm>

#include "session/Session.h"
#include "common/Text.h"
#include "model/Connectivity.h"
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
        if (!m.anyViewer && s.Fmo.LSVRanges[0].Open) continue;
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

bool IsCarbon(const Molecule& m, int a) { return a >= 1 && size_t(a) <= m.AtomElement.size() && m.AtomElement[size_t(a - 1)] == "C"; }

// Atom `a` has a third bonded partner.
bool HasThirdPartner(const Molecule& m, int a) {
    const int c = ConRecColumn(m, a);
    return c >= 0 && m.ConRec.size() > 3 && size_t(c) < m.ConRec[3].size() && m.ConRec[3][size_t(c)] != 0;
}

// The open FMO control panel takes the click: in atom mode the atom goes to
// the BDA box, then the BAA box, then starts a new pair; in bond mode the
// bond's two atoms go to the boxes (the carbon, or the carbon with a third
// partner, as the BDA) and the panel's fractioning-point routine runs.
void HandToFmoPanel(Session& s) {
    PickConsumersState& c = s.PickConsumers;
    const int picked = s.Pick.PickedAtom;
    if (s.Menu.Enabled("FMOInput1") || picked == 0 || !c.EchoPickToFMOPanel) return;
    const std::string& version = s.Set.FMOVersion;
    const bool known = version == "4.1" || version == "5.3" || version == "5.4" || version == "5.5";
    const Molecule& m = s.Mol;
    if (s.View.PickAtomsNotBonds) {
        s.log.Add("Selected Atom : #" + IntToStr(picked));
        if (!known || picked < 1 || picked > m.MaxAtmNum) return;
        auto& boxes = c.FmoPanel[version];
        if (boxes.Edit3.empty() && boxes.Edit4.empty()) boxes.Edit3 = IntToStr(picked);
        else if (!boxes.Edit3.empty() && boxes.Edit4.empty()) boxes.Edit4 = IntToStr(picked);
        else if (!boxes.Edit3.empty()) {
            boxes.Edit3 = IntToStr(picked);
            boxes.Edit4.clear();
        }
        return;
    }
    s.Pick.PickedAtom = 0;
    if (picked < 1 || picked > m.BondCount || m.BondList.size() < 2 || size_t(picked) > m.BondList[0].size()) return;
    const int p = m.BondList[0][size_t(picked - 1)], q = m.BondList[1][size_t(picked - 1)];
    int bda = p;
    if (!(IsCarbon(m, p) && IsCarbon(m, q))) bda = IsCarbon(m, p) ? p : IsCarbon(m, q) ? q : p;
    else bda = HasThirdPartner(m, p) ? p : HasThirdPartner(m, q) ? q : p;
    const int baa = bda == p ? q : p;
    if (!known) return;
    auto& boxes = c.FmoPanel[version];
    boxes.Edit3 = IntToStr(bda);
    boxes.Edit4 = IntToStr(baa);
    const auto it = c.ManualDefineFP.find(version);
    if (it != c.ManualDefineFP.end() && it->second) it->second(s);
}

// The ONIOM and SIMOMM layer windows give the clicked atom their checked layer.
void HandToLayerWindows(Session& s) {
    const int a = s.Pick.PickedAtom;
    Molecule& m = s.Mol;
    if (!InPickRange(a) || a > m.MaxAtmNum) return;
    const PickConsumersState& c = s.PickConsumers;
    const size_t i = size_t(a - 1);
    if (c.OniomPickMode && i < m.OniomLayer.size()) m.OniomLayer[i] = c.OniomHigh ? "H" : c.OniomMedium ? "M" : "L";
    if (c.SimommPickMode && i < m.SimommLayer.size()) {
        if (c.SimommHigh) m.SimommLayer[i] = "H";
        else if (c.SimommLow) m.SimommLayer[i] = "L";
    }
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

    HandToFmoPanel(s);

    // The renumbering window takes the click: the atom's row gets the next
    // new number unless it has one (a click on nothing meets the header row).
    ReassignFormState& r = s.Reassign;
    if (r.Open) {
        const int a = s.Pick.PickedAtom;
        if (a >= 0 && size_t(a) < r.NewNumbers.size() && r.NewNumbers[size_t(a)].empty())
            r.NewNumbers[size_t(a)] = IntToStr(++r.HitCounter);
        if (r.HitCounter >= 1) {
            r.Button1Enabled = true;
            r.ComboBox1Enabled = false;
        }
    }

    HandToLayerWindows(s);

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
