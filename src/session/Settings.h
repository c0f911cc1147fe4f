#pragma once
// The general settings: one member per key of Vexil.ini, named after the key,
// with the built-in default as initial value; the values derived from them at
// start; and the values of the companion files read at start (VdwRadii.ini,
// CurrDir.ini, NBONEDA.ini, Lissajous.ini and the control panel places of
// WinPos.ini).
//
// The key table in SettingsReader.cpp takes the built-in default of each key
// from the initial values here, so a default is changed in one place only.
// Three keys of [AppControl] have no member: "EyeZdiff" fills the view's Zoom,
// "ShowHydrogenBonds", "AutoCentering" and "SkipHBondDetection" set the check
// marks of the menu items ShowHydrogenBonds1, AutoCentering and
// SkipHydrogenBondDetection1.
#include <array>
#include <string>

#include "model/Molecule.h"

namespace vx {

// Keys that one window backs up and restores together are grouped, so that
// a backup is one copy.

// [ArrowProperties]: the arrows' colours and sizes ("Arrow Properties").
struct ArrowSettings {
    RGBA Arrow_Color{0.57f, 0.9f, 0.57f, 1.0f};
    double Arrow_Rad = 0.03;
    RGBA ArrowHead_Color{0.95f, 0.24f, 0.0f, 1.0f};
    double ArrowHead_Rad = 0.1;
    double ArrowHead_Len = 0.2;
    bool operator==(const ArrowSettings&) const = default;
};

// The atom labels' colour ([LabelColor]), offset and size ([AppControl]):
// what "Label Properties" edits.
struct LabelSettings {
    double LB_Red = 1.0, LB_Green = 1.0, LB_Blue = 0.0;
    double LB_dX = 0.1, LB_dY = 0.0, LB_dZ = 0.6;
    double LB_Size = 0.2;
    bool operator==(const LabelSettings&) const = default;
};

// The SSH / SFTP connection properties (TForm42): kept in memory only,
// empty and off at start.
struct SshSettings {
    std::string SshServer, SshPort, SshUser, SshKeyFile, SshBatchScript;
    bool SshUseV1 = false, SshUseV2 = false, SftpUseV2 = false, SftpUseV3 = false, SftpUseV4 = false;
};

struct Settings {
    // ---- [OpenGL] -------------------------------------------------------------
    float L0x = 0.0f, L0y = 0.0f, L0z = 10.0f, L0w = 0.0f;
    float L1x = 0.0f, L1y = 0.0f, L1z = 0.0f, L1w = 0.0f;
    float L2x = 0.0f, L2y = 0.0f, L2z = 0.0f, L2w = 0.0f;
    float L3x = 0.0f, L3y = 0.0f, L3z = 0.0f, L3w = 0.0f;
    float L4x = 0.0f, L4y = 0.0f, L4z = 0.0f, L4w = 0.0f;
    int SHININESS = 128;
    float L0SR = 0.4f, L0SG = 0.4f, L0SB = 0.4f, L0SA = 0.4f;
    float L0AR = 0.0f, L0AG = 0.0f, L0AB = 0.0f, L0AA = 1.0f;
    float L0DR = 1.0f, L0DG = 1.0f, L0DB = 1.0f, L0DA = 1.0f;
    float L0CA = 1.0f, L1CA = 1.0f, L2CA = 1.0f, L3CA = 1.0f, L4CA = 1.0f;

    // Light vectors assembled from the keys above.
    RGBA Light0Position{0.0f, 0.0f, 10.0f, 0.0f};
    RGBA Light1Position{0.0f, 0.0f, 0.0f, 0.0f};
    RGBA Light2Position{0.0f, 0.0f, 0.0f, 0.0f};
    RGBA Light3Position{0.0f, 0.0f, 0.0f, 0.0f};
    RGBA Light4Position{0.0f, 0.0f, 0.0f, 0.0f};
    RGBA Light0Specular{0.4f, 0.4f, 0.4f, 0.4f};
    RGBA Light1Specular{0.0f, 0.0f, 0.0f, 1.0f};
    RGBA Light2Specular{0.0f, 0.0f, 0.0f, 1.0f};
    RGBA Light3Specular{0.0f, 0.0f, 0.0f, 1.0f};
    RGBA Light4Specular{0.0f, 0.0f, 0.0f, 1.0f};
    RGBA Light0Ambient{0.0f, 0.0f, 0.0f, 1.0f};
    RGBA Light0Diffuse{1.0f, 1.0f, 1.0f, 1.0f};

    // ---- [AppControl] ---------------------------------------------------------
    std::string ExceptionMessage = "ON";
    bool F41StayOnTop = true;
    // On by default: the program runs natively here, and the native-executable
    // forms of the job files are the ones of the Linux-Wine mode.
    bool Linux = true;
    // LB_dX, LB_dY, LB_dZ and LB_Size are read here; they live in Label below.
    std::string LB_Font = "Arial";
    bool EM64T = false;
    double MBoxMargin = 1.587;
    bool WineskinApp = false;
    double MousePickSize = 5.0;
    bool asPNG = true;
    int SafetyModeLevel = 300;
    double NearMissLength = 0.7;
    double TransSens = 0.01;
    bool AddPause2Bat = false;
    bool UseVexilDriveLetter = false;
    bool AutoZoom = true;
    std::string MsmsDotDensity = "30";  // key "DotDensity"
    std::string MsmsProbeRadius = "1.5";  // key "ProbeRadius"
    bool Tinker5 = true;
    std::string SavePIEDA_Suffix = "_PIEDA_";
    int AllowedIsolatedAtoms = 20;
    double MouseSens = 0.1;
    double MouseSensRight = 0.01;  // MouseSens / 10

    // ---- [FreqScaleFactors] ---------------------------------------------------
    std::string Method1 = "AM1", Method2 = "PM3", Method3 = "HF/3-21G", Method4 = "HF/6-31G(d)",
                Method5 = "HF/6-311G(d, p)", Method6 = "BLYP/6-31G(d)", Method7 = "B3LYP/6-31G(d)",
                Method8 = "B3PW91/6-31G(d)";
    double ScaleFactor1 = 0.9532, ScaleFactor2 = 0.9761, ScaleFactor3 = 0.9085, ScaleFactor4 = 0.8953,
           ScaleFactor5 = 0.9051, ScaleFactor6 = 0.9945, ScaleFactor7 = 0.9614, ScaleFactor8 = 0.9573;

    // ---- [FMO] ----------------------------------------------------------------
    int NumNodes = 1;
    int NumCPU = 1;
    int MemPerNode = 256;
    std::string FMOVersion = "5.5";

    // ---- [NMR] ----------------------------------------------------------------
    double Ref_H_Custom1 = 32.5976, Ref_H_Custom2 = 32.5976, Ref_H_Custom3 = 32.5976;
    double Ref_C_Custom1 = 199.9853, Ref_C_Custom2 = 199.9853, Ref_C_Custom3 = 199.9853;
    std::string NMRCustom1Comment = "-----", NMRCustom2Comment = "-----", NMRCustom3Comment = "-----";

    // ---- [UTChem] -------------------------------------------------------------
    std::string SCRATCH = "/work/utchem";
    std::string NPROC = "1";
    std::string BOOT = "utchem";

    // ---- [Utilities] ----------------------------------------------------------
    double ApproximityCriterion = 0.6;
    double ApproximityCriteria4DumpDiff = 0.5;
    std::string GnuplotBase = "/usr/bin";  // where the Debian package installs gnuplot
    std::string GnuplotExeName = "gnuplot";

    // ---- [Gaussian] -----------------------------------------------------------
    std::string Mem = "500MB";
    std::string Nproc = "1";
    std::string CustomRoute1 = "# RHF/6-31G(d) Opt Pop=Reg";
    std::string CustomRoute2 = "# B3LYP/6-31G(d)/Auto Opt Pop=Reg";
    std::string CustomRoute3 = "# RHF/LANL2DZ Opt";
    std::string CustomRoute4 = "# B3LYP/6-311+G(2df,2p)";
    std::string CustomRoute5 = "# B3LYP/6-31+G(d, p) Opt Freq";
    std::string CustomRoute6 = "# PM3 Opt";
    std::string CustomRoute7 = "# MP2/6-31+G(d) SCF=Tight";
    std::string CustomRoute8 = "# RHF/6-31G(d) Opt Freq=VCD";
    std::string CustomRoute9 = "# RHF/6-31G(d) NMR";
    std::string CustomRoute10 = "# RHF/6-31G(d) Opt=(QST2, CalcFC) Pop=Reg";
    std::string CustomRoute11 = "# RHF/6-31G(d) Opt=(TS, CalcAll, NoEigenTest) Pop=Reg";
    std::string CustomRoute12 = "# RHF/6-31G(d) IRC=(CalcAll, MaxPoints=12, StepSize=10) NoSymm";
    std::string CustomRoute13 = "# MP2/6-31G(d) Pop=NPA Density=MP2";
    std::string CustomRoute14 = "# TD=(NStates=6, 50-50) B3LYP/6-31G(d)/Auto";
    std::string CustomRoute15 = "# RCIS(NStates=5)/6-31+G(d) Density=All";
    std::string CustomRoute16 = "# ZINDO";
    std::string CustomRoute17 = "# SAC-CI=(Full, Singlet=(NState=4), LevelOne)/6-31G(d)";
    std::string CustomRoute18 = "# B3LYP/6-31+G(d) SCRF=(PCM, Solvent=CH3CN) SCF=Tight";
    std::string CustomRoute19 = "# B3LYP/6-31+G(d) SCRF=(IPCM, Solvent=H2O) SCF=Tight";
    std::string CustomRoute20 = "# B3LYP/6-31+G(d) SCRF=(SCIPCM, Solvent=C6H6) SCF=Tight";
    std::string CustomRoute21 = "# Opt ONIOM(HF:UFF)";
    std::string CustomRoute22 = "# CBS-4M";
    std::string CustomRoute23 = "# G2";
    std::string CustomRoute24 = "# MP4/6-31G(d)";
    std::string CustomRoute25 = "# MP4/6-311++G(d,p)";
    std::string CustomRoute26 = "# CASSCF(6,5)/6-31G(d) Opt";
    std::string CustomRoute27 = "# CIS/6-31+G(d) Opt";
    std::string CustomRoute28 = "#";
    std::string CustomRoute29 = "#";
    std::string CustomRoute30 = "#";

    // ---- [MOPAC] --------------------------------------------------------------
    std::string MOPAC_Custom1 = "EF VECTORS MMOK CHARGE=0 GNORM=1.0";
    std::string MOPAC_Custom2 = "EF VECTORS MMOK CHARGE=0 ENPART BONDS DIPOLE";
    std::string MOPAC_Custom3 = "AM1 EXTERNAL=RM1.rm1 EF VECTORS MMOK";
    std::string MOPAC_Custom4 = "pKa";
    std::string MOPAC_Custom5 = "TS";
    std::string MOPAC_Custom6 = "FORCE LET";
    std::string MOPAC_Custom7 = "IRC=1";
    std::string MOPAC_Custom8 = "UHF";
    std::string MOPAC_Custom9 = "C.I.=2 ROOT=2 SINGLET MECI LARGE VECTORS";
    std::string MOPAC_Custom10 = "EPS=78.4 NSPA=60 EF VECTORS CHARGE=0 GNORM=1.0";
    std::string MOPAC_Custom11 = "EF VECTORS MMOK CHARGE=0 GNORM=1.0 OPEN(2,2) TRIPLET";
    std::string MOPAC_Custom12 = "EF VECTORS MMOK CHARGE=0 GNORM=1.0 1SCF";
    std::string MOPAC_Custom13, MOPAC_Custom14, MOPAC_Custom15, MOPAC_Custom16, MOPAC_Custom17, MOPAC_Custom18,
        MOPAC_Custom19, MOPAC_Custom20;

    // ---- [BondProperties] -----------------------------------------------------
    RGBA Bond_Color{0.9f, 0.9f, 0.9f, 1.0f};
    double BondRadius = 0.17;
    double BondCriterion = 2.1;
    double BondLimit = 2.7;
    double HX_Max = 1.5;
    RGBA H_Bond_Color{0.0f, 1.0f, 0.5f, 1.0f};
    double H_BondCriterion = 2.5;
    double H_BondAngleCriterion = 90.0;

    // ---- [BackgroundColor] ----------------------------------------------------
    double BG_Red = 0.0, BG_Green = 0.38, BG_Blue = 0.67;

    // ---- [ArrowProperties] ----------------------------------------------------
    ArrowSettings Arrow;

    // ---- [GraphicsQuality] ----------------------------------------------------
    int HdivBS = 16, VdivBS = 16, HdivCPK = 32, VdivCPK = 32;

    // ---- [SpinningRate] -------------------------------------------------------
    double spinRate = 0.3;

    // ---- [DotSurfaceProperties] -----------------------------------------------
    RGBA Dot_Color{1.0f, 1.0f, 0.0f, 1.0f};
    double Dot_Ball = 0.06;

    // ---- [IsoSurfaceProperties] -----------------------------------------------
    RGBA ElDensColor{0.0f, 1.0f, 0.0f, 1.0f};
    RGBA P_ElPotColor{1.0f, 0.4f, 0.0f, 1.0f};
    RGBA N_ElPotColor{0.0f, 0.7f, 1.0f, 1.0f};

    // ---- [MOProperties] -------------------------------------------------------
    RGBA PPhase_Color{1.0f, 0.0f, 0.5f, 1.0f};
    RGBA NPhase_Color{0.0f, 0.0f, 0.5f, 1.0f};
    double MODotSize = 0.03;

    // ---- [ExternalProgram] ----------------------------------------------------
    // Program folders in Windows form stay as written; they are plain text to
    // every reader. The start-up reader defaults the folders of Firefly,
    // GAMESS (US), Gaussian, TINKER and MSMS to job folders under the program
    // folder ("Jobs/Firefly", ...), made when a job first needs them; MOPAC
    // defaults to where the Debian package installs it.
    std::string TinkerBase = "C:\\Program Files\\VazaruvidOdevo\\tinker\\bin";
    std::string TinkerPrm = "C:\\Program Files\\VazaruvidOdevo\\tinker\\params";
    std::string GamessBase = "C:\\ff71g";
    std::string MsmsBase = "C:\\msms";
    std::string WinGamessBase = "C:\\gamess.32";
    std::string GaussianBase = "C:\\G09W";
    std::string TinkerExeName = "minimize.exe";
    std::string TinkerPrmName = "amber99.prm";
    std::string GamessExeName = "firefly.exe";
    std::string MsmsExeName = "msms.exe";
    std::string WinGamessExeName = "gamess.11-32.exe";
    std::string DFTBpath1 = "C:\\gamess-64\\3ob-3-1";
    std::string DFTBpath2 = "C:\\gamess-64\\mio-1-1";
    std::string DFTBpath3 = "C:\\gamess-64\\pbc-0-3";
    std::string DFTBpath4 = "C:\\gamess-64\\matsci-0-3";
    std::string USERSCR = "scratch";
    std::string GaussianExeName = "g16w.exe";
    bool usePCGAMESS = true;
    bool onlySymUnique = true;
    std::string MOPACBase = "/usr/bin";
    std::string MOPACExeName = "mopac";
    // Derived (no keys): the upper-cased drive ("C:") of each program's
    // executable path, the drive-change line of its job scripts; empty for a
    // path without a drive. Set by CheckExternalPrograms.
    std::string GamessDriveLine, WinGamessDriveLine, TinkerDriveLine, MsmsDriveLine, MopacDriveLine;

    // ---- [GamessOptions] ------------------------------------------------------
    std::string icharg = "0", mult = "1", scftyp = "RHF", runtyp = "OPTIMIZE", maxit = "100", timlim = "600",
                memory = "20000000", opttol = "4", nstep = "100", method = "QA", hess = "GUESS", gbasis = "N31",
                ngauss = "6", dftb = "NONE", exetyp = "RUN", damp = ".TRUE.", shift = ".FALSE.",
                rstrct = ".FALSE.", dirscf = ".TRUE.", local = "NONE", guess = "HUCKEL", irest = "0",
                mesh = "MEDIUM", ieden = "0", iepot = "0", pace = "GS2", saddle = ".TRUE.", forwrd = ".FALSE.",
                npoint = "5", stride = "0.30", dfttyp = "B3LYP", homominus = "0", lumoplus = "0", ndfunc = "1",
                npfunc = "0", nffunc = "0", diffsp = "0", diffs = "0";

    // ---- [Miscellaneous] ------------------------------------------------------
    std::string MolekelBase = "c:\\molekel4.3.win32";
    std::string MolekelExeName = "molekel4.3.win32.exe";

    // ---- [PositionAndSize] ----------------------------------------------------
    int MFTop = 106, MFLeft = 411, MFWidth = 608, MFHeight = 586;
    int F2Top = 106, F2Left = 27;
    int F41Top = 250, F41Left = 437;

    // ---- [LabelColor], with the label offset and size of [AppControl] -----------
    LabelSettings Label;

    // ---- [Tetrahedron] --------------------------------------------------------
    double TH_red = 0.6, TH_green = 0.7, TH_blue = 0.9;
    double TH_al = 0.4;
    int TH_lw = 3;

    // ---- derived at start -----------------------------------------------------
    double StickAtomRadius = 0.17 * 0.95;  // BondRadius x 0.95
    int SphereSlices = 16, SphereStacks = 16;  // the subdivisions in use
    double DotRadius = 0.06;  // the dot radius in use, copied from Dot_Ball at start

    // ---- kept in memory only ----------------------------------------------------
    std::string AppDrive;  // drive of the program's own folder ("C:"); empty here
    // The worksheet's text colour (0x00BBGGRR), which names the platform
    // mode: maroon Linux-Wine, teal Windows, navy Mac.
    unsigned WorksheetTextColor = 0x000080;
    // The last place of either periodic-table window, shared by both.
    int PeriodicTableTop = 0, PeriodicTableLeft = 0;
    SshSettings Ssh;

    // ---- VdwRadii.ini [Radii] -------------------------------------------------
    double vdw_H = 1.2, vdw_C = 1.7, vdw_N = 1.55, vdw_O = 1.52, vdw_F = 1.47, vdw_P = 1.8, vdw_S = 1.8,
           vdw_Si = 2.1, vdw_Sn = 2.17, vdw_Cl = 1.75, vdw_Br = 1.85, vdw_I = 1.98, vdw_Ag = 1.72, vdw_Ar = 1.88,
           vdw_As = 1.85, vdw_Au = 1.66, vdw_Cd = 1.58, vdw_Cu = 1.4, vdw_Ga = 1.87, vdw_He = 1.4, vdw_Hg = 1.55,
           vdw_In = 1.93, vdw_K = 2.75, vdw_Kr = 2.02, vdw_Li = 1.82, vdw_Mg = 1.73, vdw_Na = 2.27, vdw_Ne = 1.54,
           vdw_Ni = 1.63, vdw_Pb = 2.02, vdw_Pd = 1.63, vdw_Pt = 1.72, vdw_Se = 1.9, vdw_Te = 2.06, vdw_Tl = 1.96,
           vdw_U = 1.86, vdw_Xe = 2.16, vdw_Zn = 1.39, vdw_X = 2.0;

    // ---- CurrDir.ini [CurrDir]: the last used folder per kind of file ---------
    // Defaults are made at start: PDB from the program folder, the others from
    // GaussianBase and GamessBase.
    std::string PDB, Gaussian, GaussianScr, NBOPAA, NEDAPAA, Gamess;

    // ---- NBONEDA.ini ----------------------------------------------------------
    std::string Route, NBO;                    // [Gaussian]
    std::array<std::string, 15> FireflyLines;  // [Firefly] Line1..Line15
    std::array<std::string, 3> AdditionalLines;  // [Additional] Line1..Line3

    // ---- Lissajous.ini --------------------------------------------------------
    double w1 = 1.0, w2 = 1.3, w3 = 1.7;  // [Freq]
    double p2 = 0.0, p3 = 0.25;           // [Phase]
    double s = 0.015;                     // [TimeStep]

    // ---- WinPos.ini: places of the FMO control panels -------------------------
    int F103_T = 106, F103_L = 8, F103_W1 = 410, F103_W2 = 1036, F103_H = 643;
    int F140_T = 106, F140_L = 8, F140_W1 = 406, F140_H1 = 560, F140_W2 = 912, F140_H2 = 656;
    int F154_T = 157, F154_L = 61, F154_W1 = 415, F154_W2 = 1036, F154_H = 678;
    int F156_T = 157, F156_L = 61, F156_W1 = 415, F156_W2 = 1036, F156_H = 700;
};


}  // namespace vx
