/*
 * Reads the files MSMS wrote and installs them as the molecular surface. ParseMsmsOutput fills a
 * local MsmsSurface in a fixed order: vertices, their stated count, faces checked against the
 * vertices, and the stated face count. Each step returns an error text, empty on success, and the
 * first error ends the chain. Only a complete surface is moved into the style state, so a bad file
 * leaves the earlier one in place. Volume and area come from the separate report, and failing to
 * read them does not undo the surface.
 */
#include "results/surfaces/MsmsOutput.h"

#include <unistd.h>

#include <algorithm>
#include <system_error>

#include "common/FileText.h"
#include "common/ParallelSlabs.h"
#include "common/StatedCount.h"
#include "common/Text.h"
#include "session/JobFolders.h"
#include "session/Session.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

// Walks the lines of a text (CR LF, LF or a lone CR), counting them from 1.
class MsmsLineWalker {
public:
    // With `trimEnd`, blank lines at the very end are no records.
    explicit MsmsLineWalker(std::string_view text, bool trimEnd = true) : text_(text) {
        while (trimEnd && !text_.empty() && static_cast<unsigned char>(text_.back()) <= ' ') text_.remove_suffix(1);
    }
    size_t Offset() const { return pos_; }
    // The returned view excludes the line ending and points into the walked text, which must
    // outlive it. A final line ending adds no empty line: "a\r\nb\r\n" gives two lines.
    bool Next(std::string_view& line) {
        if (pos_ >= text_.size()) return false;
        const size_t start = pos_;
        size_t end = start;
        while (end < text_.size() && text_[end] != '\n' && text_[end] != '\r') ++end;
        line = text_.substr(start, end - start);
        pos_ = end;
        if (pos_ < text_.size()) {
            const bool crlf = text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n';
            pos_ += crlf ? 2 : 1;
        }
        ++number_;
        return true;
    }
    int Number() const { return number_; }

private:
    std::string_view text_;
    size_t pos_ = 0;
    int number_ = 0;
};

// Skips `count` header lines; false when the text has fewer.
bool SkipMsmsHeader(MsmsLineWalker& w, int count) {
    std::string_view line;
    for (int k = 0; k < count; ++k)
        if (!w.Next(line)) return false;
    return true;
}

// Shows at most 80 bytes and turns control characters into blanks, so a line of a binary file
// stays readable in a message.
std::string MsmsLineQuote(std::string_view line) {
    std::string shown(line.substr(0, 80));
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < ' ') c = ' ';
    return "\"" + shown + (line.size() > 80 ? "...\"" : "\"");
}

std::string MsmsBadLine(const std::string& fileName, int number, std::string_view line, const char* expected) {
    return fileName + ", line " + IntToStr(number) + ": " + MsmsLineQuote(line) + " is not " + expected + ".";
}

std::string MsmsTooShort(const std::string& fileName, int headerLines) {
    return fileName + " holds fewer than " + IntToStr(headerLines) + " lines: it is not an MSMS surface file.";
}

}  // namespace

MsmsPlacement PlacementOf(const StyleState& st) {
    return {st.MsmsParam1, st.MsmsParam2, st.MsmsParam3, st.MsmsParam4};
}

namespace {

// One vertex line into entry `i` of `out` (sized beforehand); false when a
// field is no number.
bool ReadMsmsVertexLine(std::string_view line, const MsmsPlacement& place, MsmsSurface& out, size_t i) {
    // Columns count from 1 and both ends belong to the field: 1 to 9, 11 to 19 and so on up to 51
    // to 59, with one column between fields.
    static constexpr int kFirst[6] = {1, 11, 21, 31, 41, 51};
    double f[6];
    for (int k = 0; k < 6; ++k) {
        const std::optional<double> v = ParseFloat(ColView(line, kFirst[k], kFirst[k] + 8));
        if (!v) return false;
        f[k] = *v;
    }
    // Scaling about the origin comes before the shift: 10.0 with ratio 1.1 and shift 0.5 becomes
    // 11.5. Normals are directions, so they take neither.
    out.X[i] = f[0] * place.Ratio + place.DX;
    out.Y[i] = f[1] * place.Ratio + place.DY;
    out.Z[i] = f[2] * place.Ratio + place.DZ;
    out.NX[i] = f[3];
    out.NY[i] = f[4];
    out.NZ[i] = f[5];
    return true;
}

// The start of the line after the one `pos` lies in (text.size() at the end).
size_t MsmsNextLineStart(std::string_view text, size_t pos) {
    while (pos < text.size() && text[pos] != '\n' && text[pos] != '\r') ++pos;
    if (pos < text.size()) pos += (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;
    return pos;
}

// One piece of the body for one worker at a time. The counting pass fills Lines, the running sum
// gives First, the index of the slab's first vertex, and BadText points into the file's text.
struct MsmsVertexSlab {
    size_t Begin = 0, End = 0;  // bytes of the body
    size_t Lines = 0, First = 0;
    size_t BadLine = 0;  // 1-based within the slab; 0: none
    std::string_view BadText;
};

}  // namespace

std::string ReadMsmsVertices(std::string_view text, int headerLines, const MsmsPlacement& place,
                             const std::string& fileName, MsmsSurface& out) {
    // Walked untrimmed, so blank header lines still count as lines; trailing blanks are cut from
    // the body alone.
    MsmsLineWalker header(text, false);
    if (!SkipMsmsHeader(header, headerLines)) return MsmsTooShort(fileName, headerLines);
    std::string_view body = text.substr(header.Offset());
    while (!body.empty() && static_cast<unsigned char>(body.back()) <= ' ') body.remove_suffix(1);
    // A large file is read in slabs of whole lines on several threads: the
    // lines are counted per slab, then each slab fills its own entries.
    constexpr size_t kSlabBytes = size_t(1) << 20;
    // A body below 2 MiB stays in one slab; a larger one gets a slab per full MiB, at most 64. For
    // example, 5.5 MiB gives 5 slabs.
    const int slabs = body.size() < 2 * kSlabBytes ? 1 : int(std::min<size_t>(64, body.size() / kSlabBytes));
    std::vector<MsmsVertexSlab> part(static_cast<size_t>(slabs));
    for (int k = 0; k < slabs; ++k) {
        part[size_t(k)].Begin = k == 0 ? 0 : part[size_t(k - 1)].End;
        // Each cut starts at an even share of the bytes and moves on to the next line start, so no
        // line is split. A line longer than a share can leave a slab empty, which then counts no
        // lines.
        part[size_t(k)].End =
            k + 1 == slabs ? body.size()
                           : std::max(part[size_t(k)].Begin, MsmsNextLineStart(body, body.size() * size_t(k + 1) / size_t(slabs)));
    }
    ForEachNumberedSlab(slabs, 0, [&](int, int64_t b, int64_t e) {
        for (int64_t k = b; k < e; ++k) {
            MsmsVertexSlab& p = part[size_t(k)];
            MsmsLineWalker w(body.substr(p.Begin, p.End - p.Begin), false);
            std::string_view line;
            while (w.Next(line)) ++p.Lines;
        }
    });
    size_t total = 0;
    for (MsmsVertexSlab& p : part) {
        // Slabs of 10, 12 and 9 lines start at 0, 10 and 22, with a total of 31. Each slab thus
        // writes its own index range, and the arrays are sized before the threads fill them.
        p.First = total;
        total += p.Lines;
    }
    // This empties the face arrays too, so faces have to be read after the vertices.
    out = {};
    for (std::vector<double>* v : {&out.X, &out.Y, &out.Z, &out.NX, &out.NY, &out.NZ}) v->resize(total);
    ForEachNumberedSlab(slabs, 0, [&](int, int64_t b, int64_t e) {
        for (int64_t k = b; k < e; ++k) {
            MsmsVertexSlab& p = part[size_t(k)];
            MsmsLineWalker w(body.substr(p.Begin, p.End - p.Begin), false);
            std::string_view line;
            for (size_t i = p.First; w.Next(line); ++i)
                if (!ReadMsmsVertexLine(line, place, out, i)) {
                    p.BadLine = size_t(w.Number());
                    p.BadText = line;
                    break;
                }
        }
    });
    for (const MsmsVertexSlab& p : part)
        if (p.BadLine) {
            out = {};
            return MsmsBadLine(fileName, headerLines + int(p.First + p.BadLine), p.BadText,
                               "a vertex line (position and normal in six fields of nine columns)");
        }
    return {};
}

std::string ReadMsmsFaces(std::string_view text, size_t vertexCount, const std::string& fileName,
                          MsmsSurface& out) {
    MsmsLineWalker w(text);
    if (!SkipMsmsHeader(w, 3)) return MsmsTooShort(fileName, 3);
    // The fields touch each other, being 6, 7 and 7 columns wide, so they are cut by column and
    // not at blanks.
    static constexpr int kFirst[3] = {1, 7, 14}, kLast[3] = {6, 13, 20};
    std::string_view line;
    while (w.Next(line)) {
        int v[3];
        for (int k = 0; k < 3; ++k) {
            const std::optional<int> n = ParseInt(ColView(line, kFirst[k], kLast[k]));
            if (!n) {
                out.V1.clear(), out.V2.clear(), out.V3.clear();
                return MsmsBadLine(fileName, w.Number(), line, "a face line (three vertex numbers)");
            }
            // Vertex numbers count from 1 and are stored that way, so vertexCount itself is valid
            // and 0 is not. A refusal empties the face arrays and leaves the vertices in the
            // surface.
            if (*n < 1 || size_t(*n) > vertexCount) {
                out.V1.clear(), out.V2.clear(), out.V3.clear();
                return fileName + ", line " + IntToStr(w.Number()) + ": the face names vertex " + IntToStr(*n) +
                       ", but the surface has " + IntToStr(int64_t(vertexCount)) + " vertices.";
            }
            v[k] = *n;
        }
        // Stored only after all three numbers have passed, which keeps the three arrays equally
        // long.
        out.V1.push_back(v[0]);
        out.V2.push_back(v[1]);
        out.V3.push_back(v[2]);
    }
    return {};
}

// Catches a file that ends early at a line boundary: every line in it parses, but fewer entries
// were found than the third line states.
std::string MsmsCountProblem(std::string_view text, size_t found, const std::string& fileName, const char* what) {
    MsmsLineWalker w(text, false);
    std::string_view line;
    for (int k = 0; k < 3; ++k)
        if (!w.Next(line)) return MsmsTooShort(fileName, 3);
    const std::string_view counts = TrimView(line);
    // Takes the text up to the first blank or tab, or the whole line if there is none: "2000 150
    // 1.00" gives 2000.
    const std::optional<int64_t> stated = ParseInt64(counts.substr(0, counts.find_first_of(" \t")));
    if (!stated || *stated < 0)
        return MsmsBadLine(fileName, 3, line, (std::string("MSMS's count line (the number of ") + what + " first)").c_str());
    const std::string refusal = CheckStatedCount("the count line", uint64_t(*stated), what, found);
    return refusal.empty() ? refusal : fileName + ": " + refusal;
}

void CommitMsmsSurface(StyleState& st, MenuState& menu, MsmsSurface&& surface, bool faces) {
    // The count is taken before the move, which hands the array's contents over. With `faces`
    // false the earlier face arrays and their count stay.
    st.PAAVertexCount = int(surface.X.size());
    st.PAAVertexX = std::move(surface.X);
    st.PAAVertexY = std::move(surface.Y);
    st.PAAVertexZ = std::move(surface.Z);
    st.MsmsNormalX = std::move(surface.NX);
    st.MsmsNormalY = std::move(surface.NY);
    st.MsmsNormalZ = std::move(surface.NZ);
    if (faces) {
        st.MsmsFaceCount = int(surface.V1.size());
        st.MsmsFaceV1 = std::move(surface.V1);
        st.MsmsFaceV2 = std::move(surface.V2);
        st.MsmsFaceV3 = std::move(surface.V3);
    }
    for (const char* item : {"SeeThrough1", "SeeThrough2", "DotSurfaceandWire1", "DotSurfaceProperties1"})
        menu.SetEnabled(item, true);
}

fs::path MsmsJobFolder(const Session& s) { return JobFolder(s, JobProgram::MSMS); }

bool ParseMsmsOutput(Session& s, const fs::path& folder) {
    MsmsSurface surface;
    std::string why;
    std::string vert, face;
    const fs::path vertPath = folder / "Vexil.vert", facePath = folder / "Vexil.face";
    if (!ReadWholeFile(vertPath, vert))
        why = "The MSMS vertex file " + vertPath.string() + " cannot be read.";
    else if (!ReadWholeFile(facePath, face))
        why = "The MSMS face file " + facePath.string() + " cannot be read.";
    else {
        // The face reader needs the number of vertices just read as its upper limit, so this order
        // is fixed.
        why = ReadMsmsVertices(vert, 3, PlacementOf(s.Scene.Styles), vertPath.string(), surface);
        if (why.empty()) why = MsmsCountProblem(vert, surface.X.size(), vertPath.string(), "vertices");
        if (why.empty()) why = ReadMsmsFaces(face, surface.X.size(), facePath.string(), surface);
        if (why.empty()) why = MsmsCountProblem(face, surface.V1.size(), facePath.string(), "triangles");
    }
    if (!why.empty()) {
        why += " The molecular surface was left as it was.";
        s.log.Add(why);
        s.prompt().Message(why);
        return false;
    }
    CommitMsmsSurface(s.Scene.Styles, s.Menu, std::move(surface), true);
    return true;
}

// The values stand on the line after the heading and are copied as text from columns 22 to 31 and
// 33 to 42. The result is empty when the heading is missing or is the last line.
std::vector<std::string> MsmsVolumeAreaLines(std::string_view report) {
    MsmsLineWalker w(report);
    std::string_view line;
    while (w.Next(line))
        if (ContainsText(line, "SES_volume SES_area")) {
            std::string_view values;
            if (!w.Next(values)) return {};
            return {"### Numerical Volume and Area calculated by MSMS. ###",
                    "SES_Volume :  " + Col(values, 22, 31) + " Ang**3", "SES_Area :  " + Col(values, 33, 42) + " Ang**2"};
        }
    return {};
}

// False means that the report could not be read or held no values; only the first case is logged.
bool ParseMsmsLog(Session& s, const fs::path& folder) {
    std::string report;
    const fs::path out = folder / "Vexil.out";
    if (!ReadWholeFile(out, report)) {
        s.log.Add("The MSMS report " + out.string() + " cannot be read: no volume and area.");
        return false;
    }
    const std::vector<std::string> lines = MsmsVolumeAreaLines(report);
    for (const std::string& l : lines) s.log.Add(l);
    return !lines.empty();
}

}  // namespace vx
