#pragma once
// The spectrum window (TForm28): IR, Raman and VCD spectra simulated from the
// normal modes (s.Vib) as sums of Lorentzian bands, each normalised to the
// strongest band of its kind, with optionally scaled frequencies; the plot of
// 840 points 5 cm-1 apart with a mode marker, and the spectra saved as text
// on a 5, 1 or 0.1 cm-1 grid.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/Text.h"
#include "results/viewers/Playback.h"

namespace vx {

struct Session;

inline constexpr int kSpectrumPoints = 840;
inline constexpr uint32_t kSpectrumMarkerColor = 0x008000;

// The modes as the spectrum reads them; an empty table is an absent kind.
struct SpectrumTables {
    std::vector<double> Frequency, IR, Raman, VCD;
};

// The normalisation maxima over the modes of 100 cm-1 and more: 1.1 times
// the largest IR intensity and Raman activity, 0.5 times the largest
// absolute rotational strength (0 for an empty table).
struct SpectrumMaxima {
    double IR = 0, Raman = 0, VCD = 0;
};
SpectrumMaxima SpectrumNormalisation(const SpectrumTables& t);

// The settings that shape the sums.
struct SpectrumShape {
    double HalfWidth = 20;    // w, cm-1
    double ScaleFactor = 1;   // frequency factor
    double YLevel = 1;        // vertical scale
};

// Grid of the text files: 840 points of 5 cm-1, 4200 of 1 cm-1, 42000 of
// 0.1 cm-1; point i stands for (i + 1) s.
enum class SpectrumGrid { Coarse, Medium, Fine };
int GridCount(SpectrumGrid g);
double GridStep(SpectrumGrid g);

// The values of one kind on a text-file grid (before the Y level), the
// bands summed per point in mode order on `threads` threads (the same
// numbers on any number of threads). `height` gives each mode's peak height
// (NaN: the mode adds nothing).
std::vector<double> GridSums(const std::vector<double>& frequency, const std::vector<double>& heights,
                             const SpectrumShape& shape, SpectrumGrid grid, int threads);

// The text file's lines: "%5.2f", five blanks, "%10.2f" per point.
StringList SpectrumTextLines(SpectrumGrid grid, const std::vector<double>& values);

class SpectrumForm {
public:
    explicit SpectrumForm(Session& s);

    // Controls.
    int ScrollBar1 = 200;  // "Half Value Width", position / 10
    std::string Edit1 = "20";
    int ScrollBar2 = 10;   // "Y-Level", position / 10
    std::string Edit2 = "1.0";
    bool CheckBox1 = false;  // "Scale Frequencies"
    StringList ComboBox1Items;
    int ComboBox1 = 0;
    bool ComboBox1Enabled = false;
    std::string Edit5;  // the factor of the chosen method
    bool CheckBox2 = true;                              // "Show IR"
    bool CheckBox3 = false, CheckBox3Enabled = false;   // "Show Raman"
    bool CheckBox5 = false, CheckBox5Enabled = false;   // "Show VCD"
    bool CheckBox4 = false;                             // "Show Normal Mode #"
    int ScrollBar3 = 1, ScrollBar3Max = 1;
    std::string Edit3 = "1", Edit4;
    SpectrumGrid Grid = SpectrumGrid::Coarse;  // the radio buttons
    bool Button1Enabled = true;
    // What the grey controls wait for.
    static constexpr const char* MethodWhy = "Waits for \"Scale Frequencies\" to be checked.";
    static constexpr const char* RamanWhy = "Waits for Raman activities in the output read.";
    static constexpr const char* VcdWhy = "Waits for VCD rotational strengths in the output read.";
    static constexpr const char* ModeWhy = "Waits for \"Show Normal Mode #\" to be checked.";
    static constexpr const char* SaveWhy = "Waits for the text file being written.";
    std::string Caption, SpectrumName;
    bool Closed = false;

    double SpectrumHalfWidth = 20, SpectrumYLevel = 1, FreqScaleFactor = 1;
    SpectrumMaxima Max;
    // Pixel rows of the curves at the plot points (after SimulateSpectrum).
    std::vector<int> SpectrumPlotIR, SpectrumPlotRaman, SpectrumPlotVCD;
    // The text-file values (after CalcDumpData).
    std::vector<double> SpectrumDumpIR, SpectrumDumpRaman, SpectrumDumpVCD;
    int Threads = 4;  // of the text-file sums

    // FormCreate: the methods and factor, the defaults, the maxima.
    void FormCreate();
    // The viewer's set-up: title and check boxes by the data present, the
    // marked-mode slider.
    void SetUpByData();
    void ScrollBar1Change(int position);
    void ScrollBar2Change(int position);
    void CheckBox1Click(bool checked);
    void ComboBox1Change(int item);
    void CheckBox4Click(bool checked);
    void ScrollBar3Change(int position);
    void Button1Click();  // "Save As Text File"
    void FormClose();

    // The plot's rows from the tables and settings (sums cached until the
    // width or the factor change).
    void SimulateSpectrum();
    // The plot as a display list (runs SimulateSpectrum).
    PlotDisplayList Paint();
    // The text-file values on the chosen grid.
    void CalcDumpData();

    bool HasRaman() const;
    bool HasVCD() const;

private:
    SpectrumTables Tables() const;
    void RefreshEdit4();
    void Retitle();
    double ConfiguredFactor(int item) const;
    Session& s_;
    // The plot sums and the shape they were made for.
    std::array<std::vector<double>, 3> sums_;
    double sumsWidth_ = -1, sumsFactor_ = -1;
};

}  // namespace vx
