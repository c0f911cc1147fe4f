/*
 * Turns the vertex file of a results folder into the shown vertices and sizes the per-vertex
 * arrays that hold the results. ReadProbeVertexFile fills only the caller's ProbeVertices, so a
 * failed read leaves the scene as it was. CommitProbeVertices is the step that changes session
 * state, and because it zeroes values and colours, new results have to be stored after it.
 */
#include "nbo/ProbeResultFolder.h"

#include "common/FileText.h"
#include "session/Session.h"

namespace vx {

bool ReadProbeVertexFile(Session& s, const std::string& folder, ProbeVertices& v) {
    StringList lines;
    const std::string path = InFolder(folder, kProbeVertexFile);
    if (!FileExists(path) || !LoadLines(path, lines)) {
        s.prompt().Message(kNoVertexFile);
        return false;
    }
    std::string why;
    if (!ParseVertexLines(lines, v, why)) {
        s.prompt().Message(why);
        return false;
    }
    return true;
}

void CommitProbeVertices(Session& s, ProbeVertices&& v) {
    StyleState& st = s.Scene.Styles;
    // Counted before the moves, since Count() is the size of v.X, which the next lines give away.
    const size_t n = v.Count();
    st.PAAVertexCount = int(n);
    st.PAAVertexX = std::move(v.X);
    st.PAAVertexY = std::move(v.Y);
    st.PAAVertexZ = std::move(v.Z);
    st.PAAProbeColor.assign(n, RGBA{});
    ProbeResultState& p = s.ProbeResults;
    for (std::vector<double>* a : {&p.PAARawValue1, &p.PAARawValue2, &p.PAAScaledValue1, &p.PAAScaledValue2})
        a->assign(n, 0.0);
    p.PAAProbeColor2.assign(n, RGBA{});
    p.PAAProbeColor3.assign(n, RGBA{});
}

void EnableProbeSurfaceItems(Session& s) {
    for (const char* item : {"SeeThrough1", "SeeThrough2", "DotSurfaceandWire1", "DotSurfaceProperties1"})
        s.Menu.SetEnabled(item, true);
}

bool ReadProbeList(const std::string& folder, std::string_view listName, StringList& list) {
    const std::string path = InFolder(folder, listName);
    // Cleared first, so a missing file leaves an empty list instead of earlier entries.
    list.clear();
    return FileExists(path) && LoadLines(path, list);
}

StringList ProbeVertexItems(size_t count) {
    StringList items;
    items.reserve(count);
    // Counting starts at 1, so the item at index i is vertex i + 1; a count of 0 gives an empty
    // list.
    for (size_t k = 1; k <= count; ++k) items.push_back(IntToStr(int64_t(k)));
    return items;
}

void NoteListAgainstVertices(Session& s, std::string_view listName, size_t outputs, size_t vertices) {
    if (outputs == vertices) return;
    const std::string counts = std::string(listName) + " names " + IntToStr(int64_t(outputs)) + " outputs but " +
                               kProbeVertexFile + " holds " + IntToStr(int64_t(vertices)) + " vertices: ";
    // With 10 vertices, 12 outputs note the values beyond vertex 10, 9 outputs note vertex 10
    // alone, and 7 outputs note vertices 8 to 10.
    if (outputs > vertices)
        s.log.Add(counts + "the values beyond vertex " + IntToStr(int64_t(vertices)) + " are not shown.");
    else if (outputs + 1 == vertices)
        s.log.Add(counts + "vertex " + IntToStr(int64_t(vertices)) + " has no output and is shown as 0.");
    else
        s.log.Add(counts + "vertices " + IntToStr(int64_t(outputs) + 1) + " to " + IntToStr(int64_t(vertices)) +
                  " have no output and are shown as 0.");
}

}  // namespace vx
