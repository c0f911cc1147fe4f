#pragma once
// "Z-Matrix and Relaxed PES Scan Options" (TForm86) as plain state, owned by
// the GAMESS options dialog (s.Gamess.Form86) and opened by its "PES Scan"
// (GamessOptionsForm::Button5Click, Firefly only, two atoms or more). The
// grid holds the Z-matrix built from the model (gamess/ZMatrix.h); the user
// may change the values and the reference atoms, see the selected row's
// atoms boxed in the main view, choose the internal coordinate(s) to scan,
// and "Apply": the Z-matrix lines of $DATA (s.Gamess.ZMatrixLines), NZVAR
// (ZMatrixText), the $SURF group (ZMatrixLines2), and in the dialog RUNTYP
// "RSURFACE", IFREEZ on the scanned coordinates and METHOD "GDIIS". The deck
// composer uses them while ZMatrixInputReady is set, which every close of
// the window clears.
//
// Grid: row r describes atom r; columns 0 atom number, 1 element, 2 NA,
// 3 bond, 4 NB, 5 angle, 6 NC, 7 torsion. Internal coordinates are numbered
// row by row: row 2's bond is 1, row 3's bond and angle 2 and 3, row r >= 4
// has 3r - 8, 3r - 7 and 3r - 6.
#include <array>
#include <string>
#include <vector>

#include "common/Text.h"
#include "gamess/FormControls.h"

namespace vx {

struct Session;
class GamessOptionsForm;

// The string grid: Cells[row][column], one fixed row (the header) and one
// fixed column (the atom numbers).
struct ZMatrixGrid {
    static constexpr int ColCount = 8;
    static constexpr std::array<int, ColCount> ColWidths = {32, 29, 30, 62, 30, 70, 27, 71};
    int RowCount = 2;
    int DefaultRowHeight = 18;
    int Col = 1, Row = 1;  // the selected cell
    std::vector<std::array<std::string, ColCount>> Cells = std::vector<std::array<std::string, ColCount>>(2);

    // The text of a cell; empty outside the grid.
    const std::string& Cell(int col, int row) const;
    // Writes a cell; nothing outside the grid.
    void SetCell(int col, int row, std::string text);
    void SetRowCount(int rows);
};

class ZMatrixForm : public FormEvents {
public:
    static constexpr int DesignWidth = 396;
    static constexpr int DesignHeight = 560;

    explicit ZMatrixForm(Session& s);
    ZMatrixForm(const ZMatrixForm&) = delete;
    ZMatrixForm& operator=(const ZMatrixForm&) = delete;

    // ---- the Z-matrix --------------------------------------------------------------
    // Per atom (index = atom number - 1): bond ("%10.5f"), angle and torsion
    // ("%12.5f") texts and the reference numbers NA, NB, NC as decimal text;
    // empty where the atom has none.
    StringList ZM_B, ZM_A, ZM_T;
    std::vector<std::array<std::string, 3>> ZM_NABC;

    void MakeZMatrix_2();  // two atoms
    void MakeZMatrix();    // three atoms or more: the nearest-neighbour rule
    void SetZMatrix_2();   // the arrays into the grid, two atoms
    void SetZMatrix();     // the arrays into the grid
    // The grid from the lines of an earlier "Apply", by their columns
    // (1-5 symbol, 6-11 NA, 12-26 bond, 27-32 NB, 33-47 angle, 48-53 NC,
    // 54-68 torsion, each trimmed), one line per row from row 1; the per-atom
    // arrays are sized, ready for "Redefine Connectivity".
    void FillFromLines(const StringList& lines);

    // ---- events ----------------------------------------------------------------------
    // The screen's pixels per inch: the grid's row height.
    void FormCreate(double pixelsPerInch);
    // A cell selected: the row's atom and references marked in the view, the
    // number of the internal coordinate under the cell shown.
    void StringGrid1SelectCell(int col, int row);
    // A cell edited by the user; an edited value (not a reference) enables
    // "Redefine Connectivity".
    void StringGrid1SetEditText(int col, int row, std::string text);
    void Button1Click();  // "Redefine Connectivity": the values again from the references
    void Button2Click();  // "Apply"
    void Button3Click();  // "Cancel": the scan choices and the dialog's run type reset, then close
    void CheckBox2Click();  // "Set the 2nd variable."
    // Every close: the dialog's "PES Scan" and "Execute Calculation" back,
    // the marks, labels and ZMatrixInputReady off. The dialog then frees the
    // form (ReleaseZMatrixForm).
    void FormClose();
    bool Closed = false;

    // FormEvents.
    void UserEdit(EditCtl& edit, std::string text) override;
    void UserEdit(MemoCtl& memo, StringList lines) override;
    void UserCheck(RadioButtonCtl& radio) override;
    void UserClick(RadioGroupCtl& group, int index) override;
    void Click(ButtonCtl& button) override;

    // ---- window and controls ------------------------------------------------------------
    std::string Caption = "Z-Matrix and Relaxed PES Scan Options";
    int Color = kColorDefault;
    ZMatrixGrid StringGrid1;
    LabelCtl Label3;    // "Selected Internal Coordinate # "
    EditCtl Edit1;      // the selected coordinate's number
    ButtonCtl Button1;  // "Redefine Connectivity"
    ButtonCtl Button2;  // "Apply"
    ButtonCtl Button3;  // "Cancel"
    // Box " $SURF ".
    ComboBoxCtl ComboBox3;  // Var_1
    ComboBoxCtl ComboBox1;  // NDISP1
    EditCtl Edit2;          // DISP1
    EditCtl Edit4;          // ORIG1
    CheckBoxCtl CheckBox2;  // "Set the 2nd variable."
    ComboBoxCtl ComboBox4;  // Var_2
    ComboBoxCtl ComboBox2;  // NDISP2
    EditCtl Edit3;          // DISP2
    EditCtl Edit5;          // ORIG2
    LabelCtl Label12;       // the note on what is set automatically

    // Every control but the grid in window order, with its box (" $SURF "
    // or ""). The window builds itself from this.
    const std::vector<ControlEntry>& Controls() const { return controls_; }

protected:
    void Clicked(CheckBoxCtl& box) override;
    void Changed(ComboBoxCtl& box) override;

private:
    GamessOptionsForm* Dialog() const;
    int AtomRows() const { return StringGrid1.RowCount - 1; }
    void SizeArrays(int atoms);
    void WriteRow(int row);  // columns 2 to 7 of one row from the arrays

    Session& s_;
    std::vector<ControlEntry> controls_;
};

// Runs the Z-matrix window's close handler (when it has not run yet) and
// frees it; the options dialog does this when it goes.
void ReleaseZMatrixForm(Session& s);

// What closing a Z-matrix table (this window's or the MOPAC window's) ends
// in the main view: the row marks, the atom numbers with their menu check,
// and the ready Z-matrix input and connectivity.
void EndZMatrixEditing(Session& s);

}  // namespace vx
