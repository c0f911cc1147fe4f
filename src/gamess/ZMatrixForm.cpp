/*
 * Builds the Z-matrix table for a relaxed surface scan, checks what the user edits in it, and
 * turns it into input lines for the GAMESS deck. The options dialog's handler at the end creates
 * the form, sizes the grid and fills it from earlier applied lines or from the model. Model values
 * go through the per-atom text arrays into the grid, while "Apply" reads only the grid and the
 * controls and writes to the session's Gamess state. Closing only marks the form closed; the
 * session keeps the object until ReleaseZMatrixForm frees it.
 */
#include "gamess/ZMatrixForm.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "gamess/GamessOptionsForm.h"
#include "gamess/ZMatrix.h"
#include "session/Session.h"

namespace vx {

namespace {

constexpr const char* kInvalidConnectivity = "Invalid connectivity for the Z-matrix.";
// Indexed by grid column and used to name the faulty cell in the messages of Button2Click.
constexpr const char* kColumnNames[ZMatrixGrid::ColCount] = {"", "", "i1", "Stretch", "i2", "Bend", "i3", "Torsion"};
// Cell returns a reference, so a request outside the grid needs a string that outlives the call.
const std::string kEmpty;
const std::string kBlank = " ";

// The references of rows 2 .. n (NA, NB, NC; 0 where the row has none), or
// nothing when one is blank, not a whole number or breaks the rules: row 2
// refers to atom 1, row 3 to atoms 1 and 2 in either order, row r >= 4 to
// three different atoms numbered 1 .. r - 1.
std::optional<std::vector<std::array<int, 3>>> ReadReferences(const ZMatrixGrid& g, int n) {
    // One extra entry lets the row number index the result directly; entries 0 and 1 stay zero
    // because atom 1 refers to nothing.
    std::vector<std::array<int, 3>> refs(size_t(std::max(n, 0)) + 1, {0, 0, 0});
    for (int r = 2; r <= n; ++r) {
        // Row 2 has one reference, row 3 two and later rows three, in grid columns 2, 4 and 6.
        const int count = std::min(r - 1, 3);
        for (int k = 0; k < count; ++k) {
            const auto v = ParseInt(g.Cell(2 + 2 * k, r));
            // A reference must point to an earlier row: row 5 accepts 1 to 4. This also keeps
            // every number minus one a valid atom index below n, which Button1Click relies on when
            // it reads coordinates.
            if (!v || *v < 1 || *v >= r) return std::nullopt;
            refs[size_t(r)][size_t(k)] = *v;
        }
        const auto& a = refs[size_t(r)];
        if (r == 2 && a[0] != 1) return std::nullopt;
        // With both numbers limited to 1 and 2 in row 3, being different is enough to allow
        // exactly the two orders.
        if (r >= 3 && a[0] == a[1]) return std::nullopt;
        if (r >= 4 && (a[2] == a[0] || a[2] == a[1])) return std::nullopt;
    }
    return refs;
}

// The number of the internal coordinate under a cell; 0 for none.
int CoordinateNumber(int col, int row) {
    if (row == 2) return col == 3 ? 1 : 0;
    if (row == 3) return col == 3 ? 2 : col == 5 ? 3 : 0;
    // Rows 2 and 3 use up numbers 1 to 3, so row 4 gets 4, 5 and 6, and row 5 gets 7, 8 and 9. The
    // last torsion of n atoms is thus 3n - 6, the upper end of the lists offered for the scan
    // variables.
    if (row >= 4) return col == 3 ? 3 * row - 8 : col == 5 ? 3 * row - 7 : col == 7 ? 3 * row - 6 : 0;
    return 0;
}

// A reference cell as an atom index (number - 1); -1 when blank or not a number.
int PickedIndex(const std::string& cell) {
    // The -1 is the "no atom" mark for the scene; row 1 and the short rows 2 and 3 give it for the
    // references they lack.
    const auto v = ParseInt(cell);
    return v ? *v - 1 : -1;
}

}  // namespace

// ---- the grid -----------------------------------------------------------------------------

const std::string& ZMatrixGrid::Cell(int col, int row) const {
    // The size of Cells is tested besides RowCount because both are public and could be set apart
    // from each other.
    if (row < 0 || row >= RowCount || col < 0 || col >= ColCount || size_t(row) >= Cells.size()) return kEmpty;
    return Cells[size_t(row)][size_t(col)];
}

void ZMatrixGrid::SetCell(int col, int row, std::string text) {
    if (row < 0 || row >= RowCount || col < 0 || col >= ColCount || size_t(row) >= Cells.size()) return;
    Cells[size_t(row)][size_t(col)] = std::move(text);
}

void ZMatrixGrid::SetRowCount(int rows) {
    // The header and one atom row always remain, so AtomRows is at least 1 after this call. Cells
    // that survive the resize keep their text.
    RowCount = std::max(rows, 2);
    Cells.resize(size_t(RowCount));
}

// ---- the designed state ----------------------------------------------------------------------

ZMatrixForm::ZMatrixForm(Session& s) : s_(s) {
    // Registers a control under its name, caption and box. The list keeps the address of the
    // member, so the form must stay where it was built, and the order of the calls below is the
    // window order.
    auto add = [&](FormControl& c, ControlKind kind, const char* box, const char* name, const char* caption) {
        c.Name = name;
        c.Caption = caption;
        controls_.push_back({&c, kind, box});
    };
    auto combo = [&](ComboBoxCtl& c, const char* name, const char* label, StringList items, bool enabled) {
        add(c, ControlKind::ComboBox, " $SURF ", name, label);
        c.Items = std::move(items);
        // An empty list gets index -1, which Button2Click reads as "no coordinate chosen". Var_1
        // and Var_2 start that way, since their items depend on the atom count and are set by the
        // dialog.
        c.Select(c.Items.empty() ? -1 : 0);
        c.Enabled = c.LabelEnabled = enabled;
    };
    auto edit = [&](EditCtl& c, const char* box, const char* name, const char* label, const char* text,
                    bool enabled) {
        add(c, ControlKind::Edit, box, name, label);
        c.Text = text;
        c.Enabled = c.LabelEnabled = enabled;
    };

    add(Label3, ControlKind::Label, "", "Label3", "Selected Internal Coordinate # ");
    edit(Edit1, "", "Edit1", "", "", true);
    add(Button1, ControlKind::Button, "", "Button1", "Redefine Connectivity");
    Button1.Enabled = false;

    combo(ComboBox3, "ComboBox3", "Var_1", {}, true);
    ComboBox3.Hint = "The 1st internal coordinate to be varied.";
    combo(ComboBox1, "ComboBox1", "NDISP1", NumberItems(3, 30), true);
    edit(Edit2, " $SURF ", "Edit2", "DISP1", "", true);
    edit(Edit4, " $SURF ", "Edit4", "ORIG1", "0", true);
    add(CheckBox2, ControlKind::CheckBox, " $SURF ", "CheckBox2", "Set the 2nd variable.");
    combo(ComboBox4, "ComboBox4", "Var_2", {}, false);
    ComboBox4.Hint = "The 2nd internal coordinate to be varied.";
    combo(ComboBox2, "ComboBox2", "NDISP2", NumberItems(3, 30), false);
    edit(Edit3, " $SURF ", "Edit3", "DISP2", "", false);
    edit(Edit5, " $SURF ", "Edit5", "ORIG2", "0", false);
    add(Label12, ControlKind::Label, " $SURF ", "Label12", "IFREEZ and VECT1 arrays are automatically set.");

    add(Button2, ControlKind::Button, "", "Button2", "Apply");
    add(Button3, ControlKind::Button, "", "Button3", "Cancel");
}

// May be null, so callers test it before touching the dialog.
GamessOptionsForm* ZMatrixForm::Dialog() const { return s_.Gamess.Form12.get(); }

void ZMatrixForm::FormCreate(double pixelsPerInch) {
    // The scale is rounded to a whole factor before it multiplies the height: 96 pixels per inch
    // give 18 and 192 give 36.
    StringGrid1.DefaultRowHeight = int(18 * Round(pixelsPerInch / 96.0));
}

// ---- building the Z-matrix -------------------------------------------------------------------

void ZMatrixForm::SizeArrays(int atoms) {
    // The arrays only grow, so entries already computed survive and an index below the requested
    // count is valid afterwards.
    const size_t n = size_t(std::max(atoms, 0));
    if (ZM_B.size() < n) ZM_B.resize(n);
    if (ZM_A.size() < n) ZM_A.resize(n);
    if (ZM_T.size() < n) ZM_T.resize(n);
    if (ZM_NABC.size() < n) ZM_NABC.resize(n);
}

void ZMatrixForm::MakeZMatrix_2() {
    const Molecule& m = s_.Mol;
    SizeArrays(m.MaxAtmNum);
    // Entry 1 is atom 2, whose only internal coordinate is its distance to atom 1. The model must
    // hold at least two atoms, which the dialog's handler ensures.
    ZM_B[1] = FormatFixed(ZDistance(m.AtomX, m.AtomY, m.AtomZ, 0, 1), 10, 5);
    ZM_NABC[1][0] = "1";
}

void ZMatrixForm::MakeZMatrix() {
    const Molecule& m = s_.Mol;
    SizeArrays(m.MaxAtmNum);
    const std::vector<ZMatrixRow> rows = BuildZMatrix(m.AtomX, m.AtomY, m.AtomZ, m.MaxAtmNum);
    // Starts at the second atom, because the first has no references. Index 2 is atom 3, the first
    // with an angle, and index 3 is atom 4, the first with a torsion; the other texts stay empty.
    for (size_t i = 1; i < rows.size(); ++i) {
        const ZMatrixRow& r = rows[i];
        ZM_B[i] = FormatFixed(r.Bond, 10, 5);
        ZM_NABC[i][0] = IntToStr(r.NA);
        if (i >= 2) {
            ZM_A[i] = FormatFixed(r.Angle, 12, 5);
            ZM_NABC[i][1] = IntToStr(r.NB);
        }
        if (i >= 3) {
            ZM_T[i] = FormatFixed(r.Torsion, 12, 5);
            ZM_NABC[i][2] = IntToStr(r.NC);
        }
    }
}

void ZMatrixForm::WriteRow(int row) {
    const size_t i = size_t(row - 1);
    if (row < 1 || i >= ZM_B.size()) return;
    const std::string values[6] = {ZM_NABC[i][0], ZM_B[i], ZM_NABC[i][1], ZM_A[i], ZM_NABC[i][2], ZM_T[i]};
    // References and values alternate in the grid, so each further atom up to the fourth fills one
    // more pair of columns. The columns beyond are blanked, which removes any old text there.
    const int filled = row == 1 ? 0 : row == 2 ? 2 : row == 3 ? 4 : 6;
    for (int k = 0; k < 6; ++k) StringGrid1.SetCell(2 + k, row, k < filled ? values[k] : kBlank);
}

void ZMatrixForm::SetZMatrix_2() {
    WriteRow(1);
    WriteRow(2);
    for (int r = 1; r <= 2; ++r) {
        StringGrid1.SetCell(0, r, IntToStr(r));
        // The element cell is left empty when the model's element list is shorter than the table.
        StringGrid1.SetCell(1, r, size_t(r - 1) < s_.Mol.AtomElement.size() ? s_.Mol.AtomElement[size_t(r - 1)] : "");
    }
}

void ZMatrixForm::SetZMatrix() {
    // The grid must have been sized by SetRowCount first; the smaller of the two counts keeps both
    // the grid and the arrays within range.
    const int n = std::min(AtomRows(), s_.Mol.MaxAtmNum);
    for (int r = 1; r <= n; ++r) WriteRow(r);
    for (int r = 1; r <= n; ++r) {
        StringGrid1.SetCell(0, r, IntToStr(r));
        StringGrid1.SetCell(1, r, size_t(r - 1) < s_.Mol.AtomElement.size() ? s_.Mol.AtomElement[size_t(r - 1)] : "");
    }
}

void ZMatrixForm::FillFromLines(const StringList& lines) {
    // First and last character positions for each grid column; index 0 is a filler because the
    // atom number is not in the line. They mirror the widths Button2Click writes: 5 for the
    // symbol, then 6 and 15 for each pair, so the first bond takes 12 to 26 and a full line ends
    // at 68. Change both together.
    static constexpr int kFirst[8] = {0, 1, 6, 12, 27, 33, 48, 54};
    static constexpr int kLast[8] = {0, 5, 11, 26, 32, 47, 53, 68};
    SizeArrays(AtomRows());
    const int rows = std::min(int(lines.size()), AtomRows());
    for (int r = 1; r <= rows; ++r) {
        const std::string& line = lines[size_t(r - 1)];
        const int lastCol = r == 1 ? 1 : r == 2 ? 3 : r == 3 ? 5 : 7;
        for (int c = 1; c <= lastCol; ++c) StringGrid1.SetCell(c, r, Trim(Col(line, kFirst[c], kLast[c])));
    }
}

// ---- events ---------------------------------------------------------------------------------

void ZMatrixForm::StringGrid1SelectCell(int col, int row) {
    StringGrid1.Col = col;
    StringGrid1.Row = row;
    SceneState& sc = s_.Scene;
    sc.ZMatrixEditing = true;
    // This is the atom index of the selected row, counted from 0 like the three reference indexes
    // below.
    sc.GridPickCount = row - 1;
    sc.GridPickAtom1 = PickedIndex(StringGrid1.Cell(2, row));
    sc.GridPickAtom2 = PickedIndex(StringGrid1.Cell(4, row));
    sc.GridPickAtom3 = PickedIndex(StringGrid1.Cell(6, row));
    const int number = CoordinateNumber(col, row);
    Edit1.Text = number > 0 ? IntToStr(number) : "";
    s_.FormPaint();
}

void ZMatrixForm::StringGrid1SetEditText(int col, int row, std::string text) {
    StringGrid1.SetCell(col, row, std::move(text));
    // The test works by exclusion, so an edit in the element column enables the button as well.
    if (col != 2 && col != 4 && col != 6) Button1.Enabled = true;
}

void ZMatrixForm::Button1Click() {
    s_.Scene.ZMatrixEditing = false;
    const Molecule& m = s_.Mol;
    const int n = AtomRows();
    const auto refs = ReadReferences(StringGrid1, n);
    // The table is separate from the model, so the model is checked again for enough atoms and
    // coordinates before any index is used.
    const bool modelHasRows = n <= m.MaxAtmNum && m.AtomX.size() >= size_t(n) && m.AtomY.size() >= size_t(n) &&
                              m.AtomZ.size() >= size_t(n);
    // Both checks come before the first write, so after a refusal the arrays and the grid still
    // hold what the user typed.
    if (!refs || !modelHasRows) {
        s_.prompt().Message(kInvalidConnectivity);
        Button1.Enabled = false;
        return;
    }
    SizeArrays(n);
    for (int r = 2; r <= n; ++r) {
        const size_t i = size_t(r - 1);
        const auto& a = (*refs)[size_t(r)];
        // References a row lacks are stored as 0 and become -1 here. The tests on r below keep
        // those from being used: row 2 uses only na, and row 3 only na and nb.
        const int na = a[0] - 1, nb = a[1] - 1, nc = a[2] - 1, atom = r - 1;
        ZM_NABC[i][0] = IntToStr(a[0]);
        ZM_B[i] = FormatFixed(ZDistance(m.AtomX, m.AtomY, m.AtomZ, atom, na), 10, 5);
        if (r >= 3) {
            ZM_NABC[i][1] = IntToStr(a[1]);
            ZM_A[i] = FormatFixed(ZAngle(m.AtomX, m.AtomY, m.AtomZ, atom, na, nb), 12, 5);
        }
        if (r >= 4) {
            ZM_NABC[i][2] = IntToStr(a[2]);
            // The chain is passed from the far reference to the atom itself. A dihedral keeps its
            // value and sign when read backwards, so this equals the torsion atom-na-nb-nc.
            ZM_T[i] = FormatFixed(ZTorsion(m.AtomX, m.AtomY, m.AtomZ, nc, nb, na, atom), 12, 5);
        }
        WriteRow(r);
    }
    Button1.Enabled = false;
}

void ZMatrixForm::Button2Click() {
    // Everything is read and checked first; the products change only when
    // all of it is sound.
    const int n = AtomRows();
    auto notNumber = [&](int row, int col) {
        s_.prompt().Message("Z-matrix row " + IntToStr(row) + ", " + kColumnNames[col] + ": \"" +
                            Trim(StringGrid1.Cell(col, row)) + "\" is not a number.");
    };
    StringList lines;
    for (int r = 1; r <= n; ++r) {
        // The symbol fills columns 3 to 5 of the line.
        const std::string symbol = Trim(StringGrid1.Cell(1, r));
        if (symbol.empty() || symbol.size() > 3)
            return s_.prompt().Message("Z-matrix row " + IntToStr(r) + ": \"" + symbol +
                                       "\" is not an element symbol.");
        // Two spaces and a left-aligned symbol make a fixed five-character start, which
        // FillFromLines depends on when it cuts the line by position.
        std::string line = Format("  %-3s", {symbol});
        const int pairs = r == 1 ? 0 : r == 2 ? 1 : r == 3 ? 2 : 3;
        for (int k = 0; k < pairs; ++k) {
            const int refCol = 2 + 2 * k, valueCol = refCol + 1;
            const auto ref = ParseInt(StringGrid1.Cell(refCol, r));
            if (!ref) return notNumber(r, refCol);
            const auto value = ParseFloat(StringGrid1.Cell(valueCol, r));
            if (!value) return notNumber(r, valueCol);
            // Each pair adds 21 characters. A reference 1 with bond 0.96 becomes five spaces and
            // "1", then "0.96000000" padded on the left to 15.
            line += Format("%6d%15.8f", {*ref, *value});
        }
        lines.push_back(std::move(line));
    }
    // The loop above only proved that the references are whole numbers; this adds the rules on
    // range and repeats.
    if (!ReadReferences(StringGrid1, n)) return s_.prompt().Message(kInvalidConnectivity);

    const bool second = CheckBox2.Checked;
    if (ComboBox3.ItemIndex < 0) return s_.prompt().Message("Set the 1st internal coordinate as variable.");
    if (second) {
        if (ComboBox4.ItemIndex < 0) return s_.prompt().Message("Set the 2nd internal coordinate as variable.");
        if (Trim(Edit3.Text).empty()) return s_.prompt().Message("Set DISP2 (step size for the 2nd coordinate).");
    }
    if (Trim(Edit2.Text).empty()) return s_.prompt().Message("Set DISP1 (step size for the 1st coordinate).");
    // The entries go into the deck as typed: each must be a number.
    struct Entry {
        const char* Name;
        const std::string* Text;
        bool Whole;
    };
    // The entries point at the texts of the controls instead of copying them, and the second
    // variable's three are checked only when it is switched on.
    std::vector<Entry> entries = {{"NDISP1", &ComboBox1.Text, true}, {"DISP1", &Edit2.Text, false},
                                  {"ORIG1", &Edit4.Text, false}};
    if (second)
        entries.insert(entries.end(), {{"NDISP2", &ComboBox2.Text, true}, {"DISP2", &Edit3.Text, false},
                                       {"ORIG2", &Edit5.Text, false}});
    for (const Entry& e : entries) {
        // A point count must be a whole number of at least 1, and the fallback 0 makes unreadable
        // text fail the same test. Steps and origins may be any number, negative ones included.
        const bool ok = e.Whole ? ParseInt(*e.Text).value_or(0) >= 1 : ParseFloat(*e.Text).has_value();
        if (!ok)
            return s_.prompt().Message(std::string(e.Name) + " \"" + Trim(*e.Text) + "\" is not " +
                                       (e.Whole ? "a whole number of points." : "a number."));
    }
    GamessOptionsForm* d = Dialog();
    if (!d) return;

    GamessState& g = s_.Gamess;
    // The count must be taken before the lines are moved away below. Two atoms have one
    // coordinate, where 3n - 6 would give 0; three atoms give 3 and four give 6.
    g.ZMatrixText = n == 2 ? "1" : IntToStr(3 * int64_t(lines.size()) - 6);
    g.ZMatrixLines = std::move(lines);
    // Stays set only while this window is open, since FormClose clears it through
    // EndZMatrixEditing. The lines themselves survive a plain close, so the next opening can show
    // them again.
    g.ZMatrixInputReady = true;
    d->ComboBox4.Select(6);
    d->SetChecked(d->CheckBox6, true);
    d->ComboBox19.ItemIndex = d->ComboBox19.IndexOf("GDIIS");
    // Set besides the index, so the box reads "GDIIS" whatever the lookup in its list returned.
    d->ComboBox19.Text = "GDIIS";
    // Replaces the whole list, so applying again leaves no coordinate of an earlier choice behind.
    d->Memo1.Lines = {ComboBox3.Text};
    if (second) d->Memo1.Lines.push_back(ComboBox4.Text);
    // With 3 points, step 0.1, coordinate 2 and origin 0 this gives " $SURF NDISP1=3 DISP1=0.1
    // VECT1(2)=1 ORIG1=0". The group stays open until the " $END" line, so a second variable can
    // be added between them.
    g.ZMatrixLines2 = {" $SURF NDISP1=" + ComboBox1.Text + " DISP1=" + Edit2.Text + " VECT1(" + ComboBox3.Text +
                       ")=1 ORIG1=" + Edit4.Text};
    if (second)
        g.ZMatrixLines2.push_back("       NDISP2=" + ComboBox2.Text + " DISP2=" + Edit3.Text + " VECT2(" +
                                  ComboBox4.Text + ")=1 ORIG2=" + Edit5.Text);
    g.ZMatrixLines2.push_back(" $END");
    d->EnableExecute();
}

void ZMatrixForm::Button3Click() {
    GamessState& g = s_.Gamess;
    // Unlike a plain close, this drops the applied lines, so the next opening builds the table
    // from the model again.
    g.ZMatrixLines.clear();
    g.ZMatrixLines2.clear();
    g.ZMatrixInputReady = false;
    if (GamessOptionsForm* d = Dialog()) {
        d->ComboBox4.Select(0);
        d->SetChecked(d->CheckBox6, false);
        d->Memo1.Lines.clear();
    }
    ComboBox1.Select(0);
    ComboBox2.Select(0);
    ComboBox3.Select(-1);
    ComboBox4.Select(-1);
    Edit2.Text.clear();
    Edit3.Text.clear();
    Edit4.Text = "0";
    Edit5.Text = "0";
    // Comes last because it hands the dialog back and repaints. The form is not freed here, as its
    // own handler is still running.
    FormClose();
}

void ZMatrixForm::CheckBox2Click() {
    const bool on = CheckBox2.Checked;
    // Only the enabled state changes; entries for the second variable are kept while it is off,
    // and "Apply" ignores them then.
    for (FormControl* c : {static_cast<FormControl*>(&ComboBox2), static_cast<FormControl*>(&ComboBox4),
                           static_cast<FormControl*>(&Edit3), static_cast<FormControl*>(&Edit5)})
        c->Enabled = c->LabelEnabled = on;
    Label12.Caption = on ? "IFREEZ, VECT1 and VECT2 arrays are automatically set."
                         : "IFREEZ and VECT1 arrays are automatically set.";
}

void ZMatrixForm::FormClose() {
    // The flag is set before any other work, so closing by "Cancel" and later by
    // ReleaseZMatrixForm runs the steps once.
    if (Closed) return;
    Closed = true;
    if (GamessOptionsForm* d = Dialog()) {
        d->Button5.Enabled = true;
        d->EnableExecute();
    }
    EndZMatrixEditing(s_);
    s_.FormPaint();  // the marks and labels go at once
}

// Text is stored unchecked; "Apply" reads and tests it. The form has no memo, radio button or
// radio group of its own, so the next three handlers only store what they are given.
void ZMatrixForm::UserEdit(EditCtl& edit, std::string text) { edit.Text = std::move(text); }
void ZMatrixForm::UserEdit(MemoCtl& memo, StringList lines) { memo.Lines = std::move(lines); }
void ZMatrixForm::UserCheck(RadioButtonCtl& radio) { radio.Checked = true; }
void ZMatrixForm::UserClick(RadioGroupCtl& group, int index) { group.ItemIndex = index; }

void ZMatrixForm::Click(ButtonCtl& button) {
    // A disabled button is ignored here too, so a click that still arrives cannot start its
    // action. Buttons are told apart by address.
    if (!button.Enabled) return;
    if (&button == &Button1) Button1Click();
    else if (&button == &Button2) Button2Click();
    else if (&button == &Button3) Button3Click();
}

void ZMatrixForm::Clicked(CheckBoxCtl& box) {
    if (&box == &CheckBox2) CheckBox2Click();
}

// Nothing follows a new choice at once, because "Apply" reads the lists itself.
void ZMatrixForm::Changed(ComboBoxCtl&) {}

// Does not repaint and leaves the stored Z-matrix lines alone; FormClose repaints after calling
// it.
void EndZMatrixEditing(Session& s) {
    SceneState& sc = s.Scene;
    sc.ZMatrixEditing = false;
    s.Gamess.ZMatrixInputReady = false;
    s.Menu.SetChecked("ShowAtomNumber1", false);
    sc.ShowAtomNumbers = false;
    sc.ZMatrixConnectivityReady = false;
}

void ReleaseZMatrixForm(Session& s) {
    if (!s.Gamess.Form86) return;
    // Closing first restores the dialog and the view; on a form already closed it does nothing.
    // After the reset, pointers to the form are invalid.
    s.Gamess.Form86->FormClose();
    s.Gamess.Form86.reset();
}

// ---- "PES Scan" of the options dialog ------------------------------------------------------------

void GamessOptionsForm::Button5Click() {
    const int n = s_.Mol.MaxAtmNum;
    if (n < 2) return;
    if (s_.Gamess.Form86) {
        // A window still open is left as it is; one that is closed but not yet freed is released
        // to make room for the new form.
        if (!s_.Gamess.Form86->Closed) return;
        ReleaseZMatrixForm(s_);
    }
    // Execution stays held until "Apply" succeeds or the window closes, both of which call
    // EnableExecute.
    HoldExecute("Waits for \"Apply\" in the Z-matrix window of the PES scan.");
    ComboBox4.Select(6);
    SetChecked(CheckBox6, false);
    Memo1.Lines.clear();

    auto f = std::make_unique<ZMatrixForm>(s_);
    ZMatrixGrid& grid = f->StringGrid1;
    // One row more than atoms, for the header. It must precede the filling below, which takes its
    // row count from the grid.
    grid.SetRowCount(n + 1);
    const char* header[] = {"  i1", "  Stretch", "  i2", "     Bend", "  i3", "  Torsion"};
    for (int c = 2; c <= 7; ++c) grid.SetCell(c, 0, header[c - 2]);
    // An earlier "Apply" of this molecule comes back as it was applied.
    const StringList& applied = s_.Gamess.ZMatrixLines;
    // With no stored lines, or a number of lines that differs from the atom count, the table is
    // built from the model instead.
    if (!applied.empty() && int(applied.size()) == n) {
        f->FillFromLines(applied);
    } else if (n == 2) {
        f->MakeZMatrix_2();
        f->SetZMatrix_2();
    } else {
        f->MakeZMatrix();
        f->SetZMatrix();
    }
    s_.Menu.SetChecked("ShowAtomNumber1", true);
    s_.Scene.ShowAtomNumbers = true;
    s_.Scene.ZMatrixConnectivityReady = true;
    if (!Firefly()) f->Color = kColorGamessUS;
    // A pair of atoms has a single coordinate, so it is chosen in advance and a second variable is
    // ruled out. For four atoms the lists below run from 1 to 6.
    if (n == 2) {
        f->ComboBox3.SetItems({"1"});
        f->ComboBox3.Select(0);
        f->CheckBox2.Enabled = false;
    } else {
        f->ComboBox3.SetItems(NumberItems(1, 3 * n - 6));
        f->ComboBox4.SetItems(NumberItems(1, 3 * n - 6));
    }
    // The session owns the form from here on, before the window is asked for by name, and f is
    // empty afterwards.
    s_.Gamess.Form86 = std::move(f);
    s_.ShowForm("Form86");
    // Enabled again by FormClose.
    Button5.Enabled = false;
    s_.FormPaint();  // the atom numbers
}

}  // namespace vx
