#pragma once
// The normal modes of the last vibration read: frequency and displacements of
// every mode, IR and Raman intensities and rotatory strengths. The GAMESS punch
// reader fills them (translations and rotations included); the normal-mode
// viewer, the spectrum and the animation frames read them.
#include <functional>
#include <vector>

namespace vx {

struct VibrationTables {
    std::vector<double> VibFrequency;  // cm**-1 per mode, in file order; its length is the mode count
    // Displacement of each atom in each mode: [mode][atom].
    std::vector<std::vector<double>> VibModeDX, VibModeDY, VibModeDZ;
    std::vector<double> VibIRIntensity;       // per mode; empty: not available (NaN: this mode's)
    std::vector<double> VibRamanActivity;     // per mode; empty: not available (NaN: this mode's)
    std::vector<double> VibRotatoryStrength;  // per mode (Gaussian); emptied by every normal-mode load
    // The modes came from a Gaussian or MOPAC output (translations and
    // rotations left out, IR in km/mol); clear for a GAMESS punch file.
    bool VibModesFromGaussianMopac = false;
    // Closes the normal-mode viewer (Form21); set by the viewer while it is open.
    std::function<void()> Form21Close;

    void ClearModes() {
        VibFrequency.clear();
        VibModeDX.clear();
        VibModeDY.clear();
        VibModeDZ.clear();
    }
    void ClearIntensities() {
        VibIRIntensity.clear();
        VibRamanActivity.clear();
        VibRotatoryStrength.clear();
    }
};

}  // namespace vx
