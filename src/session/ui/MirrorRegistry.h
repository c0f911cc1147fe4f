#pragma once
// The windows that mirror the main view (MO thumbnails, multi-file display
// windows, local structure viewers) and that TMainForm.FormPaint repaints
// after the main view, in slot order: thumbnails 1 to 20, then display
// windows 1 to 10, then viewers 1 to 4. A window
// joins its slot while its open flag is set and leaves it when it closes; a
// painter leaves by itself when destroyed, and a registry that ends first
// lets its painters go.
#include <array>

namespace vx {

class MirrorRegistry;

class MirrorPainter {
public:
    MirrorPainter() = default;
    MirrorPainter(const MirrorPainter&) = delete;
    MirrorPainter& operator=(const MirrorPainter&) = delete;
    virtual ~MirrorPainter();
    // Draws the window's frame now (its own context made current and released).
    virtual void PaintMirror() = 0;
    // The registry the painter has joined; null when none.
    MirrorRegistry* Registry() const { return registry_; }

private:
    friend class MirrorRegistry;
    MirrorRegistry* registry_ = nullptr;
};

class MirrorRegistry {
public:
    static constexpr int kThumbnails = 20, kDisplayWindows = 10, kViewers = 4,
                         kSlots = kThumbnails + kDisplayWindows + kViewers;
    // The slot of MO thumbnail n (1 to 20), of multi-file display window n
    // (1 to 10) and of local structure viewer n (1 to 4).
    static constexpr int ThumbnailSlot(int n) { return n - 1; }
    static constexpr int DisplaySlot(int n) { return kThumbnails + n - 1; }
    static constexpr int ViewerSlot(int n) { return kThumbnails + kDisplayWindows + n - 1; }

    MirrorRegistry() = default;
    MirrorRegistry(const MirrorRegistry&) = delete;
    MirrorRegistry& operator=(const MirrorRegistry&) = delete;
    ~MirrorRegistry() {
        for (MirrorPainter* p : slots_)
            if (p) p->registry_ = nullptr;
    }

    // Puts `p` in `slot` (it leaves any slot it held), replacing what was
    // there; a slot out of range is ignored.
    void Join(int slot, MirrorPainter* p) {
        if (slot < 0 || slot >= kSlots || !p) return;
        if (p->registry_) p->registry_->Leave(p);
        if (MirrorPainter* old = slots_[size_t(slot)]) old->registry_ = nullptr;
        slots_[size_t(slot)] = p;
        p->registry_ = this;
    }
    // Takes `p` out of its slot.
    void Leave(MirrorPainter* p) {
        if (!p) return;
        for (auto& q : slots_)
            if (q == p) q = nullptr;
        if (p->registry_ == this) p->registry_ = nullptr;
    }
    MirrorPainter* At(int slot) const { return slot >= 0 && slot < kSlots ? slots_[size_t(slot)] : nullptr; }
    // Paints every joined window in slot order.
    void PaintAll() const {
        for (MirrorPainter* p : slots_)
            if (p) p->PaintMirror();
    }

private:
    std::array<MirrorPainter*, kSlots> slots_{};
};

inline MirrorPainter::~MirrorPainter() {
    if (registry_) registry_->Leave(this);
}

}  // namespace vx
