#pragma once
// The SIMOMM layer window (TForm101, the form owned by its window):
// every atom marked high ("H") or low ("L") by clicks in the main view while
// the window is open; "Apply"
// turns the marks into the high-layer atom list (SimommMMAtomList) that the
// deck composer writes as IQMATM, "Cancel" puts back the marks the window
// opened with. The radio buttons "High" and "Low" are the click dispatch's
// (s.PickConsumers.SimommHigh / SimommLow); the pick mode is on, for the
// dispatch and the view's red boxes, from opening to closing.
#include <string>
#include <vector>

#include "common/Text.h"

namespace vx {

struct Session;

// The numbers (from 1) of the atoms marked exactly "H" among the first
// `atoms` marks, as deck lines of ten: every number but the very last is
// followed by ",". Empty when no atom is high.
StringList SimommHighLayerLines(const std::vector<std::string>& marks, int atoms);

class SimommLayersForm {
public:
    // Calculations > "SIMOMM Layers" once the edit mode has ended: the marks
    // in force copied to tmpIQMATM, "High" checked, the pick mode on.
    explicit SimommLayersForm(Session& s);
    SimommLayersForm(const SimommLayersForm&) = delete;
    SimommLayersForm& operator=(const SimommLayersForm&) = delete;

    static constexpr const char* Caption = "SIMOMM Layers Specification";
    std::vector<std::string> tmpIQMATM;  // the marks when the window opened
    bool Closed = false;

    void RadioButton1Click();  // "High"
    void RadioButton2Click();  // "Low"
    void Button1Click();       // "Reset All to Low Layer"
    void Button2Click();       // "Reset All to High Layer"
    void Button3Click();       // "Apply"
    void Button4Click();       // "Cancel"
    // Run once by every close: the pick mode off; the marks stay as they are.
    void FormClose();

private:
    void ResetAll(const char* mark);
    Session& s_;
    long loads_ = 0;  // committed loads when the window opened
};

}  // namespace vx
