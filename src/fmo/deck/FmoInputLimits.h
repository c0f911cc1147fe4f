#pragma once
// What GAMESS's FMO input check refuses, as one table the panels and the
// deck writer both read. Each row names a pair of options GAMESS cannot run
// together (its own words where it prints them) and what the deck writer does
// with it:
// - Refused: no deck; a box says why and the way out.
// - Asked: a box names GAMESS's limit before anything is written; the user
//   may write the deck anyway (for a newer GAMESS) or go back.
// - Noted: GAMESS says so and runs on; the worksheet says it after the write.
// A row may name the check box it greys on the panel while the other half of
// its pair is chosen (PIEDA with a DFT functional greys "PIEDA").
#include <string>
#include <vector>

namespace vx {

struct Session;
class FmoDeckInputs;

// The options of a panel that GAMESS's check reads, one view over every
// panel's controls (the 4.1 panel's wave function list gives its DFT and MP2).
struct FmoRunChoice {
    std::string Runtyp;                       // ENERGY, GRADIENT, OPTIMIZE, MD, FMOHESS
    bool TwoLayers = false;
    std::string Scf[2] = {"RHF", "RHF"};      // SCFTYP of layer 1 and 2
    bool Dft[2] = {false, false};             // a functional (DFTB is none)
    bool Mp2[2] = {false, false};             // MP2 or SCS-MP2
    bool Cc[2] = {false, false};              // a coupled-cluster method
    int Excitation[2] = {0, 0};               // 0 none, 1 CIS, 2 TDDFT
    int NBody = 2;                            // 1 with one fragment
    bool Pieda = false, Pcm = false, Afo = false, Efmo = false, Fdd = false, Dftb = false;
    int PcmLevel = 1;                         // the n-body order of the PCM level (PCM[2]: 2)
    bool AnalyticForce = false;               // FMOHESS's "Hessian" "analytic"
    bool PointCharges = true;                 // the $FMO group leaves RESPPC nonzero
    // A layer's options count only where the run has that layer.
    int Layers() const { return TwoLayers ? 2 : 1; }
    bool Correlated(int layer) const;
    bool OpenShell(int layer) const { return Scf[layer] == "ROHF" || Scf[layer] == "UHF"; }
};

FmoRunChoice RunChoiceOf(const FmoDeckInputs& f, const Session& s);

// A correlated method in either layer (MP2, SCS-MP2, a coupled-cluster method,
// an excitation), as GAMESS counts the correlated trimers of a three-body run.
bool CorrelatedRun(const FmoRunChoice& c);
// The three-body accuracy list of level 0-2 (Low, Medium, High): GAMESS adds a
// fourth threshold for correlated trimers (2.0 where none is given) and stops
// where it exceeds the third, so a correlated run gets its fourth written.
std::string ThreeBodyTrimmers(int level, bool correlated);

enum class LimitKind { Refused, Asked, Noted };

struct InputLimit {
    LimitKind Kind;
    const char* Greys;  // the check box of the pair the panel greys, or nullptr
    const char* Why;    // what that box then waits for
    // The message when the pair holds on the panel, empty otherwise.
    std::string (*Says)(const FmoDeckInputs& f, const Session& s, const FmoRunChoice& c);
};
const std::vector<InputLimit>& FmoInputLimits();

// The messages of the rows of `kind` that hold for the panel's run.
std::vector<std::string> InputLimitsHolding(FmoDeckInputs& f, LimitKind kind);
// The box of the Asked rows: the limits, then whether to write anyway.
std::string InputLimitQuestion(const std::vector<std::string>& limits);

}  // namespace vx
