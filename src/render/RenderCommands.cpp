/*
 * Binds menu item names to the handlers for view, motion, label and style commands. Handlers are
 * passed as functions and none is called here; the table receives one name and one handler per
 * Add.
 */
#include "render/RenderCommands.h"

#include "render/Animation.h"
#include "render/Capture.h"
#include "render/Labels.h"
#include "render/StyleCommands.h"
#include "render/ViewControl.h"
#include "session/CommandTable.h"

namespace vx {

// The table is borrowed by reference and only added to. A new command needs its handler declared
// in one of the headers included above.
void RegisterRenderCommands(CommandTable& t) {
    // The view
    t.Add("Zoom01", Zoom01Click);
    t.Add("ResetZoom1", ResetZoom1Click);
    t.Add("ResetTranslation1", ResetTranslation1Click);
    t.Add("AutoZoom1", AutoZoom1Click);
    t.Add("ViewalongXAxis1", ViewalongXAxis1Click);
    t.Add("ViewalongYAxis1", ViewalongYAxis1Click);
    t.Add("ViewalongZAxis1", ViewalongZAxis1Click);
    t.Add("OrthographicProjection1", OrthographicProjection1Click);
    // This name and "ShowGuides1" below are also the ones CoordinateAxisLines and GuideLines look
    // up in the session's menu, so renaming an item means changing both places.
    t.Add("ShowCoordinateAxis1", ShowCoordinateAxis1Click);
    t.Add("ShowGuides1", ShowGuides1Click);
    // Motion
    t.Add("AutoRotationaboutX1", AutoRotationaboutX1Click);
    t.Add("AutoRotationaboutY1", AutoRotationaboutY1Click);
    t.Add("AutoRotationaboutZ1", AutoRotationaboutZ1Click);
    t.Add("N111Axis1", N111Axis1Click);
    // Atom labels
    t.Add("ShowAtomNumber1", ShowAtomNumber1Click);
    t.Add("ShowAtomSymbols1", ShowAtomSymbols1Click);
    t.Add("ShowatomsitelabelofCIF1", ShowatomsitelabelofCIF1Click);
    // Solid styles
    t.Add("BallAndStick1", BallAndStick1Click);
    t.Add("CPK1", CPK1Click);
    t.Add("Stick1", Stick1Click);
    // See-through and wire styles, chain and secondary-structure visibility
    t.Add("SeeThrough1", SeeThrough1Click);
    t.Add("SeeThrough2", SeeThrough2Click);
    t.Add("Wire1", Wire1Click);
    t.Add("RainbowWire1", RainbowWire1Click);
    t.Add("WirecoloredbychainID1", WirecoloredbychainID1Click);
    t.Add("WirecoloredbySecondaryStructure1", WirecoloredbySecondaryStructure1Click);
    t.Add("DotSurfaceandWire1", DotSurfaceandWire1Click);
    t.Add("TrapezoidalQuad1", TrapezoidalQuad1Click);
    t.Add("WireColoredbyChainIDOptions1", WireColoredbyChainIDOptions1Click);
    // These four items share one handler, so a change to it affects them all, unlike the entries
    // above with a function each.
    t.Add("ShowAlphaHelixRed1", SecondaryStructureItemClick);
    t.Add("ShowBetaSheetYellow1", SecondaryStructureItemClick);
    t.Add("ShowBetaTurnGreen1", SecondaryStructureItemClick);
    t.Add("ShowBackbonewhite1", SecondaryStructureItemClick);
}

}  // namespace vx
