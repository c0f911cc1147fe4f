#include "app/ui/ApplicationForms.h"

#include <QWidget>

#include "app/ui/MainWindow.h"
#include "app/ui/WindowOpeners.h"

namespace vx {

// In creation order when built: Form13 "Change Atom", Form17 "Angle / Length
// Modification Panel", Form19 "Move Atom", the confirmation dialogs 1 to 3,
// Form117 "Column Chart Color", Form122 "Closely Located Atoms Viewer",
// Form123 "Checking Interatomic Distance", Form128 "TQ Representation",
// Form147 "Scale Color", Form152 "OpenGL Lights", confirmation dialog 4.
void CreateApplicationForms(TMainForm& main) {
    for (const auto& [formName, create] : Windows().StartupForms()) {
        QWidget* w = create(main);
        if (!w) continue;
        w->setObjectName(QString::fromStdString(formName));
        w->hide();
    }
}

}  // namespace vx
