#pragma once
// "Molecular Surface Calculation Options" (TForm14) as plain state: the dot
// density and probe radius MSMS is run with, the expansion ratio and the
// translation applied to the surface read back, and "Start Calculation",
// which runs MSMS on the model in its job folder and reads the surface, the
// volume and the area back while the program stays usable.
//
// The form lives in s.Outside.Form14 while its window is open; the window
// refuses to close while a job runs.
#include <array>
#include <filesystem>
#include <string>

#include "common/ScrollBarCtl.h"
#include "common/Text.h"

namespace vx {

struct Session;

struct MsmsScript {
    StringList Lines;     // "Vexil.sh", LF
    std::string Refusal;  // why nothing may be written (a name no quoted word holds, a bad value)
};

// The job script: into `folder`, then `exe` on "Vexil.xyzr" with the density
// and probe radius texts, output base "Vexil" and the report "Vexil.out".
// Every path stands in double quotes; the two values must be plain decimal
// numbers.
MsmsScript MakeMsmsScript(const std::filesystem::path& folder, const std::string& exe, const std::string& density,
                          const std::string& probeRadius);

class MsmsOptionsForm {
public:
    // Bars as on the window: 1 dot density, 2 probe radius (x 100), 3 the
    // expansion ratio (x 100), 4 to 6 the translation X, Y, Z (x 100).
    static constexpr int kBars = 6;
    explicit MsmsOptionsForm(Session& s);

    // TForm14.FormCreate and the opener: the parameter bars from MsmsParam1..4,
    // the density and probe radius bars from their settings.
    void Open();
    void MoveBar(int n, int position);  // the change handler runs when the position changes
    void ScrollBarChange(int n);
    void Button3Click();  // "Set Dot Density to 3"
    void Button1Click();  // "Start Calculation"
    void Button2Click();  // "Close"
    // The close box and every way out: enables "MSMS" again. While a job
    // runs the window cannot close (false, nothing changes).
    bool FormClose();

    ScrollBarCtl& Bar(int n) { return Bars[size_t(n - 1)]; }
    const ScrollBarCtl& Bar(int n) const { return Bars[size_t(n - 1)]; }
    std::array<ScrollBarCtl, kBars> Bars;
    bool Button1Enabled = true, Button2Enabled = true;
    bool Running = false;
    static constexpr const char* RunWhy = "Waits for the MSMS job under way to end.";
    bool Closed = false;

private:
    void Finish();
    Session& s_;
};

// Makes the form in s.Outside.Form14 and opens it, with a model built and no
// such window open; false (nothing made) otherwise.
bool MakeMsmsOptionsForm(Session& s);

// Frees the open form (its close steps first) unless its job runs.
void ReleaseMsmsOptionsForm(Session& s);

}  // namespace vx
