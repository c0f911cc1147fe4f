#pragma once
// The general settings: one member per key of Vexil.ini, named after the key,
// with the built-in default as initial value; plus the values derived from
// them at start.
#include <array>
#include <string>

#include "model/Molecule.h"

namespace vx {

struct Settings {
    // [AppControl]
    std::string ExceptionMessage = "ON";
    bool AutoZoom = true;
    bool Linux = true;
    bool WineskinApp = false;
    double MouseSens = 0.1;
    double MouseSensRight = 0.01;

    // [BondProperties]
    RGBA Bond_Color{0.9f, 0.9f, 0.9f, 1.0f};
    double BondRadius = 0.17;
    double BondCriterion = 2.1;
    double BondLimit = 2.7;
    double HX_Max = 1.5;
    RGBA H_Bond_Color{0.0f, 1.0f, 0.5f, 1.0f};
    double H_BondCriterion = 2.5;
    double H_BondAngleCriterion = 90.0;

    // [BackgroundColor]
    double BG_Red = 0.0, BG_Green = 0.38, BG_Blue = 0.67;

    // [GraphicsQuality]
    int HdivBS = 16, VdivBS = 16, HdivCPK = 32, VdivCPK = 32;

    // Derived at start.
    double StickAtomRadius = 0.17 * 0.95;
    int SphereSlices = 16, SphereStacks = 16;
    double Dot_Ball = 0.06;

    // [AppControl], read by the rebuild
    bool SkipHBondDetection = true;
    int SafetyModeLevel = 300;
    int AllowedIsolatedAtoms = 20;
    double NearMissLength = 0.7;

    // Residue-type colours of the trapezoidal-quad display (TQC.ini [Color]),
    // in the order of the "TQ Representation" check boxes.
    RGBA Gly_TQC{1.0f, 1.0f, 1.0f, 1.0f}, Ala_TQC{0.8f, 0.8f, 0.8f, 1.0f}, Val_TQC{0.6f, 0.9f, 0.6f, 1.0f};
    RGBA Leu_TQC{0.4f, 0.8f, 0.4f, 1.0f}, Ile_TQC{0.2f, 0.7f, 0.2f, 1.0f}, Met_TQC{0.9f, 0.9f, 0.3f, 1.0f};
    RGBA Pro_TQC{0.9f, 0.6f, 0.3f, 1.0f}, Phe_TQC{0.5f, 0.5f, 0.8f, 1.0f}, Trp_TQC{0.4f, 0.3f, 0.7f, 1.0f};
    RGBA Ser_TQC{1.0f, 0.6f, 0.6f, 1.0f}, Thr_TQC{1.0f, 0.5f, 0.4f, 1.0f}, Asn_TQC{0.6f, 1.0f, 1.0f, 1.0f};
    RGBA Gln_TQC{0.4f, 0.9f, 0.9f, 1.0f}, Tyr_TQC{0.6f, 0.4f, 0.6f, 1.0f}, Cys_TQC{1.0f, 1.0f, 0.0f, 1.0f};
    RGBA Lys_TQC{0.3f, 0.3f, 1.0f, 1.0f}, Arg_TQC{0.1f, 0.1f, 0.9f, 1.0f}, His_TQC{0.5f, 0.6f, 1.0f, 1.0f};
    RGBA Asp_TQC{1.0f, 0.2f, 0.2f, 1.0f}, Glu_TQC{0.8f, 0.1f, 0.1f, 1.0f}, Xaa_TQC{0.5f, 0.5f, 0.5f, 1.0f};
};


}  // namespace vx
