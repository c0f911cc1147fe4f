#pragma once
// The tables of the path and trajectory readers and the state of the last
// Gaussian output: the IRC points of a reaction path (Firefly ".irc",
// GAMESS (US) ".trj" data, also the Gaussian checkpoint IRC reader), the
// steps of a GAMESS MD trajectory with their own bonds, and the version flags
// of a Gaussian output. The viewers play these back from the tables alone.
#include <array>
#include <string>
#include <vector>

#include "common/Text.h"

namespace vx {

// Per point p (from 0) and atom a of the model (from 0).
struct IrcTables {
    StringList IRCLines;          // the IRC data file last read
    bool IRCLoadMode = true;      // true: Firefly packets (bohr), false: GAMESS (US) packets (Angstrom)
    int IRCPointCount = 0;        // packet marker lines of the file
    int IRCCurrentPoint = 0;      // the point the viewer shows
    std::vector<std::vector<double>> IRCX, IRCY, IRCZ;  // [point][atom], Angstrom
    std::vector<std::vector<double>> IRCBondLength;     // [point][bond of the model's bond list]
    std::vector<std::array<std::vector<double>, 2>> IRCBondAngles;  // [point][0: polar, 1: azimuth][bond], degrees
    std::vector<double> IRCEnergy, IRCGradient;         // [point], as printed
    bool IRCIsGaussian = false;   // the tables hold a path of a Gaussian checkpoint
    StringList IRCOrderList;      // point numbers (from 1) in the viewer's order
    std::vector<double> IRCWork;  // work values of the Gaussian checkpoint reader
};

// Per step s (from 0). A step's bond tables hold MDBondCount[s] entries.
struct MdTables {
    StringList MDLines;           // the trajectory file last loaded
    int MDStepCount = 0;
    int MDCurrentStep = 0;
    std::vector<std::vector<double>> MDX, MDY, MDZ;  // [step][atom], Angstrom as in the file
    std::vector<double> MD_Potential, MD_Kinetic, MDTemperature, MDTime;
    std::vector<int> MDBondCount;
    std::vector<std::array<std::vector<int>, 2>> MDBondList;       // [step][end][bond], atom numbers from 1
    std::vector<std::vector<double>> MDBondLength;                 // [step][bond]
    std::vector<std::array<std::vector<double>, 2>> MDBondAngles;  // [step][0: polar, 1: azimuth][bond]
    std::string MDFileName;       // the step folder: the trajectory's path followed by "_MD"
};

// Per step s (from 0) of a Gaussian ADMP/BOMD trajectory (the checkpoint
// trajectory reader fills them); the bonds are the model's bond list.
struct TrajTables {
    int TrajStepCount = 0;
    int TrajCurrentStep = 0;
    std::vector<std::vector<double>> TrajX, TrajY, TrajZ;            // [step][atom], Angstrom
    std::vector<std::vector<double>> TrajBondLength;                 // [step][bond]
    std::vector<std::array<std::vector<double>, 2>> TrajBondAngles;  // [step][0: polar, 1: azimuth][bond]
    std::vector<double> TrajTime, Traj_NKE, Traj_EKE, Traj_PE, Traj_TE;  // [step]
};

// The Gaussian output last loaded.
struct GaussianState {
    StringList OutputLines;                    // the whole output
    bool GaussianOldOutput = false;            // Gaussian 90 or 94: the older orientation columns
    bool GaussianStandardOrientation = false;  // Gaussian 09 or 16: the newer dipole columns
};

}  // namespace vx
