#include "fmo/ui/FmoWindows.h"

#include "fmo/analysis/ui/LevelsEditorWindow.h"
#include "fmo/analysis/ui/PairMapWindow.h"
#include "fmo/analysis/ui/PcmChartWindow.h"
#include "fmo/analysis/ui/PiedaChartWindow.h"
#include "fmo/panels/ui/FmoPanelWindow.h"
#include "fmo/local/ui/FragmentOptimiserWindow.h"
#include "fmo/local/ui/LocalDefinerWindow.h"
#include "fmo/local/ui/NeighborFragmentsWindows.h"
#include "session/ui/WindowRegistry.h"

namespace vx {

void RegisterFmoWindows(WindowRegistry& r) {
    // The control panels, by the form name of each version.
    r.AddForm("Form156", [](WindowHost& h) { ShowFmoPanel(h, "Form156"); });
    r.AddForm("Form154", [](WindowHost& h) { ShowFmoPanel(h, "Form154"); });
    r.AddForm("Form103", [](WindowHost& h) { ShowFmoPanel(h, "Form103"); });
    r.AddForm("Form140", [](WindowHost& h) { ShowFmoPanel(h, "Form140"); });
    // The PIEDA column chart, and the chart colour dialog that lives from start to exit.
    r.AddForm("Form110", ShowPiedaChart);
    r.AddStartupForm("Form117", CreateTForm117);
    // The chart's 2D map, its partial extract, and the output difference.
    r.AddForm("Form118", ShowPairMap);
    r.AddForm("Form127", ShowPartialMap);
    r.AddForm("Form120", ShowOutputDifference);
    // The levels editors of the PIEDA map and of the partition-analysis map.
    r.AddForm("Form126", ShowForm126);
    r.AddForm("Form161", ShowForm161);
    // The PCM monomer chart.
    r.AddForm("Form142", ShowPcmChart);
    // FMO > "Find Neighboring Fragments", which makes its viewer (Form138) with it.
    r.AddForm("Form137", ShowTForm137);
    // The local structure definer, opened with the first local structure viewer;
    // it hosts the typed-edit panel.
    r.AddForm("Form105", ShowTForm105);
    // "Simple Optimization of FMO Fragment", which the local structure definer opens and closes.
    r.AddForm("Form150", ShowTForm150);
    // The partition-analysis chart (one per load), its 2D map and extract.
    r.AddForm("Form159", ShowPaChart);
    r.AddForm("Form160", ShowPaMap);
    r.AddForm("Form162", ShowPaPartialMap);
}

}  // namespace vx
