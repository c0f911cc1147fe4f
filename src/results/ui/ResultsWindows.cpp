#include "results/ui/ResultsWindows.h"

#include "results/ui/CubeMOListWindow.h"
#include "results/ui/IrcViewerWindow.h"
#include "results/ui/NormalModeViewerWindow.h"
#include "results/ui/NmrDataViewerWindow.h"
#include "results/ui/OptStepViewerWindow.h"
#include "session/ui/WindowRegistry.h"

namespace vx {

void RegisterResultsWindows(WindowRegistry& r) {
    // Tools > Load Gaussian > "Cubes for MOs ( in Multi File Drag-and-Drop Mode )".
    r.AddForm("Form85", OpenCubeMOListWindow);
    // Tools > Viewers > "NMR Data Viewer".
    r.AddForm("Form53", OpenNmrDataViewerWindow);
    // Tools > Viewers > "IRC Data Viewer" (with its "IRC Energy Plot").
    r.AddForm("Form27", OpenIrcViewerWindow);
    // Tools > Viewers > "Nornal Mode Vib. Viewer" (with its spectrum window).
    r.AddForm("Form21", OpenNormalModeViewerWindow);
    // "Summarize Energy/Grad/Geometry Changes".
    r.AddForm("Form100", OpenOptStepViewerWindow);
}

}  // namespace vx
