/*
 * Turns the options dialog and the molecule into a GAMESS (US) or Firefly input deck and writes it
 * to disk. TakeGamessOptions must run first, because Composer reads most values from the settings
 * and GamessState it fills, and the rest straight from the dialog. Composer then appends group
 * after group to one list in memory and hands it over whole, or nothing when a value is refused.
 * MakeGamessInput and SaveAsGamessInput drive these steps, and both write through
 * GamessDeckFileLines, where held preview lines take precedence over the fresh deck.
 */
#include "gamess/GamessDeck.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "session/JobFolders.h"
#include "session/Session.h"
#include "common/FileText.h"
#include "common/Log.h"
#include "common/SharedText.h"
#include "common/Text.h"
#include "gamess/DftbParameters.h"
#include "gamess/ElectronCounts.h"
#include "gamess/GamessOpening.h"
#include "gamess/GamessOptionsForm.h"
#include "model/BondRule.h"
#include "model/CoordinateSets.h"
#include "model/Rebuild.h"

namespace vx {

namespace {

// Nine blanks are the width of " $CONTRL ", " $STATPT " and " $MCQDPT ", so continuation lines
// start under the first keyword of their group.
const std::string kNine(9, ' ');
const std::string kLastLine(14, ' ');  // the last line of a GAMESS (US) deck

// Text that must be an integer; anything else stops the composition.
int IntValue(std::string_view text) {
    // The throw leaves through Compose before a file is opened, so bad text leaves the old deck on
    // disk untouched.
    if (auto v = ParseInt(text)) return *v;
    throw std::runtime_error("'" + std::string(text) + "' is not a valid integer value");
}

double FloatValue(std::string_view text) {
    if (auto v = ParseFloat(text)) return *v;
    throw std::runtime_error("'" + std::string(text) + "' is not a valid floating point value");
}

// The separator goes before each item but the first, so one item stands alone and an empty list
// gives an empty string.
std::string Join(const StringList& lines, std::string_view sep) {
    std::string r;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) r += sep;
        r += lines[i];
    }
    return r;
}

// Groups whose name contains an N that NAXIS must fill in. Data writes the axis order for these
// and "0" for the others.
bool HasAxisOrder(std::string_view group) {
    return group == "CN" || group == "S2N" || group == "CNH" || group == "CNV" || group == "DN" || group == "DNH" ||
           group == "DND";
}

// The $DRT group of the point group and NAXIS.
std::string DrtGroup(std::string_view group, std::string_view naxis) {
    // Only a twofold axis turns a general group into a named one here: "CNV" with "2" gives "C2V",
    // while "CNV" with "3" falls through to "C1".
    if (naxis == "2") {
        if (group == "CN") return "C2";
        if (group == "CNH") return "C2H";
        if (group == "CNV") return "C2V";
        if (group == "DN") return "D2";
        if (group == "DNH") return "D2H";
    }
    if (group == "CS" || group == "CI") return std::string(group);
    return "C1";
}

// "n" as its three Cartesian coordinates "3n-2,3n-1,3n".
std::string Triple(int n) {
    // Atom 4 gives "10,11,12". The product 3 * n must fit an int, so Statpt checks n against the
    // model's atom count before it calls this.
    return std::to_string(3 * n - 2) + "," + std::to_string(3 * n - 1) + "," + std::to_string(3 * n);
}

// The deck under construction, with what every group reads.
class Composer {
public:
    // The settings are held by reference and the program choice is copied once, so the options
    // must be taken before Compose runs and UsePCGAMESS must be set before construction.
    Composer(Session& s, GamessOptionsForm& f, DeckMode mode)
        : s_(s), f_(f), set_(s.Set), g_(s.Gamess), mode_(mode), firefly_(s.Gamess.UsePCGAMESS) {}

    // One Composer serves one composition, since the finished list is moved out at the end. An
    // empty optional means that a message was already shown; text that is not a number leaves as
    // an exception instead.
    std::optional<StringList> Compose() {
        Header();
        Contrl();
        if (f_.ComboBox32.Enabled && g_.GamessInputWork2 != "NONE")
            Add(" $PCM SOLVNT=" + g_.GamessInputWork2 + " $END");
        // The same test adds MVOQ=6 in Scf, so the two settings appear together or not at all.
        if (SymmetricLocalisation()) Add(" $LOCAL SYMLOC=.TRUE. $END");
        System();
        if (FireflyMcscf()) {
            Add(" $P2P P2P=.TRUE. DLB=.TRUE. $END");
            Add(" $TRANS MPTRAN=2 DIRTRF=.TRUE. AOINTS=DIST ALTPAR=.TRUE. MODE=112 $END");
            Add(" $CIINP CASTRF=.TRUE. $END");
            Add(" $GUGEM PACK2=.TRUE. $END");
        }
        Statpt();
        // Statpt returns in the middle of its group when it refuses an atom number. Stopping here
        // keeps that open group, and further messages, from going any further.
        if (refused_) return std::nullopt;
        Scf();
        Basis();
        if (DftbChosen()) Dftb();
        // MOREAD starts from orbitals supplied in the deck, so NORB must match the $VEC lines that
        // Attached appends at the end.
        if (set_.guess == "MOREAD")
            Add(" $GUESS GUESS=" + set_.guess + " NORB=" + g_.VecGroupNorb + " NORDER=0 PURIFY=.FALSE. $END");
        else
            Add(" $GUESS GUESS=" + set_.guess + " $END");
        if (f_.CheckBox10.Checked) Add(" $MP2 METHOD=" + f_.ComboBox33.Text + " $END");
        if (firefly_ && set_.EM64T) Add(" $SMP CALL64=.TRUE. $END");
        // ZMatrixLines2 stands here as lines of its own between the groups, while ZMatrixLines
        // goes inside $DATA in place of the atoms.
        if (g_.ZMatrixInputReady) AddAll(g_.ZMatrixLines2);
        DensityGroups();
        if (refused_) return std::nullopt;
        // Save As does not refresh the run-type flags, so RunTypeIRC may belong to an earlier run
        // and RUNTYP is read directly. The job and preview modes set the flags just before
        // composing.
        const bool irc = mode_ == DeckMode::SaveAs ? set_.runtyp == "IRC" : g_.RunTypeIRC;
        if (irc)
            Add(" $IRC PACE=" + set_.pace + " SADDLE=" + set_.saddle + " FORWRD=" + set_.forwrd +
                " NPOINT=" + set_.npoint + " STRIDE=" + set_.stride + " $END");
        if (set_.scftyp == "MCSCF") Mcscf();
        if (g_.Mcscf.McscfEnabled) Mrmp2();
        if (f_.CheckBox9.Checked)
            Add(firefly_ ? " $TDDFT NSTATE=3 ISTATE=1 MULT=1 TDA=.FALSE. $END" : " $TDDFT NSTATE=3 IROOT=1 MULT=1 $END");
        // SIMOMM replaces $DATA: the molecule goes into $TINXYZ, so only one of the two branches
        // may describe it.
        if (f_.CheckBox11.Checked) {
            if (!Simomm()) return std::nullopt;
        } else {
            Data();
        }
        Attached();
        return std::move(deck_);
    }

private:
    void Add(std::string line) { deck_.push_back(std::move(line)); }
    // A typed number out of its range: the box named, nothing composed.
    void Refuse(const std::string& message) {
        // The caller must still return by itself; the flag only tells Compose to drop the deck at
        // its next check.
        s_.prompt().Message(message);
        refused_ = true;
    }
    void AddAll(const StringList& lines) { deck_.insert(deck_.end(), lines.begin(), lines.end()); }

    bool SemiEmpirical() const { return IsSemiEmpirical(set_.gbasis); }
    bool FireflyMcscf() const { return firefly_ && set_.scftyp == "MCSCF"; }
    // Item 0 of the box is the one choice that leaves DFTB off. With another item, Basis writes
    // GBASIS=DFTB and ignores the basis set option.
    bool DftbChosen() const { return f_.ComboBox35.ItemIndex != 0; }
    bool SymmetricLocalisation() const {
        return (set_.local == "BOYS" || set_.local == "POP") && g_.PointGroup != "C1";
    }

    void Header() {
        const char* program = firefly_ ? "Firefly" : mode_ == DeckMode::SaveAs ? "GAMESS(US)" : "GAMESS (US)";
        Add(std::string("!*** ") + program + " INPUT generated by " + ProgramTitle + " ***");
    }

    void Contrl() {
        Add(" $CONTRL ICHARG=" + set_.icharg + " MULT=" + set_.mult + " SCFTYP=" + set_.scftyp +
            " RUNTYP=" + set_.runtyp + " LOCAL=" + set_.local);
        // A ready Z-matrix wins over SIMOMM, and SIMOMM over plain Cartesian input. For SIMOMM,
        // NZVAR is the 3N-6 internal coordinates of a nonlinear molecule: 10 atoms give 24.
        std::string coord;
        if (g_.ZMatrixInputReady) coord = kNine + "COORD=ZMT NZVAR=" + g_.ZMatrixText + " ";
        else if (f_.CheckBox11.Checked) coord = kNine + "COORD=TINKER NZVAR=" + std::to_string(3 * s_.Mol.MaxAtmNum - 6) + " ";
        else coord = kNine + "COORD=UNIQUE NZVAR=0 ";
        // Despite its name, GamessOptionsInitialised carries the NOSYM choice: TakeGamessOptions
        // copies it from CheckBox7.
        Add(coord + "MAXIT=" + set_.maxit + " NPRINT=7" + (g_.GamessOptionsInitialised ? " NOSYM=1" : " NOSYM=0"));
        std::string line = kNine + "PLTORB=.TRUE. EXETYP=" + set_.exetyp + " IREST=" + set_.irest;
        // A semiempirical basis suppresses DFTTYP even when a functional is still selected in the
        // dialog.
        if (set_.dfttyp != "NONE" && !SemiEmpirical()) line += " DFTTYP=" + set_.dfttyp;
        if (f_.CheckBox9.Checked) line += firefly_ ? " CITYP=TDDFT" : " TDDFT=EXCITE";
        if (f_.CheckBox10.Checked) line += " MPLEVL=2";
        if (set_.gbasis == "SBKJC" || set_.gbasis == "HW") line += " ECP=" + set_.gbasis;
        Add(line);
        // The group's $END has a line of its own, so this optional line can still fall inside
        // $CONTRL.
        if (FireflyMcscf()) Add(kNine + "FSTINT=.TRUE. GENCON=.TRUE.");
        Add(" $END");
    }

    void System() {
        std::string line = " $SYSTEM TIMLIM=" + set_.timlim + " MEMORY=" + set_.memory;
        Add(line + (FireflyMcscf() ? " KDIAG=0 NOJAC=100 $END" : " $END"));
    }

    // $STATPT with the frozen atoms of the IFREEZ box.
    void Statpt() {
        // The option holds only the exponent: "4" becomes OPTTOL=1.0E-4.
        std::string first = " $STATPT OPTTOL=1.0E-" + set_.opttol + " NSTEP=" + set_.nstep;
        if (f_.CheckBox5.Checked) first += " NPRT=-2";
        first += " METHOD=" + set_.method + " HESS=" + set_.hess;
        if (set_.method == "CONOPT" && set_.runtyp == "SADPOINT") first += " IFOLOW=" + f_.Edit6.Text;

        // Stays false unless the box is checked and the memo yields at least one non-blank entry.
        // An older FrozenAtomList may survive an unchecked box, but this flag keeps it out of the
        // deck.
        bool freeze = false;
        if (f_.CheckBox6.Checked && !f_.Memo1.Lines.empty()) {
            g_.FrozenAtomList.clear();
            for (const std::string& l : f_.Memo1.Lines) {
                std::string entry = Trim(l);
                if (!entry.empty()) g_.FrozenAtomList.push_back(std::move(entry));
            }
            freeze = !g_.FrozenAtomList.empty();
        }
        // Without frozen atoms the group closes on its first line; otherwise it stays open for
        // IFREEZ and ends after the list.
        if (!freeze) {
            Add(first + " $END");
            return;
        }
        Add(first);
        const StringList& list = g_.FrozenAtomList;
        if (g_.ZMatrixInputReady) {
            // Internal coordinates as they stand; the first two only.
            Add(kNine + "IFREEZ(1)=" + list[0] + (list.size() >= 2 ? "," + list[1] : std::string()));
        } else {
            // Atom numbers of the model only: a number beyond it would freeze
            // coordinates of nothing (and 3n overflows for the largest).
            std::vector<std::string> triples;
            for (const std::string& e : list) {
                // Called only for its exception: text that is no integer throws, while an integer
                // outside the model is refused with a message on the next lines.
                IntValue(e);
                const std::optional<int> atom = RangedInt(e, 1, s_.Mol.MaxAtmNum);
                if (!atom) return Refuse(RangeMessage("IFREEZ", e, 1, s_.Mol.MaxAtmNum));
                triples.push_back(Triple(*atom));
            }
            // The triples are complete before the first is written, because the comma after each
            // depends on whether another follows. Atoms 2 and 4 give "IFREEZ(1)=4,5,6," and then
            // "10,11,12" under it, the 19 blanks being nine plus the width of "IFREEZ(1)=".
            for (size_t i = 0; i < triples.size(); ++i) {
                const std::string lead = i == 0 ? kNine + "IFREEZ(1)=" : std::string(19, ' ');
                Add(lead + triples[i] + (i + 1 < triples.size() ? "," : ""));
            }
        }
        Add(" $END");
    }

    void Scf() {
        std::string line = " $SCF SHIFT=" + set_.shift + " DAMP=" + set_.damp + " RSTRCT=" + set_.rstrct;
        // Firefly takes the exponent itself and GAMESS (US) the threshold, so "5" becomes NCONV=5
        // or CONV=1.0E-5.
        line += (firefly_ ? " NCONV=" : " CONV=1.0E-") + f_.ComboBox31.Text;
        if (SymmetricLocalisation()) line += " MVOQ=6";
        // An NMR run leaves DIRSCF out even when the option is on.
        line += set_.dirscf == ".TRUE." && set_.runtyp != "NMR" ? " DIRSCF=.TRUE. $END" : " $END";
        Add(line);
    }

    void Basis() {
        // The DFTB test comes first, so a semiempirical or ab initio basis still selected in the
        // dialog has no effect.
        if (DftbChosen()) return Add(" $BASIS GBASIS=DFTB $END");
        if (SemiEmpirical()) return Add(" $BASIS GBASIS=" + set_.gbasis + " $END");
        std::string first = " $BASIS GBASIS=" + set_.gbasis;
        const std::string& b = set_.gbasis;
        // NGAUSS, the number of Gaussians, belongs only to these Pople-type families, so other
        // basis sets are written without it.
        if (b == "STO" || b == "N21" || b == "N31" || b == "N311") first += " NGAUSS=" + set_.ngauss;
        Add(first);
        Add("        NDFUNC=" + set_.ndfunc + " NFFUNC=" + set_.nffunc + " NPFUNC=" + set_.npfunc +
            " DIFFSP=" + set_.diffsp + " DIFFS=" + set_.diffs);
        Add(" $END");
    }

    void Dftb() {
        // The folder must be selected before AppendDftbSkGroup uses it at the end of this method.
        SelectDftbParamFolder(g_.DFTBParamFolder, f_.ComboBox35.ItemIndex, set_);
        const std::string& name = f_.ComboBox35.Text;
        Add(" $DFTB");
        Add(std::string("   SCC=.TRUE.") + (ContainsText(name, "3ob") ? " DFTB3=.TRUE." : " DFTB3=.FALSE.") +
            " DAMPXH=.TRUE. DAMPEX= 4.00");
        // From 5.4 on the parameter set is given by name. The setting "5.3" gets the group built
        // from the parameter folder instead, and lower versions get neither. A version that is no
        // number throws.
        if (FloatValue(set_.FMOVersion) >= 5.4) Add("   PARAM=" + name);
        Add(" $END");
        if (set_.FMOVersion != "5.3") return;
        AppendDftbSkGroup(deck_, DftbElements(s_.Mol), g_.DFTBParamFolder, set_.Linux);
    }

    // $ELDENS, $ELPOT and $CUBE.
    void DensityGroups() {
        if (SemiEmpirical()) return;
        const std::string elpot = " $ELPOT IEPOT=" + set_.iepot + " $END";
        const std::string cube = " $CUBE CUBE=.TRUE. MESH=" + set_.mesh + " $END";
        // With the orbital list chosen, only Firefly gets density groups, and GAMESS (US) gets
        // none of the three. If OrbitalList refuses a value, the lines added after it do no harm,
        // as Compose drops the deck right after this call.
        if (f_.CheckBox8.Checked) {
            if (!firefly_) return;
            OrbitalList();
            Add(elpot);
            Add(cube);
            return;
        }
        Add(" $ELDENS IEDEN=" + set_.ieden + " MORB=" + f_.Edit3.Text + " $END");
        Add(elpot);
        if (firefly_) Add(cube);
    }

    // " $ELDENS IEDEN=1 ICORBS(1)=" and the orbitals around the HOMO, five to
    // a line; an unrestricted run lists the beta orbitals (negative) after them.
    void OrbitalList() {
        const bool c1 = g_.PointGroup == "C1";
        // The HOMO and the orbital count below must come from the same source, the model for C1
        // and the dialog's functions for other groups, or the upper limit would not fit the HOMO.
        const int homo = c1 ? FindHOMO(s_) : f_.FindWholeHOMO();
        // The list runs from orbital 1 at the lowest; above the HOMO it may
        // reach as many orbitals as the model counts (a real basis has at
        // least that many virtuals beyond a minimal one). Anything more
        // would make a deck of millions of lines, and a negative value one
        // without its $END.
        Log quiet;  // the unknown atoms were logged by the HOMO already
        const int orbitals = c1 ? SumOrbitals(ToStrings(s_.Mol.AtomElement), size_t(std::max(0, s_.Mol.MaxAtmNum)), quiet)
                               : f_.FindWholeNumMO();
        // Both texts are checked for being integers before either range is tested, so a non-number
        // throws instead of getting the range message.
        IntValue(set_.homominus);
        IntValue(set_.lumoplus);
        // With the HOMO at 5, "below" may be 0 to 4, so the list starts at orbital 1 at the
        // lowest.
        const int belowMax = std::max(0, homo - 1), aboveMax = std::max(0, orbitals);
        const std::optional<int> below = RangedInt(set_.homominus, 0, belowMax);
        if (!below) return Refuse(RangeMessage(f_.ComboBox29.Caption, set_.homominus, 0, belowMax));
        const std::optional<int> above = RangedInt(set_.lumoplus, 0, aboveMax);
        if (!above) return Refuse(RangeMessage(f_.ComboBox30.Caption, set_.lumoplus, 0, aboveMax));
        const int first = homo - *below;
        // The LUMO counts as +0, hence the extra one. HOMO 5 with 1 below and 0 above lists
        // orbitals 4 to 6.
        const int last = homo + *above + 1;
        const std::string lead = " $ELDENS IEDEN=1 ICORBS(1)=";
        const std::string more(lead.size(), ' ');
        std::string line = lead;
        // Appends first to last with the given sign and leaves its final line in `line` for the
        // caller to add. Orbitals 4 to 10 put 4 to 8 on one line and 9 and 10 on the next.
        auto pass = [&](int sign, const char* end) {
            int onLine = 0;
            for (int k = first; k <= last; ++k) {
                // The full line is flushed only when another orbital follows, so a list of exactly
                // five leaves no blank line behind.
                if (onLine == 5) {
                    Add(line);
                    line = more;
                    onLine = 0;
                }
                line += std::to_string(sign * k) + (k == last ? end : ", ");
                ++onLine;
            }
        };
        if (set_.scftyp == "UHF") {
            // The first pass ends in a comma because the group goes on: "4, 5, 6," is followed on
            // a fresh line by "-4, -5, -6 $END".
            pass(1, ",");
            Add(line);
            line = more;
            pass(-1, " $END");
        } else {
            pass(1, " $END");
        }
        Add(line);
    }

    void Mcscf() {
        const std::string& conv = g_.Mcscf.McscfOption5;
        std::string line = " $MCSCF CISTEP=" + g_.Mcscf.McscfOption3;
        // The chosen converger is switched on by its own keyword. FULLNR also brings FCORE here
        // and LINSER after MAXIT; an unlisted value adds no keyword.
        if (conv == "FOCAS") line += " FOCAS=.TRUE.";
        else if (conv == "SOSCF") line += " SOSCF=.TRUE.";
        else if (conv == "FULLNR") line += " FULLNR=.TRUE. FCORE=" + g_.Mcscf.McscfOption4;
        else if (conv == "QUAD") line += " QUAD=.TRUE.";
        line += " MAXIT=" + set_.maxit;
        if (conv == "FULLNR") line += " LINSER=.TRUE.";
        Add(line);
        Add("        ACURCY=1.0E-5 ENGTOL=1.0E-10 CANONC=.TRUE.");
        Add(" $END");

        const std::string weights = Join(g_.Mcscf.McscfLines, ", ");
        // The CI step decides which groups follow: GUGA needs $DRT with its companions, ALDET one
        // $DET. Another value leaves $MCSCF by itself.
        if (g_.Mcscf.McscfOption3 == "GUGA") {
            Add(" $DRT GROUP=" + DrtGroup(g_.PointGroup, g_.PrincipalAxisOrder) + " NMCC=" + g_.Mcscf.McscfOption6 +
                " NDOC=" + g_.Mcscf.McscfOption7 + " NVAL=" + g_.Mcscf.McscfOption8 + " ISTSYM=" + g_.Mcscf.McscfOption15);
            const std::string& space = g_.Mcscf.McscfOption11;
            std::string ci;
            // The three named spaces are logical switches. Other text is taken as the excitation
            // level, so "2" becomes IEXCIT=2.
            if (space == "FORS" || space == "FOCI" || space == "SOCI") ci = " " + space + "=.TRUE.";
            else ci = " IEXCIT=" + space;
            Add("      NAOS=" + g_.Mcscf.McscfOption9 + " NBOS=" + g_.Mcscf.McscfOption9 + " NALP=" + g_.Mcscf.McscfOption10 + ci +
                " $END");
            Add(" $GUGDIA NSTATE=" + g_.Mcscf.McscfOption1 + " $END");
            // $GUGDM is left out when the perturbation step is on, in which case Compose adds
            // $MRMP and $MCQDPT after this method.
            if (!g_.Mcscf.McscfEnabled) Add(" $GUGDM IROOT=" + g_.Mcscf.McscfOption2 + " $END");
            Add(" $GUGDM2 WSTATE(1)=" + weights + " $END");
        } else if (g_.Mcscf.McscfOption3 == "ALDET") {
            std::string det = " $DET NCORE=" + g_.Mcscf.McscfOption12 + " NACT=" + g_.Mcscf.McscfOption13;
            if (mode_ != DeckMode::SaveAs) det += " ISTSYM=" + g_.Mcscf.McscfOption15;
            Add(det + " NELS=" + g_.Mcscf.McscfOption14 + " NSTATE=" + g_.Mcscf.McscfOption1 + " IROOT=" + g_.Mcscf.McscfOption2);
            Add("      WSTATE(1)=" + weights + " $END");
        }
    }

    void Mrmp2() {
        Add(" $MRMP MRPT=MCQDPT $END");
        Add(" $MCQDPT NMOFZC=" + g_.Mcscf.McscfOption17 + " NMODOC=" + g_.Mcscf.McscfOption18 + " NMOACT=" + g_.Mcscf.McscfOption19 +
            " NSTATE=" + g_.Mcscf.McscfOption1 + " ISTSYM=" + g_.Mcscf.McscfOption16);
        // The same list that gives WSTATE in Mcscf is written here as KSTATE, so a change to
        // McscfLines alters both groups.
        Add(kNine + "KSTATE(1)=" + Join(g_.Mcscf.McscfLines, ", ") + " MAXROW=10000 $END");
        if (firefly_) {
            Add(" $MOORTH SYMVEC=1 TOLSYM=1D-7 $END");
            Add(" $MCQFIT $END");
        }
    }

    // The SIMOMM groups in place of $DATA; false when the molecule could not
    // be written in TINKER form (the writer has said why).
    bool Simomm() {
        // MakeMM3Input is a replaceable hook and may be unset, so it is tested before a line is
        // added or the call is made.
        if (!g_.MakeMM3Input) {
            s_.prompt().Message("SIMOMM needs the TINKER MM3 input, which this version cannot make yet. "
                                "No GAMESS input was written.");
            return false;
        }
        const StringList& layers = s_.Mol.SimommMMAtomList;
        // layers[0] is read without a check further down, so an empty list has to stop here.
        if (layers.empty())
            throw std::runtime_error("SIMOMM: no high-layer atoms are defined (Calculations > SIMOMM Layers)");
        Add(" $ZMAT DLC=.TRUE. AUTO=.TRUE. $END");
        Add(" $TINXYZ");
        g_.MakeMM3Input(s_);
        // The writer has said why it wrote nothing; a $TINXYZ without the
        // molecule is no deck.
        if (g_.SimommLines.empty()) return false;
        AddAll(g_.SimommLines);
        Add(" $END");
        Add(" $LINK SIMOMM=.TRUE.");
        // The first entry shares the keyword's line; the others follow one to a line, indented by
        // the 12 characters of "  IQMATM(1)=".
        Add("  IQMATM(1)=" + layers[0]);
        for (size_t i = 1; i < layers.size(); ++i) Add(std::string(12, ' ') + layers[i]);
        Add(" $END");
        Add(" $TINKEY");
        // The MM3 parameters under the GAMESS (US) folder, in that folder's own separator.
        const std::string& base = set_.WinGamessBase;
        // Only a path with forward slashes and no backslash counts as Unix; a mixed path, or one
        // without separators, gets backslashes.
        const bool posix = base.find('/') != std::string::npos && base.find('\\') == std::string::npos;
        Add("parameters " + base + (posix ? "/params/mm3.prm" : "\\params\\mm3.prm"));
        Add(" $END");
        return true;
    }

    void Data() {
        Add(" $DATA");
        // Sixty characters plus the eight of the stars and blanks make at most 68, which keeps the
        // title within an 80-column input line.
        Add("*** " + LastCharacters(s_.Load.CurrentFileName, 60) + " ***");
        const std::string& group = g_.PointGroup;
        Add(group + "  " + (HasAxisOrder(group) ? g_.PrincipalAxisOrder : std::string("0")));
        // GAMESS reads one more card after the group for symmetries other than C1, and a blank one
        // selects the default orientation. With C1 the atoms must follow at once.
        if (group != "C1") Add("   ");
        if (g_.ZMatrixInputReady) AddAll(g_.ZMatrixLines);
        else Atoms();
        Add(" $END");
    }

    void Atoms() {
        const Molecule& m = s_.Mol;
        const CoordinateArrays c = DeckCoordinates(m);
        // Coordinates from the display set are written with three decimals, those from other sets
        // with ten.
        const bool full = c.Set != CoordinateSet::Display;
        // A negative count is raised to zero before the cast, which would otherwise turn it into a
        // huge unsigned number.
        const size_t n = size_t(std::max(m.MaxAtmNum, 0));
        int sites = 0, deuterium = 0;
        for (size_t a = 0; a < n && a < m.AtomElement.size(); ++a) {
            // A virtual site is no atom of the deck; deuterium is hydrogen there.
            if (VirtualSiteElement(m.AtomElement[a])) {
                ++sites;
                continue;
            }
            deuterium += DeuteriumElement(m.AtomElement[a]);
            const std::string symbol(ChemicalElement(m.AtomElement[a]));
            const int z = AtomNameToAtomicNumber(symbol);
            // Save As drops each unknown element. The job and preview decks drop only "Du" and
            // keep other unknown symbols with a nuclear charge of 0.0.
            if (z == 0) {
                s_.log.Add("*** Unrecognizable atom name [" + symbol + "] was found! ***");
                if (mode_ == DeckMode::SaveAs) continue;
                if (symbol == "Du") {
                    s_.log.Add("Du is a dummy atom and is NOT included in the input.");
                    continue;
                }
            }
            // The charge follows the symbol as a decimal number, so carbon starts its line with "
            // C   6.0".
            Add(Format(full ? "  %-3s%4.1f%15.10f%15.10f%15.10f" : "  %-3s%4.1f%8.3f%8.3f%8.3f",
                       {symbol, double(z), c.x(a), c.y(a), c.z(a)}));
        }
        // Skipped sites are only counted in the loop and reported once here, so a large water box
        // does not flood the log.
        if (sites)
            s_.log.Add(std::to_string(sites) + (sites == 1 ? " virtual site" : " virtual sites") +
                       " (extra points of waters, lone pairs, Drude particles) left out of $DATA.");
        if (deuterium)
            s_.log.Add(std::to_string(deuterium) + (deuterium == 1 ? " deuterium atom" : " deuterium atoms") +
                       " written as H in $DATA (nuclear charge 1).");
    }

    void Attached() {
        // An empty group only brings a warning: the deck is still composed and written without it.
        // RUNTYP is read directly here, not through the run-type flag.
        if (set_.runtyp == "IRC" || set_.hess == "READ") {
            if (g_.HessGroupLines.empty()) s_.prompt().Message("Warning: $HESS group data is required, but no data.");
            AddAll(g_.HessGroupLines);
        }
        if (set_.guess == "MOREAD") {
            if (g_.VecGroupLines.empty()) s_.prompt().Message("Warning: $VEC group data is required, but no data.");
            AddAll(g_.VecGroupLines);
        }
    }

    Session& s_;
    GamessOptionsForm& f_;
    const Settings& set_;
    // Not const, because composing also changes the state: Statpt refills FrozenAtomList and
    // Simomm passes the session to the MM3 writer.
    GamessState& g_;
    DeckMode mode_;
    bool firefly_;
    bool refused_ = false;
    StringList deck_;
};

}  // namespace

// The folder, the file name and the line end all follow UsePCGAMESS, so it must not change between
// composing and writing.
std::string GamessJobFolder(const Session& s) {
    return JobFolder(s, s.Gamess.UsePCGAMESS ? JobProgram::Firefly : JobProgram::GamessUS).string();
}

std::string GamessDeckPath(const Session& s) {
    return InFolder(GamessJobFolder(s), s.Gamess.UsePCGAMESS ? "INPUT" : "Vexil.inp");
}

std::string_view GamessDeckLineEnd(const Session& s, DeckMode mode) {
    if (!s.Gamess.UsePCGAMESS) return "\n";
    if (mode == DeckMode::SaveAs) return "\r\n";
    return s.Set.WineskinApp || (s.Set.Linux && !s.Gamess.UseWineBash) ? "\n" : "\r\n";
}

// Not the whole dialog is copied: Composer still reads some boxes directly, such as the SCF
// convergence, the MP2 method and the IFOLOW and MORB fields. The form must therefore stay
// unchanged until the deck is composed.
void TakeGamessOptions(Session& s, const GamessOptionsForm& f) {
    Settings& t = s.Set;
    t.icharg = f.ComboBox1.Text;
    t.mult = f.ComboBox2.Text;
    t.scftyp = f.ComboBox3.Text;
    t.runtyp = f.ComboBox4.Text;
    t.maxit = f.ComboBox5.Text;
    t.timlim = f.Edit1.Text;
    t.memory = f.Edit2.Text;
    t.opttol = f.ComboBox6.Text;
    t.nstep = f.ComboBox7.Text;
    t.method = f.ComboBox19.Text;
    t.hess = f.ComboBox22.Text;
    t.gbasis = f.ComboBox8.Text;
    t.ngauss = f.ComboBox9.Text;
    t.dftb = f.ComboBox35.Text;
    t.dfttyp = f.ComboBox18.Text;
    t.exetyp = f.ComboBox10.Text;
    t.damp = f.ComboBox11.Text;
    t.shift = f.ComboBox12.Text;
    t.rstrct = f.ComboBox26.Text;
    t.dirscf = f.ComboBox34.Text;
    t.local = f.ComboBox13.Text;
    t.guess = f.ComboBox14.Text;
    t.irest = f.ComboBox15.Text;
    t.mesh = f.ComboBox17.Text;
    t.pace = f.ComboBox16.Text;
    t.saddle = f.ComboBox20.Text;
    t.forwrd = f.ComboBox21.Text;
    t.npoint = f.Edit4.Text;
    t.stride = f.Edit5.Text;
    t.ndfunc = f.ComboBox23.Text;
    t.nffunc = f.ComboBox24.Text;
    t.npfunc = f.ComboBox25.Text;
    t.homominus = f.ComboBox29.Text;
    t.lumoplus = f.ComboBox30.Text;
    t.diffsp = f.CheckBox3.Checked ? ".TRUE." : ".FALSE.";
    t.diffs = f.CheckBox4.Checked ? ".TRUE." : ".FALSE.";
    t.ieden = f.CheckBox1.Checked ? "1" : "0";
    t.iepot = f.CheckBox2.Checked ? "1" : "0";
    // These four go into GamessState instead of the settings. PointGroup also decides
    // localisation, the orbital count and the $DRT group.
    s.Gamess.PointGroup = f.ComboBox27.Text;
    s.Gamess.PrincipalAxisOrder = f.ComboBox28.Text;
    s.Gamess.GamessInputWork2 = f.ComboBox32.Text;
    s.Gamess.GamessOptionsInitialised = f.CheckBox7.Checked;
}

void SetRunTypeFlags(GamessState& g, std::string_view runtyp, std::string_view exetyp) {
    // Assigns the four flags together, so a known run type leaves exactly one of them true.
    auto set = [&](bool optimize, bool energy, bool hessian, bool irc) {
        g.RunTypeOptimize = optimize;
        g.RunTypeEnergy = energy;
        g.RunTypeHessian = hessian;
        g.RunTypeIRC = irc;
    };
    if (runtyp == "OPTIMIZE" || runtyp == "SADPOINT") set(true, false, false, false);
    else if (runtyp == "ENERGY") set(false, true, false, false);
    else if (runtyp == "HESSIAN" || runtyp == "RAMAN") set(false, false, true, false);
    else if (runtyp == "IRC") set(false, false, false, true);
    // Updated even for an unknown run type, unlike the four flags above.
    g.ExeTypeRun = exetyp == "RUN";
}

std::optional<StringList> ComposeGamessDeck(Session& s, GamessOptionsForm& f, DeckMode mode) {
    return Composer(s, f, mode).Compose();
}

StringList GamessDeckFileLines(const Session& s, const StringList& composed) {
    // Held lines replace the composed deck completely, so dialog changes made since then do not
    // reach the file until GamessInputLines is emptied or renewed. The copy keeps the extra last
    // line out of the held text.
    StringList lines = s.Gamess.GamessInputLines.empty() ? composed : s.Gamess.GamessInputLines;
    if (!s.Gamess.UsePCGAMESS) lines.push_back(kLastLine);
    return lines;
}

namespace {

bool WriteDeck(Session& s, const std::string& path, const StringList& composed, DeckMode mode) {
    // The user chose this path in a dialog, so no folder is made here, unlike for the job deck.
    if (SaveLines(path, GamessDeckFileLines(s, composed), GamessDeckLineEnd(s, mode))) return true;
    s.prompt().Message("The GAMESS input file could not be written: " + path);
    return false;
}

// The job deck goes into the program's job folder, made when first needed;
// a folder that cannot be made or written is named with what is wrong with it.
bool WriteJobDeck(Session& s, const std::string& path, const StringList& composed, DeckMode mode) {
    std::string why;
    // The save is tried only once the folder exists. If the folder is fine and the save fails,
    // `why` may be empty, and the message then names just the path.
    if (MakeJobFolder(std::filesystem::path(path).parent_path(), why) &&
        SaveLines(path, GamessDeckFileLines(s, composed), GamessDeckLineEnd(s, mode)))
        return true;
    const std::string message = "The GAMESS input file could not be written: " + path + (why.empty() ? "" : "\r\n" + why);
    s.log.Add(message);
    s.prompt().Message(message);
    return false;
}

}  // namespace

bool MakeGamessInput(Session& s, bool preview) {
    GamessOptionsForm* f = s.Gamess.Form12.get();
    if (!f) return false;
    const std::string path = GamessDeckPath(s);
    // The order matters: the flags are derived from the settings taken here, and the composer
    // reads both.
    TakeGamessOptions(s, *f);
    SetRunTypeFlags(s.Gamess, s.Set.runtyp, s.Set.exetyp);
    const std::optional<StringList> deck = ComposeGamessDeck(s, *f, preview ? DeckMode::Preview : DeckMode::Job);
    if (!deck) return false;
    // Stored before the write, so the file gets this new preview and not an older one. It stays
    // held even if the write then fails.
    if (preview) s.Gamess.GamessInputLines = *deck;
    // The distance check follows the write, so that its "Done." never
    // stands before a deck that could not be written.
    if (!WriteJobDeck(s, path, *deck, preview ? DeckMode::Preview : DeckMode::Job)) return false;
    CheckInteratomicDistance(s);
    return true;
}

bool SaveAsGamessInput(Session& s) {
    GamessOptionsForm* f = s.Gamess.Form12.get();
    if (!f) return false;
    // At the end, however it ends: the file dialog may have changed the working folder.
    struct FolderReset {
        Session& s;
        // A destructor does this so that a cancelled dialog, a refused deck and an exception from
        // the composer are covered as well.
        ~FolderReset() { s.Load.DialogFolderReset = true; }
    } reset{s};
    bool written = false;
    const std::string path = SaveFileNameAskingOverwrite(s.prompt(), "Save As GAMESS input file",
                                                         "Gamess input file ( *.inp )|*.inp",
                                                         InFolder(s.Set.Gamess, f->Edit7.Text), "inp");
    // An empty path means no file was chosen; then neither the settings nor the remembered folder
    // change.
    if (!path.empty()) {
        // The folder is remembered before composing, so the next dialog starts there even if this
        // deck is refused.
        s.Set.Gamess = std::filesystem::path(path).parent_path().string();
        TakeGamessOptions(s, *f);
        if (const std::optional<StringList> deck = ComposeGamessDeck(s, *f, DeckMode::SaveAs))
            written = WriteDeck(s, path, *deck, DeckMode::SaveAs);
        if (written) CheckInteratomicDistance(s);
    }
    return written;
}

}  // namespace vx
