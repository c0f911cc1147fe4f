#pragma once
// What the OpenGL benchmarks share: an off-screen OpenGL frame, the generated
// protein of the load benchmark (or a cut of its first atoms) loaded as
// File > "Load New PDB File" does, and a stopwatch.
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>
#include <chrono>
#include <cstdio>
#include <memory>
#include <filesystem>
#include <string>
#include <utility>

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
    s.Set.AutoZoom = true;
    s.Load.CurrentFileName = file.string();
    vx::LoadPDB(s);
    return s.Mol.MaxAtmNum > 0;
}

}  // namespace vxbench
