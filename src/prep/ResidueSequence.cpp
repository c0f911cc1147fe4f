/*
 * Fills and serves a window that lists the residues of the loaded model and saves them as a
 * fixed-width text file. Open copies the residue lists into the form and pairs each row with a key
 * of chain, number and insertion code; ComboBox1Change moves the selection and the scene's
 * highlight together; Button1Click turns the keys into atom numbers and writes the lines. The rows
 * are copies, while the atom numbers are looked up at save time, so the keys are what tie the list
 * to the model as it then stands. Open has to run first, since the other handlers work on the rows
 * it fills.
 */
#include "prep/ResidueSequence.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <tuple>

#include "common/FileText.h"
#include "common/Prompts.h"
#include "session/Session.h"

namespace vx {

namespace {

// A path's file name without folder ("/" or "\") and without its extension.
std::string BareFileName(const std::string& path) {
    // The folder goes first, so that a dot in a folder name is not taken for the extension:
    // "C:\run.1\1abc.pdb" gives "1abc". Only the last dot counts, so "a.b.pdb" gives "a.b".
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

std::string Entry(const StringList& l, size_t i) { return i < l.size() ? l[i] : std::string(); }

// Column 27 of an atom line, trimmed.
std::string InsertionCode(const Molecule& m, size_t i) {
    // Column 27 is index 26, so a record needs 27 characters to have one. A missing or shorter
    // record gives a blank code instead of an out-of-range read.
    if (i >= m.AtomRecordList.size() || m.AtomRecordList[i].size() < 27) return {};
    return Trim(std::string_view(m.AtomRecordList[i]).substr(26, 1));
}

// Reads the chain and number without a bounds test, so i must lie below AtomCount; only
// InsertionCode checks for itself.
ResidueKey KeyOf(const Molecule& m, size_t i) {
    return {Trim(std::string(m.ChainID[i])), Trim(std::string(m.ResidueSeq[i])), InsertionCode(m, i)};
}

size_t AtomCount(const Molecule& m) {
    // The smallest of MaxAtmNum and the five column lengths, so that a loop up to it can index
    // each of those columns. A negative MaxAtmNum counts as 0.
    size_t n = m.MaxAtmNum > 0 ? size_t(m.MaxAtmNum) : 0;
    for (size_t size : {m.AtomRecordName.size(), m.ChainID.size(), m.ResidueSeq.size(), m.AtomName.size(),
                        m.AtomElement.size()})
        n = std::min(n, size);
    return n;
}

}  // namespace

ResidueSequencePrefill ResidueSequenceFor(const Session& s) {
    const Molecule& m = s.Mol;
    ResidueSequencePrefill p;
    // ResSeqPDB sets the number of rows. Entry pads a shorter name or chain list with empty
    // strings, which keeps the three lists equally long, as Open relies on when it indexes them
    // together.
    for (size_t i = 0; i < m.ResSeqPDB.size(); ++i) {
        p.ComboBox1.push_back(m.ResSeqPDB[i]);
        p.ComboBox2.push_back(Entry(m.ResNamePDB, i));
        p.ComboBox3.push_back(Entry(m.HighlightResidueList, i));
    }
    if (!p.ComboBox1.empty()) p.ItemIndex = 0;
    p.Edit1 = Entry(m.ResNamePDB, 0);
    p.Edit2 = Entry(m.HighlightResidueList, 0);
    p.Edit3 = BareFileName(s.Load.CurrentFileName);
    p.Button1Enabled = p.ComboBox1.size() > 1;
    return p;
}

std::vector<ResidueKey> ResidueKeysOf(const Molecule& m) {
    // As the residue lists are made: a new residue number opens a residue,
    // a HETATM atom opens none.
    std::vector<ResidueKey> keys;
    const size_t n = AtomCount(m);
    std::string current;
    bool any = false;
    for (size_t i = 0; i < n; ++i) {
        const std::string seq = m.ResidueSeq[i];
        // The flag is needed because a first residue with an empty number would otherwise equal
        // the initial `current` and be skipped. A HETATM leaves `current` alone, so one lying
        // between two atoms of the same residue does not split it. Atoms numbered 10, 10, 11, 10
        // give three keys.
        if ((any && seq == current) || std::string_view(m.AtomRecordName[i]) == "HETATM") continue;
        keys.push_back(KeyOf(m, i));
        current = seq;
        any = true;
    }
    return keys;
}

StringList ResidueAtomNumbers(const Molecule& m, const std::vector<ResidueKey>& keys) {
    using Key = std::tuple<std::string, std::string, std::string>;
    std::map<Key, size_t> ca, first;
    const size_t n = AtomCount(m);
    for (size_t i = 0; i < n; ++i) {
        // Skipped records still take up a position: with a TER as the sixth record, the atom after
        // it is number 7.
        if (std::string_view(m.AtomRecordName[i]) == "TER" || std::string_view(m.AtomElement[i]) == "Du") continue;
        const ResidueKey k = KeyOf(m, i);
        const Key key{k.Chain, k.Seq, k.ICode};
        // emplace keeps the entry already there, so the first atom of a residue wins here, and
        // likewise the first "CA" below when a residue has several.
        first.emplace(key, i + 1);
        if (Trim(std::string(m.AtomName[i])) == "CA") ca.emplace(key, i + 1);
    }
    StringList out;
    out.reserve(keys.size());
    // One entry goes out per key, found or not, so the result stays parallel to the rows and
    // passes the length test in ResidueSequenceLines.
    for (const ResidueKey& k : keys) {
        const Key key{k.Chain, k.Seq, k.ICode};
        if (const auto it = ca.find(key); it != ca.end()) out.push_back(IntToStr(int64_t(it->second)));
        else if (const auto f = first.find(key); f != first.end()) out.push_back(IntToStr(int64_t(f->second)));
        else out.push_back("0");
    }
    return out;
}

StringList ResidueSequenceLines(const StringList& seq, const StringList& names, const StringList& atoms) {
    StringList lines;
    // Lists of different lengths give no lines at all, since rows paired by position would mix
    // residues. A row of "12", "ALA" and "87" becomes "   12  ALA   87".
    if (seq.size() != names.size() || seq.size() != atoms.size()) return lines;
    lines.reserve(seq.size());
    for (size_t i = 0; i < seq.size(); ++i) lines.push_back(Format("%5s%5s%5s", {seq[i], names[i], atoms[i]}));
    return lines;
}

void ResidueSequenceForm::Open(Session& s) {
    const ResidueSequencePrefill p = ResidueSequenceFor(s);
    ComboBox1 = p.ComboBox1;
    ComboBox2 = p.ComboBox2;
    ComboBox3 = p.ComboBox3;
    Keys = ResidueKeysOf(s.Mol);
    // Keys must have one entry per row, because the atom numbers are matched to rows by position.
    if (Keys.size() != ComboBox1.size()) {
        // Lists that do not follow the atoms: keys from the lists themselves.
        Keys.clear();
        for (size_t i = 0; i < ComboBox1.size(); ++i) Keys.push_back({ComboBox3[i], ComboBox1[i], ""});
    }
    ItemIndex = p.ItemIndex;
    Edit1 = p.Edit1;
    Edit2 = p.Edit2;
    Edit3 = p.Edit3;
    Button1Enabled = p.Button1Enabled;
    Closed = false;
    // With no residues the choice and its number are cleared, so nothing from an earlier opening
    // stays in the scene.
    s.Scene.HighlightResidueChosen = ItemIndex >= 0;
    s.Scene.HighlightResidueSeq = ItemIndex >= 0 ? ComboBox1[0] : std::string();
}

void ResidueSequenceForm::ComboBox1Change(Session& s, int index) {
    // An index outside the list, such as -1 for no selection, changes nothing and does not
    // repaint.
    if (index < 0 || size_t(index) >= ComboBox1.size()) return;
    ItemIndex = index;
    Edit1 = Entry(ComboBox2, size_t(index));
    Edit2 = Entry(ComboBox3, size_t(index));
    s.Scene.HighlightResidueChosen = true;
    s.Scene.HighlightResidueSeq = ComboBox1[size_t(index)];
    s.FormPaint();
}

void ResidueSequenceForm::Button1Click(Session& s) {
    // The button stays disabled while the dialogs are up and is enabled again after a save, a
    // cancel or a failed write alike.
    Button1Enabled = false;
    const std::string folder = std::filesystem::path(s.Load.CurrentFileName).parent_path().string();
    const std::string start = folder.empty() ? Edit3 : InFolder(folder, Edit3);
    const std::string name = SaveFileNameAskingOverwrite(s.prompt(), "Save As Residue Sequence",
                                                         "Residue Sequence ( *.rsq )|*.rsq", start, "rsq");
    if (!name.empty()) {
        // The third column is taken now, from the model as it is loaded.
        const StringList lines = ResidueSequenceLines(ComboBox1, ComboBox2, ResidueAtomNumbers(s.Mol, Keys));
        std::string text;
        for (const std::string& l : lines) text += l + "\r\n";
        if (!WriteWholeFileAtomic(name, text)) s.prompt().Message("Error : cannot write " + name);
    }
    Button1Enabled = true;
}

void ResidueSequenceForm::FormClose(Session& s) {
    s.Menu.SetEnabled("HighlightPDBResidue", true);
    s.Scene.ResidueHighlightActive = false;
    Closed = true;
}

}  // namespace vx
