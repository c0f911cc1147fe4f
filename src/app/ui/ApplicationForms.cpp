#include "app/ui/ApplicationForms.h"

#include "app/ui/MainWindow.h"
#include "model/ui/DistanceWarningWindow.h"
#include "render/ui/StyleWindows.h"

namespace vx {

const std::vector<ApplicationFormRow>& ApplicationForms() {
    // In creation order: Form13 "Change Atom", Form17 "Angle / Length
    // Modification Panel", Form19 "Move Atom", the confirmation dialogs 1 to 3,
    // Form117 "Column Chart Color", Form122 "Closely Located Atoms Viewer",
    // Form123 "Checking Interatomic Distance", Form128 "TQ Representation",
    // Form147 "Scale Color", Form152 "OpenGL Lights", confirmation dialog 4.
    // Rows are added as those windows are built.
    static const std::vector<ApplicationFormRow> rows = {
        {"Form123", CreateTForm123},
        {"Form128", CreateTForm128},
    };
    return rows;
}

void CreateApplicationForms(TMainForm& main) {
    for (const ApplicationFormRow& row : ApplicationForms()) {
        QWidget* w = row.Create(main);
        if (!w) continue;
        w->setObjectName(row.FormName);
        w->hide();
    }
}

}  // namespace vx
