/*
 * Turns the model's atoms into the sphere file MSMS reads: each atom becomes one line, and the
 * collected text is written in a single step.
 */
#include "results/surfaces/MsmsInput.h"

#include <algorithm>

#include "common/FileText.h"
#include "common/Text.h"
#include "session/Session.h"

namespace vx {

std::string MsmsSphereLine(double x, double y, double z, double radius) {
    std::string line;
    // Without a widened field a line has 8 + 3 + 8 + 3 + 8 + 3 + 5 = 38 characters, 40 with CR LF,
    // so this and the reservation in MakeMsmsInput suffice.
    line.reserve(40);
    AppendFixed(line, x, 8, 3);
    line += "   ";
    AppendFixed(line, y, 8, 3);
    line += "   ";
    AppendFixed(line, z, 8, 3);
    line += "   ";
    AppendFixed(line, radius, 5, 2);
    return line;
}

bool MakeMsmsInput(Session& s, const std::filesystem::path& folder) {
    const Molecule& m = s.Mol;
    // The shortest array bounds the loop, so no index runs past an end; a negative MaxAtmNum
    // counts as 0.
    const size_t n = std::min({size_t(std::max(m.MaxAtmNum, 0)), m.AtomX.size(), m.AtomY.size(), m.AtomZ.size(),
                               m.AtomCPKRadius.size()});
    std::string text;
    text.reserve(n * 42);
    bool dummy = false;
    for (size_t a = 0; a < n; ++a) {
        if (a < m.AtomElement.size() && m.AtomElement[a] == "Du") {
            dummy = true;
            continue;
        }
        text += MsmsSphereLine(m.AtomX[a], m.AtomY[a], m.AtomZ[a], m.AtomCPKRadius[a]);
        text += "\r\n";
    }
    const std::filesystem::path file = folder / "Vexil.xyzr";
    if (!WriteWholeFileAtomic(file, text)) {
        const std::string why = "The MSMS sphere file " + file.string() + " cannot be written. MSMS was not started.";
        s.log.Add(why);
        s.prompt().Message(why);
        return false;
    }
    if (dummy) s.log.Add("Du is a dummy atom and is NOT included in the sphere file.");
    return true;
}

}  // namespace vx
