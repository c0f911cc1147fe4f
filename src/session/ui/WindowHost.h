#pragma once
// What a tool window needs of the main window: the session, a parent widget,
// and the exception policy every handler runs under. The main window is the
// host; windows of every area are opened on it.
#include <QWidget>
#include <functional>

#include "session/WindowService.h"
#include "session/ui/MirrorRegistry.h"

namespace vx {

struct Session;

class WindowHost : public WindowService {
public:
    virtual Session& session() = 0;
    virtual QWidget* HostWidget() = 0;
    // Runs a handler: an exception is reported (or dropped) by the policy
    // and the program carries on.
    virtual void Guarded(const std::function<void()>& f) = 0;
    // Brings the main window and every open window up to the session's
    // state, as after a menu command (a window whose handler changed state
    // that other windows show calls it).
    virtual void MirrorWindows() {}
    // The windows that TMainForm.FormPaint repaints after the main view; none
    // for a host without a main view.
    virtual MirrorRegistry* Mirrors() { return nullptr; }
};

// A window that shows core state. The main window's refresh calls Mirror() on
// every open one, so no window shows stale state.
class MirroredWindow {
public:
    virtual ~MirroredWindow() = default;
    // Copies the state into the controls, signals blocked.
    virtual void Mirror() = 0;
};

}  // namespace vx
