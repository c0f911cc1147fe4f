#pragma once
// What the outside-program commands of the main menu keep between their
// windows: the saved geometries of a Gaussian QST2/QST3 job, the charges and
// multiplicities of the ONIOM levels, the further steps and the file names of
// the Gaussian job, and the modes the Gaussian window and the MOPAC geometry
// reader run in; the forms of the open MOPAC and Molekel location windows; the
// MM3 types of the last TINKER input and whether a TINKER job runs.
#include <memory>
#include <vector>

#include "common/Text.h"

namespace vx {

class MopacForm;  // inputs/MopacForm.h
class MolekelLocationForm;  // inputs/MolekelLocation.h
class MsmsOptionsForm;  // results/surfaces/MsmsOptions.h

struct OutsideProgramState {
    // Reactant, product and initial transition state of a QST2/QST3 job.
    StringList QstReactant, QstProduct, QstInitialTS;
    bool GaussianWindowOpen = false;
    // The lines of the further job steps ("--Link1--" sections) of the next
    // Gaussian job file; a saved job file consumes them.
    StringList GaussianStepsList;
    // The Gaussian job file last written and its output (".out" in place of
    // its extension).
    std::string GaussianJobFileName, GaussianOutputFileName;
    // The probe-atom window is open for Gaussian jobs ("NBO / PAA" waits for it).
    bool GaussianNboOpen = false;
    std::string OniomChargeReal = "0", OniomChargeInter = "0", OniomChargeModel = "0";
    std::string OniomMultReal = "1", OniomMultInter = "1", OniomMultModel = "1";
    bool OniomThreeLayer = false;
    // The MOPAC geometry reader runs after a MOPAC job of the program (true)
    // or from the menu (false).
    bool MopacOptGeometryMode = false;
    // Calculations > "MOPAC" (TForm61) while it is open; a job holds its own
    // reference while it runs.
    std::shared_ptr<MopacForm> Form61;
    // "Location of Molekel" (TForm38) while it is open.
    std::shared_ptr<MolekelLocationForm> Form38;
    // "Molecular Surface Calculation Options" (TForm14) while it is open; a
    // running job holds its own reference.
    std::shared_ptr<MsmsOptionsForm> Form14;
    // One MM3 type per atom of the last TINKER MM3 input written; empty when
    // the last attempt wrote none.
    std::vector<int> MM3AtomType;
    // A TINKER job of the program runs (its loop is on the stack): no other
    // may start or rewrite its files meanwhile.
    bool TinkerJobRunning = false;
};

}  // namespace vx
