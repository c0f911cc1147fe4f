#pragma once
// Calculations > "MOPAC": the MOPAC window (TForm61) as plain state. It turns
// the current molecule into a MOPAC deck (keywords, title, other information,
// the geometry in Cartesian or Z-matrix form with its optimisation flags,
// optional symmetry and reaction path lines), saves the deck anywhere, or
// runs MOPAC on it through "Vexil.sh" in the job folder (inputs/MopacJob.h)
// and reads the optimised geometry back.
//
// The geometry grid has a header row and one row per atom that goes into the
// deck; dummy atoms "Du" stay out of it, so row r describes the model's atom
// RowAtom[r - 1] (column 0 shows that atom's own number). In the Z-matrix form
// the reference columns NA, NB, NC count rows, as MOPAC counts the deck's
// atoms. A selected row marks its atom and its reference atoms in the main
// view (s.Scene.ZMatrixEditing, GridPickCount, GridPickAtom1..3).
//
// The form lives in s.Outside.Form61 from MOPACClick until it closes; its
// custom keyword window (TForm62) is owned by it and goes with it.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Text.h"
#include "gamess/FormControls.h"

namespace vx {

struct Session;
class MopacForm;

// The geometry grid: Cells[row][column], row 0 the header.
struct MopacGrid {
    static constexpr int ColCount = 11;
    static constexpr std::array<int, ColCount> ColWidths = {32, 30, 78, 22, 78, 22, 78, 22, 34, 34, 34};
    int RowCount = 1;
    int DefaultRowHeight = 18;
    int Col = 1, Row = 1;  // the selected cell
    std::vector<std::array<std::string, ColCount>> Cells = std::vector<std::array<std::string, ColCount>>(1);
    std::vector<int> RowAtom;  // row r (from 1): the model's atom index (from 0) at RowAtom[r - 1]

    // The text of a cell; empty outside the grid.
    const std::string& Cell(int col, int row) const;
    // Writes a cell; nothing outside the grid.
    void SetCell(int col, int row, std::string text);
    void SetRowCount(int rows);
    int AtomRows() const { return RowCount - 1; }
};

// "MOPAC Custom Keywords" (TForm62): the twenty keyword sets of the settings;
// choosing one puts it into the MOPAC window's keyword line.
class MopacKeywordsForm : public FormEvents {
public:
    static constexpr int SetCount = 20;
    explicit MopacKeywordsForm(MopacForm& owner);

    // Item k (from 0): the keyword line := set k + 1 as it was at opening.
    void RadioGroup1Click(int k);
    // Enables the MOPAC window's "Custom Keywords" again.
    void FormClose();
    bool Closed = false;

    void UserEdit(EditCtl& edit, std::string text) override { edit.Text = std::move(text); }
    void UserEdit(MemoCtl& memo, StringList lines) override { memo.Lines = std::move(lines); }
    void UserCheck(RadioButtonCtl& radio) override { radio.Checked = true; }
    void UserClick(RadioGroupCtl& group, int index) override;
    void Click(ButtonCtl&) override {}

    std::string Caption = "MOPAC Custom Keywords";
    LabelCtl Label1;        // "Please edit "
    LabelCtl Label2;        // "Vexil.ini " (bold red)
    LabelCtl Label3;        // "to define your own custom keywords."
    RadioGroupCtl RadioGroup1;  // the twenty sets

    const std::vector<ControlEntry>& Controls() const { return controls_; }

protected:
    void Clicked(CheckBoxCtl&) override {}
    void Changed(ComboBoxCtl&) override {}

private:
    MopacForm& owner_;
    std::vector<ControlEntry> controls_;
};

class MopacForm : public FormEvents {
public:
    explicit MopacForm(Session& s);
    ~MopacForm() override;
    MopacForm(const MopacForm&) = delete;
    MopacForm& operator=(const MopacForm&) = delete;

    // ---- opening ---------------------------------------------------------------------
    // The row height from the screen's pixels per inch; "Execute Calculation"
    // enabled when the executable exists and atoms are loaded.
    void FormCreate(double pixelsPerInch);
    // The keyword, title, other-information and base-name lines, the grid in
    // the Cartesian form, the caption, and the numeric labels switched on.
    void Fill();
    // The grid's rows from the model (Cartesian form, every flag "1").
    void FillCartesian();

    // ---- the deck --------------------------------------------------------------------
    // The work list: the deck, then the job script.
    StringList s;
    // Clears `s` and fills it with the deck from the controls. A number cell
    // that reads as no number leaves `s` empty and names the cell in `why`.
    bool MakeMOPACInput(std::string& why);

    // ---- the Z-matrix ------------------------------------------------------------------
    // Per grid row (index = row - 1): bond ("%10.5f"), angle and dihedral
    // ("%12.5f") and the reference rows NA, NB, NC as decimal text; empty
    // where the row has none.
    StringList ZM_B, ZM_A, ZM_T;
    std::vector<std::array<std::string, 3>> ZM_NABC;
    void MakeZMatrix();  // the nearest-neighbour rule (gamess/ZMatrix.h)
    void SetZMatrix();   // the tables into the grid

    // ---- events ----------------------------------------------------------------------
    void CheckBox1Click();  // "Z-Matrix" ticked or cleared
    void StringGrid1SelectCell(int col, int row);
    void StringGrid1SetEditText(int col, int row, std::string text);
    void Button6Click();  // "Redefine Connectivity"
    void Button3Click();  // "Custom Keywords"
    void Button4Click();  // "Save As MOPAC Input"
    void Button1Click();  // "Execute Calculation"
    void Button2Click();  // "Close"
    // The close steps; refused (false) while a job runs.
    bool FormClose();
    bool Closed = false;
    bool JobRunning = false;
    // Called when a child-process job has started, before the wait: the
    // window shows its buttons' state for the time of the job.
    std::function<void()> JobStarted;

    // FormEvents.
    void UserEdit(EditCtl& edit, std::string text) override;
    void UserEdit(MemoCtl& memo, StringList lines) override;
    void UserCheck(RadioButtonCtl& radio) override;
    void UserClick(RadioGroupCtl& group, int index) override;
    void Click(ButtonCtl& button) override;

    // ---- window and controls ---------------------------------------------------------
    std::string Caption = "MOPAC Input Options";
    EditCtl Edit1;          // "Keywords"
    EditCtl Edit2;          // "Title"
    EditCtl Edit3;          // "Other Info."
    CheckBoxCtl CheckBox1;  // "Z-Matrix"
    ButtonCtl Button6;      // "Redefine Connectivity"
    ButtonCtl Button3;      // "Custom Keywords"
    MopacGrid StringGrid1;  // "Geometry"
    MemoCtl Memo1;          // "Symmetry Data"
    MemoCtl Memo2;          // "Reaction Path"
    EditCtl Edit4;          // "Base File Name : "
    ButtonCtl Button4;      // "Save As MOPAC Input"
    RadioGroupCtl RadioGroup1;  // " Run MOPAC "
    ButtonCtl Button1;      // "Execute Calculation"
    ButtonCtl Button2;      // "Close"

    // The custom keyword window while it is open.
    std::unique_ptr<MopacKeywordsForm> Form62;
    void ReleaseKeywordsForm();

    // Every control but the grid in window order; the window builds itself from this.
    const std::vector<ControlEntry>& Controls() const { return controls_; }
    Session& session() { return s_; }

protected:
    void Clicked(CheckBoxCtl& box) override;
    void Changed(ComboBoxCtl&) override {}

private:
    void WriteZRow(int row);
    // The reference rows of the grid checked for "Redefine Connectivity";
    // false at the first row that fails.
    bool ReadReferences(std::vector<std::array<int, 3>>& refs) const;
    void RunJob(const std::string& base);

    Session& s_;
    std::vector<ControlEntry> controls_;
};

// Calculations > "MOPAC" (TMainForm.MOPACClick): makes and fills the window's
// form, disables the item and asks for the window "Form61".
void MOPACClick(Session& s);

// Runs the form's close steps when they have not run and frees it (with its
// custom keyword window); refused while its job runs.
void ReleaseMopacForm(Session& s);

}  // namespace vx
