#pragma once
// What the OpenGL benchmarks share: an off-screen OpenGL frame, the generated
// protein of the load benchmark (or a cut of its first atoms) and a real
// protein of the shared data repeated in a block, loaded as
// File > "Load New PDB File" does, and a stopwatch.
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../ProteinText.h"
#include "common/FileText.h"
#include "io/PdbLoader.h"
#include "session/Session.h"

namespace vxbench {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// The default surface format of the benches: compatibility profile 2.1 with
// a depth buffer. Set before the application is made.
inline void SetBenchFormat() {
    QSurfaceFormat f;
    f.setRenderableType(QSurfaceFormat::OpenGL);
    f.setProfile(QSurfaceFormat::CompatibilityProfile);
    f.setVersion(2, 1);
    f.setDepthBufferSize(24);
    QSurfaceFormat::setDefaultFormat(f);
}

// A current OpenGL context drawing into a w x h frame buffer with depth;
// Ok() is false when no context could be made.
class OffscreenFrame {
public:
    OffscreenFrame(int w, int h) {
        surface_.create();
        if (!gl_.create() || !gl_.makeCurrent(&surface_)) {
            std::fprintf(stderr, "no OpenGL context\n");
            return;
        }
        fbo_ = std::make_unique<QOpenGLFramebufferObject>(w, h, QOpenGLFramebufferObject::Depth);
        fbo_->bind();
        glViewport(0, 0, w, h);
        std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    }
    ~OffscreenFrame() {
        if (fbo_) fbo_->release();
        gl_.doneCurrent();
    }
    bool Ok() const { return fbo_ != nullptr; }

private:
    QOffscreenSurface surface_;
    QOpenGLContext gl_;
    std::unique_ptr<QOpenGLFramebufferObject> fbo_;
};

// `file` loaded as File > "Load New PDB File" does: centred and zoomed to
// fill the view, as a user's first load shows it.
inline bool LoadFile(vx::Session& s, const std::filesystem::path& file) {
    s.Set.AutoZoom = true;
    s.Load.CurrentFileName = file.string();
    vx::LoadPDB(s);
    return s.Mol.MaxAtmNum > 0;
}

// The real protein of the frame benchmarks: pdb/1DRF.pdb of the shared data
// (dihydrofolate reductase with its folate, sulphates and waters, 1 788
// atoms), beside the clone or in the folder VEXIL_SHARED_DATA names; empty
// where it is absent.
inline std::filesystem::path RealProteinSource() {
    namespace fs = std::filesystem;
    const char* env = std::getenv("VEXIL_SHARED_DATA");
    std::vector<fs::path> folders;
    if (env && *env) folders.emplace_back(env);
    folders.emplace_back(fs::path(__FILE__).parent_path() / ".." / ".." / ".." / "shared" / "data");
    folders.emplace_back("/work/shared/data");
    for (const fs::path& f : folders)
        if (fs::exists(f / "pdb" / "1DRF.pdb")) return f / "pdb" / "1DRF.pdb";
    return {};
}

// The copies of the real protein in a block, kNx x kNy x kNz, each copy's
// box (its atoms' extent) one Angstrom from its neighbours': 50 copies,
// 89 400 atom records, as a crystal's packing or a large assembly shows (the
// program counts 89 450 atoms: each copy's TER record takes a place).
constexpr std::array<int, 3> kRealProteinBlock{5, 5, 2};

// Writes the block of copies of `source` to `out`: its ATOM, HETATM, TER and
// CONECT records, each copy a chain of its own (A-Z, then a-z), its serials
// following the last copy's and its CONECT records renumbered alike.
// Returns the atoms written; 0 when the source has none or `out` cannot be
// written.
inline int WriteRealProteinBlock(const std::filesystem::path& source, const std::filesystem::path& out) {
    vx::StringList lines;
    if (!vx::LoadLines(source, lines)) return 0;
    struct Record {
        std::string line;
        int serial;
    };
    std::vector<Record> records;
    std::array<double, 3> lo{1e30, 1e30, 1e30}, hi{-1e30, -1e30, -1e30};
    for (const std::string& l : lines) {
        const bool atom = l.rfind("ATOM  ", 0) == 0 || l.rfind("HETATM", 0) == 0;
        if (!atom && l.rfind("TER", 0) != 0 && l.rfind("CONECT", 0) != 0) continue;
        if (atom) {
            if (l.size() < 54) continue;
            for (int k = 0; k < 3; ++k) {
                const double v = std::atof(l.substr(size_t(30 + 8 * k), 8).c_str());
                lo[size_t(k)] = std::min(lo[size_t(k)], v);
                hi[size_t(k)] = std::max(hi[size_t(k)], v);
            }
        }
        records.push_back({l, l.size() >= 11 ? std::atoi(l.substr(6, 5).c_str()) : 0});
    }
    if (lo[0] > hi[0]) return 0;
    static const char kChains[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    vx::StringList text;
    int serial = 0, atoms = 0, copy = 0;
    char field[16];
    for (int iz = 0; iz < kRealProteinBlock[2]; ++iz)
        for (int iy = 0; iy < kRealProteinBlock[1]; ++iy)
            for (int ix = 0; ix < kRealProteinBlock[0]; ++ix, ++copy) {
                const std::array<double, 3> shift{ix * (hi[0] - lo[0] + 1), iy * (hi[1] - lo[1] + 1),
                                                  iz * (hi[2] - lo[2] + 1)};
                const char chain = kChains[copy % (sizeof kChains - 1)];
                std::map<int, int> renumbered;
                for (const Record& r : records) {
                    if (r.line.rfind("CONECT", 0) == 0) continue;
                    std::string l = r.line;
                    renumbered[r.serial] = ++serial;
                    std::snprintf(field, sizeof field, "%5d", serial);
                    l.replace(6, 5, field);
                    if (l.size() > 21) l[21] = chain;
                    if (l.rfind("TER", 0) != 0) {
                        ++atoms;
                        for (int k = 0; k < 3; ++k) {
                            const double v = std::atof(l.substr(size_t(30 + 8 * k), 8).c_str()) + shift[size_t(k)];
                            std::snprintf(field, sizeof field, "%8.3f", v);
                            l.replace(size_t(30 + 8 * k), 8, field);
                        }
                    }
                    text.push_back(l);
                }
                for (const Record& r : records) {
                    if (r.line.rfind("CONECT", 0) != 0) continue;
                    std::string l = "CONECT";
                    for (size_t at = 6; at + 5 <= r.line.size(); at += 5) {
                        const std::string f = r.line.substr(at, 5);
                        if (f.find_first_not_of(' ') == std::string::npos) break;
                        const auto it = renumbered.find(std::atoi(f.c_str()));
                        if (it == renumbered.end()) break;
                        std::snprintf(field, sizeof field, "%5d", it->second);
                        l += field;
                    }
                    if (l.size() > 6) text.push_back(l);
                }
            }
    text.push_back("END");
    return vx::SaveLines(out, text) ? atoms : 0;
}

// The generated protein, or its first `cut` atoms (without CONECT records),
// loaded as File > "Load New PDB File" does.
inline bool Load(vx::Session& s, const std::filesystem::path& dir, int cut) {
    int generated = 0;
    vx::StringList text = vxbench::MakeProteinWithWaters(cut == 0, &generated);
    if (cut > 0) {
        vx::StringList kept;
        int atoms = 0;
        for (const std::string& line : text) {
            const bool atom = line.rfind("ATOM", 0) == 0 || line.rfind("HETATM", 0) == 0;
            if (line.rfind("CONECT", 0) == 0) continue;
            if (atom && ++atoms > cut) break;
            kept.push_back(line);
        }
        text = std::move(kept);
    }
    text.push_back("END");
    const std::filesystem::path file = dir / (cut ? "cut.pdb" : "protein.pdb");
    if (!vx::SaveLines(file, text)) return false;
    return LoadFile(s, file);
}

}  // namespace vxbench
