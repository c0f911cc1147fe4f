#include "nbo/NedaVisualizer.h"

#include <algorithm>

#include "common/FileText.h"
#include "common/IniFile.h"
#include "nbo/ProbeResultFolder.h"
#include "nbo/ProbeResultScaling.h"
#include "nbo/ScaleColor.h"
#include "session/Session.h"

namespace vx {

namespace {

constexpr const char* kNedaInputExt = ".inp";

std::string NedaValueText(const std::vector<double>& v, int index) {
    return index >= 0 && size_t(index) < v.size() ? FloatToStr(v[size_t(index)]) : std::string();
}

// The chosen component into the per-vertex values: 0 beyond the list.
void NedaTakeComponent(Session& s, int component) {
    ProbeResultState& p = s.ProbeResults;
    const std::vector<double>& values = p.NEDAProbeWork[size_t(component)];
    const size_t count = size_t(std::max(s.Scene.Styles.PAAVertexCount, 0));
    p.PAARawValue1.assign(count, 0.0);
    for (size_t i = 0; i < count && i < values.size(); ++i) p.PAARawValue1[i] = values[i];
}

}  // namespace

void ReadNedaLevelColors(Session& s) {
    const IniFile& ini = s.Ini("NBONEDA.ini");
    const auto& defaults = NedaLevelDefaults();
    for (int level = 1; level <= 12; ++level) {
        const std::string section = "Color" + IntToStr(level), stem = "ncl" + IntToStr(level);
        const std::array<int, 3>& d = defaults[size_t(level - 1)];
        s.ProbeResults.PAALevelColor[size_t(level - 1)] =
            ProbeColorOf(ini.ReadInteger(section, stem + "_R", d[0]), ini.ReadInteger(section, stem + "_G", d[1]),
                         ini.ReadInteger(section, stem + "_B", d[2]));
    }
}

NedaVisualizerForm& OpenNedaVisualizer(Session& s) {
    ProbeResultState& p = s.ProbeResults;
    NedaVisualizerForm& f = p.Form146.emplace();
    ReadNedaLevelColors(s);
    p.Form147.tmp = p.PAALevelColor;
    s.Scene.Styles.PAADotRadius = 0.2;
    s.Scene.PAAThreshold = 0.5;
    return f;
}

NedaVisualizerForm* NedaVisualizer(Session& s) { return s.ProbeResults.Form146 ? &*s.ProbeResults.Form146 : nullptr; }

void ReleaseNedaVisualizer(Session& s) { s.ProbeResults.Form146.reset(); }

void NedaButton1Click(Session& s) {
    NedaVisualizerForm* f = NedaVisualizer(s);
    if (!f) return;
    f->Edit3.clear();
    s.ProbeResults.NedaFolder = s.Set.NEDAPAA;
    const std::string chosen = s.prompt().SelectFolder("Select Folder", s.ProbeResults.NedaFolder);
    if (chosen.empty()) return;
    s.ProbeResults.NedaFolder = chosen;
    s.Set.NEDAPAA = chosen;
    f->Edit3 = chosen;
    f->Button2Enabled = true;
}

void NedaButton2Click(Session& s) {
    NedaVisualizerForm* f = NedaVisualizer(s);
    if (!f) return;
    f->Button2Enabled = false;
    const std::string folder = s.ProbeResults.NedaFolder;
    ProbeVertices v;
    if (!ReadProbeVertexFile(s, folder, v)) {
        f->Button2Enabled = true;
        return;
    }
    const size_t count = v.Count();
    StringList list;
    if (!ReadProbeList(folder, kNedaListFile, list)) {
        CommitProbeVertices(s, std::move(v));
        f->ComboItems = ProbeVertexItems(count);
        f->ComboIndex = count ? 0 : -1;
        return;
    }
    const size_t n = list.size();
    std::array<std::vector<double>, kNedaComponentCount> work;
    for (std::vector<double>& w : work) w.assign(n, 0.0);
    std::vector<bool> united(n, false);
    StringList notes;
    for (size_t k = 1; k <= n; ++k) {
        StringList lines;
        if (!LoadProbeOutput(folder, int(k), kNedaInputExt, lines, s.log)) continue;
        const NedaReading r = NedaSummary(lines);
        const std::string name = IntToStr(int64_t(k)) + ".out";
        if (r.BadLine) {
            s.prompt().Message(name + ", line " + IntToStr(r.BadLine) + ": a NEDA value is not a number. Nothing was read.");
            f->Button2Enabled = true;
            return;
        }
        for (size_t c = 0; c < work.size(); ++c) work[c][k - 1] = r.Values[c];
        united[k - 1] = r.United && r.Summary;
        if (r.TooLarge) notes.push_back("Too large value found in " + name + " was set to 0.00");
        if (r.Summary && r.United) notes.push_back("Probe atom in " + name + " was united to parent molecule.");
        if (r.Summary && r.Broken) notes.push_back("Target molecule in " + name + " was broken by the probe atom.");
    }
    CommitProbeVertices(s, std::move(v));
    f->ComboItems = ProbeVertexItems(count);
    f->ComboIndex = count ? 0 : -1;
    ProbeResultState& p = s.ProbeResults;
    p.NEDAProbeWork = std::move(work);
    p.UnitedProbe = std::move(united);
    for (const std::string& line : notes) s.log.Add(line);
    NoteListAgainstVertices(s, kNedaListFile, n, count);
    f->RadioGroup1 = kNedaE;
    NedaTakeComponent(s, kNedaE);
    NedaRecolor(s);
    f->Edit1 = NedaValueText(p.PAARawValue1, 0);
    s.FormPaint();
    EnableProbeSurfaceItems(s);
    f->RadioGroup1Enabled = true;
    f->CheckBox2Enabled = true;
    f->ComboEnabled = true;
    f->CheckBox1Enabled = true;
    f->Button2Enabled = true;
}

void NedaRecolor(Session& s) {
    ProbeResultState& p = s.ProbeResults;
    StyleState& st = s.Scene.Styles;
    const NedaScale sc = Normalize_VV1(p.PAARawValue1, p.PAAScaledValue1);
    if (NedaVisualizerForm* f = NedaVisualizer(s)) {
        f->pmax = sc.pmax, f->pmin = sc.pmin, f->pdd = sc.pdd;
        f->nmax = sc.nmax, f->nmin = sc.nmin, f->ndd = sc.ndd;
        f->Mark5 = NedaLegendMark(sc.pmax);
        f->MarkMinus5 = NedaLegendMark(sc.nmax);
    }
    const size_t count = p.PAAScaledValue1.size();
    p.PAAProbeColor2.resize(count, RGBA{});
    for (size_t i = 0; i < count; ++i) {
        const bool united = i < p.UnitedProbe.size() && p.UnitedProbe[i];
        if (const int level = NedaLevel(p.PAAScaledValue1[i], united))
            p.PAAProbeColor2[i] = ProbeColorRGBA(p.PAALevelColor[size_t(level - 1)]);
    }
    st.PAAProbeColor = p.PAAProbeColor2;
    st.ShowPAADots = true;
}

void NedaRadioGroup1Click(Session& s, int index) {
    NedaVisualizerForm* f = NedaVisualizer(s);
    if (!f || index < 0 || index >= kNedaComponentCount) return;
    f->RadioGroup1 = index;
    NedaTakeComponent(s, index);
    f->Edit1 = NedaValueText(s.ProbeResults.PAARawValue1, f->ComboIndex);
    NedaRecolor(s);
    s.FormPaint();
}

void NedaComboBox1Change(Session& s, int index) {
    NedaVisualizerForm* f = NedaVisualizer(s);
    if (!f || index < 0 || size_t(index) >= f->ComboItems.size()) return;
    f->ComboIndex = index;
    s.Scene.Styles.PAADotSize = index;
    s.FormPaint();
    f->Edit1 = NedaValueText(s.ProbeResults.PAARawValue1, index);
}

void NedaCheckBox1Click(Session& s, bool checked) {
    NedaVisualizerForm* f = NedaVisualizer(s);
    if (!f) return;
    f->CheckBox1 = checked;
    s.Scene.Styles.ShowPAALabels = checked;
    s.FormPaint();
}

void NedaScrollBar1Change(Session& s, int position) {
    NedaVisualizerForm* f = NedaVisualizer(s);
    if (!f) return;
    f->ScrollBar1.SetPosition(position);
    s.Scene.Styles.PAADotRadius = f->ScrollBar1.Position / 100.0;
    f->ScrollBar1.Edit = FloatToStr(s.Scene.Styles.PAADotRadius);
    s.FormPaint();
}

void NedaCheckBox2Click(Session& s, bool checked) {
    NedaVisualizerForm* f = NedaVisualizer(s);
    if (!f) return;
    f->CheckBox2 = checked;
    s.Scene.ShowPAAVertices = checked;
    f->ScrollBar2.Enabled = checked;
    s.FormPaint();
}

void NedaScrollBar2Change(Session& s, int position) {
    NedaVisualizerForm* f = NedaVisualizer(s);
    if (!f) return;
    f->ScrollBar2.SetPosition(position);
    s.Scene.PAAThreshold = f->ScrollBar2.Position / 10.0;
    f->ScrollBar2.Edit = FloatToStr(s.Scene.PAAThreshold);
    s.FormPaint();
}

void NedaSwatchClick(Session& s, int level) {
    if (level < 1 || level > 12) return;
    ScaleColorOpen(s.ProbeResults, level);
}

void NedaFormClose(Session& s) {
    NedaVisualizerForm* f = NedaVisualizer(s);
    if (!f || f->Closed) return;
    f->Closed = true;
    s.ProbeResults.Form147.Visible = false;
    s.Menu.SetEnabled("FireflyNEDAPAAUtility1", true);
    s.Scene.Styles.ShowPAADots = false;
    s.Scene.ShowPAAVertices = false;
    s.Scene.Styles.ShowPAALabels = false;
    s.FormPaint();
}

}  // namespace vx
