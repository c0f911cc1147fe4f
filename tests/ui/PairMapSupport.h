#pragma once
// What the 2D map window tests share: the map of the FMO output in the shared
// data, opened as a user opens it.
#include <QCheckBox>
#include <QtTest>

#include "../TestSupport.h"
#include "app/ui/MainWindow.h"
#include "fmo/analysis/ui/PairMapWindow.h"
#include "fmo/analysis/ui/PiedaChartWindow.h"

namespace vxtest {

// Loads fmo/7JY4_W47_A_702_FMO_5_H.log from the command line and ticks
// "2D Map" on the PIEDA chart that opens; the map window once it shows, null
// when the chart or the map does not.
inline vx::TForm118* OpenSharedPairMap(vx::TMainForm& main) {
    main.CommandLineWakeUp(QString::fromStdString(SharedData("fmo/7JY4_W47_A_702_FMO_5_H.log").string()));
    auto* chart = main.findChild<vx::TForm110*>("Form110");
    if (!chart) return nullptr;
    chart->findChild<QCheckBox*>("CheckBox14")->click();  // "2D Map"
    auto* map = main.findChild<vx::TForm118*>("Form118");
    return map && QTest::qWaitForWindowExposed(map) ? map : nullptr;
}

}  // namespace vxtest
