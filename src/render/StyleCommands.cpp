#include "render/StyleCommands.h"

#include <initializer_list>

#include "app/Session.h"
#include "edit/ModelGeometry.h"

namespace vx {

namespace {

constexpr const char* kWireItems[] = {"Wire1", "RainbowWire1", "WirecoloredbychainID1",
                                      "WirecoloredbySecondaryStructure1", "DotSurfaceandWire1"};

void SetStyle(Molecule& m, bool ballAndStick, bool cpk, bool stick) {
    m.StyleBallAndStick = ballAndStick;
    m.StyleCPK = cpk;
    m.StyleStick = stick;
    m.StyleSeeThrough = false;
    m.StyleWire = false;
}

void Uncheck(Session& s, std::initializer_list<const char*> items) {
    for (const char* it : items) s.Menu.SetChecked(it, false);
}

void UncheckWire(Session& s) {
    for (const char* it : kWireItems) s.Menu.SetChecked(it, false);
}

void DisableVisibilityItems(Session& s) {
    s.Menu.SetEnabled("WireColoredbyChainIDOptions1", false);
    s.Menu.SetEnabled("SecondaryStructureVisibility1", false);
}

}  // namespace

void BallAndStick1Click(Session& s) {
    SetStyle(s.Mol, true, false, false);
    if (s.Mol.MaxAtmNum > 0) SetBallAndStickRadii(s);
    s.Menu.SetEnabled("AtomProperties1", true);
    s.Menu.SetEnabled("BondProperties1", true);
    DisableVisibilityItems(s);
    Uncheck(s, {"Stick1", "SeeThrough1", "SeeThrough2"});
    UncheckWire(s);
    s.FormPaint();
}

void CPK1Click(Session& s) {
    SetStyle(s.Mol, false, true, false);
    if (s.Mol.MaxAtmNum > 0) SetCPKRadii(s);
    s.Menu.SetEnabled("AtomProperties1", false);
    s.Menu.SetEnabled("BondProperties1", false);
    DisableVisibilityItems(s);
    Uncheck(s, {"Stick1", "SeeThrough1", "SeeThrough2"});
    UncheckWire(s);
    s.FormPaint();
}

void Stick1Click(Session& s) {
    SetStyle(s.Mol, false, false, true);
    if (s.Mol.MaxAtmNum > 0) SetStickRadii(s);
    s.Menu.SetEnabled("AtomProperties1", false);
    s.Menu.SetEnabled("BondProperties1", true);
    DisableVisibilityItems(s);
    Uncheck(s, {"BallAndStick1", "CPK1", "TrapezoidalQuad1"});
    UncheckWire(s);
    s.FormPaint();
}

}  // namespace vx
