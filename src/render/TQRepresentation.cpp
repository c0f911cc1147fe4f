/*
 * Decides which trapezoidal quads are visible by matching each unit's one-letter residue code
 * against a fixed table of 21 boxes. Single boxes and the four group buttons both write the check
 * flags in the session's window state, and TQApplySetting then rebuilds the visibility of the
 * units from those flags and repaints. A box number is a position in the table, so the table order
 * must stay in step with the flag array.
 */
#include "render/TQRepresentation.h"

#include "session/Session.h"

namespace vx {

const std::array<TQBox, 21>& TQBoxes() {
    static const std::array<TQBox, 21> boxes = {{
        {"Gly", "G", 0}, {"Ala", "A", 0}, {"Val", "V", 0}, {"Leu", "L", 0}, {"Ile", "I", 0}, {"Met", "M", 0},
        {"Pro", "P", 0}, {"Phe", "F", 0}, {"Trp", "W", 0}, {"Ser", "S", 1}, {"Thr", "T", 1}, {"Asn", "N", 1},
        {"Gln", "Q", 1}, {"Tyr", "Y", 1}, {"Cys", "C", 1}, {"Lys", "K", 2}, {"Arg", "R", 2}, {"His", "H", 2},
        {"Asp", "D", 3}, {"Glu", "E", 3}, {"Xaa", "X", -1},
    }};
    return boxes;
}

void TQApplySetting(Session& s) {
    Molecule& m = s.Mol;
    const auto& boxes = TQBoxes();
    // The list only grows here, so the indexes below stay valid when the model has gained units.
    if (m.TQResidueVisible.size() < m.TQResidueName.size()) m.TQResidueVisible.resize(m.TQResidueName.size(), false);
    for (size_t i = 0; i < m.TQResidueName.size(); ++i) {
        // A unit whose code matches no box stays hidden.
        bool visible = false;
        for (size_t b = 0; b < boxes.size(); ++b)
            if (m.TQResidueName[i] == boxes[b].Code) {
                visible = s.Windows.TQRepresentationChecked[b];
                break;
            }
        m.TQResidueVisible[i] = visible;
    }
    s.FormPaint();
}

void TQCheckBoxClick(Session& s, int box, bool checked) {
    if (box < 0 || box >= int(s.Windows.TQRepresentationChecked.size())) return;
    s.Windows.TQRepresentationChecked[size_t(box)] = checked;
    TQApplySetting(s);
}

std::string TQGroupButtonCaption(const Session& s, int group) {
    if (group < 0 || group >= 4) return {};
    return s.Scene.Styles.TQGroupToggled[size_t(group)] ? "Check" : "Uncheck";
}

std::string TQGroupButtonClick(Session& s, int group) {
    if (group < 0 || group >= 4) return {};
    bool& flag = s.Scene.Styles.TQGroupToggled[size_t(group)];
    // Read before the flip below: False clears the group's boxes, and the button then reads
    // "Check".
    const bool check = flag;
    const auto& boxes = TQBoxes();
    bool changed = false;
    for (size_t b = 0; b < boxes.size(); ++b)
        if (boxes[b].Group == group && s.Windows.TQRepresentationChecked[b] != check) {
            s.Windows.TQRepresentationChecked[b] = check;
            changed = true;
        }
    // Each box that changes runs its own handler; one pass gives the same units.
    if (changed) TQApplySetting(s);
    flag = !flag;
    return TQGroupButtonCaption(s, group);
}

}  // namespace vx
