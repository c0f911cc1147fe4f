/*
 * Edits the molecule by writing its structure as text lines and having the model rebuilt from
 * them. An edit usually checks its atom numbers, saves an undo copy, works out new atom and CONECT
 * lines from the arrays and ConRec, and passes them through RebuildFrom to Refresh. The undo copy
 * must come first, because the rebuild replaces the model the lines were taken from. Atoms are
 * numbered from 1 while the arrays start at 0, and 0 in a ConRec slot means no atom. Deleting the
 * last atoms bypasses the rebuild and leaves an empty model.
 */
#include "edit/AtomEdits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "session/Session.h"
#include "edit/HydrogenPlacement.h"
#include "model/Connectivity.h"
#include "model/RecordLines.h"
#include "model/Rebuild.h"

namespace vx {

namespace {

using Column = std::array<int, 9>;  // row 0 the own atom, rows 1-8 the partners

bool IsAtomLine(std::string_view line) {
    const std::string_view rec = ColView(line, 1, 6);
    return rec == "HETATM" || rec == "ATOM  ";
}

// The columns of ConRec, as a copy the bond edits change.
std::vector<Column> ConRecColumns(const Molecule& m) {
    std::vector<Column> cols;
    // Without nine rows there is no usable table, and the result is empty. Row 0 sets the number
    // of columns; where another row is shorter, the slot reads as 0, meaning no partner.
    if (m.ConRec.size() < 9) return cols;
    const size_t n = m.ConRec[0].size();
    cols.resize(n);
    for (size_t c = 0; c < n; ++c)
        for (size_t r = 0; r < 9; ++r) cols[c][r] = c < m.ConRec[r].size() ? m.ConRec[r][c] : 0;
    return cols;
}

// Closes the gaps among the partners: a partner after an empty slot moves
// forward, the order kept.
void Pack(Column& c) {
    // w never overtakes r, so packing in place overwrites slots that were already read: 3, 0, 7
    // becomes 3, 7, 0.
    size_t w = 1;
    for (size_t r = 1; r <= 8; ++r)
        if (c[r] != 0) c[w++] = c[r];
    for (; w <= 8; ++w) c[w] = 0;
}

// With needPartner an atom without partners yields an empty string, which callers leave out;
// otherwise the line holds just its own number.
std::string ConectLine(const Column& c, bool needPartner) {
    std::string line = "CONECT";
    AppendConectField(line, c[0]);
    bool any = false;
    for (size_t r = 1; r <= 8; ++r)
        if (c[r] != 0) {
            AppendConectField(line, c[r]);
            any = true;
        }
    return (needPartner && !any) ? std::string() : line;
}

// Indexes the arrays without checks, so they must hold MaxAtmNum entries, as ArraysHold tests. The
// reserve leaves room for the CONECT lines callers append.
StringList RewrittenAtomLines(const Molecule& m, size_t extra = 0) {
    const size_t n = size_t(std::max(m.MaxAtmNum, 0));
    StringList lines;
    lines.reserve(n * 2 + extra);
    for (size_t i = 0; i < n; ++i)
        lines.push_back(RewrittenAtomLine(m.AtomSerial[i], m.AtomElement[i], m.AtomX[i], m.AtomY[i], m.AtomZ[i]));
    return lines;
}

bool ArraysHold(const Molecule& m) {
    const size_t n = size_t(std::max(m.MaxAtmNum, 0));
    return m.AtomSerial.size() >= n && m.AtomElement.size() >= n && m.AtomX.size() >= n && m.AtomY.size() >= n &&
           m.AtomZ.size() >= n;
}

bool IsAtom(const Molecule& m, int a) { return a >= 1 && a <= m.MaxAtmNum && ArraysHold(m); }

// The model without atoms: arrays emptied, no bond, no text.
void LeaveEmptyModel(Session& s) {
    Molecule& m = s.Mol;
    m.BondCapacity = 0;
    m.MaxAtmNum = 0;
    ResetArrays(s);
    m.BondCount = 0;
    m.AtomRecordList.clear();
    m.PdbRecordList.clear();
    m.ConectStrings.clear();
    s.FormPaint();
}

void RebuildFrom(Session& s, StringList lines) {
    s.Mol.RebuildBuffer = std::move(lines);
    Refresh(s);
}

}  // namespace

void UpdateAtomRecordCoordinates(Molecule& m) {
    const size_t n = std::min({size_t(std::max(m.MaxAtmNum, 0)), m.AtomX.size(), m.AtomY.size(), m.AtomZ.size()});
    size_t i = 0;
    std::string field;
    // i runs over the array entries, not the lines: a TER line uses up one entry, while other
    // non-atom lines use none.
    for (std::string& line : m.AtomRecordList) {
        if (i >= n) break;
        const std::string_view rec = ColView(line, 1, 6);
        if (rec == "TER   ") {
            ++i;
            continue;
        }
        if (!IsAtomLine(line)) continue;
        field.clear();
        // The three numbers fill columns 31 to 54, eight characters each. -1234.5678 prints as
        // -1234.568, nine characters, so such a line keeps its old coordinates.
        AppendFixed(field, m.AtomX[i], 8, 3);
        AppendFixed(field, m.AtomY[i], 8, 3);
        AppendFixed(field, m.AtomZ[i], 8, 3);
        // A number too wide for its columns would shift the rest of the line.
        if (field.size() == 24) {
            if (line.size() < 54) line.resize(54, ' ');
            line.replace(30, 24, field);
        }
        ++i;
    }
}

void KeepUndoCopy(Molecule& m) {
    // Moving an atom changes the arrays but not the lines, so the lines are brought up to date
    // first; otherwise Undo would bring back older positions.
    UpdateAtomRecordCoordinates(m);
    m.UndoRecordList = m.AtomRecordList;
    // The substituent placement's copy belongs to an older structure now.
    m.UndoRecordList2.clear();
    m.UndoFirstMaxAtmNum = m.FirstMaxAtmNum;
    m.UndoCenterPointX = m.CenterPointX;
    m.UndoCenterPointY = m.CenterPointY;
    m.UndoCenterPointZ = m.CenterPointZ;
}

void SaveUndoCopy(Session& s, std::string_view caption) {
    KeepUndoCopy(s.Mol);
    s.Menu.SetEnabled("Undo1", true);
    s.Menu.SetCaption("Undo1", caption);
}

void RewriteAtomRecordList(Molecule& m) {
    // The shortest array sets the count, so no entry is read past its end. The list ends up with
    // atom lines followed by the non-empty ConectStrings, and the model is not rebuilt.
    const size_t n = std::min({size_t(std::max(m.MaxAtmNum, 0)), m.AtomSerial.size(), m.AtomElement.size(),
                               m.AtomX.size(), m.AtomY.size(), m.AtomZ.size()});
    StringList& out = m.AtomRecordList;
    out.clear();
    out.reserve(n + m.ConectStrings.size());
    for (size_t k = 0; k < n; ++k)
        out.push_back(RewrittenAtomLine(m.AtomSerial[k], m.AtomElement[k], m.AtomX[k], m.AtomY[k], m.AtomZ[k]));
    for (const std::string& line : m.ConectStrings)
        if (!line.empty()) out.push_back(line);
}

// The given CONECT lines take the place of the stored ones in the text for the rebuild. The arrays
// are read unchecked, so callers test their atoms with IsAtom first.
void RewriteModel(Session& s, const StringList& conect) {
    StringList lines = RewrittenAtomLines(s.Mol, conect.size());
    lines.insert(lines.end(), conect.begin(), conect.end());
    RebuildFrom(s, std::move(lines));
}

std::vector<int> NumbersAfterDeletion(const Molecule& m, int a) {
    // The result is indexed by old number and holds the new one, or 0 for an atom that goes. With
    // bonds 1-3, 1-4 and 2-5, deleting 2 leaves 5 alone: 1, 3 and 4 become 1, 2 and 3, while 2 and
    // 5 get 0.
    const int n0 = std::max(m.MaxAtmNum, 0);
    std::vector<int> newNumber(size_t(n0) + 1, 0);
    int kept = 0;
    for (int i = 1; i <= n0; ++i) {
        if (i == a) continue;
        // Lone atoms: no partner left (only in a model of more than three atoms).
        bool partner = false;
        const int c = ConRecColumn(m, i);
        if (m.BondCount >= 1 && c >= 0 && m.ConRec.size() >= 9)
            for (size_t r = 1; r <= 8; ++r) {
                const int p = m.ConRec[r][size_t(c)];
                if (p != 0 && p != a) partner = true;
            }
        // An atom that had no partner even before the deletion goes as well.
        if (m.BondCount >= 1 && n0 > 3 && !partner) continue;
        newNumber[size_t(i)] = ++kept;
    }
    return newNumber;
}

void ExecDeleteAtom(Session& s, int a) {
    Molecule& m = s.Mol;
    if (!IsAtom(m, a)) return;
    SaveUndoCopy(s, "Undo -- Delete Atom");

    if (m.BondCount < 1) {
        if (m.MaxAtmNum < 2) return LeaveEmptyModel(s);
        StringList lines;
        lines.reserve(m.AtomRecordList.size());
        // Without bonds the lines are filtered by position, index k standing for atom k + 1.
        // SaveUndoCopy has just put the current coordinates into them.
        for (size_t k = 0; k < m.AtomRecordList.size(); ++k)
            if (k + 1 != size_t(a)) lines.push_back(m.AtomRecordList[k]);
        return RebuildFrom(s, std::move(lines));
    }

    const int n0 = m.MaxAtmNum;
    // Partners of every atom once `a` is gone, in slot order.
    std::vector<Column> partners(size_t(n0) + 1, Column{});
    for (int i = 1; i <= n0; ++i) {
        const int c = ConRecColumn(m, i);
        if (c < 0 || m.ConRec.size() < 9) continue;
        Column col{};
        col[0] = i;
        for (size_t r = 1; r <= 8; ++r) {
            const int p = m.ConRec[r][size_t(c)];
            col[r] = p == a ? 0 : p;
        }
        Pack(col);
        partners[size_t(i)] = col;
    }
    const std::vector<int> newNumber = NumbersAfterDeletion(m, a);
    int kept = 0;
    for (int i = 1; i <= n0; ++i) {
        if (newNumber[size_t(i)] != 0) ++kept;
        else if (i != a) s.log.Add("Lone atom was found.");
    }
    // Reached when the other atoms hung on the deleted one alone: taking the carbon from methane
    // leaves four lone hydrogens, and all are dropped.
    if (kept == 0) return LeaveEmptyModel(s);

    StringList lines;
    lines.reserve(size_t(kept) * 2);
    for (int i = 1; i <= n0; ++i) {
        const int k = newNumber[size_t(i)];
        if (k == 0) continue;
        const size_t x = size_t(i - 1);
        lines.push_back(RewrittenAtomLine(k, m.AtomElement[x], m.AtomX[x], m.AtomY[x], m.AtomZ[x]));
    }
    if (kept > 1) {
        for (int i = 1; i <= n0; ++i) {
            const int k = newNumber[size_t(i)];
            if (k == 0) continue;
            Column col{};
            col[0] = k;
            size_t w = 1;
            for (size_t r = 1; r <= 8; ++r) {
                const int p = partners[size_t(i)][r];
                // Partners are translated to their new numbers, and those that are gone are
                // skipped without leaving a gap.
                if (p >= 1 && p <= n0 && newNumber[size_t(p)] != 0) col[w++] = newNumber[size_t(p)];
            }
            std::string line = ConectLine(col, true);
            if (!line.empty()) lines.push_back(std::move(line));
        }
    }
    RebuildFrom(s, std::move(lines));
}

// Lines whose columns 7 to 11 hold this serial are left out, which covers the atom's own CONECT
// line as well as its atom line. Lines without a number there stay. No undo copy is made here.
void DeleteAtomRecord(Session& s, int serial) {
    Molecule& m = s.Mol;
    UpdateAtomRecordCoordinates(m);
    StringList lines;
    lines.reserve(m.AtomRecordList.size());
    for (const std::string& line : m.AtomRecordList) {
        const auto own = ParseInt(TrimView(ColView(line, 7, 11)));
        if (!own || *own != serial) lines.push_back(line);
    }
    if (lines.empty()) return LeaveEmptyModel(s);
    RebuildFrom(s, std::move(lines));
}

void ExecAddHydrogen(Session& s, int a) {
    Molecule& m = s.Mol;
    if (!IsAtom(m, a)) return;
    SaveUndoCopy(s, "Undo -- Add Hydrogen");
    const Point3 h = PlaceHydrogen(m, a).Position;
    const int added = m.MaxAtmNum + 1;

    // The new atom's line after its partner's record; the other atoms keep
    // their lines, in atom order.
    std::string own = "CONECT";
    // Row 0 is copied too, so the line starts with the atom itself, and the new number goes last.
    // If atom 2 has partners 1 and 3 in a five-atom model, this gives CONECT 2 1 3 6, and later
    // CONECT 6 2 for the way back.
    const int c = ConRecColumn(m, a);
    bool any = false;
    if (c >= 0 && m.ConRec.size() >= 9)
        for (size_t r = 0; r <= 8; ++r)
            if (m.ConRec[r][size_t(c)] != 0) {
                AppendConectField(own, m.ConRec[r][size_t(c)]);
                any = true;
            }
    if (!any) AppendConectField(own, a);
    AppendConectField(own, added);

    // Pointers into ConectStrings suffice because the strings are copied into lines before
    // RebuildFrom changes the model. The old lines of a are left out, as own replaces them, and a
    // line without a readable number gets 0 and sorts first.
    std::vector<std::pair<int, const std::string*>> stored;
    stored.reserve(m.ConectStrings.size());
    for (const std::string& line : m.ConectStrings) {
        if (line.empty()) continue;
        const auto number = ParseConectField(ColView(line, 7, 11));
        const int o = number ? *number : 0;
        if (o != a) stored.emplace_back(o, &line);
    }
    // Stable, so several lines of one atom keep their order.
    std::stable_sort(stored.begin(), stored.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });

    StringList lines = RewrittenAtomLines(m, stored.size() + 3);
    lines.push_back(RewrittenAtomLine(added, "H", h.x, h.y, h.z));
    bool ownWritten = false;
    for (const auto& [o, line] : stored) {
        if (!ownWritten && o > a) {
            lines.push_back(own);
            ownWritten = true;
        }
        lines.push_back(*line);
    }
    if (!ownWritten) lines.push_back(own);
    std::string back = "CONECT";
    AppendConectField(back, added);
    AppendConectField(back, a);
    lines.push_back(std::move(back));
    RebuildFrom(s, std::move(lines));
}

void ExecMakeBond(Session& s, int a, int b) {
    Molecule& m = s.Mol;
    if (!IsAtom(m, a) || !IsAtom(m, b) || a == b) return;
    SaveUndoCopy(s, "Undo -- Make Bond");
    std::vector<Column> cols = ConRecColumns(m);
    // Puts partner into the first empty slot of the atom's column; an atom without a column takes
    // over a free one, marked by own number 0.
    auto record = [&](int own, int partner) {
        bool found = false;
        for (Column& c : cols) {
            if (c[0] != own) continue;
            found = true;
            for (size_t r = 1; r <= 8; ++r)
                if (c[r] == 0) {
                    c[r] = partner;
                    break;
                }
        }
        if (found) return;
        for (Column& c : cols)
            if (c[0] == 0) {
                c[0] = own;
                c[1] = partner;
                return;
            }
    };
    record(a, b);
    record(b, a);
    StringList conect;
    for (Column& c : cols) {
        // Ascending partners by exchanges of neighbouring slots.
        for (bool swapped = true; swapped;) {
            swapped = false;
            // Row 0 is the own atom and stays out of the sort. 5, 2, 9, 3 becomes 2, 3, 5, 9;
            // empty slots are never swapped forward.
            for (size_t r = 1; r < 8; ++r)
                if (c[r + 1] != 0 && c[r + 1] < c[r]) {
                    std::swap(c[r], c[r + 1]);
                    swapped = true;
                }
        }
        if (c[0] != 0) conect.push_back(ConectLine(c, false));
    }
    RewriteModel(s, conect);
}

void ExecDeleteBond(Session& s, int a, int b) {
    Molecule& m = s.Mol;
    if (!IsAtom(m, a) || !IsAtom(m, b) || a == b) return;
    SaveUndoCopy(s, "Undo -- Delete Bond");
    std::vector<Column> cols = ConRecColumns(m);
    // Empties the first match and stops, so a partner listed twice remains listed once. Pack
    // closes the gap later.
    auto drop = [](Column& c, int partner) {
        for (size_t r = 1; r <= 8; ++r)
            if (c[r] == partner) {
                c[r] = 0;
                return;
            }
    };
    StringList conect;
    for (Column& c : cols) {
        if (c[0] == a) drop(c, b);
        if (c[0] == b) drop(c, a);
        Pack(c);
        if (c[0] == 0) continue;
        std::string line = ConectLine(c, true);
        if (!line.empty()) conect.push_back(std::move(line));
    }
    RewriteModel(s, conect);
}

void PrepareChangeAtom(Session& s, int n) {
    const Molecule& m = s.Mol;
    if (n < 1 || n > m.MaxAtmNum || size_t(n) > m.AtomElement.size()) return;
    static constexpr std::array<std::string_view, 11> kButtons = {"H", "C", "N", "O", "Si", "P",
                                                                  "S", "F", "Cl", "Br", "I"};
    const std::string& symbol = m.AtomElement[size_t(n - 1)];
    ChangeAtomState& form = s.ChangeAtom;
    // The match is exact: Cl selects button 9, while Fe finds none and goes to button 12 with its
    // symbol as the text.
    const auto it = std::find(kButtons.begin(), kButtons.end(), symbol);
    if (it != kButtons.end()) {
        form.CheckedButton = int(it - kButtons.begin()) + 1;
    } else {
        form.CheckedButton = 12;
        form.Edit1 = symbol;
    }
    form.ChangeAtomElement = symbol;
}

}  // namespace vx
