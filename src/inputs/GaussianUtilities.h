#pragma once
// "Gaussian Utilities" (TForm37): cubegen, formchk and freqchk of the local
// Gaussian installation run on a checkpoint or formatted checkpoint file
// through a generated script, started and not waited for; the cube files,
// formatted checkpoint and ".freq" report land beside the chosen file and are
// opened later with the cube and checkpoint readers.
//
// The Windows mode writes "CubeGen.bat", "FormChk.bat" and "FreqChk.bat"
// that run the utilities of the Gaussian folder; the Linux modes write the
// same steps as shell scripts ("CubeGen.sh", ...) without "pause". Both go
// into the Gaussian job folder (Jobs/Gaussian under the program folder).
#include <string>

#include "common/Text.h"
#include "inputs/GaussianRun.h"

namespace vx {

struct Session;

// Where the scripts go and what they call.
struct GaussianUtilityPaths {
    bool Shell = false;   // the Linux modes
    std::string Base;     // batch form: GaussianBase
    std::string Folder;   // the job folder (scripts; the shell form's "Scratch"); empty: Base
    std::string Program;  // shell form: the utility's executable
};

// The window's controls as core state; its methods are the window's handlers.
struct GaussianUtilitiesForm {
    std::string CheckFile, FormattedCheckFile;
    std::string Edit3, Edit4;             // shown file names
    std::string Edit1 = "0";              // memory
    std::string ComboBox1 = "MO";         // kind
    std::string ComboBox4 = "SCF";        // density type
    std::string ComboBox2 = "X", ComboBox3 = "X";  // applied and induced field
    std::string Edit2 = "1";              // nucleus
    std::string ComboBox5 = "Homo";       // orbital
    std::string Edit6 = "-2";             // points per side
    bool CheckBox6 = false;               // "Generate Sequential Cube MOs"
    std::string ComboBox6 = "1", ComboBox7 = "1";  // from, to
    // The orbitals the loaded formatted checkpoint holds (alpha and beta
    // counted on, as cubegen numbers them); 0 when no count is known.
    int Orbitals = 0;
    // The highest orbital "from" and "to" take: the checkpoint's orbitals,
    // or MaxSequentialCubes when no count is known.
    int SequenceLimit() const;
    static constexpr int MaxSequentialCubes = 10000;
    // The other typed numbers: memory 0 .. MaxMemoryWords words, points per
    // side -4 .. MaxPointsPerSide, temperature 0.01 .. 100000 K, pressure
    // 0.0001 .. 100000 atm, scale factor 0 .. 10.
    static constexpr int MaxMemoryWords = 2000000000;
    static constexpr int MaxPointsPerSide = 1000;
    std::string Edit5;                    // base file name of the cube file
    std::string Edit7 = "298.15", Edit8 = "1", Edit9 = "0";  // temperature, pressure, scale
    bool CheckBox4 = false;               // "Write Hyperchem files"
    bool CheckBox5 = true;                // "Use default-isotopes"
    int RadioGroup1 = -1;                 // 0 CubeGen, 1 FormChk, 2 FreqChk
    bool Button1Enabled = false;          // "Execute"
    bool ComboBox5Enabled = true, CheckBox6Enabled = true, ComboBox4Enabled = false, ComboBox2Enabled = false,
         ComboBox3Enabled = false, Edit2Enabled = false, SequenceEnabled = false;
    // What the grey controls wait for: the kind of cube ("kind") each belongs
    // to, the sequence box, a file for the chosen utility.
    static constexpr const char* MoKindWhy = "Waits for the kind MO.";
    static constexpr const char* TypeWhy = "Waits for a kind other than MO.";
    static constexpr const char* FieldWhy = "Waits for the kind CurrentDensity or ShieldingDensity.";
    static constexpr const char* ShieldingWhy = "Waits for the kind ShieldingDensity.";
    static constexpr const char* SequenceWhy = "Waits for \"Generate Sequential Cube MOs\" to be checked.";
    static constexpr const char* Button1Why =
        "Waits for a utility chosen with its file: a formatted checkpoint for CubeGen, a checkpoint for FormChk and "
        "FreqChk.";
    bool Closed = false;
    // How "Execute" hands its script to the shell.
    ShellStarter Starter = StartShellDocument;

    void Button3Click(Session& s);  // "Load Checkpoint"
    void Button4Click(Session& s);  // "Load Formatted Checkpoint"
    void Button1Click(Session& s);  // "Execute"
    void ComboBox1Change(const std::string& text);
    void CheckBox6Click(bool checked);
    void RadioGroup1Click(int index);
    void FormClose(Session& s);

private:
    void SetEdit3(const std::string& text);
    void SetEdit4(const std::string& text);
    void Exec(Session& s, int utility);
};

// The orbitals of a formatted checkpoint as cubegen numbers them: the
// alpha orbitals, then the beta ones when the file has them (from their
// energy arrays, else the number of independent or basis functions); 0 when
// the file cannot be read or states none.
int FormattedCheckpointOrbitals(const std::string& path);

// The scripts, composed from the window's values; a sequence bound that is no
// integer or lies outside 1 .. SequenceLimit(), another typed number out of
// its range, or a name the script cannot hold, gives a refusal.
ShellScript CubeGenScript(const GaussianUtilitiesForm& f, const GaussianUtilityPaths& p);
ShellScript FormChkScript(const GaussianUtilitiesForm& f, const GaussianUtilityPaths& p);
ShellScript FreqChkScript(const GaussianUtilitiesForm& f, const GaussianUtilityPaths& p);
// The formatted checkpoint that FormChk writes beside the checkpoint.
std::string FormChkTarget(const GaussianUtilitiesForm& f);

}  // namespace vx
