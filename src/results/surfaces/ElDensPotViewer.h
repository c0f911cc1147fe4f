#pragma once
// "ElDens & ElPot Viewer" (TForm25) as plain state: the isovalue and
// thickness of the shown isosurface, the quantity (density or potential),
// "Calculate Isosurface and Show", the potential mapped onto the molecular
// surface, and "Close". The form lives in s.Playback.Form25 while its window
// is open; an MSMS run that ends while it is open enables its mapping button.
#include <string>

#include "common/ScrollBarCtl.h"

namespace vx {

struct Session;

class ElDensPotViewerForm {
public:
    explicit ElDensPotViewerForm(Session& s);
    // The opening steps after the window is made (buttons, quantity, texts).
    void Open();
    void MoveBar(int n, int position);  // the change handler runs when the position changes
    void ScrollBar1Change();
    void ScrollBar2Change();
    void CheckBox1Click(bool checked);  // "Mesh surface"
    void RadioButton1Click();           // "Electron Density"
    void RadioButton2Click();           // "Electrostatic Potentials"
    void Button1Click();                // "Calculate Isosurface and Show"
    void Button3Click();                // "Map Electrostatic Potentials onto SES and Show"
    void Button4Click();                // "Load MSMS output"
    void Button2Click();                // "Close"
    void FormClose();                   // the close box and every way out

    ScrollBarCtl ScrollBar1{1, 10000, 1000, true, ""}, ScrollBar2{1, 100, 10, true, ""};
    std::string Edit1 = "0.1", Edit2 = "0.01";
    bool CheckBox1 = true, CheckBox1Enabled = true;
    bool RadioButton1 = false, RadioButton2 = false;
    bool RadioButton1Enabled = false, RadioButton2Enabled = false;
    bool Button1Enabled = false, Button3Enabled = false, Button4Enabled = false;
    // What the grey controls wait for.
    static constexpr const char* MappedWhy =
        "Waits for the window to be opened again: the potentials are mapped onto the surface.";
    static constexpr const char* DensityWhy =
        "Waits for an electron density grid: a cube file, or a GAMESS punch file for ElDens and ElPot.";
    static constexpr const char* PotentialWhy =
        "Waits for an electrostatic potential grid: a cube file, or a GAMESS punch file for ElDens and ElPot.";
    static constexpr const char* MapWhy =
        "Waits for a molecular surface (Calculations > MSMS, then \"Load MSMS output\") and a potential grid.";
    static constexpr const char* LoadMsmsWhy =
        "Waits for a molecular surface made by Calculations > MSMS in the Linux-WINE mode.";
    const char* Button1Why() const { return ScrollBar1.Enabled ? DensityWhy : MappedWhy; }
    int currPos1Den = 1000, currPos2Den = 10, currPos1Pot = 1000, currPos2Pot = 10;
    std::string currVal1Den = "0.1", currVal2Den = "0.01", currVal1Pot = "0.1", currVal2Pot = "0.01";
    bool Closed = false;

private:
    void SeeThroughAlone();
    void CloseSteps(bool clearMeshes);
    Session& s_;
};

// Makes the form in s.Playback.Form25 and
// opens it; false (nothing made) while one is open.
bool OpenElDensPotViewer(Session& s);
// Frees the open form after its close steps.
void ReleaseElDensPotViewer(Session& s);

}  // namespace vx
