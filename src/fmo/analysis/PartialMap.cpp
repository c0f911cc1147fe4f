/*
 * Keeps a rectangular cut-out of the pair map: a range of column units against a range of row
 * units, held 0-based in code and shown 1-based in four boxes. A box change or new data leads to
 * Update, which asks the full map for a grid key over these ranges and fills this form's own band
 * grid. Picture then pairs that grid with the colours and pitch for painting or saving. Quantity,
 * levels and threshold come from the full map's key, so without that map the grid stays as it was.
 */
#include "fmo/analysis/PartialMap.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/IniFile.h"
#include "common/Text.h"
#include "fmo/analysis/FmoAnalysis.h"
#include "fmo/analysis/PiedaChart.h"
#include "session/Session.h"

namespace vx {

// Gives the map only while its chart exists too, because KeyFor reads the chart's boxes as well as
// the map's.
PairMapForm* PartialMapForm::Map() const {
    const bool pa = Kind == AnalysisKind::PartitionAnalysis;
    PiedaChartForm* chart = Chart();
    PairMapForm* map = (pa ? ses_.Fmo.Form160 : ses_.Fmo.Form118).get();
    return chart && map ? map : nullptr;
}

PiedaChartForm* PartialMapForm::Chart() const {
    return (Kind == AnalysisKind::PartitionAnalysis ? ses_.Fmo.Form159 : ses_.Fmo.Form110).get();
}

void PartialMapForm::FormCreate() {
    N = std::max(ses_.FmoData.Units(Kind), 0);
    ComboBox[1] = ComboBox[3] = "1";
    ComboBox[2] = ComboBox[4] = IntToStr(std::max(N, 1));
    ps = 4;
    pw = 3;
    FromF_x = FromF_y = 0;
    ToF_x = ToF_y = std::max(N - 1, 0);
    Resize();
}

void PartialMapForm::Resize() {
    CW_x = (ToF_x - FromF_x + 1) * ps;
    CW_y = (ToF_y - FromF_y + 1) * ps;
}

// The comparison with the other bound is strict, so From and To cannot be made equal here. With 3
// to 7 shown, a From box takes 1 to 6 and a To box takes 4 to N.
bool PartialMapForm::ComboBoxTakes(int box, const std::string& text) const {
    if (box < 1 || box > 4) return false;
    const bool columns = box <= 2, isFrom = box % 2 == 1;
    // The other bound as the boxes show it.
    const int other = (isFrom ? (columns ? ToF_x : ToF_y) : (columns ? FromF_x : FromF_y)) + 1;
    int v = 0;
    return TryStrToInt(Trim(text), v) && v >= 1 && v <= N && (isFrom ? v < other : v > other);
}

void PartialMapForm::ComboBoxChange(int box, const std::string& text) {
    if (box < 1 || box > 4) return;
    const bool columns = box <= 2;
    int& from = columns ? FromF_x : FromF_y;
    int& to = columns ? ToF_x : ToF_y;
    const bool isFrom = box % 2 == 1;
    // The other bound as the boxes show it.
    const int other = (isFrom ? to : from) + 1;
    if (!ComboBoxTakes(box, text)) {
        // Set back: a From box to To - 1, a To box to From + 1 (no item
        // outside 1 .. N is chosen).
        const int back = isFrom ? other - 1 : other + 1;
        // Only the text changes on a refusal; the range and the grid stay. With 3 to 7 shown,
        // typing 9 into From leaves "6" in the box while the range still starts at 3.
        ComboBox[size_t(box)] = back >= 1 && back <= N ? IntToStr(back) : std::string();
        return;
    }
    const int v = StrToIntDef(Trim(text), 0);
    ComboBox[size_t(box)] = IntToStr(v);
    (isFrom ? from : to) = v - 1;
    Resize();
    Update();
    if (Invalidate) Invalidate();
    // The full map's picture can outline the extract, so it is repainted when the range moves.
    if (PairMapForm* m = Map(); m && m->Invalidate) m->Invalidate();
}

void PartialMapForm::ScrollBar1Change(int position) {
    if (!ScrollBar1.SetPosition(position)) return;
    // The pitch is not part of the grid key, so a repaint is enough and no bands are recomputed.
    ps = ScrollBar1.Position;
    pw = ps - 1;
    Resize();
    Edit1 = IntToStr(ps);
    if (Invalidate) Invalidate();
}

void PartialMapForm::Update() {
    const int n = std::max(ses_.FmoData.Units(Kind), 0);
    // Ranges left from an output with more fragments are held inside this one's.
    if (n != N) {
        N = n;
        auto hold = [&](int& from, int& to, int a, int b) {
            // The upper bound is clamped first because the lower one is then held against it. A
            // range of 41 to 60 on data with 50 units becomes 41 to 50.
            to = std::clamp(to, 0, std::max(n - 1, 0));
            from = std::clamp(from, 0, to);
            ComboBox[size_t(a)] = IntToStr(from + 1);
            ComboBox[size_t(b)] = IntToStr(to + 1);
        };
        hold(FromF_x, ToF_x, 1, 2);
        hold(FromF_y, ToF_y, 3, 4);
        Resize();
    }
    if (!Map()) return;
    BandGridKey k = Map()->KeyFor(FromF_x, ToF_x, FromF_y, ToF_y);
    // The clamped range of empty data is still 0 to 0, which would be one cell; an end of -1 makes
    // it empty.
    if (n == 0) k.ToX = k.ToY = -1;
    UpdateBandGrid(k, ses_.FmoData, Grid);
}

MapPicture PartialMapForm::Picture() const {
    MapPicture p;
    p.Grid = &Grid;
    p.Colors = BandColors(ses_.Fmo.Colors);
    p.ps = ps;
    p.EdgeLines = !Map() || Map()->Quantity() != MapQuantity::DeltaQ;
    return p;
}

std::string PartialMapForm::ProposedName() const {
    const std::string pieda = Chart() ? Chart()->OutputName() : std::string();
    // The ranges the picture shows (a box set back after a refused choice
    // may show another number).
    return pieda + "_C" + IntToStr(FromF_x + 1) + "-" + IntToStr(ToF_x + 1) + "_R" + IntToStr(FromF_y + 1) + "-" +
           IntToStr(ToF_y + 1);
}

void PartialMapForm::Button1Click() {
    Session& s = ses_;
    const bool png = RadioGroup1 == 0;
    const std::string name =
        png ? s.prompt().SaveFileName("Save As PNG", "PNG file ( *.png )|*.png", ProposedName(), "png")
            : s.prompt().SaveFileName("Save As Bitmap", "Bitmap file ( *.bmp )|*.bmp", ProposedName(), "bmp");
    if (name.empty()) return;
    std::error_code ec;
    if (std::filesystem::exists(name, ec) &&
        s.prompt().Ask(std::filesystem::path(name).filename().string() + " already exists. Overwrite?") != Answer::Yes)
        return;
    // The data or the map's boxes may have changed since the last repaint, so the grid is
    // refreshed before it is written.
    Update();
    if (!SavePicture) {
        s.log.Add("The picture of the extract can be saved only from its window; nothing is written.");
        return;
    }
    if (!SavePicture(name, png)) s.prompt().Message("Warning: Cannot write file : " + name);
}

void PartialMapForm::FormClose() {
    Visible = false;
    // Unchecks the full map's box for the extract so that it agrees with the hidden window. The
    // form itself lives on, and its place is saved only in FormDestroy.
    if (PairMapForm* m = Map()) m->SetCheck(8, false);
}

void PartialMapForm::FormDestroy() {
    IniFile& winPos = ses_.Ini("WinPos.ini");
    const bool pa = Kind == AnalysisKind::PartitionAnalysis;
    const std::string section = pa ? "Form162" : "Form127", key = pa ? "F162_" : "F127_";
    winPos.BeginUpdate();
    winPos.WriteInteger(section, key + "T", Top);
    winPos.WriteInteger(section, key + "L", Left);
    winPos.WriteInteger(section, key + "W", Width);
    winPos.WriteInteger(section, key + "H", Height);
    winPos.EndUpdate();
    Closed = true;
}

}  // namespace vx
