#pragma once
// The FMO 4.1 panel's own input options and option rules: a smaller option
// set (RHF, DFT or MP2 in two layers, three PCM levels, PIEDA, the
// carboxylate diffuse functions) whose interlocks differ from the 5.x panels'
// enough to keep a rule table of their own on the same engine
// (fmo/panels/FmoOptionRules.h). The frame's rules (input options width, expert
// height, fragment size, click mode, manual points) stay with the form.
#include <vector>

namespace vx {

class FmoPanelForm;
struct OptionRow;
struct OptionRule;

// The option table of the 4.1 panel, in window order.
const std::vector<OptionRow>& FmoOptionRows41();
// Its rules, one per control name.
const std::vector<OptionRule>& FmoOptionRules41();

namespace Fmo41Rules {
// PIEDA may be offered: one layer, ENERGY, two-body, HOP and no DFT in the
// low layer (nor in the high layer when `withHighLayer`).
bool PiedaCondition(FmoPanelForm& f, bool withHighLayer);
// MP2 in the low layer (in both layers of a two-layer definition) takes no
// dispersion correction: the list goes back to "none".
void Mp2DispersionReset(FmoPanelForm& f);

void RadioGroup1Click(FmoPanelForm& f);  // n-body expansion
void ComboBox3Change(FmoPanelForm& f);   // RUNTYP
void CheckBox2Click(FmoPanelForm& f);    // PIEDA
void ComboBox4Change(FmoPanelForm& f);   // low-layer wave function
void ComboBox13Change(FmoPanelForm& f);  // high-layer wave function
void CheckBox8Click(FmoPanelForm& f);    // "Use PCM"
// A basis list changed: that list alone decides the carboxylate box.
void ComboBox5Change(FmoPanelForm& f);
void ComboBox14Change(FmoPanelForm& f);
void RadioGroup5Click(FmoPanelForm& f);  // bond detachment
void ComboBox18Change(FmoPanelForm& f);  // dispersion
}  // namespace Fmo41Rules

}  // namespace vx
