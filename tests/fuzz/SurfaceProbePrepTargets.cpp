// The runners of the fuzz targets of the MSMS surface read-back, the
// probe-atom results folder, the MOPAC job's verdict and the PDB readers of
// the structure preparation tools (see FuzzTargets.h).
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/FileText.h"
#include "common/Text.h"
#include "fuzz/FuzzTargets.h"
#include "inputs/AmberUtility.h"
#include "inputs/MopacJob.h"
#include "inputs/TinkerForceFieldInput.h"
#include "nbo/NedaVisualizer.h"
#include "nbo/ProbeFiles.h"
#include "nbo/ProbeResultGaussian.h"
#include "prep/NucleicHydrogens.h"
#include "prep/PdbModels.h"
#include "prep/PdbSerials.h"
#include "prep/PdbTranslate.h"
#include "prep/PointMutation.h"
#include "prep/ProteinHydrogens.h"
#include "prep/XleapNames.h"
#include "results/readers/OutputFrame.h"
#include "results/surfaces/MsmsOutput.h"
#include "results/surfaces/MsmsVertexLoader.h"
#include "session/Session.h"

namespace vxfuzz {

namespace fs = std::filesystem;

namespace {

std::string Bytes(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// ---- the MSMS surface ----------------------------------------------------------

// What a surface load may change: the vertex set, its normals, its triangles
// and the surface items.
struct SurfaceSnapshot {
    int Vertices = 0, Faces = 0;
    std::vector<double> X, Y, Z, NX, NY, NZ;
    std::vector<int> V1, V2, V3;
    bool Items = false;
    explicit SurfaceSnapshot(const vx::Session& s) {
        const vx::StyleState& st = s.Scene.Styles;
        Vertices = st.PAAVertexCount, Faces = st.MsmsFaceCount;
        X = st.PAAVertexX, Y = st.PAAVertexY, Z = st.PAAVertexZ;
        NX = st.MsmsNormalX, NY = st.MsmsNormalY, NZ = st.MsmsNormalZ;
        V1 = st.MsmsFaceV1, V2 = st.MsmsFaceV2, V3 = st.MsmsFaceV3;
        Items = s.Menu.Enabled("DotSurfaceProperties1");
    }
    bool operator==(const SurfaceSnapshot&) const = default;
};

// An earlier surface: one vertex and one triangle on it.
void EarlierSurface(vx::Session& s) {
    vx::StyleState& st = s.Scene.Styles;
    st.PAAVertexCount = 1;
    st.PAAVertexX = {7}, st.PAAVertexY = {7}, st.PAAVertexZ = {7};
    st.MsmsNormalX = {1}, st.MsmsNormalY = {0}, st.MsmsNormalZ = {0};
    st.MsmsFaceCount = 1;
    st.MsmsFaceV1 = {1}, st.MsmsFaceV2 = {1}, st.MsmsFaceV3 = {1};
}

// The first number of line 3 (MSMS's count line), or -1.
long long MsmsStatedCount(std::string_view text) {
    const std::vector<std::string_view> lines = vx::SplitLineViews(text);
    if (lines.size() < 3) return -1;
    const std::string_view t = vx::TrimView(lines[2]);
    const auto v = vx::ParseInt64(t.substr(0, t.find_first_of(" \t")));
    return v ? *v : -1;
}

// The vertex set's arrays agree with its count and the triangles name its vertices.
std::string SurfaceProblem(const vx::StyleState& st) {
    const size_t n = size_t(st.PAAVertexCount);
    for (const std::vector<double>* v : {&st.PAAVertexX, &st.PAAVertexY, &st.PAAVertexZ, &st.MsmsNormalX,
                                         &st.MsmsNormalY, &st.MsmsNormalZ})
        if (v->size() != n) return "a vertex array does not fit the vertex count";
    for (size_t i = 0; i < n; ++i)
        if (!std::isfinite(st.PAAVertexX[i]) || !std::isfinite(st.PAAVertexY[i]) || !std::isfinite(st.PAAVertexZ[i]))
            return "a vertex that is not finite";
    const size_t f = size_t(st.MsmsFaceCount);
    if (st.MsmsFaceV1.size() != f || st.MsmsFaceV2.size() != f || st.MsmsFaceV3.size() != f)
        return "a triangle array does not fit the triangle count";
    return "";
}

// A good job vertex file of four vertices, for the inputs that are a face file alone.
const char* kJobVertices =
    "# MSMS solvent excluded surface vertices\n#vertex #sphere density probe_r\n      4       1  3.00  1.50\n"
    "    0.000     0.000     0.000     0.000     0.000     1.000       0       1  2\n"
    "    1.000     0.000     0.000     0.000     0.000     1.000       0       1  2\n"
    "    0.000     1.000     0.000     0.000     0.000     1.000       0       1  2\n"
    "    1.000     1.000     0.000     0.000     0.000     1.000       0       1  2\n";

}  // namespace

std::string RunMsmsVertexInput(const uint8_t* data, size_t size, const fs::path& dir) {
    fs::remove_all(dir / "home");
    fs::create_directories(dir / "home");
    const fs::path input = dir / "input.vert";
    const std::string text = Bytes(data, size);
    if (!vx::WriteWholeFileAtomic(input, text)) return "";
    vx::Session s{dir / "home"};
    EarlierSurface(s);
    const SurfaceSnapshot before(s);
    NoteInputLoaded(false);
    if (!vx::LoadMsmsVertexFile(s, input.string())) {
        if (!(SurfaceSnapshot(s) == before)) return "a refused vertex file changed the surface";
        if (s.scripted().messages.size() != 1) return "a refused vertex file did not say why once";
        return "";
    }
    NoteInputLoaded(true);
    const vx::StyleState& st = s.Scene.Styles;
    if (std::string p = SurfaceProblem(st); !p.empty()) return p;
    if (st.PAAVertexCount != MsmsStatedCount(text))
        return "the surface holds " + std::to_string(st.PAAVertexCount) + " vertices; the count line states " +
               std::to_string(MsmsStatedCount(text));
    if (st.MsmsFaceV1 != before.V1) return "the vertex file changed the triangles of the earlier run";
    return "";
}

std::string RunMsmsJobInput(const uint8_t* data, size_t size, const fs::path& dir) {
    fs::remove_all(dir / "home");
    fs::remove_all(dir / "job");
    fs::create_directories(dir / "home");
    fs::create_directories(dir / "job");
    // Bytes before a form feed are the vertex file, the rest the face file;
    // without one the input is the face file of a good four-vertex surface.
    const std::string text = Bytes(data, size);
    const size_t ff = text.find('\f');
    const std::string vert = ff == std::string::npos ? std::string(kJobVertices) : text.substr(0, ff);
    const std::string face = ff == std::string::npos ? text : text.substr(ff + 1);
    if (!vx::WriteWholeFileAtomic(dir / "job" / "Vexil.vert", vert) ||
        !vx::WriteWholeFileAtomic(dir / "job" / "Vexil.face", face))
        return "";
    vx::Session s{dir / "home"};
    EarlierSurface(s);
    const SurfaceSnapshot before(s);
    NoteInputLoaded(false);
    if (!vx::ParseMsmsOutput(s, dir / "job")) {
        if (!(SurfaceSnapshot(s) == before)) return "a refused job output changed the surface";
        if (s.scripted().messages.size() != 1) return "a refused job output did not say why once";
        return "";
    }
    NoteInputLoaded(true);
    const vx::StyleState& st = s.Scene.Styles;
    if (std::string p = SurfaceProblem(st); !p.empty()) return p;
    if (st.PAAVertexCount != MsmsStatedCount(vert)) return "the vertex count differs from the vertex file's count line";
    if (st.MsmsFaceCount != MsmsStatedCount(face)) return "the triangle count differs from the face file's count line";
    for (const std::vector<int>* v : {&st.MsmsFaceV1, &st.MsmsFaceV2, &st.MsmsFaceV3})
        for (int k : *v)
            if (k < 1 || k > st.PAAVertexCount) return "a triangle names a vertex the surface lacks";
    return "";
}

// ---- the probe-atom results folder -----------------------------------------------

namespace {

// What a probe reading may change.
struct ProbeSnapshot {
    SurfaceSnapshot Surface;
    std::vector<double> Raw1, Raw2, Scaled1, Scaled2;
    std::array<std::vector<double>, 11> Neda;
    explicit ProbeSnapshot(const vx::Session& s)
        : Surface(s), Raw1(s.ProbeResults.PAARawValue1), Raw2(s.ProbeResults.PAARawValue2),
          Scaled1(s.ProbeResults.PAAScaledValue1), Scaled2(s.ProbeResults.PAAScaledValue2),
          Neda(s.ProbeResults.NEDAProbeWork) {}
    bool operator==(const ProbeSnapshot&) const = default;
};

// The lines of a vertex file that hold something: one probe position each.
long long ProbeVertexLines(const std::string& text) {
    long long n = 0;
    for (std::string_view line : vx::SplitLineViews(text)) n += !vx::TrimView(line).empty();
    return n;
}

// After a reading: the values fit the vertices, the scaled values lie on the ramp.
std::string ProbeValuesProblem(const vx::Session& s, bool scaled) {
    const vx::ProbeResultState& p = s.ProbeResults;
    const vx::StyleState& st = s.Scene.Styles;
    const size_t n = size_t(st.PAAVertexCount);
    if (st.PAAVertexX.size() != n || st.PAAVertexY.size() != n || st.PAAVertexZ.size() != n)
        return "the vertices do not fit their count";
    for (const std::vector<double>* v : {&p.PAARawValue1, &p.PAARawValue2, &p.PAAScaledValue1, &p.PAAScaledValue2})
        if (v->size() != n) return "the values do not fit the vertices";
    if (p.PAAProbeColor2.size() != n || p.PAAProbeColor3.size() != n || s.Scene.Styles.PAAProbeColor.size() != n)
        return "the colours do not fit the vertices";
    if (scaled)
        for (const std::vector<double>* v : {&p.PAAScaledValue1, &p.PAAScaledValue2})
            for (double x : *v)
                if (!(x >= 0 && x <= 10)) return "a scaled value off the 0..10 ramp: " + std::to_string(x);
    return "";
}

// Writes a results folder of three vertices, its list, the inputs (older
// than the outputs) and three outputs of `kind` (0 Gaussian, 1 NEDA).
bool WriteProbeFolder(const fs::path& folder, int kind) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    const char* ext = kind == 0 ? ".gjf" : ".inp";
    std::string list;
    for (int k = 1; k <= 3; ++k) {
        const fs::path in = folder / (std::to_string(k) + ext);
        if (!vx::WriteWholeFileAtomic(in, "input\n")) return false;
        std::error_code ec;
        fs::last_write_time(in, fs::file_time_type::clock::now() - std::chrono::hours(1), ec);
        list += std::to_string(k) + ext + "\n";
    }
    return vx::WriteWholeFileAtomic(folder / "Vexil.ver",
                                    "    0.000     0.000     0.000\n    1.000     0.000     0.000\n"
                                    "    0.000     1.000     0.000\n") &&
           vx::WriteWholeFileAtomic(folder / (kind == 0 ? vx::kNboListFile : vx::kNedaListFile), list);
}

}  // namespace

std::string RunProbeResultsInput(ProbeFile which, const uint8_t* data, size_t size, const fs::path& dir) {
    fs::remove_all(dir / "home");
    fs::create_directories(dir / "home");
    const int kind = which == ProbeFile::NedaOutput ? 1 : 0;
    const fs::path folder = dir / "results";
    if (!WriteProbeFolder(folder, kind)) return "";
    const std::string text = Bytes(data, size);
    const fs::path target = which == ProbeFile::Vertices ? folder / vx::kProbeVertexFile
                            : which == ProbeFile::List   ? folder / vx::kNboListFile
                                                         : folder / "2.out";
    if (!vx::WriteWholeFileAtomic(target, text)) return "";
    vx::Session s{dir / "home"};
    EarlierSurface(s);
    s.scripted().fileNames.push_back(folder.string());
    NoteInputLoaded(false);
    // Each reading in turn: a refused one leaves everything as it was.
    const auto reading = [&](void (*read)(vx::Session&), bool scaled) -> std::string {
        const ProbeSnapshot before(s);
        const size_t messages = s.scripted().messages.size();
        read(s);
        if (s.scripted().messages.size() > messages) {
            if (!(ProbeSnapshot(s) == before)) return "a refused reading changed the surface or the values";
            return "";
        }
        NoteInputLoaded(true);
        if (std::string p = ProbeValuesProblem(s, scaled); !p.empty()) return p;
        const long long vertices = which == ProbeFile::Vertices ? ProbeVertexLines(text) : 3;
        if (s.Scene.Styles.PAAVertexCount != vertices)
            return "the reading shows " + std::to_string(s.Scene.Styles.PAAVertexCount) + " vertices; the file holds " +
                   std::to_string(vertices);
        return "";
    };
    if (kind == 0) {
        vx::OpenGaussianProbe(s);
        vx::GaussianProbeButton4Click(s);
        if (std::string p = reading(&vx::GaussianProbeButton2Click, true); !p.empty()) return "steric: " + p;
        if (std::string p = reading(&vx::GaussianProbeButton3Click, true); !p.empty()) return "donor-acceptor: " + p;
    } else {
        vx::OpenNedaVisualizer(s);
        vx::NedaButton1Click(s);
        if (std::string p = reading(&vx::NedaButton2Click, false); !p.empty()) return "NEDA: " + p;
        for (const std::vector<double>& c : s.ProbeResults.NEDAProbeWork)
            if (c.size() != 3 && !c.empty()) return "the NEDA components do not fit the list";
    }
    return "";
}

std::string RunProbeVerticesInput(const uint8_t* data, size_t size, const fs::path& dir) {
    return RunProbeResultsInput(ProbeFile::Vertices, data, size, dir);
}
std::string RunProbeListInput(const uint8_t* data, size_t size, const fs::path& dir) {
    return RunProbeResultsInput(ProbeFile::List, data, size, dir);
}
std::string RunProbeGaussianOutputInput(const uint8_t* data, size_t size, const fs::path& dir) {
    return RunProbeResultsInput(ProbeFile::GaussianOutput, data, size, dir);
}
std::string RunProbeNedaOutputInput(const uint8_t* data, size_t size, const fs::path& dir) {
    return RunProbeResultsInput(ProbeFile::NedaOutput, data, size, dir);
}

// ---- the MOPAC job's verdict ---------------------------------------------------------

std::string RunMopacVerdictInput(const uint8_t* data, size_t size, const fs::path&) {
    const std::string text = Bytes(data, size);
    const vx::MopacVerdict v = vx::JudgeMopacOutput(text);
    NoteInputLoaded(v.Normal);
    if (v.Normal) {
        if (!v.Messages.empty()) return "a normal run with messages";
        if (!vx::ContainsText(text, "== MOPAC DONE ==") || !vx::ContainsText(text, "JOB ENDED NORMALLY"))
            return "a normal run without its closing lines";
        return "";
    }
    if (v.Messages.empty()) return "a run that is not normal without a word why";
    for (const std::string& m : v.Messages)
        if (m.find_first_of("\r\n") != std::string::npos) return "a message of more than one line";
    return "";
}

// ---- the PDB readers of the preparation tools ------------------------------------------

namespace {

// The ATOM and HETATM records of a file's lines.
std::vector<std::string_view> AtomRecords(const vx::StringList& lines) {
    std::vector<std::string_view> out;
    for (const std::string& l : lines)
        if (l.starts_with("ATOM  ") || l.starts_with("HETATM")) out.push_back(l);
    return out;
}

// The records of a file a hydrogen tool wrote: ATOM, HETATM and TER records
// numbered together from 1 in order, each atom with three coordinates that are
// numbers.
std::string WrittenRecordsProblem(const vx::StringList& lines) {
    int serial = 0;
    for (std::string_view r : lines) {
        const bool ter = r.starts_with("TER");
        if (!ter && !r.starts_with("ATOM  ") && !r.starts_with("HETATM")) continue;
        const auto n = vx::ParseInt(vx::TrimView(vx::ColView(r, 7, 11)));
        if (!n || *n != ++serial) return "record " + std::to_string(serial) + " is numbered otherwise";
        if (ter) continue;
        for (int c : {31, 39, 47}) {
            const auto x = vx::ParseFloat(vx::TrimView(vx::ColView(r, c, c + 7)));
            if (!x || !std::isfinite(*x)) return "record " + std::to_string(serial) + " has a coordinate that is no number";
        }
    }
    return "";
}

}  // namespace

std::string RunPdbToolsInput(const uint8_t* data, size_t size, const fs::path& dir) {
    fs::remove_all(dir / "home");
    fs::create_directories(dir / "home");
    vx::Session s{dir / "home"};
    const vx::StringList input = vx::SplitLines(Bytes(data, size));
    const size_t atoms = AtomRecords(input).size();
    bool loaded = false;
    // "Delete TER Serial Number" with renumbering: every atom kept, numbered 1, 2, 3, ...
    const vx::SerialRewrite ter = vx::DeleteTerSerials(input, true, s.log);
    if (!ter.Refused) {
        loaded = atoms > 0;
        if (AtomRecords(ter.Text).size() != atoms) return "Delete TER Serial Number lost atoms";
        int serial = 0;
        for (std::string_view r : AtomRecords(ter.Text))
            if (vx::ParseInt(vx::TrimView(vx::ColView(r, 7, 11))) != ++serial)
                return "Delete TER Serial Number left atom " + std::to_string(serial) + " numbered otherwise";
    } else if (!ter.Text.empty()) {
        return "a refused renumbering left lines to save";
    }
    // "Make Serial Number Serial": exactly the ATOM, HETATM and TER lines, numbered together.
    const vx::SerialRewrite serial = vx::MakeSerialsSerial(input, s.log);
    if (!serial.Refused) {
        size_t kept = 0;
        for (const std::string& l : input) kept += l.starts_with("ATOM  ") || l.starts_with("HETATM") || l.starts_with("TER");
        if (serial.Text.size() > kept || AtomRecords(serial.Text).size() != atoms)
            return "Make Serial Number Serial kept other lines or lost atoms";
    }
    // "Extract MODEL": one model per MODEL line.
    const vx::ModelSplit models = vx::SplitModels(input);
    if (models.Outcome == vx::ModelSplit::Result::Split) {
        size_t modelLines = 0;
        for (const std::string& l : input) modelLines += l.starts_with("MODEL ");
        if (models.Models.size() != modelLines) return "Extract MODEL gave another number of models";
    }
    // "Translate PDB to Center": every atom moved by the one vector, each
    // coordinate readable in its columns.
    try {
        if (const std::optional<vx::Translated> t = vx::TranslateToCenter(input, 0, 0, 0)) {
            if (t->Text.size() != input.size()) return "Translate PDB to Center changed the number of lines";
            for (size_t i = 0; i < input.size(); ++i) {
                const std::string& a = input[i];
                if (!(a.starts_with("ATOM  ") || a.starts_with("HETATM"))) continue;
                const double shift[3] = {t->X, t->Y, t->Z};
                for (int c = 0; c < 3; ++c) {
                    const int col = 31 + 8 * c;
                    const auto was = vx::ParseFloat(vx::TrimView(vx::ColView(a, col, col + 7)));
                    const auto now = vx::ParseFloat(vx::TrimView(vx::ColView(t->Text[i], col, col + 7)));
                    if (!was || !now || !(std::abs(*was - shift[c] - *now) <= 0.0015))
                        return "Translate PDB to Center wrote line " + std::to_string(i + 1) +
                               " with a coordinate that does not read back";
                }
            }
        }
    } catch (const std::runtime_error&) {
        // a coordinate that is no number: the tool says so and writes nothing
    }
    // The atom name converter for Xleap: the whole file, line for line.
    const vx::XleapRun x = vx::ConvertAtomNameField4Xleap(input, s.log);
    if (x.Converted && x.Text.size() != input.size()) return "the Xleap converter changed the number of lines";
    NoteInputLoaded(loaded);
    return "";
}

std::string RunAmberUtilityInput(const uint8_t* data, size_t size, const fs::path& dir) {
    fs::remove_all(dir / "home");
    fs::remove_all(dir / "pdb");
    fs::create_directories(dir / "home");
    fs::create_directories(dir / "pdb");
    const fs::path input = dir / "pdb" / "input.pdb", output = dir / "pdb" / "input_GAATPC.txt";
    if (!vx::WriteWholeFileAtomic(input, Bytes(data, size))) return "";
    vx::Session s{dir / "home"};
    vx::GaussianAmberForm f;
    f.Edit1 = input.string();
    f.Edit2 = "input";
    f.Button2Click(s);
    NoteInputLoaded(!f.LastOutput.empty());
    if (f.LastOutput.empty()) {
        if (fs::exists(output)) return "a refused file left an output";
        return "";
    }
    // One line per ATOM and HETATM record read, all of one width.
    vx::StringList in, out;
    if (!vx::LoadLines(input, in) || !vx::LoadLines(output, out)) return "the output cannot be read back";
    if (out.size() != AtomRecords(in).size())
        return "the output holds " + std::to_string(out.size()) + " lines for " +
               std::to_string(AtomRecords(in).size()) + " atom records";
    for (const std::string& l : out)
        if (l.empty() || l[0] != '-' || l.size() != out.front().size()) return "an output line out of its form";
    return "";
}

std::string RunTinkerForceFieldInput(const uint8_t* data, size_t size, const fs::path& dir) {
    fs::remove_all(dir / "home");
    fs::remove_all(dir / "tff");
    fs::create_directories(dir / "home");
    fs::create_directories(dir / "tff" / "tinker");
    // PDB1 before a form feed, PDB2 after it; without one the input is both.
    const std::string text = Bytes(data, size);
    const size_t ff = text.find('\f');
    const std::string pdb1 = text.substr(0, ff), pdb2 = ff == std::string::npos ? text : text.substr(ff + 1);
    const fs::path p1 = dir / "tff" / "pdb1.pdb", p2 = dir / "tff" / "pdb2.pdb";
    const fs::path folder = dir / "home" / "Jobs" / "TINKER";  // the job folder the files go to
    if (!vx::WriteWholeFileAtomic(p1, pdb1) || !vx::WriteWholeFileAtomic(p2, pdb2)) return "";
    vx::Session s{dir / "home"};
    s.Set.TinkerBase = (dir / "tff" / "tinker").string();
    vx::TinkerInputForm f;
    f.Edit1 = p1.string();
    f.Edit2 = p2.string();
    f.Button3Click(s);
    NoteInputLoaded(!f.Written.empty());
    if (f.Written.empty()) {
        std::error_code ec;
        if (fs::exists(folder, ec) && !fs::is_empty(folder, ec)) return "a refused pair of files left TINKER files";
        return "";
    }
    // The coordinate file holds the atoms its first line states: PDB1's atom records.
    vx::StringList xyz;
    if (!vx::LoadLines(folder / "Amber.xyz", xyz) || xyz.empty()) return "the coordinate file cannot be read back";
    const long long stated = vx::ParseInt(vx::TrimView(vx::ColView(xyz[0], 1, 6))).value_or(-1);
    const size_t atoms = AtomRecords(vx::SplitLines(pdb1)).size();
    if (stated != (long long)(xyz.size() - 1) || size_t(stated) != atoms)
        return "the coordinate file states " + std::to_string(stated) + " atoms, holds " +
               std::to_string(xyz.size() - 1) + ", and PDB1 has " + std::to_string(atoms);
    for (size_t k = 1; k < xyz.size(); ++k) {
        const std::vector<std::string_view> words = vx::BlankSeparatedWords(xyz[k]);
        for (size_t w = 6; w < words.size(); ++w) {
            const auto partner = vx::ParseInt(words[w]);
            if (!partner || *partner < 1 || *partner > stated) return "a bond to an atom the file lacks";
        }
    }
    return "";
}

std::string RunHydrogensInput(bool nucleic, const uint8_t* data, size_t size, const fs::path& dir) {
    fs::remove_all(dir / "home");
    fs::create_directories(dir / "home");
    vx::Session s{dir / "home"};
    const vx::StringList input = vx::SplitLines(Bytes(data, size));
    vx::AddHQuestions ask;
    ask.Message = [](std::string_view) {};
    ask.UseExistingHydrogens = [] { return true; };
    ask.Protonate = [](std::string_view) { return true; };
    const vx::AddHRun run = nucleic ? vx::AddHydrogenByATOMRecord4Nuc(input, "input.pdb", ask, s.log)
                                    : vx::AddHydrogenByATOMRecord(input, "input.pdb", vx::AddHOptions{}, ask, s.log, s.Set);
    NoteInputLoaded(run.Stop == vx::AddHStop::Done);
    if (run.Stop != vx::AddHStop::Done) {
        if (!run.Text.empty()) return "a refused file left lines to save";
        return "";
    }
    if (std::string p = WrittenRecordsProblem(run.Text); !p.empty()) return p;
    // The file's own hydrogens (column 14 "H") of the residues the tool treats
    // (three-letter names for proteins, shorter ones for nucleic acids) only
    // take the place of added ones of their name or go; every other atom
    // record comes through once from column 12 on, the added hydrogens on top.
    const auto ownHydrogen = [nucleic](std::string_view r) {
        return r.starts_with("ATOM  ") && r.size() > 17 && r[13] == 'H' && (r[17] == ' ') == nucleic;
    };
    std::unordered_map<std::string_view, long long> kept;
    size_t in = 0;
    for (std::string_view r : AtomRecords(input))
        if (!ownHydrogen(r)) ++in, ++kept[vx::ColView(r, 12, 80)];
    const std::vector<std::string_view> written = AtomRecords(run.Text);
    for (std::string_view r : written)
        if (auto it = kept.find(vx::ColView(r, 12, 80)); it != kept.end()) --it->second;
    // A lost record shows here, a doubled one in the count.
    for (const auto& [body, left] : kept)
        if (left > 0) return "an atom record of the file was lost: " + std::string(body);
    if (written.size() != in + size_t(run.AddedHydrogens))
        return "the new file holds " + std::to_string(written.size()) + " atoms for " + std::to_string(in) +
               " kept and " + std::to_string(run.AddedHydrogens) + " added";
    return "";
}

std::string RunProteinHydrogensInput(const uint8_t* data, size_t size, const fs::path& dir) {
    return RunHydrogensInput(false, data, size, dir);
}
std::string RunNucleicHydrogensInput(const uint8_t* data, size_t size, const fs::path& dir) {
    return RunHydrogensInput(true, data, size, dir);
}

std::string RunPointMutationInput(const uint8_t* data, size_t size, const fs::path&) {
    const vx::StringList input = vx::SplitLines(Bytes(data, size));
    // The first residue of an amino acid the window lists, mutated to alanine
    // (a serine where it is one).
    std::string key;
    // A cysteine is left alone: its mutation also changes its disulfide partner.
    for (std::string_view r : AtomRecords(input))
        if (r.starts_with("ATOM  ") && r.size() >= 26 && !vx::Conv3to1(vx::Col(r, 18, 20)).empty() &&
            vx::Col(r, 18, 20) != "CYS") {
            key = vx::Col(r, 18, 26);
            break;
        }
    if (key.empty()) {
        NoteInputLoaded(false);
        return "";
    }
    const std::string to = key.starts_with("ALA") ? "SER" : "ALA";
    const vx::MutationOutcome m = vx::MakeMutation(input, vx::MutationRequest{key, to, 0, {}});
    NoteInputLoaded(m.Stop == vx::MutationStop::Done);
    if (m.Stop != vx::MutationStop::Done) {
        if (!m.Lines.empty()) return "a refused mutation left lines to save";
        if (m.Stop == vx::MutationStop::Refused && m.Message.empty()) return "a refused mutation without a word why";
        return "";
    }
    // Every other residue's atoms come through, and the residue is the new one.
    // The mutation takes every line that begins "ATOM" or "HETATM" for an atom
    // (a garbled serial such as "ATOM 8.  28" included) and writes it renumbered.
    const auto countOthers = [&](const vx::StringList& lines) {
        size_t n = 0;
        for (std::string_view r : lines)
            if (r.starts_with("ATOM") || r.starts_with("HETATM"))
                n += vx::ColView(r, 22, 26) != std::string_view(key).substr(4);
        return n;
    };
    if (countOthers(m.Lines) != countOthers(input)) return "the mutation changed the atoms of other residues";
    bool found = false;
    for (std::string_view r : AtomRecords(m.Lines)) found = found || vx::ColView(r, 18, 26) == to + key.substr(3);
    if (!found) return "the mutated residue is not in the new file";
    return "";
}

}  // namespace vxfuzz
