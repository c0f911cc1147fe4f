// The program's start-up and a command-line load without windows: the
// session with the settings read (the main window's creation as logic), the
// file named first loaded through the load dispatch, and the worksheet's
// summary line ("N bonds  :   M atoms") printed to stdout. The whole-process benchmark times this beside
// another program's own command-line load.
//   vexil_headless_load FILE

#include <cstdio>
#include <filesystem>
#include <string>

#include "io/LoadDispatch.h"
#include "HeadlessStart.h"
#include "session/Session.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    vx::Session s(vxbench::HeadlessAppFolder());
    vxbench::HeadlessMainForm(s);
    vx::CommandLineWakeUp(s, argv[1]);
    const auto& lines = s.log.Lines();
    for (auto l = lines.rbegin(); l != lines.rend(); ++l)
        if (l->find(" bonds  :   ") != std::string::npos && l->ends_with(" atoms")) {
            std::printf("%s\n", l->c_str());
            break;
        }
    return s.Mol.MaxAtmNum > 0 ? 0 : 1;
}
