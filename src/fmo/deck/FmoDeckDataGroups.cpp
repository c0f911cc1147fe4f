#include "fmo/deck/FmoDeckDataGroups.h"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "common/FileText.h"
#include "fmo/basis/FmoDataShells.h"
#include "fmo/basis/ElementBasis.h"
#include "fmo/basis/FmoElementShells.h"
#include "fmo/deck/FmoDeckFragmentGroups.h"
#include "fmo/deck/FmoDeckMethodGroups.h"
#include "fmo/deck/FmoInputWriter.h"
#include "fmo/deck/DeckInputs.h"
#include "io/LoadState.h"
#include "model/CoordinateSets.h"
#include "model/Rebuild.h"
#include "session/Session.h"

namespace vx {

namespace {

const std::string kSix(6, ' ');

bool At(const ComboBoxCtl& c, int item) { return c.ItemIndex == item; }
bool HeavyOrAll(const ComboBoxCtl& c) { return At(c, 2) || At(c, 3); }
// A panel without the DFTB list writes no DFTB deck.
bool Dftb(const FmoDeckInputs& f) { return !f.ComboBox34.Items.empty() && !At(f.ComboBox34, 0); }

void Add(FmoDeckRun& r, std::string line) { r.DeckLines.push_back(std::move(line)); }
void Add(FmoDeckRun& r, std::string_view line) { r.DeckLines.emplace_back(line); }

// The label of another basis set or layer: "1-1" replaced by `suffix`.
std::string Relabelled(std::string_view label11, std::string_view suffix) {
    std::string label(label11);
    const size_t at = label.find("1-1");
    if (at != std::string::npos) label.replace(at, 3, suffix);
    return label;
}

// The carboxylate lists are whole: two oxygens per carbon.
bool CarboxylatesListed(const FmoDeckInputs& f) {
    return !f.Carboxylate_C.empty() && !f.Carboxylate_O.empty() && f.Carboxylate_O.size() == 2 * f.Carboxylate_C.size();
}

// "Verbose": a list saved in the program's work folder.
void Dump(FmoDeckRun& r, const char* name, const StringList& lines) {
    if (!r.s.Verbose()) return;
    const auto path = r.s.CurrentFolder / name;
    if (!SaveLines(path, lines)) r.s.log.Add("Error : cannot write " + path.string());
}

// The threshold of "Use Core Potential for Z >=", read when it is first
// compared; a text that is no whole number stops the run.
struct CoreLimit {
    const EditCtl& Edit;
    int Value = 0;
    bool Read = false;
    int Get() {
        if (!Read) {
            const std::optional<int> v = ParseInt(Edit.Text);
            if (!v)
                throw std::runtime_error("Make FMO Input: \"" + Edit.Caption + "\" must be a whole number (it reads \"" +
                                         Edit.Text + "\").");
            Value = *v;
            Read = true;
        }
        return Value;
    }
};

// The panel's basis sets by their item in the basis boxes (ComboBox5, and
// ComboBox14 without "HF-3c").
constexpr std::string_view kPanelBases[] = {"STO-3G",  "3-21G",   "6-31G",   "6-31G*", "6-31G**",
                                            "6-311G*", "6-311G**", "cc-pVDZ", "cc-pVTZ"};

// One layer's basis as its entries write it.
struct LayerShells {
    std::string_view Name;       // a panel basis set; "DFTB", "HF-3c"; empty for none
    const ComboBoxCtl& Diffuse;  // ComboBox28 or ComboBox33
    bool Ap;                     // the AP box (layer 1 only)
};

LayerShells ShellsOf(const FmoDeckRun& r, bool high) {
    const FmoDeckInputs& f = r.f;
    if (high) return {BoxBasis(f.ComboBox14), f.ComboBox33, false};
    const std::string_view name = Dftb(f) ? "DFTB" : At(f.ComboBox5, 9) ? "HF-3c" : BoxBasis(f.ComboBox5);
    return {name, f.ComboBox28, FmoApDeck(r)};
}

// The layer's choices as the basis room takes them, but the core potential.
ElementBasisChoice LayerChoice(const FmoDeckRun& r, const LayerShells& l) {
    ElementBasisChoice c;
    c.Basis = l.Name;
    c.Diffuse = l.Diffuse.ItemIndex;
    c.Ap = l.Ap;
    c.CcdCode = r.f.Deck.HasCcdCode;
    return c;
}

// The whole basis of the entry of element `s` in a layer, as the basis room
// answers it (ElementBasisFor); its placeholders join the run's `missing`. A
// core potential is layer 1's alone.
ElementBasis EntryBasis(const FmoDeckRun& r, const LayerShells& l, const std::string& s, const std::string& label,
                        bool core, CoreLimit& limit, StringList& missing) {
    const FmoDeckInputs& f = r.f;
    ElementBasisChoice c = LayerChoice(r, l);
    if (core && !f.Edit12.Text.empty() && !At(f.ComboBox35, 0)) {
        c.Core = At(f.ComboBox35, 1) ? CorePotential::Sbkjc : CorePotential::UsersOwn;
        c.CoreFrom = [&limit] { return limit.Get(); };
    }
    ElementBasis b = ElementBasisFor(c, s, label);
    missing.insert(missing.end(), b.Missing.begin(), b.Missing.end());
    return b;
}

// Whether AP gives basis set 2 by a basis set name the entries know.
bool ApBasisNamed(std::string_view basis) { return basis == "6-31G**" || basis == "cc-pVDZ"; }
bool HasAny(const StringList& atoms, std::initializer_list<std::string_view> symbols) {
    for (const std::string& a : atoms)
        for (std::string_view e : symbols)
            if (SameText(a, e)) return true;
    return false;
}

// GAMESS's own definition stands for these elements' several published variants.
bool DefaultBasisRemark(const StringList& atoms, const FmoFragmentValues& b) {
    auto either = [&](std::string_view name) { return b.HybName1 == name || b.HybName2 == name; };
    if (HasAny(atoms, {"Si"})) return either("6-31G") || either("STO-3G");
    if (HasAny(atoms, {"Na", "Mg", "Al", "P", "S", "Cl"})) return b.HybName1 == "STO-3G";
    if (HasAny(atoms, {"K", "Ca", "Ga", "Ge", "As", "Se", "Br", "Kr"})) return either("6-31G*");
    return false;
}

// The remark naming the entries written out from psi4's basis library in place
// of a GAMESS keyword that gives another set of the same name, per layer basis:
// "! S, Cl at STO-3G: psi4's basis library written out, ...". Empty where none is.
StringList LibrarySourceRemark(const FmoDeckRun& r, const DeckBasis& d) {
    StringList lines;
    for (const bool high : {false, true}) {
        const std::string_view basis = ShellsOf(r, high).Name;
        const std::string_view keyword = PanelBasisKeyword(basis);
        std::string named;
        for (const DeckEntry& e : d.Entries) {
            if (e.Set != 1 || e.Layer != (high ? 2 : 1) || e.Source != BasisSource::Library ||
                !GamessKeywordCovers(keyword, e.Z))
                continue;
            named += (named.empty() ? "" : ", ") + e.Symbol;
        }
        if (named.empty()) continue;
        if (lines.empty()) lines.emplace_back("     ");
        lines.push_back("! " + named + " at " + std::string(basis) +
                        ": psi4's basis library written out, where GAMESS's " + std::string(keyword) +
                        " gives another set of that name;");
        lines.emplace_back("! the hybrid orbital sets are computed in psi4's sets.");
    }
    if (!lines.empty()) lines.emplace_back("     ");
    return lines;
}

// Right-aligned in `width` characters, never cut.
void AppendRight(std::string& out, std::string_view text, size_t width) {
    if (text.size() < width) out.append(width - text.size(), ' ');
    out += text;
}

}  // namespace

std::string_view BoxBasis(const ComboBoxCtl& c) {
    return c.ItemIndex >= 0 && size_t(c.ItemIndex) < std::size(kPanelBases) ? kPanelBases[size_t(c.ItemIndex)]
                                                                           : std::string_view();
}

// ---- element labels ----------------------------------------------------------------------------

DataElementLists DataElementLabels(const Molecule& m, bool dftb, bool ap) {
    DataElementLists l;
    bool taken[87] = {};
    const size_t n = std::min(size_t(std::max(m.MaxAtmNum, 0)), m.AtomElement.size());
    // Neighbouring atoms mostly share their spelling: the last one is kept.
    const std::string* lastSpelling = nullptr;
    int last = 0;
    for (size_t i = 0; i < n; ++i) {
        const std::string& stored = m.AtomElement[i];
        const std::string spelling(ChemicalElement(stored));
        const int z = lastSpelling && *lastSpelling == stored ? last : AtomNameToAtomicNumber(spelling);
        lastSpelling = &stored;
        last = z;
        if (z <= 0 || z > 86 || taken[z]) continue;
        taken[z] = true;
        // The 38 elements of the label table, and any other by its symbol in mixed case.
        const DataElement* e = DataElementOf(spelling);
        std::string symbol = e ? std::string(e->Symbol) : spelling;
        if (!e && symbol.size() == 2) symbol[1] = char(std::tolower(static_cast<unsigned char>(symbol[1])));
        std::string label11;
        if (e) {
            label11 = e->Label11;
        } else {
            label11 = " " + symbol + ".1-1";
            AppendRight(label11, IntToStr(z), 11 - label11.size());
        }
        l.Labels.push_back(dftb && e && !e->Plain.empty() ? std::string(e->Plain) : label11);
        l.Atoms.push_back(symbol);
        l.Labels2.push_back(Relabelled(label11, "1-2"));
        l.Atoms2.push_back(symbol);
        if (ap) {
            if (!dftb) l.ApLabels.push_back(Relabelled(label11, "2-1"));
            l.ApAtoms.push_back(symbol);
        }
    }
    return l;
}

// ---- the deck's basis --------------------------------------------------------------------------

DeckBasis PlanDeckBasis(const FmoDeckRun& r, const DataGroupStyle& style) {
    const FmoDeckInputs& f = r.f;
    const bool two = FmoTwoLayerDeck(r);
    const bool ap = FmoApDeck(r);
    const DataElementLists l = DataElementLabels(r.s.Mol, Dftb(f), ap);
    const LayerShells low = ShellsOf(r, false), high = ShellsOf(r, true);
    DeckBasis d;
    // DFTB and HF-3c are named by the deck's $BASIS group alone, which then
    // gives every atom its basis: their entries are atom cards only.
    if (low.Name == "DFTB" || low.Name == "HF-3c") d.Group = low.Name;
    const bool wide = f.Deck.HasWideSeparator;
    const std::string_view blank1 = wide ? style.Separator1 : std::string_view("   ");
    const auto entry = [&](const std::string& label, const std::string& symbol, int layer, int set,
                           std::string_view blank) -> DeckEntry& {
        d.Entries.push_back({label, symbol, AtomNameToAtomicNumber(symbol), layer, set, {}, BasisSource::Keyword,
                             std::string(blank)});
        return d.Entries.back();
    };

    CoreLimit limit{f.Edit12};
    // A basis-set-1 entry: the basis room's answer, or the $BASIS group's keyword.
    const auto basisSet1 = [&](DeckEntry& e, const LayerShells& layer, bool core) {
        if (!d.Group.empty()) {
            e.Functions = KeywordFunctions(d.Group, e.Symbol);
            return;
        }
        ElementBasis b = EntryBasis(r, layer, e.Symbol, e.Label, core, limit, d.Missing);
        e.Lines = std::move(b.Lines);
        e.Source = b.Source;
        e.Functions = b.Functions;
    };
    for (size_t j = 0; j < l.Labels.size(); ++j) {
        DeckEntry& e = entry(l.Labels[j], l.Atoms[j], 1, 1, blank1);
        basisSet1(e, low, true);
    }
    if (ap)
        for (size_t k = 0; k < l.ApLabels.size() && k < l.ApAtoms.size(); ++k) {
            DeckEntry& e = entry(l.ApLabels[k], l.ApAtoms[k], 1, 2, blank1);
            e.Lines = ApBasisLines(low.Name, e.Symbol);
            // AP's own placeholder; the hybrid orbital group's notes name it (ApElementsWithoutEntry).
            if (e.Lines.empty() && ApBasisNamed(low.Name)) e.Lines = {"      <Enter the basis set here.>"};
        }
    const bool carboxylates = CarboxylatesListed(f);
    const auto carboxylateEntries = [&](const LayerShells& layer, int n, bool on) {
        if (!carboxylates || !on) return;
        for (const char* t : {"C", "O"}) {
            DeckEntry& e = entry(Relabelled(DataElementOf(t)->Label11, n == 1 ? "2-1" : "2-2"), t, n, 2, "   ");
            e.Lines = CarboxylateBasisLines(layer.Name, t);
        }
    };
    carboxylateEntries(low, 1, style.Carboxylate1);
    if (two) {
        for (size_t j = 0; j < l.Labels2.size(); ++j) {
            DeckEntry& e = entry(l.Labels2[j], l.Atoms2[j], 2, 1, "   ");
            basisSet1(e, high, false);
        }
        carboxylateEntries(high, 2, style.Carboxylate2);
    }
    if (!d.Group.empty()) {
        for (DeckEntry& e : d.Entries) e.Blank.clear();
        return d;
    }
    // One cc keyword for every entry and nothing more: the $BASIS group says it once.
    std::string common;
    const bool alone = std::all_of(d.Entries.begin(), d.Entries.end(), [&](const DeckEntry& e) {
        if (e.Set != 1 || e.Lines.size() != 1) return false;
        const std::string k = Trim(e.Lines[0]);
        if (common.empty()) common = k;
        return k == common && (k == "ccd" || k == "cct");
    });
    if (alone && !d.Entries.empty()) {
        d.Group = UpperCase(common);
        for (DeckEntry& e : d.Entries) e.Lines.clear(), e.Blank.clear();
    }
    return d;
}

std::string BasisStyleRefusal(const FmoDeckInputs& f, const Session& s) {
    const std::vector<int>& layers = s.Fmo.FMO_FragLayer;
    if (std::find(layers.begin(), layers.end(), 2) == layers.end()) return {};
    const bool dftb = Dftb(f);
    if (!dftb && !At(f.ComboBox5, 9)) return {};
    return std::string("Make FMO Input: ") + (dftb ? "DFTB" : "HF-3c") +
           " is named by the deck's one $BASIS group, which GAMESS then takes for every atom: the high layer's " +
           std::string(BoxBasis(f.ComboBox14).empty() ? "basis set" : BoxBasis(f.ComboBox14)) +
           " cannot stand beside it in one deck. Put every fragment in one layer, or choose " +
           (dftb ? "DFTB \"None\" and a basis set" : "another basis set") + " for the low layer.";
}

// ---- $DATA ---------------------------------------------------------------------------------------

DataGroupStyle DataStyleOf(const FmoDeckInputs& f) {
    return {At(f.ComboBox28, 1), At(f.ComboBox33, 1)};
}

void ComposeDataGroup(FmoDeckRun& r) { ComposeDataGroup(r, DataStyleOf(r.f)); }

void ComposeDataGroup(FmoDeckRun& r, const DataGroupStyle& style) {
    const FmoDeckInputs& f = r.f;
    const FmoFragmentValues& b = r.Frag;
    const bool two = FmoTwoLayerDeck(r);
    Add(r, std::string_view(" $DATA"));
    Add(r, " FMO calculation : " + f.Edit2.Text);
    Add(r, std::string_view(" C1 "));

    const DataElementLists l = DataElementLabels(r.s.Mol, Dftb(f), FmoApDeck(r));
    const bool carboxylates = CarboxylatesListed(f);
    if (style.VerboseLists) {
        Dump(r, "ExtraFMODATAStr.txt", l.Labels);
        Dump(r, "ExtraFMODATAStr_Atom.txt", l.Atoms);
        Dump(r, "ExtraFMODATAStr_Diffuse.txt", l.ApLabels);
        Dump(r, "ExtraFMODATAStr_Atom_Diffuse.txt", l.ApAtoms);
        if (carboxylates && style.Carboxylate1) Dump(r, "EFDS_for2ndBS.txt", {" C.2-1    6", " O.2-1    8"});
        if (HeavyOrAll(f.ComboBox28)) {
            StringList diffuse;
            for (const std::string& a : l.Atoms) diffuse.emplace_back(DiffuseLine(a, At(f.ComboBox28, 3)));
            Dump(r, "DiffFuncDataStr.txt", diffuse);
        }
        if (two) {
            Dump(r, "ExtraFMODATAStr2.txt", l.Labels2);
            Dump(r, "ExtraFMODATAStr_Atom2.txt", l.Atoms2);
            if (carboxylates && style.Carboxylate2) {
                Dump(r, "EFDS_for2ndBS2.txt", {" C.2-2    6", " O.2-2    8"});
                Dump(r, "EFDS_for2ndBS_Atom2.txt", {"C", "O"});
            }
            if (HeavyOrAll(f.ComboBox33)) {
                StringList diffuse;
                for (const std::string& a : l.Atoms2) diffuse.emplace_back(DiffuseLine(a, At(f.ComboBox33, 3)));
                Dump(r, "DiffFuncDataStr2.txt", diffuse);
            }
        }
    }

    // Every entry as the deck's one basis style has it.
    const DeckBasis d = PlanDeckBasis(r, style);
    for (const DeckEntry& e : d.Entries) {
        Add(r, e.Label);
        for (const std::string& line : e.Lines) Add(r, line);
        if (!e.Blank.empty()) Add(r, e.Blank);
    }
    Add(r, std::string_view(" $END"));

    // GAMESS's defaults stand only for the elements whose entries name its keyword.
    StringList keywordAtoms;
    for (const DeckEntry& e : d.Entries) {
        const std::string keyword(PanelBasisKeyword(ShellsOf(r, e.Layer == 2).Name));
        if (e.Set == 1 && !e.Lines.empty() && !keyword.empty() && Trim(e.Lines[0]) == keyword &&
            std::find(keywordAtoms.begin(), keywordAtoms.end(), e.Symbol) == keywordAtoms.end())
            keywordAtoms.push_back(e.Symbol);
    }
    if (DefaultBasisRemark(keywordAtoms, b)) {
        Add(r, std::string_view("     "));
        Add(r, std::string_view("! Using the default basis set definition in GAMESS"));
        Add(r, std::string_view("! for the elements with several published basis set variants."));
        Add(r, std::string_view("     "));
    }
    for (const std::string& line : LibrarySourceRemark(r, d)) Add(r, line);
    for (const std::string& line : LeftOutRemark(r)) Add(r, line);
    // The placeholders the user must fill before GAMESS can read the deck.
    if (!d.Missing.empty()) {
        const std::string hashes = "!" + std::string(66, '#');
        std::string box = "##### Warning #####\r\n$DATA holds placeholders for bases this deck cannot give:";
        Add(r, hashes);
        for (const std::string& what : d.Missing) {
            const std::string why = "$DATA has no basis for " + what + ": give it there before running GAMESS.";
            Add(r, "! " + why);
            r.s.log.Add("Make FMO Input : " + why);
            box += "\r\n" + what;
        }
        Add(r, hashes);
        r.s.prompt().Message(box);
    }
}

std::string LayerHybridSet(const FmoDeckRun& r, bool high, std::string_view symbol) {
    return ElementBasisFor(LayerChoice(r, ShellsOf(r, high)), symbol, {}).Hybrid;
}

int DataEntryFunctions(FmoDeckRun& r, bool high, std::string_view symbol) {
    const DeckBasis d = PlanDeckBasis(r, DataStyleOf(r.f));
    for (const DeckEntry& e : d.Entries)
        if (e.Layer == (high ? 2 : 1) && e.Set == 1 && e.Symbol == symbol) return e.Functions;
    return -1;
}

int ApEntryFunctions(const FmoDeckRun& r, std::string_view symbol) {
    if (!FmoApDeck(r)) return -1;
    const StringList lines = ApBasisLines(ShellsOf(r, false).Name, std::string(symbol));
    return lines.empty() ? -1 : EntryFunctions(lines, symbol);
}

StringList ApElementsWithoutEntry(const FmoDeckRun& r) {
    StringList lacking;
    const std::string_view basis = ShellsOf(r, false).Name;
    if (!FmoApDeck(r) || !ApBasisNamed(basis)) return lacking;
    for (const std::string& t : DataElementLabels(r.s.Mol, Dftb(r.f), true).ApAtoms)
        if (ApBasisLines(basis, t).empty()) lacking.push_back(t);
    return lacking;
}

// ---- $ECP / $MCP ---------------------------------------------------------------------------------

void ComposeCorePotential(FmoDeckRun& r) {
    const FmoDeckInputs& f = r.f;
    const bool ecp = At(f.ComboBox35, 2);
    if (f.Edit12.Text.empty() || !(ecp || At(f.ComboBox35, 3))) return;
    CoreLimit limit{f.Edit12};
    const DataElementLists l = DataElementLabels(r.s.Mol, Dftb(f), false);
    if (ecp) {
        Add(r, std::string_view(" $ECP"));
        for (const std::string& s : l.Atoms) {
            if (AtomNameToAtomicNumber(s) >= limit.Get()) {
                Add(r, " " + s);
                Add(r, std::string_view("   <Enter the core potential here.>"));
            } else {
                Add(r, " " + s + "   NONE");
            }
        }
    } else {
        Add(r, std::string_view(" $MCP"));
        Add(r, std::string_view("   "));
        for (const std::string& s : l.Atoms)
            if (AtomNameToAtomicNumber(s) >= limit.Get()) {
                Add(r, "   MCP for " + s);
                Add(r, std::string_view("   "));
                Add(r, "   " + s);
                Add(r, std::string_view("   <Enter the core potential here.>"));
            }
    }
    Add(r, std::string_view(" $END"));
}

// ---- $FMOXYZ -------------------------------------------------------------------------------------

void ComposeFmoxyz(FmoDeckRun& r) { ComposeFmoxyz(r, DataStyleOf(r.f)); }

void ComposeFmoxyz(FmoDeckRun& r, const DataGroupStyle& style) {
    const FmoDeckInputs& f = r.f;
    const Molecule& m = r.s.Mol;
    const size_t n = std::min(size_t(std::max(m.MaxAtmNum, 0)), m.AtomElement.size());
    const bool full = LongSetUsable(m);
    const CoordinateArrays c = full ? CoordinateArrays{CoordinateSet::Long, &m.LongX, &m.LongY, &m.LongZ}
                                    : DisplayCoordinates(m);
    const int width = full ? 17 : 13, decimals = full ? 10 : 3;

    // Per atom: a carboxylate atom that takes basis set 2.
    const bool low = style.Carboxylate1, high = style.Carboxylate2;
    std::vector<char> second;
    if (CarboxylatesListed(f) && (low || high)) {
        second.assign(n, 0);
        const std::vector<std::string>& layer = r.s.Fmo.AtomFragLayer;
        for (const StringList* list : {&f.Carboxylate_C, &f.Carboxylate_O})
            for (const std::string& a : *list) {
                const std::optional<int> k = ParseInt(a);
                if (!k || *k < 1 || size_t(*k) > n) continue;
                const size_t i = size_t(*k - 1);
                const std::string mark = i < layer.size() ? layer[i] : std::string("1");
                if ((low && high) || (low && mark == "1") || (high && mark == "2")) second[i] = 1;
            }
    }
    const size_t coords = std::min({n, c.X->size(), c.Y->size(), c.Z->size()});

    Add(r, std::string_view(" $FMOXYZ"));
    r.DeckLines.reserve(r.DeckLines.size() + n + 1);
    std::string line;
    for (size_t i = 0; i < coords; ++i) {
        const int number = DeckNumber(r, int(i) + 1);
        if (number == 0) continue;  // a virtual site
        line.clear();
        AppendInt(line, number, 7);
        if (!second.empty() && second[i]) {
            line += ".2";
            AppendRight(line, ChemicalElement(m.AtomElement[i]), 5);
        } else {
            AppendRight(line, ChemicalElement(m.AtomElement[i]), 7);
        }
        line += "    ";
        AppendFixed(line, c.x(i), width, decimals);
        AppendFixed(line, c.y(i), width, decimals);
        AppendFixed(line, c.z(i), width, decimals);
        r.DeckLines.push_back(line);
    }
    Add(r, std::string_view(" $END"));
}

// ---- $PDB ----------------------------------------------------------------------------------------

std::string PdbCopyRefusal(const Session& s) {
    const char* head = "Make FMO Input: the partition analysis by \"PDB\" segments needs the PDB file of this model";
    if (s.Load.RawFileLines.empty()) return std::string(head) + ", and no PDB file has been loaded.";
    if (s.Load.RawFileModelBuild != s.Rebuild.ModelBuild || s.Load.RawFileAtoms != s.Mol.MaxAtmNum)
        return std::string(head) +
               ": the model was loaded from another file or rebuilt since its PDB file was read. Load the PDB "
               "file again, or choose \"fragmentation\" or \"residue\" segments.";
    return {};
}

void ComposePdbCopy(FmoDeckRun& r) {
    const std::string why = PdbCopyRefusal(r.s);
    if (!why.empty()) throw std::runtime_error(why);
    Add(r, std::string_view(" $PDB"));
    StringList lines = r.s.Load.RawFileLines.Lines();
    r.DeckLines.reserve(r.DeckLines.size() + lines.size() + 1);
    for (std::string& line : lines) r.DeckLines.push_back(std::move(line));
    Add(r, std::string_view(" $END"));
}

// ---- $EFRAG --------------------------------------------------------------------------------------

void ComposeEfrag(FmoDeckRun& r) {
    const StringList& water = r.f.EFPWaterLines;
    if (water.empty() || water.size() % 3 != 0) return;
    Add(r, std::string_view(" $EFRAG"));
    Add(r, std::string_view("COORD=CART"));
    for (size_t w = 0; w < water.size(); w += 3) {
        Add(r, std::string_view(" FRAGNAME=H2ORHF"));
        Add(r, "  O1     " + Copy(water[w], 31, 24));
        Add(r, "  H2     " + Copy(water[w + 1], 31, 24));
        Add(r, "  H3     " + Copy(water[w + 2], 31, 24));
    }
    Add(r, std::string_view(" $END"));
}

}  // namespace vx
