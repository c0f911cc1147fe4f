#include "results/ui/ResultsWindows.h"

#include "results/surfaces/ui/ContourMapWindow.h"
#include "results/surfaces/ui/CrossSectionWindow.h"
#include "results/readers/ui/CubeMOListWindow.h"
#include "results/surfaces/ui/ElDensPotViewerWindow.h"
#include "results/viewers/ui/IrcViewerWindow.h"
#include "results/surfaces/ui/MsmsOptionsWindow.h"
#include "results/viewers/ui/NormalModeViewerWindow.h"
#include "results/viewers/ui/NmrDataViewerWindow.h"
#include "results/viewers/ui/OptStepViewerWindow.h"
#include "results/viewers/ui/PesViewerWindow.h"
#include "results/viewers/ui/TrajectoryViewerWindow.h"
#include "results/surfaces/CrossSectionExport.h"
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
    // Tools > Viewers > "Gaussian ADMP/BOMD Trajectory Viewer" (with its "Trajectory Energy Plot").
    r.AddForm("Form50", OpenTrajViewerWindow);
    // Tools > Viewers > "Gamess MD Trajectory Viewer" (with its plot "Form158").
    r.AddForm("Form157", OpenMdViewerWindow);
    // Tools > Viewers > "PES Scan Data Viewer".
    r.AddForm("Form87", OpenPesViewerWindow);
    // Calculations > "MSMS" ("Molecular Surface Calculation Options").
    r.AddForm("Form14", OpenMsmsOptionsWindow);
    // Tools > "Cross Section Controller".
    r.AddForm("Form33", OpenCrossSectionWindow);
    // Its "Extract and Show As Contour Map": the pictures gnuplot drew.
    r.AddForm(kContourMapForm, OpenContourMapWindow);
    // Tools > Viewers > "ElDens and ElPot Viewer".
    r.AddForm("Form25", OpenElDensPotViewerWindow);
}

}  // namespace vx
