#pragma once
// The frames of a viewer, each file read and rebuilt once: a viewer's quiet
// loads of the step or point files it plays (files the program wrote and
// does not change meanwhile) keep the model each load built, and showing a
// frame again puts that model back with the after-load steps of the PDB
// loader instead of reading and rebuilding the file. The model is the same
// as LoadPDB of the file gives (atoms, bonds, colours, record text).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vx {

struct Session;

class FrameCache {
public:
    FrameCache();
    ~FrameCache();
    FrameCache(const FrameCache&) = delete;
    FrameCache& operator=(const FrameCache&) = delete;

    // Shows `file` as a viewer's own quiet load: from the cache when it holds
    // the file unchanged (size and time) and the menu's modes are those it
    // was built under, else through LoadPDB, keeping what that built. A load
    // that logs (QuietReload clear) always goes through LoadPDB.
    void Show(Session& s, const std::string& file);
    void Clear();
    size_t Size() const { return models_.size(); }
    // How many shows the cache answered.
    long Hits = 0;

    struct Model;

private:
    std::map<std::string, std::unique_ptr<Model>> models_;
};

}  // namespace vx
