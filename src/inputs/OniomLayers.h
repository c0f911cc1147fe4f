#pragma once
// The ONIOM layer window (TForm48): the layer of every atom ("H", "M",
// "L") set by clicks in the main view while the window is open, the charge
// and multiplicity of each ONIOM level, the choice of two or three layers,
// and the link atoms found on the layer borders. The radio choice and the
// pick flag are the click dispatch's (s.PickConsumers.OniomHigh / OniomMedium
// / OniomLow, OniomPickMode); the view draws the layer boxes from the same
// flag.
#include <array>
#include <string>
#include <vector>

#include "common/Text.h"
#include "inputs/GaussianInput.h"

namespace vx {

struct Molecule;
struct Session;

// The charge items "-5" .. "5" and the multiplicity items "1" .. "6" of the
// six level boxes.
const std::vector<std::string>& OniomChargeItems();
const std::vector<std::string>& OniomMultiplicityItems();

// What the window opens with.
struct OniomPrefill {
    std::array<ComboChoice, 6> Combos;  // charge real, inter, model; multiplicity real, inter, model
    bool ThreeLayer = false;            // "ONIOM 3 Layer", "Medium" and the intermediate boxes
    std::vector<std::string> Backup;    // tmpONIOMLayer
};
OniomPrefill MakeOniomPrefill(const Session& s);

// Rebuilds m.OniomLinkAtoms with MaxAtmNum entries: a low atom bonded to a
// medium or high atom, and a medium atom bonded to a high atom, names that
// partner (the one in the later ConRec slot when there are several); every
// other entry is empty.
void FindLinkToAtoms(Molecule& m);

inline constexpr const char* kOniomCancelOtherMolecule =
    "ONIOM layers are not restored: another molecule was loaded while the window was open.";

class OniomLayersForm {
public:
    // Calculations > "ONIOM Layers" once the edit modes have ended: the six
    // texts and the three-layer flag saved, the boxes set from them, "High"
    // chosen, the layers copied to tmpONIOMLayer and the pick mode on.
    explicit OniomLayersForm(Session& s);
    OniomLayersForm(const OniomLayersForm&) = delete;
    OniomLayersForm& operator=(const OniomLayersForm&) = delete;

    std::string Caption = "ONIOM Layers Specification";
    // The state of the moment of opening, put back by "Cancel".
    std::vector<std::string> tmpONIOMLayer;
    std::string tmpC_Real, tmpC_IntMod, tmpC_Model;
    std::string tmpS_Real, tmpS_IntMod, tmpS_Model;
    bool tmpIsONIOM3Layer = false;

    // Boxes 1 to 3: the charges of "Real", "Intermediate"/"Model", "Small
    // Model"; 4 to 6 their multiplicities.
    std::array<ComboChoice, 6> Combos;
    bool CheckBox1 = false;  // "ONIOM 3 Layer": enables "Medium" and the intermediate row
    static constexpr const char* ThreeLayerWhy = "Waits for \"ONIOM 3 Layer\" to be checked.";
    bool Closed = false;

    void RadioButton1Click();  // "High"
    void RadioButton2Click();  // "Medium"
    void RadioButton3Click();  // "Low"
    void CheckBox1Click(bool checked);
    // Box `box` (1 to 6) shows `text`, chosen or typed: written at once.
    void ComboBoxChange(int box, const std::string& text);
    void Button4Click();  // "Reset All to High Layer"
    void Button3Click();  // "Reset All to Low Layer"
    void Button1Click();  // "Apply and Find Link Atom"
    void Button2Click();  // "Cancel"
    // Run once by every close: the pick mode off; nothing redrawn.
    void FormClose();

private:
    void ResetAll(const char* layer);
    std::string& Value(int box);
    Session& s_;
    long loads_ = 0;  // committed loads when the window opened
};

}  // namespace vx
