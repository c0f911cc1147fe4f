/*
 * Holds the state behind the ONIOM layer window: the layer flags for picking, the charge and
 * multiplicity choices, and the layer letter of each atom. Edits go straight into the session and
 * its molecule, so the constructor first saves the old values. Button2Click writes those back,
 * while Button1Click keeps the edits and derives the link atoms from them. Both end in FormClose,
 * which turns picking off.
 */
#include "inputs/OniomLayers.h"

#include <algorithm>

#include "model/Connectivity.h"
#include "session/Session.h"

namespace vx {

namespace {

std::vector<std::string> OniomNumberItems(int from, int to) {
    std::vector<std::string> v;
    for (int k = from; k <= to; ++k) v.push_back(IntToStr(k));
    return v;
}

// A negative MaxAtmNum is raised to 0 before the cast, since size_t would turn it into a huge
// count.
size_t OniomAtomCount(const Molecule& m) { return size_t(std::max(m.MaxAtmNum, 0)); }

}  // namespace

const std::vector<std::string>& OniomChargeItems() {
    static const std::vector<std::string> items = OniomNumberItems(-5, 5);
    return items;
}

const std::vector<std::string>& OniomMultiplicityItems() {
    static const std::vector<std::string> items = OniomNumberItems(1, 6);
    return items;
}

OniomPrefill MakeOniomPrefill(const Session& s) {
    const OutsideProgramState& o = s.Outside;
    OniomPrefill p;
    // This order, three charges and then three multiplicities, must match the one in Value: entry
    // k here is box k + 1 there.
    const std::string* values[] = {&o.OniomChargeReal, &o.OniomChargeInter, &o.OniomChargeModel,
                                   &o.OniomMultReal,   &o.OniomMultInter,   &o.OniomMultModel};
    for (size_t k = 0; k < 6; ++k)
        p.Combos[k] = ChooseComboValue(k < 3 ? OniomChargeItems() : OniomMultiplicityItems(), *values[k]);
    p.ThreeLayer = o.OniomThreeLayer;
    p.Backup = ToStrings(s.Mol.OniomLayer);
    // Only ever shortens: layer entries beyond the atom count are dropped, and a shorter list
    // stays short, which Button2Click checks for.
    p.Backup.resize(std::min(p.Backup.size(), OniomAtomCount(s.Mol)));
    return p;
}

// Records, for each atom of a lower layer, a bonded partner in a higher one, as a 1-based number
// in text. An "L" atom links to an "H" or "M" partner, an "M" atom only to "H"; other atoms keep
// an empty entry. For example, if atom 5 is "L" and bonded to atom 2 in "H", entry 4 becomes "2".
void FindLinkToAtoms(Molecule& m) {
    const size_t n = OniomAtomCount(m);
    m.OniomLinkAtoms.assign(n, std::string());
    auto layer = [&](int atom) -> std::string {
        // An atom number outside the layer list gives an empty string, which matches no layer.
        return atom >= 1 && size_t(atom) <= m.OniomLayer.size() ? m.OniomLayer[size_t(atom) - 1].str() : std::string();
    };
    for (size_t i = 0; i < n; ++i) {
        const std::string own = layer(int(i) + 1);
        const bool low = own == "L", medium = own == "M";
        if (!low && !medium) continue;
        const int column = ConRecColumn(m, int(i) + 1);
        for (int slot = 1; slot <= 8; ++slot) {
            const int partner = ConRecAt(m, size_t(slot), column);
            if (partner < 1 || partner > int(n)) continue;
            const std::string other = layer(partner);
            // There is no break, so with several matching partners the one in the highest slot
            // wins.
            if (other == "H" || (low && other == "M")) m.OniomLinkAtoms[i] = IntToStr(partner);
        }
    }
}

// The load count is kept in loads_ so that cancelling can tell whether another molecule has been
// loaded since. Picking starts in the high layer.
OniomLayersForm::OniomLayersForm(Session& s) : s_(s), loads_(s.Load.CommittedLoads) {
    const OutsideProgramState& o = s.Outside;
    tmpC_Real = o.OniomChargeReal;
    tmpC_IntMod = o.OniomChargeInter;
    tmpC_Model = o.OniomChargeModel;
    tmpS_Real = o.OniomMultReal;
    tmpS_IntMod = o.OniomMultInter;
    tmpS_Model = o.OniomMultModel;
    tmpIsONIOM3Layer = o.OniomThreeLayer;
    OniomPrefill p = MakeOniomPrefill(s);
    Combos = p.Combos;
    CheckBox1 = p.ThreeLayer;
    tmpONIOMLayer = std::move(p.Backup);
    PickConsumersState& c = s.PickConsumers;
    c.OniomHigh = true;
    c.OniomMedium = c.OniomLow = false;
    c.OniomPickMode = true;
}

void OniomLayersForm::RadioButton1Click() {
    PickConsumersState& c = s_.PickConsumers;
    c.OniomHigh = true;
    c.OniomMedium = c.OniomLow = false;
}

void OniomLayersForm::RadioButton2Click() {
    PickConsumersState& c = s_.PickConsumers;
    c.OniomMedium = true;
    c.OniomHigh = c.OniomLow = false;
}

void OniomLayersForm::RadioButton3Click() {
    PickConsumersState& c = s_.PickConsumers;
    c.OniomLow = true;
    c.OniomHigh = c.OniomMedium = false;
}

void OniomLayersForm::CheckBox1Click(bool checked) {
    CheckBox1 = checked;
    s_.Outside.OniomThreeLayer = checked;
}

// Boxes count from 1 to 6 and are not checked here; ComboBoxChange rejects other numbers before
// calling.
std::string& OniomLayersForm::Value(int box) {
    OutsideProgramState& o = s_.Outside;
    std::string* values[] = {&o.OniomChargeReal, &o.OniomChargeInter, &o.OniomChargeModel,
                             &o.OniomMultReal,   &o.OniomMultInter,   &o.OniomMultModel};
    return *values[box - 1];
}

void OniomLayersForm::ComboBoxChange(int box, const std::string& text) {
    if (box < 1 || box > 6) return;
    Combos[size_t(box - 1)] = ChooseComboValue(box <= 3 ? OniomChargeItems() : OniomMultiplicityItems(), text);
    // The session takes the text as given, while Combos holds what ChooseComboValue made of it.
    Value(box) = text;
}

void OniomLayersForm::ResetAll(const char* layer) {
    Molecule& m = s_.Mol;
    // The smaller of the two sizes keeps the loop inside the list when it is shorter than the atom
    // count.
    const size_t n = std::min(m.OniomLayer.size(), OniomAtomCount(m));
    for (size_t i = 0; i < n; ++i) m.OniomLayer[i] = layer;
    s_.FormPaint();
}

void OniomLayersForm::Button4Click() { ResetAll("H"); }
void OniomLayersForm::Button3Click() { ResetAll("L"); }

void OniomLayersForm::Button1Click() {
    FindLinkToAtoms(s_.Mol);
    FormClose();
}

void OniomLayersForm::Button2Click() {
    // The saved layers belong to the molecule the window opened on; a
    // molecule loaded since keeps its own.
    Molecule& m = s_.Mol;
    // The sizes are compared as well as the load count, because atoms may have been added or
    // removed within the same load. The charges, multiplicities and layer switch below are
    // restored in either case.
    if (s_.Load.CommittedLoads == loads_ && tmpONIOMLayer.size() == OniomAtomCount(m) &&
        m.OniomLayer.size() >= tmpONIOMLayer.size()) {
        for (size_t i = 0; i < tmpONIOMLayer.size(); ++i) m.OniomLayer[i] = tmpONIOMLayer[i];
    } else {
        s_.log.Add(kOniomCancelOtherMolecule);
    }
    OutsideProgramState& o = s_.Outside;
    o.OniomChargeReal = tmpC_Real;
    o.OniomChargeInter = tmpC_IntMod;
    o.OniomChargeModel = tmpC_Model;
    o.OniomMultReal = tmpS_Real;
    o.OniomMultInter = tmpS_IntMod;
    o.OniomMultModel = tmpS_Model;
    o.OniomThreeLayer = tmpIsONIOM3Layer;
    FormClose();
}

void OniomLayersForm::FormClose() {
    // A repeated close does nothing, so it cannot switch off a pick mode that was turned on again
    // after the first one.
    if (Closed) return;
    Closed = true;
    s_.PickConsumers.OniomPickMode = false;
}

}  // namespace vx
