/*
 * Handles the events of the Gaussian probe form, from choosing a folder to colouring the probe
 * positions. Both reading buttons collect vertices, values and table rows in locals first, so a
 * bad number ends the reading before session arrays or tables change. Then they commit the
 * vertices, save the tables, scale the raw values and copy one colour set to the scene. The raw,
 * scaled and colour arrays stay in s.ProbeResults, where the vertex and surface choices pick from
 * them without reading the folder again.
 */
#include "nbo/ProbeResultGaussian.h"

#include "common/FileText.h"
#include "nbo/ProbeResultFolder.h"
#include "nbo/ProbeResultScaling.h"
#include "session/Session.h"

namespace vx {

namespace {

constexpr const char* kGaussianInputExt = ".gjf";

// A value field of an output that is no number: the reading stops, nothing
// is stored, saved or recoloured.
void GaussianProbeBadField(Session& s, int k, int line) {
    s.prompt().Message(IntToStr(k) + ".out, line " + IntToStr(line) +
                       ": the value is not a number. Nothing was read.");
}

// A failed save only gives a message; the readers carry on and still show their values.
void GaussianProbeSaveTable(Session& s, const std::string& folder, const char* name, const StringList& table) {
    if (!SaveLines(InFolder(folder, name), table)) s.prompt().Message(std::string(name) + " could not be written.");
}

// An index outside the array gives empty text, so the edit box goes blank and nothing is read past
// the end.
std::string GaussianProbeValueText(const std::vector<double>& v, int index) {
    return index >= 0 && size_t(index) < v.size() ? FloatToStr(v[size_t(index)]) : std::string();
}

// What both readings start from: the open window's form, its chosen folder,
// the folder's vertices and its output list.
struct GaussianProbeReading {
    // Points into s.ProbeResults.Form144, so it holds only while that form is neither reset nor
    // created anew.
    GaussianProbeForm* f = nullptr;
    std::string folder;
    ProbeVertices v;
    StringList list;
};

// False when there is nothing to read: no open window, no vertex file, or
// no output list (the vertices are then still taken and the surface items
// enabled).
bool GaussianProbeStartReading(Session& s, GaussianProbeReading& r) {
    r.f = GaussianProbe(s);
    if (!r.f) return false;
    r.folder = s.ProbeResults.NboFolder;
    if (!ReadProbeVertexFile(s, r.folder, r.v)) return false;
    if (!ReadProbeList(r.folder, kNboListFile, r.list)) {
        // The commit also zeroes the values and colours of an earlier reading, which belonged to
        // other positions.
        CommitProbeVertices(s, std::move(r.v));
        EnableProbeSurfaceItems(s);
        return false;
    }
    return true;
}

// The end of both readings: the vertex list, the first vertex chosen, the
// dots shown.
void GaussianProbeShowDots(Session& s, GaussianProbeForm& f, const std::vector<RGBA>& colors) {
    // Must run after CommitProbeVertices: the item list is built from the committed count, and the
    // commit would overwrite the colours set here with zeroed ones.
    StyleState& st = s.Scene.Styles;
    st.ShowPAADots = true;
    f.ComboItems = ProbeVertexItems(size_t(st.PAAVertexCount));
    st.PAAProbeColor = colors;
    // A vertex file without lines gives no items, and -1 then marks that nothing is chosen.
    f.ComboIndex = f.ComboItems.empty() ? -1 : 0;
    f.ComboEnabled = true;
    f.CheckBox1Enabled = true;
    f.InstructionActive = true;
}

}  // namespace

GaussianProbeForm& OpenGaussianProbe(Session& s) {
    // In spite of its name this holds the index of the chosen vertex, as
    // GaussianProbeComboBox1Change sets it.
    s.Scene.Styles.PAADotSize = 0;
    // Any form already held is destroyed here, so pointers taken from GaussianProbe before this
    // call must not be used after it.
    return s.ProbeResults.Form144.emplace();
}

// Null when no form is held; the handlers test for that before they touch anything.
GaussianProbeForm* GaussianProbe(Session& s) {
    return s.ProbeResults.Form144 ? &*s.ProbeResults.Form144 : nullptr;
}

void ReleaseGaussianProbe(Session& s) { s.ProbeResults.Form144.reset(); }

void GaussianProbeButton4Click(Session& s) {
    GaussianProbeForm* f = GaussianProbe(s);
    if (!f) return;
    // The dialog starts from the remembered folder. A cancelled choice leaves NboFolder there and
    // the buttons as they were.
    s.ProbeResults.NboFolder = s.Set.NBOPAA;
    const std::string chosen = s.prompt().SelectFolder("Select Folder", s.ProbeResults.NboFolder);
    if (chosen.empty()) return;
    s.ProbeResults.NboFolder = chosen;
    s.Set.NBOPAA = chosen;
    f->Button2Enabled = true;
    f->Button3Enabled = true;
}

void GaussianProbeButton2Click(Session& s) {
    GaussianProbeReading reading;
    if (!GaussianProbeStartReading(s, reading)) return;
    // These names refer to the members of reading, so moving v later empties reading.v; the count
    // is taken before that.
    auto& [f, folder, v, list] = reading;
    const size_t count = v.Count();
    std::vector<double> raw(count, 0.0);
    StringList table;
    // Only the length of the list matters here: outputs are found by number, 1.out, 2.out and so
    // on, not by the listed names.
    for (int k = 1; k <= int(list.size()); ++k) {
        StringList lines;
        // An output that is not loaded keeps its 0 in raw and adds no table row.
        if (!LoadProbeOutput(folder, k, kGaussianInputExt, lines, s.log)) continue;
        const StericReading r = StericValue(lines);
        if (r.Bad) return GaussianProbeBadField(s, k, r.Line);
        if (!r.Found) continue;
        table.push_back(r.Text);
        // With 12 outputs and 10 vertices, outputs 11 and 12 reach the table but have no place in
        // raw.
        if (size_t(k) <= count) raw[size_t(k - 1)] = r.Value;
    }
    // Comes before the values are stored, because it zeroes them, and it sizes PAAProbeColor2 for
    // the colour loop below.
    CommitProbeVertices(s, std::move(v));
    EnableProbeSurfaceItems(s);
    NoteListAgainstVertices(s, kNboListFile, list.size(), count);
    GaussianProbeSaveTable(s, folder, kStericTable, table);
    ProbeResultState& p = s.ProbeResults;
    p.PAARawValue1 = std::move(raw);
    f->Edit1 = GaussianProbeValueText(p.PAARawValue1, 0);
    f->Edit2Enabled = false;
    f->Label15 = "Steric E.";
    f->Label16.clear();
    // The scale starts at the smallest energy: 20, 30 and 40 become 0, 5 and 10, so the smallest
    // is drawn white.
    p.PAAScaledValue1 = ScaleToTen(p.PAARawValue1, true);
    for (size_t i = 0; i < count; ++i) p.PAAProbeColor2[i] = RampColor(p.PAAScaledValue1[i]);
    GaussianProbeShowDots(s, *f, p.PAAProbeColor2);
    // This reading fills a single colour set, so there is no second surface to switch to.
    f->RadioGroup1Enabled = false;
    s.FormPaint();
}

void GaussianProbeButton3Click(Session& s) {
    GaussianProbeReading reading;
    if (!GaussianProbeStartReading(s, reading)) return;
    auto& [f, folder, v, list] = reading;
    const size_t count = v.Count();
    // Index 0 is unit 1 to unit 2 and index 1 the reverse; raw, tables and patterns must keep the
    // same order.
    std::array<std::vector<double>, 2> raw{std::vector<double>(count, 0.0), std::vector<double>(count, 0.0)};
    std::array<StringList, 2> tables;
    // Notes wait here until all outputs are read, so a reading stopped by a bad field logs none of
    // them.
    StringList notes;
    const std::array<const char*, 2> patterns = {kUnit1ToUnit2, kUnit2ToUnit1};
    for (int k = 1; k <= int(list.size()); ++k) {
        StringList lines;
        if (!LoadProbeOutput(folder, k, kGaussianInputExt, lines, s.log)) continue;
        for (size_t d = 0; d < 2; ++d) {
            const DonorAcceptorReading r = DonorAcceptorSum(lines, patterns[d]);
            // Tested before the sum is used, as a bad field leaves a partial sum behind. Line
            // numbers start at 1, so 0 means no bad line.
            if (r.BadLine) return GaussianProbeBadField(s, k, r.BadLine);
            if (!r.Found) continue;
            if (r.OddWidth)
                notes.push_back(IntToStr(k) + ".out: the lines after \"" + patterns[d] + "\" are " +
                                IntToStr(int64_t(r.OddWidth)) +
                                " characters wide, not 80, so they are not read; the sum is 0.");
            if (r.Cut)
                notes.push_back(IntToStr(k) + ".out ends within the block after \"" + patterns[d] + "\": the sum is of its " +
                                IntToStr(int64_t(r.Rows)) + (r.Rows == 1 ? " line" : " lines") + " before the end.");
            tables[d].push_back(FloatToStr(r.Sum));
            if (size_t(k) <= count) raw[d][size_t(k - 1)] = r.Sum;
        }
    }
    CommitProbeVertices(s, std::move(v));
    EnableProbeSurfaceItems(s);
    for (const std::string& n : notes) s.log.Add(n);
    NoteListAgainstVertices(s, kNboListFile, list.size(), count);
    ProbeResultState& p = s.ProbeResults;
    GaussianProbeSaveTable(s, folder, kDonorAcceptorTable12, tables[0]);
    p.PAARawValue1 = std::move(raw[0]);
    // The scale starts at 0 here, so colours show the share of the largest sum: 2, 4 and 8 become
    // 2.5, 5 and 10.
    p.PAAScaledValue1 = ScaleToTen(p.PAARawValue1, false);
    for (size_t i = 0; i < count; ++i) p.PAAProbeColor2[i] = RampColor(p.PAAScaledValue1[i]);
    GaussianProbeSaveTable(s, folder, kDonorAcceptorTable21, tables[1]);
    p.PAARawValue2 = std::move(raw[1]);
    p.PAAScaledValue2 = ScaleToTen(p.PAARawValue2, false);
    for (size_t i = 0; i < count; ++i) p.PAAProbeColor3[i] = RampColor(p.PAAScaledValue2[i]);
    // Both colour sets are kept and the current radio choice decides which is shown, so a choice
    // made before the reading still counts.
    GaussianProbeShowDots(s, *f, f->RadioGroup1 == 1 ? p.PAAProbeColor3 : p.PAAProbeColor2);
    f->Edit1 = GaussianProbeValueText(p.PAARawValue1, 0);
    f->Edit2 = GaussianProbeValueText(p.PAARawValue2, 0);
    f->Edit2Enabled = true;
    f->Label15 = "DA_1-2";
    f->Label16 = "DA_2-1";
    f->RadioGroup1Enabled = true;
    s.FormPaint();
}

void GaussianProbeComboBox1Change(Session& s, int index) {
    GaussianProbeForm* f = GaussianProbe(s);
    // Checking against ComboItems keeps PAADotSize on a listed vertex; before the first reading
    // the list gives no valid index.
    if (!f || index < 0 || size_t(index) >= f->ComboItems.size()) return;
    f->ComboIndex = index;
    s.Scene.Styles.PAADotSize = index;
    s.FormPaint();
    f->Edit1 = GaussianProbeValueText(s.ProbeResults.PAARawValue1, index);
    f->Edit2 = GaussianProbeValueText(s.ProbeResults.PAARawValue2, index);
}

void GaussianProbeCheckBox1Click(Session& s, bool checked) {
    GaussianProbeForm* f = GaussianProbe(s);
    if (!f) return;
    f->CheckBox1 = checked;
    s.Scene.Styles.ShowPAALabels = checked;
    s.FormPaint();
}

void GaussianProbeRadioGroup1Click(Session& s, int index) {
    GaussianProbeForm* f = GaussianProbe(s);
    if (!f) return;
    // Any index but 1, a negative one included, selects the first surface.
    f->RadioGroup1 = index == 1 ? 1 : 0;
    s.Scene.Styles.PAAProbeColor = f->RadioGroup1 == 1 ? s.ProbeResults.PAAProbeColor3 : s.ProbeResults.PAAProbeColor2;
    s.FormPaint();
}

void GaussianProbeFormClose(Session& s) {
    GaussianProbeForm* f = GaussianProbe(s);
    // A second close changes nothing. The form object stays until ReleaseGaussianProbe, so its
    // fields can still be read after closing.
    if (!f || f->Closed) return;
    f->Closed = true;
    s.Menu.SetEnabled("NBOonSESUtilities1", true);
    s.Scene.Styles.ShowPAALabels = false;
    s.Scene.Styles.ShowPAADots = false;
}

}  // namespace vx
