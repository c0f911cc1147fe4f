#pragma once
// "Scale Color" (Form147): created hidden at start, shown and hidden as
// s.ProbeResults.Form147 says.
class QWidget;

namespace vx {

class WindowHost;

QWidget* CreateTForm147(WindowHost& host);

}  // namespace vx
