/*
 * Holds the state behind the probe placement window and turns it into a set of input files.
 * OpenProbeWindow checks the surface, builds a form, runs Open to copy the vertices into
 * s.Nbo.PAASaved*, then stores the form in its role's slot. The handlers change the form's fields
 * and put what the main view draws into s.Scene. Button1Click collects the symbol and points,
 * computed from the saved vertices, and hands them to the role's writer. Both roles share one
 * saved copy and the same drawing flags, so closing either form restores the vertices and clears
 * the marks.
 */
#include "nbo/ProbePlacement.h"

#include <algorithm>
#include <cmath>

#include "model/Rebuild.h"
#include "nbo/NboState.h"
#include "nbo/ProbeInputs.h"
#include "session/Session.h"

namespace vx {

namespace {

// Position is the bar's raw integer and Text is the value it stands for: 160 reads "1.60" in
// hundredths, the label size 5 reads "0.5" in tenths, and the two point counts read as they are.
// ScrollBarChange must keep the same scales.
struct ProbePlacementBarRow {
    int Min, Max, Position;
    const char* Box;
    const char* Text;
    const char* Caption;
};

// Bars 1..12 as the window opens: range, position, the box beside and its text.
constexpr ProbePlacementBarRow kProbePlacementBars[ProbePlacementForm::kBars] = {
    {10, 1000, 160, "Edit4", "1.60", "Expansion Ratio of SES"},
    {-1000, 1000, 0, "Edit5", "0.00", "From X"},
    {-1000, 1000, 0, "Edit6", "0.00", "From Y"},
    {-1000, 1000, 200, "Edit7", "2.00", "From Z"},
    {-1000, 1000, 0, "Edit8", "0.00", "To X"},
    {-1000, 1000, 0, "Edit9", "0.00", "To Y"},
    {-1000, 1000, 400, "Edit10", "4.00", "To Z"},
    {3, 100, 10, "Edit11", "10", "Number of Point"},
    {100, 1000, 250, "Edit12", "2.50", "Max Expansion Ratio"},
    {3, 100, 10, "Edit13", "10", "Number of Point"},
    {1, 100, 100, "Edit19", "1.00", "Min Expansion Ratio"},
    {1, 20, 5, "Edit20", "0.5", "Label Size"},
};

// Typed point counts above this are refused: each point is a file.
constexpr int kProbePlacementMaxPoints = 10000;

// The order matches RadioGroup1 values 0 to 3; ProbeSymbol uses the button's value as the index
// here.
constexpr const char* kProbePlacementProbes[4] = {"He", "H", "Cl", "Br"};

// Bar 8 is the line's point count and bars 2 to 7 are its coordinates. ScrollBarChange handles bar
// 8 in an earlier branch, so there only the coordinates redraw the line.
bool ProbePlacementLineBar(int n) { return n >= 2 && n <= 8; }

// Gives a reference to the slot itself, so callers can assign or reset the form through it.
std::shared_ptr<ProbePlacementForm>& ProbePlacementSlot(Session& s, bool gaussian) {
    return gaussian ? s.Nbo.GaussianProbe : s.Nbo.FireflyProbe;
}

// A closed form can stay in its slot until it is released or replaced, so a filled slot alone does
// not mean an open window.
bool ProbePlacementOpen(const std::shared_ptr<ProbePlacementForm>& f) { return f && !f->Closed; }

}  // namespace

// Bars count from 1 and the table from 0. The index is not checked, so n must be within 1 to
// kBars.
const char* ProbePlacementForm::BoxName(int n) { return kProbePlacementBars[n - 1].Box; }
const char* ProbePlacementForm::BoxCaption(int n) { return kProbePlacementBars[n - 1].Caption; }

// The texts come straight from the table and no change handler runs, so building a form leaves the
// scene untouched. Open does the scene setup.
ProbePlacementForm::ProbePlacementForm(Session& s, bool gaussianRole) : IsGaussian_NBO(gaussianRole), s_(s) {
    for (int n = 1; n <= kBars; ++n) {
        const ProbePlacementBarRow& r = kProbePlacementBars[n - 1];
        ScrollBarCtl& b = Bar(n);
        b.Min = r.Min;
        b.Max = r.Max;
        b.Position = r.Position;
        b.Edit = r.Text;
    }
}

void ProbePlacementForm::Open() {
    StyleState& st = s_.Scene.Styles;
    NboState& nbo = s_.Nbo;
    const int count = std::max(st.PAAVertexCount, 0);
    // A second probe window keeps the copy the first one took: the shown
    // surface may be expanded by then.
    const bool otherOpen = ProbePlacementOpen(ProbePlacementSlot(s_, !IsGaussian_NBO));
    // The copy is also taken again when its length differs from the current vertex count, since it
    // then belongs to another surface.
    if (!otherOpen || nbo.PAASavedVertexX.size() != size_t(count)) {
        // Pads with zeros or cuts so that the copy has exactly `count` entries. FormClose compares
        // that length with PAAVertexCount before it restores anything.
        const auto copy = [count](const std::vector<double>& v) {
            std::vector<double> c(size_t(count), 0.0);
            std::copy_n(v.begin(), std::min(v.size(), c.size()), c.begin());
            return c;
        };
        nbo.PAASavedVertexX = copy(st.PAAVertexX);
        nbo.PAASavedVertexY = copy(st.PAAVertexY);
        nbo.PAASavedVertexZ = copy(st.PAAVertexZ);
    }
    // Item "k" sits at position k - 1, which is also the vertex's array index; ChosenVertex relies
    // on this order.
    ComboBox1Items.clear();
    for (int k = 1; k <= count; ++k) ComboBox1Items.push_back(IntToStr(k));
    ComboBox1Text = ComboBox1Items.empty() ? "" : ComboBox1Items.front();

    // The controls of the placements other than the first wait for theirs;
    // the bars of the expansion direction grey with their boxes.
    for (int n = 2; n <= 8; ++n) Bar(n).EnableFor(false, LineWhy);
    CheckBox2Enabled = false;
    CheckBox1Enabled = false;
    for (int n = 9; n <= 11; ++n) Bar(n).EnableFor(false, NormalWhy);
    Bar(12).EnableFor(CheckBox3, LabelSizeWhy);

    Tit1 = IsGaussian_NBO ? "*** NBO / Probe Atom Analysis " : "*** NEDA / Probe Atom Analysis ";
    Tit2 = " at point #";
    Edit3 = Tit1 + "(Type 1)" + Tit2;

    // The first normal line ends two normal vectors out from vertex 1. The checks keep element 0
    // from being read out of an empty array.
    if (count > 0 && !st.PAAVertexX.empty() && !st.MsmsNormalX.empty() && !st.PAAVertexY.empty() &&
        !st.MsmsNormalY.empty() && !st.PAAVertexZ.empty() && !st.MsmsNormalZ.empty()) {
        st.PAALineX = st.PAAVertexX[0] + 2.0 * st.MsmsNormalX[0];
        st.PAALineY = st.PAAVertexY[0] + 2.0 * st.MsmsNormalY[0];
        st.PAALineZ = st.PAAVertexZ[0] + 2.0 * st.MsmsNormalZ[0];
    }
    st.PAALineIndex = 0;
    s_.Scene.PAAThreshold = 0.5;

    // Taken from the saved copy, so a surface already expanded through the other window does not
    // shift the centroid.
    const ProbePoint c = VertexCentroid(nbo.PAASavedVertexX, nbo.PAASavedVertexY, nbo.PAASavedVertexZ, count);
    origCX = c[0];
    origCY = c[1];
    origCZ = c[2];
}

// Each group of controls is enabled for just one placement type, and the matching line is switched
// on while the other goes off. The check box fields and scene flags are set directly, which leaves
// a single repaint at the end. The title is rebuilt as well, replacing typed text: index 2 gives
// "(Type 3) ".
void ProbePlacementForm::RadioGroup2Click(int index) {
    RadioGroup2 = std::clamp(index, 0, 2);
    StyleState& st = s_.Scene.Styles;
    const bool ses = RadioGroup2 == 0, normal = RadioGroup2 == 1, line = RadioGroup2 == 2;
    Bar(1).EnableFor(ses, SesWhy);
    Button2Enabled = ses;
    for (int n = 9; n <= 11; ++n) Bar(n).EnableFor(normal, NormalWhy);
    CheckBox1Enabled = normal;
    for (int n = 2; n <= 8; ++n) Bar(n).EnableFor(line, LineWhy);
    CheckBox2Enabled = line;
    CheckBox1 = normal;
    st.ShowPAAProbeLine1 = normal;
    CheckBox2 = line;
    st.ShowPAAProbeLine2 = line;
    Edit3 = Tit1 + "(Type " + IntToStr(RadioGroup2 + 1) + ") " + Tit2;
    s_.FormPaint();
}

// The range test must come first because Bar indexes its array without a check.
void ProbePlacementForm::MoveBar(int n, int position) {
    if (n < 1 || n > kBars) return;
    if (Bar(n).SetPosition(position)) ScrollBarChange(n);
}

// Turns the raw position into the box text and then updates what depends on it. Bar 9 at 250
// becomes 2.5 and moves the end of the normal line; bar 12 at 5 becomes a threshold of 0.5.
// Coordinate bars redraw the user's line only while "Show the Line" is checked.
void ProbePlacementForm::ScrollBarChange(int n) {
    if (n < 1 || n > kBars) return;
    ScrollBarCtl& b = Bar(n);
    if (n == 8 || n == 10) {
        b.Edit = IntToStr(b.Position);
    } else if (n == 12) {
        s_.Scene.PAAThreshold = b.Position / 10.0;
        b.Edit = FloatToStr(s_.Scene.PAAThreshold);
        s_.FormPaint();
    } else {
        b.Edit = FloatToStr(b.Position / 100.0);
        if (n == 9) NormalVectorDisplay();
        if (ProbePlacementLineBar(n) && CheckBox2) SetPAALine();
    }
}

// The bar's position stays where it was, so text and bar may differ. Calculations read the text,
// and the next move of the bar overwrites it.
void ProbePlacementForm::SetBox(int n, const std::string& text) {
    if (n >= 1 && n <= kBars) Bar(n).Edit = text;
}

// The bar's range does not limit typed text: 50 is accepted for a ratio whose bar ends at 10.00.
// Text that parses to an infinity or to no number is refused like unreadable text.
std::optional<double> ProbePlacementForm::BoxNumber(int n) {
    double v = 0;
    if (TryStrToFloat(Trim(Bar(n).Edit), v) && std::isfinite(v)) return v;
    s_.prompt().Message("\"" + std::string(BoxCaption(n)) + "\" takes a number (it reads \"" + Bar(n).Edit + "\").");
    return std::nullopt;
}

// The lower limit of 2 matters because the point functions divide by count - 1. The upper limit
// lies far above the bar's 100, so larger sets can be typed.
std::optional<int> ProbePlacementForm::BoxCount(int n) {
    if (const std::optional<int> v = RangedInt(Bar(n).Edit, 2, kProbePlacementMaxPoints)) return v;
    s_.prompt().Message(RangeMessage(BoxCaption(n), Bar(n).Edit, 2, kProbePlacementMaxPoints));
    return std::nullopt;
}

void ProbePlacementForm::Button2Click() {
    const std::optional<double> ratio = BoxNumber(1);
    if (!ratio) return;
    sqrrad = std::fabs(*ratio);
    StyleState& st = s_.Scene.Styles;
    const NboState& nbo = s_.Nbo;
    // The shortest of the arrays sets the loop's length, so arrays of unequal size are not
    // overrun.
    const size_t n = std::min({size_t(std::max(st.PAAVertexCount, 0)), st.PAAVertexX.size(), st.PAAVertexY.size(),
                               st.PAAVertexZ.size(), nbo.PAASavedVertexX.size(), nbo.PAASavedVertexY.size(),
                               nbo.PAASavedVertexZ.size()});
    for (size_t i = 0; i < n; ++i) {
        st.PAAVertexX[i] = nbo.PAASavedVertexX[i] * sqrrad;
        st.PAAVertexY[i] = nbo.PAASavedVertexY[i] * sqrrad;
        st.PAAVertexZ[i] = nbo.PAASavedVertexZ[i] * sqrrad;
    }
    s_.FormPaint();
}

// The text must match an item exactly: "12" gives index 11, while "012" gives nothing. The index
// is returned only when the saved vertices and the normals all reach it, so callers may use it on
// those arrays without another check.
std::optional<int> ProbePlacementForm::ChosenVertex() const {
    const auto it = std::find(ComboBox1Items.begin(), ComboBox1Items.end(), ComboBox1Text);
    if (it == ComboBox1Items.end()) return std::nullopt;
    const int k = int(it - ComboBox1Items.begin());
    const StyleState& st = s_.Scene.Styles;
    const NboState& nbo = s_.Nbo;
    const size_t need = size_t(k) + 1;
    if (nbo.PAASavedVertexX.size() < need || nbo.PAASavedVertexY.size() < need || nbo.PAASavedVertexZ.size() < need ||
        st.MsmsNormalX.size() < need || st.MsmsNormalY.size() < need || st.MsmsNormalZ.size() < need)
        return std::nullopt;
    return k;
}

void ProbePlacementForm::ComboBox1Change(const std::string& text) {
    ComboBox1Text = text;
    NormalVectorDisplay();
}

// Puts the line's end at the saved vertex plus the square root of the maximum ratio times its
// normal; a ratio of 6.25 reaches 2.5 normals out. An unreadable ratio returns without a message
// and keeps the old line.
void ProbePlacementForm::NormalVectorDisplay() {
    // A typed text that names no vertex leaves the line where it was.
    const std::optional<int> k = ChosenVertex();
    if (!k) return;
    double r = 0;
    if (!TryStrToFloat(Trim(Bar(9).Edit), r)) return;
    StyleState& st = s_.Scene.Styles;
    const NboState& nbo = s_.Nbo;
    const size_t i = size_t(*k);
    const double d = std::sqrt(r);  // not a number for a negative ratio: no line shows
    st.PAALineIndex = *k;
    st.PAALineX = nbo.PAASavedVertexX[i] + d * st.MsmsNormalX[i];
    st.PAALineY = nbo.PAASavedVertexY[i] + d * st.MsmsNormalY[i];
    st.PAALineZ = nbo.PAASavedVertexZ[i] + d * st.MsmsNormalZ[i];
    s_.FormPaint();
}

// All six boxes are read before the scene changes, so one bad box gives its message and leaves the
// old line whole. Bars 2 to 4 (From) fill the fields ending in 2, and bars 5 to 7 (To) those
// ending in 1.
void ProbePlacementForm::SetPAALine() {
    double v[6];
    for (int n = 2; n <= 7; ++n) {
        const std::optional<double> x = BoxNumber(n);
        if (!x) return;
        v[n - 2] = *x;
    }
    StyleState& st = s_.Scene.Styles;
    st.PAALineX2 = v[0];
    st.PAALineY2 = v[1];
    st.PAALineZ2 = v[2];
    st.PAALineX1 = v[3];
    st.PAALineY1 = v[4];
    st.PAALineZ1 = v[5];
    s_.FormPaint();
}

void ProbePlacementForm::CheckBox1Click(bool checked) {
    CheckBox1 = checked;
    s_.Scene.Styles.ShowPAAProbeLine1 = checked;
    s_.FormPaint();
}

void ProbePlacementForm::CheckBox2Click(bool checked) {
    CheckBox2 = checked;
    s_.Scene.Styles.ShowPAAProbeLine2 = checked;
    s_.FormPaint();
}

// The label size bar is usable only while the vertex numbers are shown, so its state changes
// together with the flag.
void ProbePlacementForm::CheckBox3Click(bool checked) {
    CheckBox3 = checked;
    s_.Scene.ShowPAAVertices = checked;
    Bar(12).EnableFor(checked, LabelSizeWhy);
    s_.FormPaint();
}

void ProbePlacementForm::CheckBox4Click(bool checked) {
    CheckBox4 = checked;
    s_.Scene.Styles.ShowPAALabels = checked;
    s_.FormPaint();
}

// A RadioGroup1 value outside 0 to 3 means the symbol comes from Edit18, which must be a known
// element and is returned as typed.
std::optional<std::string> ProbePlacementForm::ProbeSymbol() {
    if (RadioGroup1 >= 0 && RadioGroup1 < 4) return std::string(kProbePlacementProbes[RadioGroup1]);
    if (Edit18.empty()) {
        s_.prompt().Message("*** Specify Atom X ***");
        return std::nullopt;
    }
    if (AtomNameToAtomicNumber(Edit18) <= 0) {
        s_.prompt().Message("*** Atom Name Specified to X is invalid ***");
        return std::nullopt;
    }
    return Edit18;
}

// Picks the point function by placement type, and the first unusable box ends the call with its
// own message. The saved vertices are used throughout, so a surface expanded with Button2Click
// does not change the points.
std::optional<std::vector<ProbePoint>> ProbePlacementForm::ProbePoints() {
    const StyleState& st = s_.Scene.Styles;
    const NboState& nbo = s_.Nbo;
    if (RadioGroup2 == 0) {
        const std::optional<double> ratio = BoxNumber(1);
        if (!ratio) return std::nullopt;
        sqrrad = *ratio;
        const int count = std::min(int(st.PAAVertexX.size()), int(nbo.PAASavedVertexX.size()));
        if (count < 1) {
            s_.prompt().Message("Please calculate Solvent Exclusion Surface with MSMS before NBO/PAA");
            return std::nullopt;
        }
        // The centroid stored by Open is handed over so that the scaled points stay centred on the
        // original surface.
        return ExpandedSurfacePoints(nbo.PAASavedVertexX, nbo.PAASavedVertexY, nbo.PAASavedVertexZ, count,
                                     {origCX, origCY, origCZ}, sqrrad);
    }
    if (RadioGroup2 == 1) {
        const std::optional<int> n = BoxCount(10);
        if (!n) return std::nullopt;
        const std::optional<double> maxRatio = BoxNumber(9);
        if (!maxRatio) return std::nullopt;
        const std::optional<double> minRatio = BoxNumber(11);
        if (!minRatio) return std::nullopt;
        const std::optional<int> k = ChosenVertex();
        if (!k) {
            s_.prompt().Message("\"Vertex #\" names no vertex (it reads \"" + ComboBox1Text + "\").");
            return std::nullopt;
        }
        sqrrad = *maxRatio;
        // ChosenVertex has checked this index against the three saved arrays, so they can be read
        // directly.
        const size_t i = size_t(*k);
        return ExpansionDirectionPoints({nbo.PAASavedVertexX[i], nbo.PAASavedVertexY[i], nbo.PAASavedVertexZ[i]},
                                        *minRatio, *maxRatio, *n);
    }
    const std::optional<int> n = BoxCount(8);
    if (!n) return std::nullopt;
    double v[6];
    for (int b = 2; b <= 7; ++b) {
        const std::optional<double> x = BoxNumber(b);
        if (!x) return std::nullopt;
        v[b - 2] = *x;
    }
    return LinePoints({v[0], v[1], v[2]}, {v[3], v[4], v[5]}, *n);
}

// Nothing is written until the symbol, the points, the charge and multiplicity, and the folder
// have all been obtained. A cancelled folder choice comes back empty and ends the call, leaving
// the remembered folder unchanged.
void ProbePlacementForm::Button1Click() {
    const std::optional<std::string> probe = ProbeSymbol();
    if (!probe) return;
    // Every box is read and checked before a folder is asked for, so a bad
    // box leaves the folder as it was.
    std::optional<std::vector<ProbePoint>> points = ProbePoints();
    if (!points) return;
    // The charge and multiplicity of the Gaussian inputs, held to the ranges
    // of the Gaussian window's boxes.
    if (IsGaussian_NBO) {
        // The rows refer to the form's own strings, and RangedInt serves only as a test; the
        // request later takes the text as typed.
        const struct {
            const char* box;
            const std::string& text;
            int lo, hi;
        } typed[] = {{"Charge", Edit16, -999, 999}, {"Multiplicity", Edit17, 1, 99}};
        for (const auto& t : typed)
            if (!RangedInt(t.text, t.lo, t.hi)) return s_.prompt().Message(RangeMessage(t.box, t.text, t.lo, t.hi));
    }
    // A reference into the settings: it gives the dialog its starting folder and then takes the
    // new choice, separately for each role.
    std::string& last = IsGaussian_NBO ? s_.Set.NBOPAA : s_.Set.NEDAPAA;
    const std::string folder = s_.prompt().SelectFolder("Select a folder for the input files", last);
    if (folder.empty()) return;
    SelectFolder = folder;
    last = folder;

    ProbeInputRequest in;
    in.Folder = folder;
    // The points are moved out, so `points` must not be read after this.
    in.Points = std::move(*points);
    in.Probe = *probe;
    in.Title = Edit3;
    if (IsGaussian_NBO) {
        // The callback is optional, and calling an empty std::function throws, hence the test.
        if (Link0Lines) in.Link0 = Link0Lines();
        in.Route = Edit1;
        in.NboKeywords = Edit2;
        in.Charge = Edit16;
        in.Multiplicity = Edit17;
        SaveAsNBOPAA(s_, in);
    } else {
        in.KeywordGroups = Memo2;
        in.AdditionalKeywords = Memo1;
        SaveAsNEDAPAA(s_, in);
    }
}

// `&& ok` stands after each write so that a failed one does not stop the rest from being tried;
// one message then covers them all.
void ProbePlacementForm::Button3Click() {
    IniFile& ini = s_.Ini("NBONEDA.ini");
    bool ok = true;
    if (IsGaussian_NBO) {
        ok = ini.WriteString("Gaussian", "Route", Edit1) && ok;
        ok = ini.WriteString("Gaussian", "NBO", Edit2) && ok;
    } else {
        // A fixed number of lines is written, with empty text past the end of the list, so lines
        // left from a longer earlier save are blanked. Entries beyond the fifteenth, or beyond the
        // third of the additional keywords, are not stored.
        for (size_t j = 0; j < 15; ++j)
            ok = ini.WriteString("Firefly", "Line" + IntToStr(int64_t(j + 1)), j < Memo2.size() ? Memo2[j] : "") && ok;
        for (size_t j = 0; j < 3; ++j)
            ok = ini.WriteString("Additional", "Line" + IntToStr(int64_t(j + 1)), j < Memo1.size() ? Memo1[j] : "") &&
                 ok;
    }
    if (!ok) s_.prompt().Message("Cannot write NBONEDA.ini");
}

// The Closed flag makes a second call do nothing, which lets ReleaseProbeWindow call this for a
// window that has already closed.
void ProbePlacementForm::FormClose() {
    if (Closed) return;
    Closed = true;
    StyleState& st = s_.Scene.Styles;
    NboState& nbo = s_.Nbo;
    // The saved copy goes back only over the surface it was taken from.
    const size_t n = size_t(std::max(st.PAAVertexCount, 0));
    // A copy of another length came from a different surface, and the other tests keep copy_n from
    // writing past the shown arrays.
    if (nbo.PAASavedVertexX.size() == n && st.PAAVertexX.size() >= n && st.PAAVertexY.size() >= n &&
        st.PAAVertexZ.size() >= n) {
        std::copy_n(nbo.PAASavedVertexX.begin(), n, st.PAAVertexX.begin());
        std::copy_n(nbo.PAASavedVertexY.begin(), n, st.PAAVertexY.begin());
        std::copy_n(nbo.PAASavedVertexZ.begin(), n, st.PAAVertexZ.begin());
    }
    if (IsGaussian_NBO) s_.Outside.GaussianNboOpen = false;
    st.ShowPAAProbeLine1 = false;
    st.ShowPAALabels = false;
    s_.Scene.ShowPAAVertices = false;
    st.ShowPAAProbeLine2 = false;
    if (!IsGaussian_NBO) s_.Menu.SetEnabled("NEDAPAA1", true);
}

// The slot keeps ownership, so the pointer is good only until the form is released or replaced.
ProbePlacementForm* ProbeForm(Session& s, bool gaussianRole) {
    const std::shared_ptr<ProbePlacementForm>& f = ProbePlacementSlot(s, gaussianRole);
    return ProbePlacementOpen(f) ? f.get() : nullptr;
}

// An open form is returned before the surface is looked at. For a new one, each array must hold
// PAAVertexCount entries, which gives Open a full set of vertices and normals to start from.
ProbePlacementForm* OpenProbeWindow(Session& s, bool gaussianRole) {
    if (ProbePlacementForm* open = ProbeForm(s, gaussianRole)) return open;
    const StyleState& st = s.Scene.Styles;
    const size_t n = size_t(std::max(st.PAAVertexCount, 0));
    if (n < 1 || st.PAAVertexX.size() < n || st.PAAVertexY.size() < n || st.PAAVertexZ.size() < n ||
        st.MsmsNormalX.size() < n || st.MsmsNormalY.size() < n || st.MsmsNormalZ.size() < n) {
        s.prompt().Message(gaussianRole ? kProbeNeedsSurfaceGaussian : kProbeNeedsSurfaceFirefly);
        return nullptr;
    }
    auto form = std::make_shared<ProbePlacementForm>(s, gaussianRole);
    form->Open();
    if (gaussianRole) {
        form->Edit1 = s.Set.Route;
        form->Edit2 = s.Set.NBO;
        s.Outside.GaussianNboOpen = true;
    } else {
        s.Menu.SetEnabled("NEDAPAA1", false);
    }
    // Stored only after Open has finished; this also drops a closed form still held in the slot.
    ProbePlacementSlot(s, gaussianRole) = form;
    return form.get();
}

// The local shared_ptr keeps the form alive while it closes and the slot is emptied. FormClose has
// to run here because dropping the pointer alone would not restore the vertices or enable the
// trigger.
void ReleaseProbeWindow(Session& s, bool gaussianRole) {
    const std::shared_ptr<ProbePlacementForm> f = ProbePlacementSlot(s, gaussianRole);
    if (!f) return;
    f->FormClose();
    ProbePlacementSlot(s, gaussianRole).reset();
}

}  // namespace vx
