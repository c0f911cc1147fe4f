/*
 * Writes the molecule as PDB text in which each atom of a fragment carries the pair value between
 * that fragment and a reference fragment. The save command first checks that the fragment
 * definition fits both the table and the model, then takes the term from the check boxes and asks
 * for a file name; the line builder relies on those checks. The builder maps atoms to fragments,
 * formats one fixed-column line per atom, adds the connection lines and returns lines without line
 * ends, which the save command supplies.
 */
#include "fmo/analysis/EmbeddedPdb.h"

#include <cmath>
#include <filesystem>

#include "common/FileText.h"
#include "fmo/analysis/PiedaChart.h"
#include "session/Session.h"

namespace vx {

namespace {

// The order is shared with TermMatrix and with the kTermBox loop below, so an index from 0 to 4
// must mean the same term in each.
const EmbeddedTerm kTerms[5] = {
    {"REMARK  99 Pair Interactions :", "_Etot"},       {"REMARK  99 Electrostatic Term :", "_Ees"},
    {"REMARK  99 Exchange Repulsions :", "_Eex"},      {"REMARK  99 CT Interactions :", "_Ectmix"},
    {"REMARK  99 Dispersion Interactions :", "_Edisp"},
};

const PairMatrix<double>& TermMatrix(const FmoAnalysisData& d, int term) {
    switch (term) {
        case 0: return d.PairTot;
        case 1: return d.PairEes;
        case 2: return d.PairEex;
        case 3: return d.PairEctmix;
        default: return d.PairEdisp;
    }
}

// Per atom index the first fragment (definition order) that lists its number
// as exact decimal text; -1 for none.
std::vector<int> FragmentOfAtoms(int atoms, const std::vector<std::vector<std::string>>& fragments) {
    std::vector<int> of(size_t(std::max(atoms, 0)), -1);
    for (size_t f = 0; f < fragments.size(); ++f)
        for (const std::string& entry : fragments[f]) {
            int n = 0;
            // Converting back with IntToStr rejects entries that parse but are written
            // differently, such as 007.
            if (!TryStrToInt(entry, n) || n < 1 || n > atoms || IntToStr(n) != entry) continue;
            if (of[size_t(n - 1)] < 0) of[size_t(n - 1)] = int(f);
        }
    return of;
}

}  // namespace

const EmbeddedTerm& EmbeddedPdbTerm(int term) { return kTerms[term < 0 || term > 4 ? 0 : term]; }

std::string EmbeddedValueField(double v) {
    return std::isfinite(v) ? FormatFixed(v, 8, 3) : std::string(8, '*');
}

StringList EmbeddedPdbLines(const Molecule& m, const std::vector<std::vector<std::string>>& fragments,
                            const std::vector<std::string>& names, const FmoAnalysisData& d, int refFrag, int term,
                            const std::string& programTitle) {
    StringList out = {"REMARK  99 ", "REMARK  99 FMO interaction embedded PDB", "REMARK  99 created by " + programTitle,
                      std::string(EmbeddedPdbTerm(term).Remark) + " at cols 61-68 in F8.3",
                      "REMARK  99 Reference Fragment : " + IntToStr(refFrag + 1), "REMARK  99 cols 18-20 : Fragment Name",
                      "REMARK  99 cols 23-26 : Fragment Number", "REMARK  99 cols 57-58 : Reference Fragment"};
    const PairMatrix<double>& values = TermMatrix(d, term);
    const size_t ref = size_t(refFrag);
    const std::vector<int> of = FragmentOfAtoms(m.MaxAtmNum, fragments);
    out.reserve(out.size() + 2 * size_t(std::max(m.MaxAtmNum, 0)) + 1);
    for (int i = 0; i < m.MaxAtmNum; ++i) {
        const size_t a = size_t(i);
        const int t = of[a];
        // An atom in no fragment gets *** for the name, blanks for both fragment numbers and
        // 0.0000 from column 61.
        if (t < 0) {
            out.push_back(Format("%6s%5d%3s%3s%3s%10s%8.3f%8.3f%8.3f%6s%6.4f",
                                 {"HETATM", m.AtomSerial[a], m.AtomElement[a], "   ", "***", "", m.AtomX[a], m.AtomY[a],
                                  m.AtomZ[a], "", 0.0}));
            continue;
        }
        const size_t f = size_t(t);
        const bool inTable = f < d.PairR.Rows() && ref < d.PairR.Rows() && f < values.Rows() && ref < values.Rows();
        // A distance of 0, as on the diagonal for the reference fragment itself, yields 0.0
        // whatever the matrix holds.
        const double v = inTable && d.PairR(ref, f) != 0 ? values(ref, f) : 0.0;
        // Cut to three characters, since a longer name would widen the %-3s field and push the
        // coordinates out of their columns.
        const std::string name = f < names.size() ? names[f].substr(0, 3) : std::string();
        // The widths add up to 60 (30 before x, 24 for the coordinates, 2 blanks, 4 for the
        // reference number), so the value starts at column 61.
        out.push_back(Format("%6s%5d%3s%3s%-3s%2s%4s%4s%8.3f%8.3f%8.3f%2s%-4d",
                             {"HETATM", m.AtomSerial[a], m.AtomElement[a], "   ", name, "", IntToStr(t + 1), "",
                              m.AtomX[a], m.AtomY[a], m.AtomZ[a], "", refFrag + 1}) +
                      EmbeddedValueField(v));
    }
    if (m.MaxAtmNum >= 2 && !m.ConRec.empty()) {
        for (int i = 0; i < m.MaxAtmNum; ++i) {
            const size_t a = size_t(i);
            // Row 0 holds the number that opens the atom's line and rows 1 to 8 the numbers joined
            // to it, each read at the atom's index; 0 marks an unused place.
            if (a >= m.ConRec[0].size() || m.ConRec[0][a] == 0) continue;
            std::string line = "CONECT" + FormatInt(m.ConRec[0][a], 5);
            for (size_t r = 1; r < m.ConRec.size() && r <= 8; ++r)
                if (a < m.ConRec[r].size() && m.ConRec[r][a] != 0) line += FormatInt(m.ConRec[r][a], 5);
            out.push_back(std::move(line));
        }
    }
    out.push_back("END");
    return out;
}

void SavePiedaAsPdb(Session& s) {
    if (!s.Fmo.Form110) return;
    PiedaChartForm& f = *s.Fmo.Form110;
    f.Button3Enabled = false;
    // Enables the button again on every way out, exceptions included. It looks the form up anew,
    // since f would dangle if the form were gone by then.
    struct Enable {
        Session& s;
        ~Enable() {
            if (s.Fmo.Form110) s.Fmo.Form110->Button3Enabled = true;
        }
    } enableAgain{s};
    const FmoAnalysisData& d = s.FmoData;
    // The run's fragments must be those of the table, with atoms of the model.
    const auto& frag = s.Fmo.FMO_Frag;
    bool fit = int(frag.size()) == d.PIEDANumFrag && frag.size() == s.Fmo.FMO_FragName.size() && f.RefFrag >= 0 &&
               f.RefFrag < d.PIEDANumFrag;
    for (const auto& members : frag)
        for (const auto& a : members) {
            int n = 0;
            if (!TryStrToInt(a, n) || n < 1 || n > s.Mol.MaxAtmNum) fit = false;
        }
    if (!fit) {
        s.log.Add("Save As PDB: the fragments of the FMO input do not fit this output and the model; nothing is saved.");
        return;
    }
    int term = -1;
    for (int t = 0; t < 5 && term < 0; ++t)
        if (f.CheckBox[size_t(kTermBox[t])].Checked) term = t;
    if (term < 0) {
        s.prompt().Message("Please specify FMO interaction");
        return;
    }
    // For run1.out, reference index 4 and the first term, the proposal is run1_Ref5_Etot.
    const std::string base = std::filesystem::path(s.Load.CurrentFileName).stem().string();
    const std::string proposal = base + "_Ref" + IntToStr(f.RefFrag + 1) + EmbeddedPdbTerm(term).Suffix;
    const std::string name = s.prompt().SaveFileName("Save As PDB", "PDB file ( *.pdb )|*.pdb", proposal, "pdb");
    if (name.empty()) return;
    std::error_code ec;
    // The overload taking ec reports errors without throwing; on an error it returns false and the
    // question is skipped.
    if (std::filesystem::exists(name, ec) &&
        s.prompt().Ask(std::filesystem::path(name).filename().string() + " already exists. Overwrite?") != Answer::Yes)
        return;
    const StringList lines = EmbeddedPdbLines(s.Mol, frag, s.Fmo.FMO_FragName, d, f.RefFrag, term, ProgramTitle);
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    if (!WriteWholeFileAtomic(name, text)) throw std::runtime_error("Cannot write " + name);
}

}  // namespace vx
