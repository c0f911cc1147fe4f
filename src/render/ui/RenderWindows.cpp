/*
 * Hands the registry the functions behind item and form names, so that code holding only a name
 * can reach a window. Nothing is opened while this runs; the functions are only passed on. The
 * names are lookup keys, so they must match those used by the callers of the registry.
 */
#include "render/ui/RenderWindows.h"

#include "render/ui/ArrowPropertiesWindow.h"
#include "render/ui/CaptureWindow.h"
#include "render/ui/ConstructionAidWindows.h"
#include "render/ui/LabelPropertiesWindow.h"
#include "render/ui/LightsWindow.h"
#include "render/ui/LocalStructureViewerWindow.h"
#include "render/ui/MotionWindows.h"
#include "render/ui/MultiFileWindows.h"
#include "render/ui/OpenGLTestWindow.h"
#include "render/ui/StyleWindows.h"
#include "render/ui/ViewPointControllerWindow.h"
#include "session/ui/WindowHost.h"
#include "session/ui/WindowRegistry.h"

namespace vx {

void RegisterRenderWindows(WindowRegistry& r) {
    r.AddItem("ArrowProperties1", OpenArrowPropertiesWindow);
    r.AddItem("LabelProperties1", OpenLabelPropertiesWindow);
    r.AddItem("TetrahedronDrawer1", OpenTetrahedronDrawer);
    r.AddItem("BoxDrawer1", OpenBoxDrawer);
    r.AddItem("OpenGLTest1", OpenOpenGLTestWindow);
    r.AddItem("MetaballOption1", OpenMetaballOptionsWindow);
    r.AddItem("ViewController1", OpenViewPointController);
    r.AddItem("ViewAlong3DLissajousCurve1", OpenLissajousWindow);
    r.AddItem("SpinningRate1", OpenSpinningRateWindow);
    r.AddItem("OpenGL1", OpenLightsWindow);
    r.AddItem("ShowCaptureScreenButton1", OpenCaptureWindow);
    r.AddForm("Form47", ShowCaptureWindow);
    r.AddForm("Form20", ShowTForm20);
    r.AddForm("Form128", ShowTForm128);
    r.AddForm("Form104", ShowTForm104);
    r.AddForm("Form106", ShowTForm106);
    r.AddForm("Form107", ShowTForm107);
    r.AddForm("Form108", ShowTForm108);
    // Form128 is registered twice on purpose of use: this function makes the window, and
    // ShowTForm128 later finds it by object name, making one only when none is there. Form20 has
    // no such entry, since each showing builds a new window.
    r.AddStartupForm("Form128", CreateTForm128);
    r.AddStartupForm("Form152", CreateTForm152);
    RegisterMultiFileWindows(r);
}

}  // namespace vx
