// Vexil: molecular modeling and visualization, and the front end of
// computational chemistry programs.

#include <QTimer>

#include "app/AppFolder.h"
#include "app/MemoryPolicy.h"
#include "session/Session.h"
#include "app/ui/ApplicationForms.h"
#include "app/ui/MainWindow.h"
#include "app/ui/VexilApplication.h"
#include "render/ui/MainView.h"

int main(int argc, char** argv) {
    vx::KeepFreedMemoryInProcess();
    vx::SetDefaultGLFormat();  // compatibility profile, double buffered, 24-bit depth
    vx::VexilApplication app(argc, argv);
    app.setApplicationName("Vexil");

    const std::filesystem::path exeDir = QCoreApplication::applicationDirPath().toStdString();
    const auto appFolder = vx::ResolveAppFolder(exeDir);
    vx::InstallShippedFiles(exeDir, appFolder);
    vx::Session session(appFolder);
    vx::TMainForm main(session);  // reads the settings, writes the banner, creates the work folders
    app.AppException = [&main](const QString& message) { main.AppException(message); };
    vx::CreateApplicationForms(main);

    // Creating the main view's context, and making it current, runs the
    // software renderer's shader compiler through most of its code (tens of
    // MiB); an empty view's frames never run it again, so it is let go after
    // each step rather than a second after the first frame.
    // (Not while the shaders of a file being read are compiled.)
    main.View()->ContextMade = [&main] {
        if (!main.View()->CompilingAhead()) vx::LetGoOfCodePages(vx::kShaderCompilerLibrary);
    };

    // The file named on the command line is loaded once every window exists.
    const QStringList args = QCoreApplication::arguments();
    if (args.size() > 1) main.CommandLineWakeUp(args.at(1));
    main.show();

    // A software renderer keeps its shader compiler's code (tens of MiB)
    // mapped in the process once it has compiled the shaders of a frame,
    // though frames never run it. A second after the last frame it is let
    // go; a new shader maps back what it needs from the page cache. So is
    // the storage the main view's frames gather into (tens of MiB for a
    // large model), which a turn of the model grows again at its first frame.
    QTimer letGo;
    letGo.setSingleShot(true);
    letGo.setInterval(1000);
    QObject::connect(&letGo, &QTimer::timeout, [&main] {
        vx::LetGoOfCodePages(vx::kShaderCompilerLibrary);
        main.View()->ReleaseFrameStorage();
        vx::GiveBackFreedMemory();
    });
    QObject::connect(main.View(), &vx::MainView::frameSwapped, &letGo, qOverload<>(&QTimer::start));
    letGo.start();
    return app.exec();
}
