/*
 * Lets the user sort atoms into a high and a low layer and turns the marks into the atom list of
 * the input deck. Marks are edited directly in the molecule, so Button3Click only derives the list
 * from them, while Button4Click has to copy the saved ones back. Both end in FormClose, which
 * switches off the pick mode the constructor switched on.
 */
#include "gamess/SimommLayers.h"

#include <algorithm>

#include "gamess/GamessOptionsForm.h"
#include "session/Session.h"

namespace vx {

StringList SimommHighLayerLines(const std::vector<std::string>& marks, int atoms) {
    std::vector<int> high;
    const size_t n = std::min(marks.size(), size_t(std::max(atoms, 0)));
    for (size_t i = 0; i < n; ++i)
        if (marks[i] == "H") high.push_back(int(i + 1));
    StringList lines;
    for (size_t k = 0; k < high.size(); ++k) {
        // A new line starts before every eleventh number. With atoms 1 to 12 high, the first line
        // ends in "10," and the second is "11,12".
        if (k % 10 == 0) lines.emplace_back();
        lines.back() += IntToStr(high[k]);
        if (k + 1 < high.size()) lines.back() += ",";
    }
    return lines;
}

SimommLayersForm::SimommLayersForm(Session& s) : s_(s), loads_(s.Load.CommittedLoads) {
    const Molecule& m = s.Mol;
    tmpIQMATM.assign(size_t(std::max(m.MaxAtmNum, 0)), std::string());
    // Atoms beyond the end of SimommLayer keep an empty mark in the copy.
    for (size_t i = 0; i < tmpIQMATM.size() && i < m.SimommLayer.size(); ++i) tmpIQMATM[i] = m.SimommLayer[i];
    PickConsumersState& c = s.PickConsumers;
    c.SimommHigh = true;
    c.SimommLow = false;
    c.SimommPickMode = true;
    s.Scene.SimommPickMode = true;
    s.FormPaint();
}

void SimommLayersForm::RadioButton1Click() {
    s_.PickConsumers.SimommHigh = true;
    s_.PickConsumers.SimommLow = false;
}

void SimommLayersForm::RadioButton2Click() {
    s_.PickConsumers.SimommHigh = false;
    s_.PickConsumers.SimommLow = true;
}

void SimommLayersForm::ResetAll(const char* mark) {
    Molecule& m = s_.Mol;
    const size_t n = std::min(m.SimommLayer.size(), size_t(std::max(m.MaxAtmNum, 0)));
    for (size_t i = 0; i < n; ++i) m.SimommLayer[i] = mark;
    s_.FormPaint();
}

void SimommLayersForm::Button1Click() { ResetAll("L"); }
void SimommLayersForm::Button2Click() { ResetAll("H"); }

void SimommLayersForm::Button3Click() {
    Molecule& m = s_.Mol;
    // Assigned even when no atom is high, so an older list does not outlive the marks it came
    // from.
    m.SimommMMAtomList = SimommHighLayerLines(ToStrings(m.SimommLayer), m.MaxAtmNum);
    GamessOptionsForm* dialog = s_.Gamess.Form12.get();
    // The check box is only ever switched on here, never cleared, and only while the options
    // dialog exists and the list has entries.
    if (dialog && s_.Menu.Enabled("SaveAsGamess") && !s_.Gamess.UsePCGAMESS && !m.SimommMMAtomList.empty()) {
        dialog->CheckBox11.Enabled = true;
        dialog->SetChecked(dialog->CheckBox11, true);
    }
    FormClose();
}

void SimommLayersForm::Button4Click() {
    // The marks of the molecule the window opened on; a molecule loaded since
    // has its own.
    Molecule& m = s_.Mol;
    // The load count catches a different molecule with the same number of atoms, which the size
    // test alone would miss.
    if (s_.Load.CommittedLoads == loads_ && tmpIQMATM.size() == size_t(std::max(m.MaxAtmNum, 0)) &&
        m.SimommLayer.size() >= tmpIQMATM.size())
        for (size_t i = 0; i < tmpIQMATM.size(); ++i) m.SimommLayer[i] = tmpIQMATM[i];
    FormClose();
}

void SimommLayersForm::FormClose() {
    // A second close returns here, so it cannot switch off a pick mode that was turned on again
    // since.
    if (Closed) return;
    Closed = true;
    s_.PickConsumers.SimommPickMode = false;
    s_.Scene.SimommPickMode = false;
    s_.FormPaint();
}

}  // namespace vx
