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

    // used by the view
    double TransSens = 0.01;
    RGBA Light0Position{0.0f, 0.0f, 10.0f, 0.0f};
    RGBA Light1Position{0.0f, 0.0f, 0.0f, 0.0f};
    RGBA Light2Position{0.0f, 0.0f, 0.0f, 0.0f};
    RGBA Light3Position{0.0f, 0.0f, 0.0f, 0.0f};
    RGBA Light4Position{0.0f, 0.0f, 0.0f, 0.0f};
    RGBA Light0Specular{0.4f, 0.4f, 0.4f, 0.4f};
    int SHININESS = 128;
    int MFTop = 106, MFLeft = 411, MFWidth = 608, MFHeight = 586;
    int F2Top = 106, F2Left = 27;
    std::string FMOVersion = "5.5";
    bool onlySymUnique = true;
};

}  // namespace vx
