// Vexil: molecular modeling and visualization, and the front end of
// computational chemistry programs.
#include <QApplication>
#include <QDir>

#include "app/AppFolder.h"
#include "app/Session.h"
#include "app/ui/MainWindow.h"
#include "app/ui/WorksheetWindow.h"
#include "render/ui/MainView.h"

int main(int argc, char** argv) {
    vx::SetDefaultGLFormat();
    QApplication app(argc, argv);
    app.setApplicationName("Vexil");

    const auto appFolder = vx::ResolveAppFolder(QCoreApplication::applicationDirPath().toStdString());
    vx::Session session(appFolder);
    vx::TMainForm main(session);
    main.show();
    main.Worksheet()->move(main.x() + main.width() + 10, main.y());
    main.Worksheet()->show();

    const QStringList args = QCoreApplication::arguments();
    if (args.size() > 1) main.CommandLineWakeUp(args.at(1));
    return app.exec();
}
