#pragma once
// The input options of an FMO control panel: the controls the input writer
// composes the deck from (RUNTYP, methods, basis sets, the high layer, the
// solvent, EFP water, SCF convergers, accuracy, orbitals, resources) and the
// option table that gives each one its box, caption, items and start state.
// The table is data per panel profile; a panel whose profile has none keeps
// only the few options of its frame.
#include <string>
#include <string_view>
#include <vector>

#include "common/Text.h"
#include "fmo/deck/DeckInputs.h"
#include "fmo/panels/FmoPanelProfile.h"
#include "gamess/FormControls.h"

namespace vx {

class FmoPanelForm;


// One control of the option table: where it sits, what it shows and how it
// starts. A list without items here keeps the items the panel's creation
// gives it (DFTB, non-RHF fragment).
struct OptionRow {
    const char* Name;
    ControlKind Kind;
    const char* Box;  // the group box's caption with its blanks, "" directly in " FMO Input Options "
    const char* Caption;
    StringList Items;
    int Index = -1;           // lists and radio groups
    bool Checked = false;     // check boxes
    const char* Text = "";    // edit fields; a list with no item selected shows it
    bool Enabled = true;
    const char* Hint = "";
    const char* Why = "";     // while not Enabled, what it waits for
};

// The option tables of the 5.5, 5.4 and 5.3 panels, in window order. The
// 5.4 panel lacks "AP", PA, "Segmentation", "Hessian", "Output", "Cube" and
// the molecular orbital box and starts a few controls otherwise; the 5.3
// panel also lacks "Screening". A control a table does not hold keeps an
// empty name, and the option rules leave it alone.
const std::vector<OptionRow>& FmoOptionRows55();
const std::vector<OptionRow>& FmoOptionRows54();
const std::vector<OptionRow>& FmoOptionRows53();

// The control of the panel named `name`; null when the panel has none.
FormControl* OptionControl(FmoPanelForm& f, std::string_view name);
// Puts every control of the profile's option table in its start state; no
// rule runs.
void ApplyOptionTable(FmoPanelForm& f);
// The option controls in window order with their boxes, for the window.
std::vector<ControlEntry> OptionTableEntries(FmoPanelForm& f);

// The solvent set (ComboBox1, 2, 7, 8, 9, 10, 11, 12 and CheckBox9) enabled
// or disabled together; their values stay.
void EnablePCM(FmoPanelForm& f);
void DisablePCM(FmoPanelForm& f);

}  // namespace vx
