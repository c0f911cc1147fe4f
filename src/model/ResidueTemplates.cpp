#include "model/ResidueTemplates.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>

#include "session/Settings.h"
#include "common/Text.h"
#include "model/BondRule.h"
#include "model/IonTable.h"
#include "model/Rebuild.h"

namespace vx {

namespace {

using T = ResidueTemplate;
using When = ResidueTemplate::When;

constexpr size_t kMaxSlots = 64;

std::string Pad3(std::string_view s) {
    std::string r(s.substr(0, 3));
    r.resize(3, ' ');
    return r;
}

// A template atom name is a hydrogen when, past an optional leading digit, it starts with H.
bool IsHydrogenName(std::string_view name) {
    if (!name.empty() && name[0] >= '1' && name[0] <= '3') name.remove_prefix(1);
    return !name.empty() && name[0] == 'H';
}

std::vector<std::string> Split(std::string_view s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= s.size()) {
        const size_t p = s.find(sep, start);
        const size_t end = p == std::string_view::npos ? s.size() : p;
        if (end > start) out.emplace_back(s.substr(start, end - start));
        if (p == std::string_view::npos) break;
        start = p + 1;
    }
    return out;
}

class Builder {
public:
    Builder(std::string label, int Molecule::*counter) {
        t_.Label = std::move(label);
        t_.Counter = counter;
    }

    int Slot(std::string_view name) {
        for (size_t i = 0; i < t_.SlotNames.size(); ++i)
            if (t_.SlotNames[i] == name) return int(i);
        t_.SlotNames.emplace_back(name);
        if (t_.SlotNames.size() > kMaxSlots) throw std::logic_error("residue template too large");
        return int(t_.SlotNames.size() - 1);
    }

    // Names (columns 14-16) that fill a slot, with the characters allowed in column 13.
    void Names(std::string_view slot, std::initializer_list<std::string_view> names3, std::string_view prefixes) {
        const int k = Slot(slot);
        for (std::string_view n : names3) t_.Names.push_back({Pad3(n), std::string(prefixes), k});
    }

    // A line: its atom first, then its partners; "@link" and "@follow" stand
    // for the link serial and the following serial.
    void Line(const std::vector<std::string>& fields, std::vector<T::Cond> conds = {}) {
        T::Line l;
        for (const std::string& f : fields)
            l.Fields.push_back(f == "@link" ? T::kLink : f == "@follow" ? T::kFollow : Slot(f));
        l.Conds = std::move(conds);
        t_.Lines.push_back(std::move(l));
    }

    T::Cond Found(std::string_view slot) { return {When::Found, Slot(slot)}; }
    T::Cond Missing(std::string_view slot) { return {When::Missing, Slot(slot)}; }
    static T::Cond LinkSet() { return {When::LinkSet, 0}; }
    static T::Cond LinkZero() { return {When::LinkZero, 0}; }
    static T::Cond FollowSet() { return {When::FollowSet, 0}; }
    static T::Cond FollowZero() { return {When::FollowZero, 0}; }

    void Links(std::string_view in, std::string_view out) {
        t_.LinkInSlot = Slot(in);
        t_.LinkOutSlot = Slot(out);
    }

    T& t() { return t_; }
    T Take() { return std::move(t_); }

private:
    T t_;
};

// ---- amino acids ------------------------------------------------------------------

enum class AminoKind { Common, Gly, Cys, Pro };

// `side`: the side-chain lines, "CB:CA,CG,1HB,2HB;CG:CB,..." (own atom, then partners).
T Amino(std::string label, int Molecule::*counter, std::string_view side, AminoKind kind = AminoKind::Common) {
    Builder b(std::move(label), counter);
    const auto link = Builder::LinkSet(), free = Builder::LinkZero();

    // N line.
    if (kind == AminoKind::Pro) {
        b.Line({"N", "@link", "CA", "CD", "H"}, {link});
        b.Line({"N", "CA", "CD", "1H", "2H"}, {free});
    } else if (kind == AminoKind::Cys) {
        b.Line({"N", "CA", "1H", "2H", "3H"}, {free});
        b.Line({"N", "CA", "1H", "2H", "3H"}, {link, b.Found("1H"), b.Found("2H"), b.Found("3H")});
        b.Line({"N", "CA", "1H", "2H"}, {link, b.Found("1H"), b.Found("2H"), b.Missing("3H")});
        b.Line({"N", "@link", "CA", "H"}, {link, b.Missing("1H")});
        b.Line({"N", "@link", "CA", "H"}, {link, b.Found("1H"), b.Missing("2H")});
    } else {
        b.Line({"N", "@link", "CA", "H"}, {link});
        b.Line({"N", "CA", "1H", "2H", "3H"}, {free});
    }
    // CA, C and O lines.
    std::vector<std::vector<std::string>> hydrogenOwners;  // lines whose hydrogens get their own line
    const std::vector<std::string> ca = kind == AminoKind::Gly ? std::vector<std::string>{"CA", "N", "C", "1HA", "2HA"}
                                                               : std::vector<std::string>{"CA", "N", "C", "CB", "HA"};
    b.Line(ca);
    hydrogenOwners.push_back(ca);
    b.Line({"C", "CA", "O", "OXT"}, {b.Found("OXT")});
    b.Line({"C", "CA", "O", "@follow"}, {b.Missing("OXT"), Builder::FollowSet()});
    b.Line({"C", "CA", "O"}, {b.Missing("OXT"), Builder::FollowZero()});
    b.Line({"O", "C"});
    // Side chain.
    for (const std::string& l : Split(side, ';')) {
        const auto parts = Split(l, ':');
        std::vector<std::string> fields{parts.at(0)};
        for (const std::string& p : Split(parts.at(1), ',')) fields.push_back(p);
        b.Line(fields);
        hydrogenOwners.push_back(fields);
    }
    // Hydrogens of the amino group.
    if (kind == AminoKind::Pro) {
        b.Line({"H", "N"}, {link});
        b.Line({"1H", "N"}, {free});
        b.Line({"2H", "N"}, {free});
    } else if (kind == AminoKind::Cys) {
        for (const char* h : {"1H", "2H", "3H"}) b.Line({h, "N"}, {free});
        for (const char* h : {"1H", "2H", "3H"})
            b.Line({h, "N"}, {link, b.Found("1H"), b.Found("2H"), b.Found("3H")});
        for (const char* h : {"1H", "2H"}) b.Line({h, "N"}, {link, b.Found("1H"), b.Found("2H"), b.Missing("3H")});
        b.Line({"H", "N"}, {link, b.Missing("1H")});
        b.Line({"H", "N"}, {link, b.Found("1H"), b.Missing("2H")});
    } else {
        b.Line({"H", "N"}, {link});
        for (const char* h : {"1H", "2H", "3H"}) b.Line({h, "N"}, {free});
    }
    // Every further hydrogen, in the order its heavy atom's line lists it.
    for (const auto& owner : hydrogenOwners)
        for (size_t k = 1; k < owner.size(); ++k)
            if (IsHydrogenName(owner[k])) b.Line({owner[k], owner[0]});
    b.Line({"OXT", "C"}, {b.Found("OXT")});
    b.Links("N", "C");

    // Names: a leading digit must stand in column 13, the amide H needs a blank
    // column 13, a heavy atom too (so that a hydrogen whose name goes on with a
    // heavy atom's name takes no heavy-atom slot); other hydrogens ignore it.
    T& t = b.t();
    for (size_t k = 0; k < t.SlotNames.size(); ++k) {
        const std::string& n = t.SlotNames[k];
        if (n == "H")
            t.Names.push_back({Pad3("H"), " ", int(k)});
        else if (n[0] >= '1' && n[0] <= '3')
            t.Names.push_back({Pad3(std::string_view(n).substr(1)), std::string(1, n[0]), int(k)});
        else
            t.Names.push_back({Pad3(n), IsHydrogenName(n) ? "" : " ", int(k)});
    }
    if (kind == AminoKind::Gly) b.Names("H", {"HN"}, "");
    return b.Take();
}

// ---- nucleotides ---------------------------------------------------------------------

enum class Base { A, G, C, T, U, I };

T Nucleotide(Base base, std::string label, int Molecule::*counter) {
    Builder b(std::move(label), counter);
    const bool ribose = base != Base::T;  // T has no O2' and no HO'
    const bool twoH2 = base != Base::U;   // two H2' slots, else one with any prefix

    // Sugar-phosphate names. Heavy atoms need a blank column 13 (a hydrogen such
    // as "HO2'" spells O2' in columns 14-16); the hydroxyl hydrogens of the
    // newer naming ("HO2'", "HO3'", "HO5'") fill the slots of the older ones.
    const std::string_view heavy = " ";
    b.Names("P", {"P"}, heavy);
    b.Names("O1P", {"O1P", "OP1"}, heavy);
    b.Names("O2P", {"O2P", "OP2"}, heavy);
    b.Names("O3P", {"O3P", "OP3"}, heavy);
    b.Names("O5'", {"O5*", "O5'"}, heavy);
    b.Names("C5'", {"C5*", "C5'"}, heavy);
    b.Names("C4'", {"C4*", "C4'"}, heavy);
    b.Names("O4'", {"O4*", "O4'"}, heavy);
    b.Names("C3'", {"C3*", "C3'"}, heavy);
    b.Names("O3'", {"O3*", "O3'"}, heavy);
    b.Names("C2'", {"C2*", "C2'"}, heavy);
    if (ribose) b.Names("O2'", {"O2*", "O2'"}, heavy);
    b.Names("C1'", {"C1*", "C1'"}, heavy);
    b.Names("1H5'", {"H5*", "H5'"}, "1");
    b.Names("2H5'", {"H5*", "H5'"}, "2");
    b.Names("H4'", {"H4*", "H4'"}, "");
    b.Names("H3'", {"H3*", "H3'"}, "");
    if (twoH2) {
        b.Names("H2'", {"H2*", "H2'"}, "1 ");
        b.Names("2H2'", {"H2*", "H2'"}, "2");
    } else {
        b.Names("H2'", {"H2*", "H2'"}, "");
    }
    if (ribose) b.Names("HO'", {"HO*", "HO'"}, "");
    b.Names("H1'", {"H1*", "H1'"}, "");
    b.Names("H3T", {"H3T"}, "");
    b.Names("H5T", {"H5T"}, "");
    if (ribose) b.Names("HO'", {"O2*", "O2'"}, "H");
    b.Names("H3T", {"O3*", "O3'"}, "H");
    b.Names("H5T", {"O5*", "O5'"}, "H");

    // Base names and lines, and the base hydrogens in their line order.
    std::vector<std::string> heavyAtoms;
    std::vector<std::pair<std::string, std::string>> hydrogens;  // slot, names (prefix digit first when any)
    std::string baseLines, baseHydrogens;
    switch (base) {
        case Base::A:
            heavyAtoms = {"N9", "C8", "N7", "C5", "C6", "N6", "N1", "C2", "N3", "C4"};
            baseLines = "N9:C1',C8,C4;C8:N9,N7,H8;N7:C8,C5;C5:N7,C6,C4;C6:C5,N6,N1;N6:C6,1H6,2H6;N1:C6,C2;"
                        "C2:N1,N3,H2;N3:C2,C4;C4:N9,C5,N3";
            baseHydrogens = "H8:C8;1H6:N6;2H6:N6;H2:C2";
            break;
        case Base::G:
            heavyAtoms = {"N9", "C8", "N7", "C5", "C6", "O6", "N1", "C2", "N2", "N3", "C4"};
            baseLines = "N9:C1',C8,C4;C8:N9,N7,H8;N7:C8,C5;C5:N7,C6,C4;C6:C5,O6,N1;O6:C6;N1:C6,C2,H1;"
                        "C2:N1,N2,N3;N2:C2,1H2,2H2;N3:C2,C4;C4:N9,C5,N3";
            baseHydrogens = "H8:C8;H1:N1;1H2:N2;2H2:N2";
            break;
        case Base::I:
            heavyAtoms = {"N9", "C8", "N7", "C5", "C6", "O6", "N1", "C2", "N3", "C4"};
            baseLines = "N9:C1',C8,C4;C8:N9,N7,H8;N7:C8,C5;C5:N7,C6,C4;C6:C5,O6,N1;O6:C6;N1:C6,C2,H1;"
                        "C2:N1,N3,H2;N3:C2,C4;C4:N9,C5,N3";
            baseHydrogens = "H8:C8;H1:N1;H2:C2";
            break;
        case Base::C:
            heavyAtoms = {"N1", "C2", "O2", "N3", "C4", "N4", "C5", "C6"};
            baseLines = "N1:C1',C2,C6;C2:N1,O2,N3;O2:C2;N3:C2,C4;C4:N3,N4,C5;N4:C4,1H4,2H4;C5:C4,C6,H5;C6:C5,N1,H6";
            baseHydrogens = "1H4:N4;2H4:N4;H5:C5;H6:C6";
            break;
        case Base::U:
            heavyAtoms = {"N1", "C2", "O2", "N3", "C4", "O4", "C5", "C6"};
            baseLines = "N1:C1',C2,C6;C2:N1,O2,N3;O2:C2;N3:C2,C4,H3;C4:N3,O4,C5;O4:C4;C5:C4,C6,H5;C6:C5,N1,H6";
            baseHydrogens = "H3:N3;H5:C5;H6:C6";
            break;
        case Base::T:
            heavyAtoms = {"N1", "C2", "O2", "N3", "C4", "O4", "C5", "C5M", "C6"};
            baseLines = "N1:C1',C2,C6;C2:N1,O2,N3;O2:C2;N3:C2,C4,H3;C4:N3,O4,C5;O4:C4;C5:C4,C5M,C6;"
                        "C5M:C5,1H5M,2H5M,3H5M;C6:C5,N1,H6";
            baseHydrogens = "H3:N3;1H5M:C5M;2H5M:C5M;3H5M:C5M;H6:C6";
            break;
    }
    for (const std::string& h : heavyAtoms) {
        if (h == "C5M")
            b.Names("C5M", {"C5M", "C7"}, heavy);
        else
            b.Names(h, {h}, heavy);
    }
    for (const std::string& hl : Split(baseHydrogens, ';')) {
        const std::string h = Split(hl, ':').at(0);
        if (h[0] >= '1' && h[0] <= '3') {
            const std::string rest = h.substr(1);
            if (rest == "H5M")
                b.Names(h, {"H5M", "H7"}, h.substr(0, 1));
            else
                b.Names(h, {rest}, h.substr(0, 1));
        } else {
            b.Names(h, {h}, "");
        }
    }

    // Sugar-phosphate lines.
    b.Line({"P", "O1P", "O2P", "O3P", "O5'", "@link"}, {Builder::LinkSet()});
    b.Line({"P", "O1P", "O2P", "O3P", "O5'"}, {Builder::LinkZero()});
    b.Line({"O1P", "P"});
    b.Line({"O2P", "P"});
    b.Line({"O3P", "P"});
    b.Line({"O5'", "P", "C5'", "H5T"});
    b.Line({"C5'", "O5'", "C4'", "1H5'", "2H5'"});
    b.Line({"C4'", "C5'", "O4'", "C3'", "H4'"});
    b.Line({"O4'", "C4'", "C1'"});
    b.Line({"C3'", "C4'", "O3'", "C2'", "H3'"});
    b.Line({"O3'", "C3'", "@follow", "H3T"});
    if (base == Base::U)
        b.Line({"C2'", "C3'", "O2'", "C1'", "H2'"});
    else if (base == Base::T)
        b.Line({"C2'", "C3'", "C1'", "H2'", "2H2'"});
    else
        b.Line({"C2'", "C3'", "O2'", "C1'", "H2'", "2H2'"});
    if (ribose) b.Line({"O2'", "C2'", "HO'"});
    const char* nStar = (base == Base::A || base == Base::G || base == Base::I) ? "N9" : "N1";
    b.Line({"C1'", "O4'", "C2'", nStar, "H1'"});
    // Base lines.
    for (const std::string& l : Split(baseLines, ';')) {
        const auto parts = Split(l, ':');
        std::vector<std::string> fields{parts.at(0)};
        for (const std::string& p : Split(parts.at(1), ',')) fields.push_back(p);
        b.Line(fields);
    }
    // Hydrogen lines.
    b.Line({"1H5'", "C5'"});
    b.Line({"2H5'", "C5'"});
    b.Line({"H4'", "C4'"});
    b.Line({"H3'", "C3'"});
    b.Line({"H2'", "C2'"});
    if (twoH2) b.Line({"2H2'", "C2'"});
    if (ribose) b.Line({"HO'", "O2'"});
    b.Line({"H1'", "C1'"});
    for (const std::string& hl : Split(baseHydrogens, ';')) {
        const auto parts = Split(hl, ':');
        b.Line({parts.at(0), parts.at(1)});
    }
    b.Line({"H3T", "O3'"});
    b.Line({"H5T", "O5'"});
    b.Links("P", "O3'");
    return b.Take();
}

// ---- the table ---------------------------------------------------------------------

struct TemplateSet {
    std::vector<T> all;
    std::vector<std::pair<std::string, size_t>> byName;  // residue name (columns 18-20) -> template
};

TemplateSet MakeTemplates() {
    TemplateSet ts;
    auto amino = [&](const char* name, int Molecule::*counter, std::string_view side,
                     AminoKind kind = AminoKind::Common) {
        ts.byName.emplace_back(name, ts.all.size());
        ts.all.push_back(Amino(name, counter, side, kind));
    };
    amino("ILE", &Molecule::ResCountIle, "CB:CA,CG1,CG2,HB;CG1:CB,CD1,1HG1,2HG1;CG2:CB,1HG2,2HG2,3HG2;CD1:CG1,1HD1,2HD1,3HD1");
    amino("VAL", &Molecule::ResCountVal, "CB:CA,CG1,CG2,HB;CG1:CB,1HG1,2HG1,3HG1;CG2:CB,1HG2,2HG2,3HG2");
    amino("GLY", &Molecule::ResCountGly, "", AminoKind::Gly);
    amino("ALA", &Molecule::ResCountAla, "CB:CA,1HB,2HB,3HB");
    amino("TYR", &Molecule::ResCountTyr,
          "CB:CA,CG,1HB,2HB;CG:CB,CD1,CD2;CD1:CG,CE1,HD1;CD2:CG,CE2,HD2;CE1:CD1,CZ,HE1;CE2:CD2,CZ,HE2;"
          "CZ:CE1,CE2,OH;OH:CZ,HH");
    amino("PHE", &Molecule::ResCountPhe,
          "CB:CA,CG,1HB,2HB;CG:CB,CD1,CD2;CD1:CG,CE1,HD1;CD2:CG,CE2,HD2;CE1:CD1,CZ,HE1;CE2:CD2,CZ,HE2;CZ:CE1,CE2,HZ");
    amino("THR", &Molecule::ResCountThr, "CB:CA,OG1,CG2,HB;OG1:CB,HG1;CG2:CB,1HG2,2HG2,3HG2");
    amino("CYS", &Molecule::ResCountCys, "CB:CA,SG,1HB,2HB;SG:CB,HG", AminoKind::Cys);
    amino("SER", &Molecule::ResCountSer, "CB:CA,OG,1HB,2HB;OG:CB,HG");
    amino("TRP", &Molecule::ResCountTrp,
          "CB:CA,CG,1HB,2HB;CG:CB,CD1,CD2;CD1:CG,NE1,HD1;CD2:CG,CE2,CE3;NE1:CD1,CE2,HE1;CE2:CD2,NE1,CZ2;"
          "CE3:CD2,CZ3,HE3;CZ2:CE2,CH2,HZ2;CZ3:CE3,CH2,HZ3;CH2:CZ2,CZ3,HH2");
    amino("ASN", &Molecule::ResCountAsn, "CB:CA,CG,1HB,2HB;CG:CB,OD1,ND2;OD1:CG;ND2:CG,1HD2,2HD2");
    amino("ASP", &Molecule::ResCountAsp, "CB:CA,CG,1HB,2HB;CG:CB,OD1,OD2;OD1:CG;OD2:CG,HD2");
    amino("LEU", &Molecule::ResCountLeu, "CB:CA,CG,1HB,2HB;CG:CB,CD1,CD2,HG;CD1:CG,1HD1,2HD1,3HD1;CD2:CG,1HD2,2HD2,3HD2");
    amino("MET", &Molecule::ResCountMet, "CB:CA,CG,1HB,2HB;CG:CB,SD,1HG,2HG;SD:CG,CE;CE:SD,1HE,2HE,3HE");
    amino("GLN", &Molecule::ResCountGln, "CB:CA,CG,1HB,2HB;CG:CB,CD,1HG,2HG;CD:CG,OE1,NE2;OE1:CD;NE2:CD,1HE2,2HE2");
    amino("GLU", &Molecule::ResCountGlu, "CB:CA,CG,1HB,2HB;CG:CB,CD,1HG,2HG;CD:CG,OE1,OE2;OE1:CD;OE2:CD,HE2");
    amino("LYS", &Molecule::ResCountLys,
          "CB:CA,CG,1HB,2HB;CG:CB,CD,1HG,2HG;CD:CG,CE,1HD,2HD;CE:CD,NZ,1HE,2HE;NZ:CE,1HZ,2HZ,3HZ");
    amino("ARG", &Molecule::ResCountArg,
          "CB:CA,CG,1HB,2HB;CG:CB,CD,1HG,2HG;CD:CG,NE,1HD,2HD;NE:CD,CZ,HE;CZ:NE,NH1,NH2;NH1:CZ,1HH1,2HH1;"
          "NH2:CZ,1HH2,2HH2");
    amino("PRO", &Molecule::ResCountPro, "CB:CA,CG,1HB,2HB;CG:CB,CD,1HG,2HG;CD:N,CG,1HD,2HD", AminoKind::Pro);
    amino("HIS", &Molecule::ResCountHis,
          "CB:CA,CG,1HB,2HB;CG:CB,ND1,CD2;ND1:CG,CE1,HD1;CD2:CG,NE2,HD2;CE1:ND1,NE2,HE1;NE2:CD2,CE1,HE2");
    ts.byName.emplace_back("UNK", 3);  // the ALA template

    auto nucleotide = [&](Base base, const char* label, int Molecule::*counter, std::initializer_list<const char*> names) {
        for (const char* n : names) ts.byName.emplace_back(n, ts.all.size());
        ts.all.push_back(Nucleotide(base, label, counter));
    };
    nucleotide(Base::A, "A", &Molecule::ResCountNucA, {"  A", " DA"});
    nucleotide(Base::G, "G", &Molecule::ResCountNucG, {"  G", " DG"});
    nucleotide(Base::C, "C", &Molecule::ResCountNucC, {"  C", " DC"});
    nucleotide(Base::T, "T", &Molecule::ResCountNucT, {"  T", " DT"});
    nucleotide(Base::U, "U", &Molecule::ResCountNucU, {"  U"});
    nucleotide(Base::I, "I", &Molecule::ResCountNucI, {"  I", " DI"});
    return ts;
}

// The templates are constant data, built once.
const TemplateSet& Templates() {
    static const TemplateSet ts = MakeTemplates();
    return ts;
}

uint32_t Pack3(std::string_view s) {
    uint32_t k = 0;
    for (size_t i = 0; i < 3; ++i) k = (k << 8) | uint8_t(i < s.size() ? s[i] : ' ');
    return k;
}

// "%5d": right-aligned in five columns, wider when the number needs it.
void AppendField(std::string& out, int v) {
    char buf[16];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    (void)ec;
    const size_t len = size_t(p - buf);
    if (len < 5) out.append(5 - len, ' ');
    out.append(buf, len);
}

}  // namespace

const ResidueTemplate* FindResidueTemplate(std::string_view residueName) {
    const TemplateSet& ts = Templates();
    for (const auto& [name, index] : ts.byName)
        if (name == residueName) return &ts.all[index];
    return nullptr;
}

bool BondedByRule(const Molecule& m, const Settings& set, int a, int b) {
    const int n = m.MaxAtmNum;
    if (a < 0 || b < 0 || a >= n || b >= n || a == b) return false;
    const size_t need = size_t(n);
    if (m.AtomX.size() < need || m.AtomY.size() < need || m.AtomZ.size() < need || m.AtomElement.size() < need)
        return false;
    const size_t i = size_t(a), j = size_t(b);
    const double dx = m.AtomX[i] - m.AtomX[j], dy = m.AtomY[i] - m.AtomY[j], dz = m.AtomZ[i] - m.AtomZ[j];
    return BondedByRule(set, std::sqrt(dx * dx + dy * dy + dz * dz), m.AtomElement[i], m.AtomElement[j]);
}

bool TemplateBondFits(const Molecule& m, const Settings& set, int a, int b) {
    const int n = std::min({m.MaxAtmNum, int(m.AtomRecordList.size()), int(m.AtomX.size()), int(m.AtomY.size()),
                            int(m.AtomZ.size())});
    if (a < 0 || b < 0 || a >= n || b >= n) return true;
    const std::string &la = m.AtomRecordList[size_t(a)], &lb = m.AtomRecordList[size_t(b)];
    const char altA = la.size() >= 17 ? la[16] : ' ', altB = lb.size() >= 17 ? lb[16] : ' ';
    if (OtherLocations(altA, altB)) return false;
    const size_t i = size_t(a), j = size_t(b);
    const double dx = m.AtomX[i] - m.AtomX[j], dy = m.AtomY[i] - m.AtomY[j], dz = m.AtomZ[i] - m.AtomZ[j];
    return std::sqrt(dx * dx + dy * dy + dz * dz) < std::max(set.BondLimit, set.BondCriterion);
}

void FitTemplateLine(const Molecule& m, const Settings& set, std::string& line) {
    const auto number = [&](size_t from) {
        int v = 0;
        bool any = false;
        for (size_t c = from; c < from + 5 && c < line.size(); ++c) {
            if (line[c] == ' ') continue;
            if (line[c] < '0' || line[c] > '9') return -1;
            v = v * 10 + (line[c] - '0');
            any = true;
        }
        return any ? v : -1;
    };
    // The atom of a serial: serial k is atom k - 1 where the model is so
    // numbered.
    const auto atomOf = [&](int serial) {
        return serial >= 1 && size_t(serial) <= m.AtomSerial.size() && m.AtomSerial[size_t(serial) - 1] == serial
                   ? serial - 1
                   : -1;
    };
    const int own = atomOf(number(6));
    if (own < 0) return;
    for (size_t c = 11; c + 5 <= line.size(); c += 5) {
        const int partner = atomOf(number(c));
        if (partner >= 0 && !TemplateBondFits(m, set, own, partner)) line.replace(c, 5, "    0");
    }
}

void MakeResidueCONECT(Molecule& m, const Settings& set, const ResidueTemplate& t, int linkIndex, int first,
                       int last) {
    // Only atom lines with a phase-1 serial are read.
    const int atoms = std::min({m.MaxAtmNum, int(m.AtomRecordList.size()), int(m.AtomSerial.size())});
    std::array<int, kMaxSlots> serial{}, index{};
    index.fill(-1);

    if (first < 0) first = 0;
    if (last > atoms - 1) last = atoms - 1;
    for (int k = first; k <= last; ++k) {
        const std::string& line = m.AtomRecordList[size_t(k)];
        const uint32_t name = Pack3(ColView(line, 14, 16));
        const std::string_view c13 = ColView(line, 13, 13);
        const char prefix = c13.empty() ? ' ' : c13[0];
        for (const ResidueTemplate::Name& n : t.Names) {
            if (Pack3(n.Name3) != name) continue;
            if (!n.Prefixes.empty() && n.Prefixes.find(prefix) == std::string::npos) continue;
            serial[size_t(n.Slot)] = m.AtomSerial[size_t(k)];
            index[size_t(n.Slot)] = k;
            break;
        }
    }

    int linkSerial = 0;
    if (linkIndex >= 1 && linkIndex < atoms && t.LinkInSlot >= 0) {
        const int in = index[size_t(t.LinkInSlot)];
        if (in >= 0 && BondedByRule(m, set, linkIndex, in)) linkSerial = m.AtomSerial[size_t(linkIndex)];
    }
    int followSerial = 0;
    const int next = last + 1;
    if (next >= 1 && next < atoms && ColView(m.AtomRecordList[size_t(next)], 1, 6) != "TER   " && t.LinkOutSlot >= 0) {
        const int out = index[size_t(t.LinkOutSlot)];
        if (out >= 0 && BondedByRule(m, set, out, next)) followSerial = m.AtomSerial[size_t(next)];
    }

    for (const ResidueTemplate::Line& l : t.Lines) {
        bool write = true;
        for (const ResidueTemplate::Cond& c : l.Conds) {
            switch (c.Kind) {
                case When::LinkSet: write = linkSerial != 0; break;
                case When::LinkZero: write = linkSerial == 0; break;
                case When::FollowSet: write = followSerial != 0; break;
                case When::FollowZero: write = followSerial == 0; break;
                case When::Found: write = serial[size_t(c.Slot)] != 0; break;
                case When::Missing: write = serial[size_t(c.Slot)] == 0; break;
            }
            if (!write) break;
        }
        if (!write) continue;
        std::string out;
        out.reserve(6 + 5 * l.Fields.size());
        out += "CONECT";
        for (int f : l.Fields)
            AppendField(out, f == ResidueTemplate::kLink ? linkSerial
                             : f == ResidueTemplate::kFollow ? followSerial
                                                             : serial[size_t(f)]);
        m.ConectRecordList.push_back(std::move(out));
    }
    if (t.Counter) ++(m.*(t.Counter));
}

bool PolymerResidue(std::string_view residueName) {
    static constexpr std::string_view kForms[] = {"HID", "HIE", "HIP", "HSD", "HSE", "HSP", "CYX", "CYM",
                                                  "ASH", "GLH", "LYN", "DA5", "DA3", "DG5", "DG3", "DC5",
                                                  "DC3", "DT5", "DT3", "RA5", "RA3", "RG5", "RG3", "RC5",
                                                  "RC3", "RU5", "RU3"};
    const std::string_view name = TrimView(residueName);
    if (name.empty() || name.size() > 3 || name == "UNK") return false;
    if (FindResidueTemplate(std::string(3 - name.size(), ' ') + std::string(name))) return true;
    return std::find(std::begin(kForms), std::end(kForms), name) != std::end(kForms);
}

namespace {

// Whether a trimmed atom name is one the templates give an atom of residue
// "UNK" (those of alanine: "N", "CA", "C", "O", "CB", ...).
bool UnknownResidueAtom(std::string_view name) {
    static const ResidueTemplate* const unk = FindResidueTemplate("UNK");
    if (!unk) return false;
    return std::find(unk->SlotNames.begin(), unk->SlotNames.end(), name) != unk->SlotNames.end();
}

// Whether an atom near atom i in the list, of its residue (name, chain,
// number), is named N or C.
bool BesideBackbone(const Molecule& m, size_t i) {
    const size_t n = std::min({m.AtomName.size(), m.ResidueName.size(), m.ChainID.size(), m.ResidueSeq.size()});
    if (i >= n) return false;
    constexpr size_t kReach = 4;
    for (size_t j = i > kReach ? i - kReach : 0; j < n && j <= i + kReach; ++j) {
        if (j == i || m.ResidueName[j] != m.ResidueName[i] || m.ChainID[j] != m.ChainID[i] ||
            m.ResidueSeq[j] != m.ResidueSeq[i])
            continue;
        const std::string_view name = TrimView(m.AtomName[j]);
        if (name == "N" || name == "C") return true;
    }
    return false;
}

}  // namespace

bool MetalReadAsCarbon(const Molecule& m, size_t i) {
    if (i >= m.AtomElement.size()) return false;
    const std::string element(TrimView(m.AtomElement[i]));
    if (!MetalElement(element)) return false;
    if (i < m.ElementColumns.size() && ElementColumnsNumber(m.ElementColumns[i]) == AtomNameToAtomicNumber(element))
        return false;
    const std::string_view atom = i < m.AtomName.size() ? TrimView(m.AtomName[i]) : std::string_view();
    const std::string_view residue = i < m.ResidueName.size() ? std::string_view(m.ResidueName[i]) : std::string_view();
    if (IonNameNumber(atom, residue)) return false;
    if (PolymerResidue(residue)) return true;
    if (TrimView(residue) == "UNK" && UnknownResidueAtom(atom)) return true;
    return atom == "CA" && BesideBackbone(m, i);
}

}  // namespace vx
