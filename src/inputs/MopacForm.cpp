/*
 * Runs the MOPAC window as plain state: a grid with one row per non-dummy atom, shown as Cartesian
 * coordinates or as a Z-matrix, and the options around it. Fill loads the grid from the model,
 * MakeMOPACInput turns grid and edit fields into the deck in s, and saving or executing writes
 * that deck out. A run either waits while window events are still served and then loads the
 * resulting geometry, or is started detached and left alone. During the wait JobRunning makes
 * FormClose refuse, which keeps the form alive.
 */
#include "inputs/MopacForm.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>

#include "common/QuotedWord.h"
#include "common/FileText.h"
#include "common/Process.h"
#include "gamess/JobScripts.h"
#include "gamess/ZMatrix.h"
#include "gamess/ZMatrixForm.h"
#include "inputs/MopacJob.h"
#include "io/LoadState.h"
#include "render/Labels.h"
#include "results/readers/MopacOutput.h"
#include "session/JobFolders.h"
#include "session/Session.h"

namespace vx {

// What the window's grey buttons wait for.
constexpr const char* kWaitsForConnectivityEdit =
    "Waits for \"Z-Matrix\" checked and its connectivity (the last columns of the table) edited.";
constexpr const char* kWaitsForMopacJob = "Waits for the MOPAC job under way to end.";

namespace fs = std::filesystem;

namespace {

// Returned by reference for cells outside the grid, so it must live as long as the program.
const std::string kEmpty;

// Titles of the value columns 2, 4 and 6. Between them, columns 3, 5 and 7 hold the optimisation
// flags; columns 8 to 10 hold the references of a Z-matrix.
const char* const kCartesianHeaders[3] = {"       X", "       Y", "       Z"};
const char* const kZMatrixHeaders[3] = {"B. Length", "B. Angle", "Twist Ang."};
const char* const kReferenceHeaders[3] = {" NA", " NB", " NC"};

// Blank text gives no value rather than 0, so an emptied flag or reference cell is refused instead
// of being read as zero.
std::optional<int> WholeNumber(std::string_view text) {
    const std::string_view t = TrimView(text);
    if (t.empty()) return std::nullopt;
    int v = 0;
    if (!TryStrToInt(t, v)) return std::nullopt;
    return v;
}

}  // namespace

// ---- the grid ------------------------------------------------------------------------

const std::string& MopacGrid::Cell(int col, int row) const {
    if (row < 0 || row >= RowCount || col < 0 || col >= ColCount) return kEmpty;
    return Cells[size_t(row)][size_t(col)];
}

void MopacGrid::SetCell(int col, int row, std::string text) {
    if (row < 0 || row >= RowCount || col < 0 || col >= ColCount) return;
    Cells[size_t(row)][size_t(col)] = std::move(text);
}

// Row 0 is the header and remains even without atoms, hence the minimum of 1. Rows that survive
// the resize keep their old text, so a refill has to write every column.
void MopacGrid::SetRowCount(int rows) {
    RowCount = std::max(rows, 1);
    Cells.resize(size_t(RowCount));
}

// ---- the custom keyword window -----------------------------------------------------------

MopacKeywordsForm::MopacKeywordsForm(MopacForm& owner) : owner_(owner) {
    Label1.Name = "Label1";
    Label1.Caption = "Please edit ";
    Label2.Name = "Label2";
    Label2.Caption = "Vexil.ini ";
    Label2.Color = kColorRed;
    Label3.Name = "Label3";
    Label3.Caption = "to define your own custom keywords.";
    RadioGroup1.Name = "RadioGroup1";
    RadioGroup1.Caption = "";
    const Settings& t = owner.session().Set;
    RadioGroup1.Items = {t.MOPAC_Custom1,  t.MOPAC_Custom2,  t.MOPAC_Custom3,  t.MOPAC_Custom4,  t.MOPAC_Custom5,
                         t.MOPAC_Custom6,  t.MOPAC_Custom7,  t.MOPAC_Custom8,  t.MOPAC_Custom9,  t.MOPAC_Custom10,
                         t.MOPAC_Custom11, t.MOPAC_Custom12, t.MOPAC_Custom13, t.MOPAC_Custom14, t.MOPAC_Custom15,
                         t.MOPAC_Custom16, t.MOPAC_Custom17, t.MOPAC_Custom18, t.MOPAC_Custom19, t.MOPAC_Custom20};
    RadioGroup1.ItemIndex = -1;
    controls_ = {{&Label1, ControlKind::Label, ""},
                 {&Label2, ControlKind::Label, ""},
                 {&Label3, ControlKind::Label, ""},
                 {&RadioGroup1, ControlKind::RadioGroup, ""}};
}

void MopacKeywordsForm::UserClick(RadioGroupCtl& group, int index) {
    group.ItemIndex = index;
    if (&group == &RadioGroup1) RadioGroup1Click(index);
}

// Picking an entry replaces the whole keyword line of the owner's window, including anything typed
// there.
void MopacKeywordsForm::RadioGroup1Click(int k) {
    if (k < 0 || size_t(k) >= RadioGroup1.Items.size()) return;
    RadioGroup1.ItemIndex = k;
    owner_.Edit1.Text = RadioGroup1.Items[size_t(k)];
}

// Only marks the window closed and enables the owner's button again. The object stays in Form62
// until ReleaseKeywordsForm resets it, and until then Button3Click does nothing.
void MopacKeywordsForm::FormClose() {
    if (Closed) return;
    Closed = true;
    owner_.Button3.Enabled = true;
}

// ---- the MOPAC window ---------------------------------------------------------------------

MopacForm::MopacForm(Session& s) : s_(s) {
    auto name = [](FormControl& c, const char* n, const char* caption) {
        c.Name = n;
        c.Caption = caption;
    };
    name(Edit1, "Edit1", "Keywords");
    name(Edit2, "Edit2", "Title");
    name(Edit3, "Edit3", "Other Info.");
    name(CheckBox1, "CheckBox1", "Z-Matrix");
    name(Button6, "Button6", "Redefine Connectivity");
    Button6.EnableFor(false, kWaitsForConnectivityEdit);
    name(Button3, "Button3", "Custom Keywords");
    name(Memo1, "Memo1", "Symmetry Data");
    name(Memo2, "Memo2", "Reaction Path");
    name(Edit4, "Edit4", "Base File Name : ");
    name(Button4, "Button4", "Save As MOPAC Input");
    name(RadioGroup1, "RadioGroup1", " Run MOPAC ");
    RadioGroup1.Items = {"As Vexil's Child Process", "As An Independent Process"};
    RadioGroup1.ItemIndex = 0;
    RadioGroup1.Columns = 2;
    name(Button1, "Button1", "Execute Calculation");
    Button1.Enabled = false;
    name(Button2, "Button2", "Close");
    controls_ = {{&Edit1, ControlKind::Edit, ""},          {&Edit2, ControlKind::Edit, ""},
                 {&Edit3, ControlKind::Edit, ""},          {&CheckBox1, ControlKind::CheckBox, ""},
                 {&Button6, ControlKind::Button, ""},      {&Button3, ControlKind::Button, ""},
                 {&Memo1, ControlKind::Memo, ""},          {&Memo2, ControlKind::Memo, ""},
                 {&Edit4, ControlKind::Edit, ""},          {&Button4, ControlKind::Button, ""},
                 {&RadioGroup1, ControlKind::RadioGroup, ""}, {&Button1, ControlKind::Button, ""},
                 {&Button2, ControlKind::Button, ""}};
}

// Defined here, where MopacKeywordsForm is a complete type, because destroying this form also
// destroys the keywords window held in Form62.
MopacForm::~MopacForm() = default;

void MopacForm::FormCreate(double pixelsPerInch) {
    // The row height grows in whole steps of 18 and is never less: 96 pixels per inch gives 18,
    // 192 gives 36, and 40 rounds to 0 and is lifted to 18.
    StringGrid1.DefaultRowHeight = 18 * int(std::max<int64_t>(Round(pixelsPerInch / 96.0), 1));
    const Molecule& m = s_.Mol;
    bool atoms = false;
    for (int a = 0; a < m.MaxAtmNum && size_t(a) < m.AtomElement.size(); ++a)
        if (m.AtomElement[size_t(a)] != "Du") atoms = true;
    // Two conditions must hold, a real atom and a MOPAC program that can be found. The missing
    // atom is named first when both fail.
    Button1.EnableFor(atoms && !MopacExecutable(s_.Set).empty(),
                      atoms ? "Waits for the MOPAC program: Preferences > External Programs."
                            : "Waits for a molecular model with atoms other than dummies.");
}

// Rebuilds the grid from the model and so discards all edits made in it. RowAtom is filled first
// because the row count and every row depend on it.
void MopacForm::FillCartesian() {
    const Molecule& m = s_.Mol;
    MopacGrid& g = StringGrid1;
    g.RowAtom.clear();
    for (int a = 0; a < m.MaxAtmNum && size_t(a) < m.AtomElement.size() && size_t(a) < m.AtomX.size(); ++a)
        if (m.AtomElement[size_t(a)] != "Du") g.RowAtom.push_back(a);
    g.SetRowCount(int(g.RowAtom.size()) + 1);
    g.Cells[0] = {};
    for (int k = 0; k < 3; ++k) g.SetCell(2 + 2 * k, 0, kCartesianHeaders[k]);
    for (int r = 1; r < g.RowCount; ++r) {
        const size_t a = size_t(g.RowAtom[size_t(r - 1)]);
        auto& row = g.Cells[size_t(r)];
        row[0] = IntToStr(int64_t(a) + 1);
        row[1] = m.AtomElement[a].str();
        row[2] = FormatFixed(m.AtomX[a], 10, 5);
        row[4] = FormatFixed(m.AtomY[a], 10, 5);
        row[6] = FormatFixed(m.AtomZ[a], 10, 5);
        // Every coordinate starts out flagged for optimisation.
        row[3] = row[5] = row[7] = "1";
        // A space marks an unused reference cell; WholeNumber finds no number in it, so it selects
        // no atom.
        row[8] = row[9] = row[10] = " ";
    }
}

void MopacForm::Fill() {
    const Settings& t = s_.Set;
    const std::string& file = s_.Load.CurrentFileName;
    Edit1.Text = t.MOPAC_Custom1;
    // Long paths are cut to their last 40 characters, which keeps the file name in view.
    Edit2.Text = "--- " + LastCharacters(file, 40) + " ---";
    Edit3.Text = std::string("MOPAC input generated by ") + ProgramTitle;
    Edit4.Text = fs::path(file).stem().string();
    FillCartesian();
    const Molecule& m = s_.Mol;
    // One log line appears for each dummy left out of the grid.
    for (int a = 0; a < m.MaxAtmNum && size_t(a) < m.AtomElement.size(); ++a)
        if (m.AtomElement[size_t(a)] == "Du") s_.log.Add("Du is a dummy atom and is NOT included in the input.");
    Caption = fs::path(t.MOPACExeName).stem().string() + " Input Options";
    SetNumericLabels(s_, true);
    s_.FormPaint();
}

// ---- the deck ------------------------------------------------------------------------------

bool MopacForm::MakeMOPACInput(std::string& why) {
    s.clear();
    const MopacGrid& g = StringGrid1;
    const bool zmatrix = CheckBox1.Checked;
    auto number = [&](int col, int row, double& v) {
        if (TryStrToFloat(TrimView(g.Cell(col, row)), v)) return true;
        why = "The geometry cell in row " + IntToStr(row) + ", column " + IntToStr(col) + " (" +
              Trim(g.Cell(col, 0)) + ") reads \"" + g.Cell(col, row) + "\", which is not a number. Nothing was written.";
        return false;
    };
    // Zero is accepted here as "none", unlike in ReadReferences, which demands a real row. In row
    // 5 the values 0 to 4 pass and 5 is refused, because an atom cannot be placed from itself or
    // from a later one.
    auto whole = [&](int col, int row, std::string& v) {
        if (const auto n = WholeNumber(g.Cell(col, row))) {
            // A reference names an earlier row.
            if (*n >= 0 && *n < row) {
                v = IntToStr(*n);
                return true;
            }
            why = "The geometry cell in row " + IntToStr(row) + ", column " + IntToStr(col) + " (" +
                  Trim(g.Cell(col, 0)) + ") reads \"" + g.Cell(col, row) + "\", which names no earlier row (0 to " +
                  IntToStr(row - 1) + "). Nothing was written.";
            return false;
        }
        why = "The geometry cell in row " + IntToStr(row) + ", column " + IntToStr(col) + " (" +
              Trim(g.Cell(col, 0)) + ") reads \"" + g.Cell(col, row) +
              "\", which is not a whole number. Nothing was written.";
        return false;
    };
    // The optimisation flags: 1 optimise, 0 keep, -1 the reaction coordinate.
    auto flag = [&](int col, int row) {
        if (const auto n = WholeNumber(g.Cell(col, row)); n && *n >= -1 && *n <= 1) return true;
        why = "The flag cell in row " + IntToStr(row) + ", column " + IntToStr(col) + " reads \"" + g.Cell(col, row) +
              "\"; a flag is 1, 0 or -1. Nothing was written.";
        return false;
    };
    // The keyword line, the title and the remaining information form the first three lines of a
    // MOPAC deck, in this order.
    StringList deck{Edit1.Text, Edit2.Text, Edit3.Text};
    for (int r = 1; r < g.RowCount; ++r) {
        const std::string& element = g.Cell(1, r);
        if (!zmatrix) {
            double x = 0, y = 0, z = 0;
            if (!number(2, r, x) || !number(4, r, y) || !number(6, r, z)) return false;
            if (!flag(3, r) || !flag(5, r) || !flag(7, r)) return false;
            // The widths are fixed: carbon with x 1.5 and flag 1 begins as "  C     1.50000  1".
            deck.push_back(Format("  %-3s%10.5f%3s%10.5f%3s%10.5f%3s",
                                  {element, x, g.Cell(3, r), y, g.Cell(5, r), z, g.Cell(7, r)}));
            continue;
        }
        // Every row is written whole: the fields a row does not use hold
        // zeros, which MOPAC reads as "none" (blank fields are read otherwise).
        double b = 0, a = 0, t = 0;
        std::string fb = "0", fa = "0", ft = "0", na = "0", nb = "0", nc = "0";
        // The first atom needs no internal coordinate, the second a bond length, the third also an
        // angle, and from the fourth on a twist angle as well. Cells outside this pattern are not
        // read, so the blanks that CheckBox1Click puts there cause no refusal.
        if (r >= 2) {
            if (!number(2, r, b) || !whole(8, r, na) || !flag(3, r)) return false;
            fb = g.Cell(3, r);
        }
        if (r >= 3) {
            if (!number(4, r, a) || !whole(9, r, nb) || !flag(5, r)) return false;
            fa = g.Cell(5, r);
        }
        if (r >= 4) {
            if (!number(6, r, t) || !whole(10, r, nc) || !flag(7, r)) return false;
            ft = g.Cell(7, r);
        }
        deck.push_back(
            Format("  %-3s%10.5f%3s%13.5f%3s%13.5f%3s%6s%6s%6s", {element, b, fb, a, fa, t, ft, na, nb, nc}));
    }
    // A blank line ends the geometry for MOPAC. Each filled memo is closed by one too, so that its
    // data does not run into the next section.
    deck.push_back("   ");
    for (const MemoCtl* memo : {&Memo1, &Memo2})
        if (!memo->Lines.empty()) {
            deck.insert(deck.end(), memo->Lines.begin(), memo->Lines.end());
            deck.push_back("   ");
        }
    s = std::move(deck);
    return true;
}

// ---- the Z-matrix ----------------------------------------------------------------------------

void MopacForm::MakeZMatrix() {
    const Molecule& m = s_.Mol;
    const MopacGrid& g = StringGrid1;
    const int n = g.AtomRows();
    std::vector<double> x, y, z;
    // The coordinates are collected in grid order without the dummies, so the atom numbers
    // BuildZMatrix returns can be used as row numbers.
    for (int r = 1; r <= n; ++r) {
        const size_t a = size_t(g.RowAtom[size_t(r - 1)]);
        x.push_back(m.AtomX[a]);
        y.push_back(m.AtomY[a]);
        z.push_back(m.AtomZ[a]);
    }
    // Entries without a meaning stay empty strings, which WriteZRow shows as blanks.
    ZM_B.assign(size_t(n), "");
    ZM_A.assign(size_t(n), "");
    ZM_T.assign(size_t(n), "");
    ZM_NABC.assign(size_t(n), {});
    // A single atom has no internal coordinates.
    if (n < 2) return;
    const std::vector<ZMatrixRow> rows = BuildZMatrix(x, y, z, n);
    for (int i = 1; i < n; ++i) {
        const ZMatrixRow& row = rows[size_t(i)];
        ZM_B[size_t(i)] = FormatFixed(row.Bond, 10, 5);
        ZM_NABC[size_t(i)][0] = IntToStr(row.NA);
        if (i >= 2) {
            ZM_A[size_t(i)] = FormatFixed(row.Angle, 12, 5);
            ZM_NABC[size_t(i)][1] = IntToStr(row.NB);
        }
        if (i >= 3) {
            ZM_T[size_t(i)] = FormatFixed(row.Torsion, 12, 5);
            ZM_NABC[size_t(i)][2] = IntToStr(row.NC);
        }
    }
}

// Writes the values and references of one row but not its flags, so the user's choice of what to
// optimise survives a recalculation.
void MopacForm::WriteZRow(int row) {
    MopacGrid& g = StringGrid1;
    const size_t i = size_t(row - 1);
    auto cell = [](const std::string& v) { return v.empty() ? std::string(" ") : v; };
    g.SetCell(2, row, cell(ZM_B[i]));
    g.SetCell(4, row, cell(ZM_A[i]));
    g.SetCell(6, row, cell(ZM_T[i]));
    for (int k = 0; k < 3; ++k) g.SetCell(8 + k, row, cell(ZM_NABC[i][size_t(k)]));
}

void MopacForm::SetZMatrix() {
    // The second bound keeps WriteZRow inside the arrays when they hold fewer entries than the
    // grid has rows.
    for (int r = 1; r < StringGrid1.RowCount && size_t(r - 1) < ZM_B.size(); ++r) WriteZRow(r);
}

// ---- events --------------------------------------------------------------------------------------

void MopacForm::Clicked(CheckBoxCtl& box) {
    if (&box == &CheckBox1) CheckBox1Click();
}

void MopacForm::CheckBox1Click() {
    MopacGrid& g = StringGrid1;
    SceneState& sc = s_.Scene;
    if (CheckBox1.Checked) {
        if (g.AtomRows() < 3) {
            // The box was already checked when this handler ran, so a refusal has to take the mark
            // back.
            CheckBox1.Checked = false;
            s_.prompt().Message("The Z-matrix needs at least three atoms.");
            return;
        }
        s_.Gamess.ZMatrixInputReady = true;
        for (int k = 0; k < 3; ++k) {
            g.SetCell(2 + 2 * k, 0, kZMatrixHeaders[k]);
            g.SetCell(8 + k, 0, kReferenceHeaders[k]);
        }
        // The first three rows have fewer than three internal coordinates, so the flags of those
        // that do not exist are blanked. From row 4 on, the flags set in the Cartesian grid carry
        // over.
        g.SetCell(3, 1, " ");
        g.SetCell(5, 1, " ");
        g.SetCell(7, 1, " ");
        g.SetCell(3, 2, "1");
        g.SetCell(5, 2, " ");
        g.SetCell(7, 2, " ");
        g.SetCell(3, 3, "1");
        g.SetCell(5, 3, "1");
        g.SetCell(7, 3, " ");
        // The arrays must be computed before SetZMatrix copies them into the cells.
        MakeZMatrix();
        SetZMatrix();
        sc.ZMatrixConnectivityReady = true;
    } else {
        s_.Gamess.ZMatrixInputReady = false;
        // Going back reloads the Cartesian values from the model; edits made to the Z-matrix are
        // lost.
        FillCartesian();
        sc.ZMatrixConnectivityReady = false;
        Button6.EnableFor(false, kWaitsForConnectivityEdit);
    }
    s_.FormPaint();
}

void MopacForm::StringGrid1SelectCell(int col, int row) {
    MopacGrid& g = StringGrid1;
    // The header row has no atom behind it, and RowAtom would be indexed at -1.
    if (row < 1 || row >= g.RowCount) return;
    g.Col = col;
    g.Row = row;
    SceneState& sc = s_.Scene;
    sc.ZMatrixEditing = true;
    sc.GridPickCount = g.RowAtom[size_t(row - 1)];
    // A reference names a row; the mark goes on that row's atom. Text that
    // names no row marks nothing.
    auto atomOf = [&](int c) {
        const auto n = WholeNumber(g.Cell(c, row));
        // The cell names a row counted from 1, while the result is an atom index counted from 0,
        // or -1 for no mark. With RowAtom {0, 2} the text "2" gives atom 2.
        return n && *n >= 1 && *n <= g.AtomRows() ? g.RowAtom[size_t(*n - 1)] : -1;
    };
    sc.GridPickAtom1 = atomOf(8);
    sc.GridPickAtom2 = atomOf(9);
    sc.GridPickAtom3 = atomOf(10);
    s_.FormPaint();
}

void MopacForm::StringGrid1SetEditText(int col, int row, std::string text) {
    StringGrid1.SetCell(col, row, std::move(text));
    // Any edit of a reference column offers the recalculation, whether or not the new text is
    // valid; Button6Click checks that later.
    if (col >= 8 && CheckBox1.Checked) Button6.Enabled = true;
}

// Reads the typed references into refs, row by row and counted from 1, and returns false at the
// first bad one. Positions a row does not use stay 0. After a failure refs is only partly filled
// and must not be used.
bool MopacForm::ReadReferences(std::vector<std::array<int, 3>>& refs) const {
    const MopacGrid& g = StringGrid1;
    const int n = g.AtomRows();
    refs.assign(size_t(n), {0, 0, 0});
    auto read = [&](int row, int count) {
        for (int k = 0; k < count; ++k) {
            const auto v = WholeNumber(g.Cell(8 + k, row));
            // Rows count from 1, and only earlier rows can be references.
            if (!v || *v < 1 || *v >= row) return false;
            refs[size_t(row - 1)][size_t(k)] = *v;
        }
        return true;
    };
    if (n >= 2 && (!read(2, 1) || refs[1][0] != 1)) return false;
    if (n >= 3 && (!read(3, 2) || refs[2][0] == refs[2][1])) return false;
    // The three references of a row must differ, since an angle or a twist angle over a repeated
    // atom is undefined. Row 5 with 4, 2, 1 passes, while 4, 2, 4 is refused.
    for (int r = 4; r <= n; ++r) {
        if (!read(r, 3)) return false;
        const auto& v = refs[size_t(r - 1)];
        if (v[0] == v[1] || v[0] == v[2] || v[1] == v[2]) return false;
    }
    return true;
}

void MopacForm::Button6Click() {
    s_.Scene.ZMatrixEditing = false;
    std::vector<std::array<int, 3>> refs;
    const MopacGrid& g = StringGrid1;
    const int n = g.AtomRows();
    // With invalid references the arrays and the cells stay as they are, so the user can correct
    // the text; the next edit of a reference enables the button again.
    if (!CheckBox1.Checked || !ReadReferences(refs)) {
        s_.prompt().Message("Invalid connectivity for the Z-matrix.");
    } else {
        const Molecule& m = s_.Mol;
        std::vector<double> x, y, z;
        for (int r = 1; r <= n; ++r) {
            const size_t a = size_t(g.RowAtom[size_t(r - 1)]);
            x.push_back(m.AtomX[a]);
            y.push_back(m.AtomY[a]);
            z.push_back(m.AtomZ[a]);
        }
        // Row 1 has no references and is skipped. The geometry still comes from the model, so new
        // references describe the same structure, and values typed into the Z-matrix are
        // overwritten by SetZMatrix.
        for (int r = 2; r <= n; ++r) {
            const size_t i = size_t(r - 1);
            // Turns row numbers into vector indices. An unused reference becomes -1 in rows 2 and
            // 3, where the tests below keep it from being used.
            const int na = refs[i][0] - 1, nb = refs[i][1] - 1, nc = refs[i][2] - 1;
            ZM_B[i] = FormatFixed(ZDistance(x, y, z, int(i), na), 10, 5);
            ZM_NABC[i] = {IntToStr(refs[i][0]), "", ""};
            ZM_A[i] = ZM_T[i] = "";
            if (r >= 3) {
                ZM_A[i] = FormatFixed(ZAngle(x, y, z, int(i), na, nb), 12, 5);
                ZM_NABC[i][1] = IntToStr(refs[i][1]);
            }
            if (r >= 4) {
                // The atoms are passed from the far end of the chain, which does not matter: a
                // torsion angle is the same read from either end.
                ZM_T[i] = FormatFixed(ZTorsion(x, y, z, nc, nb, na, int(i)), 12, 5);
                ZM_NABC[i][2] = IntToStr(refs[i][2]);
            }
        }
        SetZMatrix();
    }
    Button6.EnableFor(false, kWaitsForConnectivityEdit);
    s_.FormPaint();
}

void MopacForm::Button3Click() {
    if (Form62) return;
    Button3.EnableFor(false, "Waits for the open keywords window to close.");
    Form62 = std::make_unique<MopacKeywordsForm>(*this);
    s_.ShowForm("Form62");
}

void MopacForm::ReleaseKeywordsForm() {
    // FormClose enables the owner's button, so it has to run before the object is destroyed.
    if (Form62 && !Form62->Closed) Form62->FormClose();
    Form62.reset();
}

void MopacForm::Button4Click() {
    const std::string path =
        SaveFileNameAskingOverwrite(s_.prompt(), "Save As MOPAC input file", "MOPAC input file ( *.dat )|*.dat",
                                    InFolder(s_.Set.MOPACBase, Edit4.Text), "dat");
    // An empty path means that no file was chosen.
    if (path.empty()) return;
    std::string why;
    // The deck is composed only after a path is known, and a bad cell stops here before the chosen
    // file is touched.
    if (!MakeMOPACInput(why)) return s_.prompt().Message(why);
    if (!SaveLines(path, s)) s_.prompt().Message("Warning: Cannot write file : " + path);
}

void MopacForm::Button1Click() {
    const std::string base = Trim(Edit4.Text);
    if (base.empty()) return s_.prompt().Message("Please specify the base file name.");
    if (StringGrid1.AtomRows() < 1) return;
    // The program is looked up again because the settings may have changed since FormCreate set
    // the button.
    const std::string exe = MopacExecutable(s_.Set);
    if (exe.empty())
        return s_.prompt().Message("The MOPAC executable \"" + s_.Set.MOPACExeName + "\" was not found in " +
                                   s_.Set.MOPACBase + " nor on the search path.");
    RunJob(base);
}

// Writes the deck and the script into the job folder and starts the script, waiting or detached as
// the radio group says. A refused deck or script leaves the window open for correction; once a
// start has been tried, the window closes, even if the start failed.
void MopacForm::RunJob(const std::string& base) {
    // Everything is composed and checked before any file is written.
    std::string why;
    if (!MakeMOPACInput(why)) return s_.prompt().Message(why);
    const fs::path folder = JobFolder(s_, JobProgram::MOPAC);
    const std::string exe = MopacExecutable(s_.Set);
    MopacScript script = MakeMopacScript(folder, exe, s_.Set.MOPACExeName, base);
    if (!script.Refusal.empty()) {
        s_.log.Add(script.Refusal);
        return s_.prompt().Message(script.Refusal);
    }
    // Greyed before anything is started, because events served during the wait could otherwise
    // launch a second job.
    Button1.EnableFor(false, kWaitsForMopacJob);
    JobScripts files;
    files.Folder = folder;
    // The deck has to be stored under its name before s is reused for the lines of the script.
    files.Files.push_back({"Vexil.dat", s, false});
    s = std::move(script.Lines);
    files.Files.push_back({"Vexil.sh", s, true});
    if (!WriteJobScripts(files, why)) {
        s_.log.Add(why);
        s_.prompt().Message(why);
        // Nothing was started, so the button is given back and the window stays open for another
        // try.
        Button1.Enabled = true;
        return;
    }
    const std::string scriptPath = (folder / "Vexil.sh").string();
    if (RadioGroup1.ItemIndex == 0) {
        // Close is blocked as well for the length of the wait; FormClose would refuse it anyway
        // while JobRunning is set.
        Button2.EnableFor(false, kWaitsForMopacJob);
        s_.Outside.MopacOptGeometryMode = true;
        // The reader takes its file from CurrentFileName, so the names in use are remembered here
        // and put back after the load.
        const std::string kept = s_.Load.CurrentFileName;
        const std::string keptCaption = s_.Load.MainCaption, keptCaptionPath = s_.Load.CaptionFileName;
        s_.log.Add("*** MOPAC has started. ***");
        s_.log.Add(JobFilesLine(folder));
        JobRunning = true;
        if (JobStarted) JobStarted();
        // The callback serves window events during the wait, so other handlers of this form can
        // run before this call returns. It captures this, which is why the form must not be
        // released meanwhile.
        const ProcessResult r =
            RunAndWait("/bin/bash", {NameArgument(scriptPath)}, folder.string(), [this] { s_.windows().ProcessEvents(); });
        // Must be cleared before the FormClose at the end, which refuses to close while it is set.
        JobRunning = false;
        if (!r.started) {
            LogStartFailure(s_.log, r);
        } else {
            s_.log.Add("... finished.");
            const fs::path out = folder / "Vexil.out";
            std::string text;
            const bool present = FileExists(out) && ReadWholeFile(out, text);
            // Without an output file the verdict is left at its default and not consulted; the
            // test below needs both a present file and an abnormal end.
            const MopacVerdict v = present ? JudgeMopacOutput(text) : MopacVerdict{};
            if (present && !v.Normal) {
                // MOPAC ends with "== MOPAC DONE ==" after most errors too,
                // leaving the input geometry in its output: nothing is loaded.
                s_.log.Add("*** Calculation was abnormally terminated. ***");
                std::string shown = "*** Calculation was abnormally terminated. ***";
                for (const std::string& m : v.Messages) {
                    s_.log.Add(m);
                    shown += "\r\n" + m;
                }
                s_.prompt().Message(shown);
            } else {
                // A missing output is reported by the reader.
                s_.Load.CurrentFileName = out.string();
                LoadMOPACOutput4OptGeometry(s_);
            }
            // The caption and the current file go on naming the structure
            // file the deck was made from.
            s_.Load.MainCaption = keptCaption;
            s_.Load.CaptionFileName = keptCaptionPath;
        }
        // Restored on every path, also when the start failed or the output was rejected.
        s_.Load.CurrentFileName = kept;
        Button2.Enabled = true;
        s_.FormPaint();
    } else {
        // A detached job is not followed up: its output is neither judged nor loaded here.
        const ProcessResult r = StartDetached("/bin/bash", {NameArgument(scriptPath)}, folder.string());
        if (!r.started) LogStartFailure(s_.log, r);
        else s_.log.Add(JobFilesLine(folder));
    }
    Button1.Enabled = true;
    FormClose();
}

void MopacForm::Button2Click() { FormClose(); }

// Returns false only while a job is being waited for. Otherwise it runs the close steps once;
// later calls return true without repeating them.
bool MopacForm::FormClose() {
    if (Closed) return true;
    if (JobRunning) {
        s_.log.Add("The MOPAC job is still running; the window closes when it has ended.");
        return false;
    }
    Closed = true;
    s_.Menu.SetEnabled("MOPAC", true);
    EndZMatrixEditing(s_);
    // The keywords window refers back to this form, so it must go no later than its owner.
    ReleaseKeywordsForm();
    return true;
}

void MopacForm::UserEdit(EditCtl& edit, std::string text) { edit.Text = std::move(text); }
void MopacForm::UserEdit(MemoCtl& memo, StringList lines) { memo.Lines = std::move(lines); }
void MopacForm::UserCheck(RadioButtonCtl& radio) { radio.Checked = true; }
void MopacForm::UserClick(RadioGroupCtl& group, int index) { group.ItemIndex = index; }

void MopacForm::Click(ButtonCtl& button) {
    // Greyed buttons do nothing, which is what makes the disabling in RunJob and Button3Click
    // effective.
    if (!button.Enabled) return;
    if (&button == &Button1) Button1Click();
    else if (&button == &Button2) Button2Click();
    else if (&button == &Button3) Button3Click();
    else if (&button == &Button4) Button4Click();
    else if (&button == &Button6) Button6Click();
}

// ---- opening and release --------------------------------------------------------------------------

void MOPACClick(Session& s) {
    // Only one MOPAC window exists at a time; the menu item stays disabled until FormClose enables
    // it again.
    if (s.Outside.Form61) return;
    auto form = std::make_shared<MopacForm>(s);
    form->FormCreate(96);
    s.Outside.Form61 = form;
    form->Fill();
    s.Menu.SetEnabled("MOPAC", false);
    s.ShowForm("Form61");
}

void ReleaseMopacForm(Session& s) {
    std::shared_ptr<MopacForm> f = s.Outside.Form61;
    if (!f) return;
    // While a job is being waited for, FormClose refuses and the form stays in place, because
    // RunJob is still executing inside it. The caller has to release it again later.
    if (!f->Closed && !f->FormClose()) return;
    s.Outside.Form61.reset();
}

}  // namespace vx
