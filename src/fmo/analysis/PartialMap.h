#pragma once
// The partially extracted map (TForm127, "Partially Extracted 2D Map of FMO
// Fragment Interaction"): a range of column fragments against a range of row
// fragments, coloured as the full map and the chart choose, at a pitch of its
// own, saved as a PNG or bitmap picture.
#include <functional>
#include <string>

#include "fmo/analysis/PairMap.h"

namespace vx {

struct Session;

struct PartialMapState {
    AnalysisKind Kind = AnalysisKind::Pieda;  // the PIEDA extract (Form127) or the segments' (Form162)
    int FromF_x = 0, ToF_x = 0, FromF_y = 0, ToF_y = 0;
    int ps = 4, pw = 3, CW_x = 0, CW_y = 0;
    int N = 0;  // the items "1" .. "N" of the four boxes
    // ComboBox1 .. ComboBox4 (index 0 unused): the text shown in each.
    std::array<std::string, 5> ComboBox{};
    ScrollBarCtl ScrollBar1{2, 50, 5, true, "5"};
    std::string Edit1 = "5";
    int RadioGroup1 = 0;  // "PNG", "Bitmap"
    std::string Caption = "Partially Extracted 2D Map of FMO Fragment Interaction";
    int Top = 310, Left = 659, Width = 536, Height = 558;
    bool Visible = false, Closed = false;
    BandGrid Grid;
};

class PartialMapForm : public PartialMapState {
public:
    explicit PartialMapForm(Session& s, AnalysisKind kind = AnalysisKind::Pieda) : ses_(s) {
        Kind = kind;
        if (kind == AnalysisKind::PartitionAnalysis)
            Caption = "Partially Extracted 2D Map of FMO Partition Analysiis";
    }
    // The full map and chart of its set (null when not open).
    PairMapForm* Map() const;
    PiedaChartForm* Chart() const;

    void FormCreate();
    // The text typed or chosen into box 1 .. 4; a From not below its To is
    // set back, a number outside 1 .. N likewise.
    void ComboBoxChange(int box, const std::string& text);
    // Whether box 1 .. 4 takes `text` as it is (ComboBoxChange would not set
    // it back).
    bool ComboBoxTakes(int box, const std::string& text) const;
    void ScrollBar1Change(int position);
    // "Save As": the proposed name, the dialog, the overwrite question, then
    // the picture written by SavePicture.
    void Button1Click();
    void FormClose();
    void FormDestroy();

    // The band grid of the extract brought up to date (ranges kept inside
    // the data), and its picture.
    void Update();
    MapPicture Picture() const;
    // The proposed file name: "<PIEDA>_C<a>-<b>_R<c>-<d>" of the ranges shown.
    std::string ProposedName() const;

    // The Qt side: the picture painted off screen and written; its repaint.
    std::function<bool(const std::string& file, bool png)> SavePicture;
    std::function<void()> Invalidate;

private:
    void Resize();
    Session& ses_;
};

}  // namespace vx
