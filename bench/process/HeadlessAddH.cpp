// The program's start-up and the hydrogens added to a protein PDB file by
// residue templates, file to file, without windows: the session with the
// settings read (the main window's creation as logic), then the command with
// IN chosen in its open dialog and OUT in its save dialog. The whole-process
// benchmark times this beside another program's own run on the same file.
//   vexil_headless_addh IN OUT

#include <cstdio>
#include <filesystem>
#include <string>

#include "prep/ProteinHydrogens.h"
#include "HeadlessStart.h"
#include "session/Session.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s IN OUT\n", argv[0]);
        return 2;
    }
    vx::Session s(vxbench::HeadlessAppFolder());
    vxbench::HeadlessMainForm(s);
    s.scripted().fileNames = {argv[1], argv[2]};
    const vx::PdbFileTool t = vx::AddHydrogenByATOMRecord(s, vx::AddHOptions{});
    if (t.OutputPath.empty()) {
        for (const std::string& l : s.log.Lines()) std::fprintf(stderr, "%s\n", l.c_str());
        return 1;
    }
    std::printf("%s\n", t.OutputPath.c_str());
    return 0;
}
