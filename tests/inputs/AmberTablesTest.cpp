// The AMBER typing rows and ff94 charge table: their shape (row counts, key
// ranges, no duplicate, every typed key has a charge), well-known rows, and
// every residue form against an independent copy of the force field, the
// OpenMM file amber99sb.xml (ff94 charges, ff99 atom classes), when the
// python3-simtk package is installed.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "TestSupport.h"
#include "inputs/AmberTables.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// An unknown key makes AmberChargeOf return an empty string, on which std::stod throws, so a
// missing charge fails the running test instead of counting as zero.
double AmtCharge(std::string_view key) { return std::stod(std::string(AmberChargeOf(key))); }

// The residues of an OpenMM force-field file: residue -> atom name -> (class, charge).
struct AmtForceField {
    // The inner key is the atom name as the file spells it, with hydrogens numbered singly, so a
    // typing row's name may have to go through AmtAtomsOf before it is found here.
    std::map<std::string, std::map<std::string, std::pair<std::string, double>>> Residues;
};

// Uses the first of the two install paths that exists and returns nullopt when neither does, which
// the caller turns into a skipped test. Class and charge are listed by type number, apart from the
// residues, so both lookups are filled before the residues are read and joined to them.
std::optional<AmtForceField> AmtLoadAmber99sb() {
    for (const char* p : {"/usr/lib/python3/dist-packages/openmm/app/data/amber99sb.xml",
                          "/usr/lib/python3/dist-packages/simtk/openmm/app/data/amber99sb.xml"}) {
        if (!fs::exists(p)) continue;
        const std::string text = vxtest::ReadAll(p);
        std::map<std::string, std::string> cls;
        std::map<std::string, double> charge;
        const std::regex typeRe(R"re(<Type name="(\d+)" class="([^"]+)")re");
        for (std::sregex_iterator it(text.begin(), text.end(), typeRe), end; it != end; ++it)
            cls[(*it)[1]] = (*it)[2];
        // The attribute order tells two kinds of Atom element apart: those starting with type
        // carry the charge of a type, while those starting with name, matched by atomRe below, are
        // the atoms of a residue.
        const std::regex chargeRe(R"re(<Atom type="(\d+)" charge="([^"]+)")re");
        for (std::sregex_iterator it(text.begin(), text.end(), chargeRe), end; it != end; ++it)
            charge[(*it)[1]] = std::stod((*it)[2]);
        AmtForceField ff;
        const std::regex atomRe(R"re(<Atom name="([^"]+)" type="(\d+)")re");
        size_t pos = 0;
        while ((pos = text.find("<Residue name=\"", pos)) != std::string::npos) {
            // 15 is the length of the searched text up to and including its opening quote, so pos
            // + 15 is the first character of the residue name.
            const size_t nameEnd = text.find('"', pos + 15);
            const std::string name = text.substr(pos + 15, nameEnd - pos - 15);
            // Cutting the body at the closing tag keeps atomRe from picking up atoms of the next
            // residue.
            const size_t close = text.find("</Residue>", nameEnd);
            const std::string body = text.substr(nameEnd, close - nameEnd);
            // A type number absent from the two lookups yields an empty class and a charge of 0
            // through operator[], which then shows up as a mismatch in the comparison.
            for (std::sregex_iterator it(body.begin(), body.end(), atomRe), end; it != end; ++it)
                ff.Residues[name][(*it)[1]] = {cls[(*it)[2]], charge[(*it)[2]]};
            pos = close;
        }
        return ff;
    }
    return std::nullopt;
}

// The force field's atoms a typing row stands for: the name itself, or the
// name followed by one digit ("HB" for HB1..HB3, "H" for the amine H1..H3).
std::vector<std::string> AmtAtomsOf(const std::map<std::string, std::pair<std::string, double>>& res,
                                    const std::string& name) {
    // An exact name wins, so "H" in a residue that has an atom H stands for that atom alone and is
    // not widened.
    if (res.count(name)) return {name};
    std::vector<std::string> out;
    // Exactly one more character is allowed and it must be a digit: "H" reaches H1 but not HA, and
    // "HB" reaches HB2 but not HB. An empty result means the residue has no such atom.
    for (const auto& [atom, v] : res)
        if (atom.size() == name.size() + 1 && atom.compare(0, name.size(), name) == 0 && std::isdigit((unsigned char)atom.back()))
            out.push_back(atom);
    return out;
}

// Charge of the form inside the chain; the caller adds the charge of a chain end. Forms not named
// here, such as HID, HIE and CYX, are neutral.
int AmtNetCharge(std::string_view form) {
    if (form == "ASP" || form == "GLU") return -1;
    if (form == "LYS" || form == "ARG" || form == "HIP") return 1;
    return 0;
}

}  // namespace

TEST(AmberTables, ShapeOfTheTypeAndChargeTables) {
    const auto& rows = AmberTypeRows();
    EXPECT_EQ(rows.size(), 1014u);
    std::map<std::string, int> byVariant;
    std::set<std::string> seen, keys;
    for (const AmberTypeRow& r : rows) {
        // Water rows also exist under the chain-end variants, so they get their own bucket to keep
        // them out of the three residue counts. The four buckets add up to the total: 315 + 316 +
        // 338 + 45 = 1014.
        ++byVariant[r.Form == "HOH" || r.Form == "WAT" || r.Form == "TIP" ? "water" : r.Variant];
        // The separator keeps the three parts distinct when joined, and insert reports false for a
        // repeated combination.
        EXPECT_TRUE(seen.insert(r.Variant + "|" + r.Form + "|" + r.Atom).second) << r.Variant << r.Form << r.Atom;
        EXPECT_FALSE(AmberChargeOf(r.Key).empty()) << "no charge for key " << r.Key;
        keys.insert(r.Key);
    }
    EXPECT_EQ(byVariant["-"], 315);
    EXPECT_EQ(byVariant["N"], 316);
    EXPECT_EQ(byVariant["C"], 338);
    EXPECT_EQ(byVariant["water"], 45);

    const auto charges = AmberChargeRows();
    ASSERT_EQ(charges.size(), 912u);
    // Each typed key was shown above to have a charge, so equal counts also rule out a charge row
    // that no typing row uses.
    EXPECT_EQ(keys.size(), 912u);  // every charge row is reached by the typer
    int middle = 0, nterm = 0, cterm = 0, water = 0, nSuffix = 0, cSuffix = 0;
    for (size_t i = 0; i < charges.size(); ++i) {
        const std::string key = charges[i].Key;
        if (i > 0) {
            // The order is by characters, not by number, so "105C" comes before "13". Strictly
            // less also excludes equal neighbours.
            EXPECT_LT(std::string_view(charges[i - 1].Key), key);  // sorted, no duplicate
        }
        EXPECT_TRUE(std::regex_match(std::string(charges[i].Charge), std::regex(R"(-?\d\.\d{4})"))) << key;
        const char last = key.back();
        // std::stoi stops at the first non-digit, so "13N" gives 13.
        const int number = std::stoi(key);
        // The suffix has to be tested before the ranges, or "13N" would be counted as the middle
        // key 13. A suffixed key shares its number with the middle key but has its own charge: 13
        // is -0.1825, 13N is -0.0597 and 13C is -0.2093.
        if (last == 'N' || last == 'C') {
            EXPECT_TRUE(number >= 7 && number <= 303) << key;
            (last == 'N' ? nSuffix : cSuffix)++;
        } else if (number >= 1 && number <= 303) {
            ++middle;
        } else if (number >= 350 && number <= 489) {
            ++nterm;
        } else if (number >= 501 && number <= 637) {
            ++cterm;
        } else if (number == 2001 || number == 2002) {
            ++water;
        } else {
            ADD_FAILURE() << "key out of range: " << key;
        }
    }
    // The first four counts equal the lengths of their ranges, for example 350 to 489 is 140
    // numbers. All six add up to the 912 rows.
    EXPECT_EQ(middle, 303);
    EXPECT_EQ(nterm, 140);
    EXPECT_EQ(cterm, 137);
    EXPECT_EQ(water, 2);
    EXPECT_EQ(nSuffix, 164);
    EXPECT_EQ(cSuffix, 166);
}

TEST(AmberTables, WellKnownTypingRows) {
    struct Case {
        const char *v, *form, *atom, *type, *key;
    };
    const Case cases[] = {
        {"-", "ALA", "CB", "CT", "13"},   {"N", "ALA", "CB", "CT", "13N"},  {"C", "ALA", "CB", "CT", "13C"},
        {"-", "GLY", "HA", "H1", "6"},    {"N", "GLY", "N", "N3", "350"},   {"N", "GLY", "HA", "HP", "355"},
        {"C", "GLY", "O", "O2", "505"},   {"C", "GLY", "OXT", "O2", "505"}, {"N", "ALA", "H", "H", "359"},
        {"-", "PRO", "CD", "CT", "105"},  {"N", "PRO", "H", "H", "407"},    {"N", "PRO", "CD", "CT", "410"},
        {"N", "PRO", "HD", "HP", "411"},  {"N", "PRO", "CB", "CT", "101N"}, {"C", "PRO", "HD", "H1", "106C"},
        {"-", "PHE", "CD2", "CA", "116"}, {"-", "PHE", "CD1", "CA", "116"}, {"-", "TYR", "CZ", "C", "135"},
        {"-", "HIP", "NE2", "NA", "176"}, {"-", "HID", "NE2", "NB", "193"}, {"-", "HID", "CD2", "CV", "189"},
        {"-", "HIE", "ND1", "NB", "203"}, {"-", "HIE", "HE2", "H", "209"},  {"-", "CYS", "SG", "SH", "85"},
        {"-", "CYS", "HG", "HS", "86"},   {"-", "CYX", "SG", "S", "95"},    {"-", "LYS", "NZ", "N3", "285"},
        {"-", "LYS", "HE", "HP", "284"},  {"-", "ARG", "NH2", "N2", "302"}, {"N", "HOH", "OH2", "OW", "2001"},
        {"C", "WAT", "H1", "HW", "2002"}, {"-", "TRP", "CG", "C*", "146"},
    };
    for (const Case& c : cases) {
        const AmberTypeRow* r = FindAmberTypeRow(c.v, c.form, c.atom);
        // Fatal on purpose, because the next lines dereference the row.
        ASSERT_NE(r, nullptr) << c.v << " " << c.form << " " << c.atom;
        EXPECT_EQ(r->Type, c.type) << c.v << " " << c.form << " " << c.atom;
        EXPECT_EQ(r->Key, c.key) << c.v << " " << c.form << " " << c.atom;
    }
    // Lookups that must find nothing: a proline H outside the N variant, OXT outside the C
    // variant, the hydrogen a histidine or cystine form lacks, a numbered name where the row is
    // "HB", and an unknown variant.
    const std::array<const char*, 3> none[] = {{"-", "PRO", "H"},   {"C", "PRO", "H"},   {"-", "ALA", "OXT"},
                                               {"N", "ALA", "OXT"}, {"-", "HID", "HE2"}, {"-", "HIE", "HD1"},
                                               {"-", "CYX", "HG"},  {"-", "ALA", "HB2"}, {"-", "ASN", "D21"},
                                               {"X", "ALA", "CB"}};
    for (const auto& [v, form, atom] : none) EXPECT_EQ(FindAmberTypeRow(v, form, atom), nullptr) << form << " " << atom;

    EXPECT_EQ(AmberFormCode("HIS", "P", "-"), "HIP");
    EXPECT_EQ(AmberFormCode("HIS", "-", "-"), "");
    EXPECT_EQ(AmberFormCode("CYS", "-", "SH"), "CYS");
    EXPECT_EQ(AmberFormCode("CYS", "-", "x"), "CYS");
    EXPECT_EQ(AmberFormCode("CYS", "-", "-SS-"), "CYX");
    // Both sides are booleans: the code must be empty for each name except TIP, which must give a
    // non-empty one.
    for (const char* r : {"HIE", "CYX", "ala", "LIG", "AL", "TIP"}) EXPECT_EQ(AmberFormCode(r, "D", "SH") == "", std::string_view(r) != "TIP") << r;
}

TEST(AmberTables, WellKnownChargesByKey) {
    const std::pair<const char*, const char*> cases[] = {
        {"1", "-0.4157"},   {"4", "0.2719"},   {"3", "0.5973"},    {"5", "-0.5679"},   {"13", "-0.1825"},
        {"13N", "-0.0597"}, {"13C", "-0.2093"}, {"8", "0.0337"},   {"356", "0.1414"},  {"404", "-0.2020"},
        {"410", "-0.0120"}, {"411", "0.1000"}, {"105C", "0.0434"}, {"2001", "-0.8340"}, {"2002", "0.4170"},
        {"256N", "-1.0031"}, {"85", "-0.3119"}, {"95", "-0.1081"}, {"302", "-0.8627"},
    };
    // Compared as text, so trailing zeros count: "0.1000" would not equal "0.1".
    for (const auto& [key, charge] : cases) EXPECT_EQ(AmberChargeOf(key), charge) << key;
    // Keys match exactly, without trimming or case folding. 105N and 106N are absent because CD
    // and HD of an N-terminal proline have their own keys, 410 and 411.
    for (const char* key : {"", "13n", " 13", "013", "105N", "106N", "304", "2003"})
        EXPECT_EQ(AmberChargeOf(key), "") << key;
    // Alanine inside the chain: N H CA HA CB 3 HB C O.
    const double ala = AmtCharge("7") + AmtCharge("10") + AmtCharge("8") + AmtCharge("12") + AmtCharge("13") +
                       3 * AmtCharge("14") + AmtCharge("9") + AmtCharge("11");
    // Charges have four decimals, so a tolerance of 1e-6 absorbs only floating-point error; one
    // wrong last digit fails.
    EXPECT_NEAR(ala, 0.0, 1e-6);
}

// Every row of every residue form in every variant against the force-field
// file: the type equals the atom class, the charge the file's charge, every
// atom of the file's residue is typed, and the residue sums to its net charge.
TEST(AmberTables, EveryResidueFormAgreesWithTheForceFieldFile) {
    const auto ff = AmtLoadAmber99sb();
    if (!ff) GTEST_SKIP() << "amber99sb.xml not installed (Debian package python3-simtk)";
    std::map<std::string, std::vector<const AmberTypeRow*>> byResidue;
    for (const AmberTypeRow& r : AmberTypeRows()) {
        if (r.Form == "HOH" || r.Form == "WAT" || r.Form == "TIP") continue;
        // Builds the file's residue names: ALA, NALA and CALA for the three variants. The map
        // keeps pointers, so the table must outlive it.
        byResidue[(r.Variant == "-" ? "" : r.Variant) + r.Form].push_back(&r);
    }
    EXPECT_EQ(byResidue.size(), 69u);  // 23 forms in three variants
    for (const auto& [resName, rows] : byResidue) {
        const auto it = ff->Residues.find(resName);
        ASSERT_NE(it, ff->Residues.end()) << resName;
        std::set<std::string> covered;
        double sum = 0;
        for (const AmberTypeRow* r : rows) {
            const auto atoms = AmtAtomsOf(it->second, r->Atom);
            EXPECT_FALSE(atoms.empty()) << resName << " has no atom " << r->Atom;
            for (const std::string& a : atoms) {
                const auto& [cls, charge] = it->second.at(a);
                EXPECT_EQ(r->Type, cls) << resName << " " << a;
                // Allows one unit in the fourth decimal, plus a little for floating-point error.
                EXPECT_NEAR(AmtCharge(r->Key), charge, 1.0001e-4) << resName << " " << a << " key " << r->Key;
                EXPECT_TRUE(covered.insert(a).second) << resName << " " << a << " typed twice";
                // Added once per atom, so a row standing for three hydrogens counts three times.
                sum += AmtCharge(r->Key);
            }
        }
        // Covered atoms all come from this residue, so equal sizes mean none was left out.
        EXPECT_EQ(covered.size(), it->second.size()) << resName << ": some atom has no row";
        // Only four-letter names carry a variant prefix; the length check keeps CYS from being
        // read as a C-terminal form.
        const std::string form = resName.size() == 4 ? resName.substr(1) : resName;
        // An N end adds 1 and a C end subtracts 1: NLYS gives 2, NASP 0 and CASP -2.
        const int net = AmtNetCharge(form) + (resName[0] == 'N' && resName.size() == 4 ? 1 : 0) -
                        (resName[0] == 'C' && resName.size() == 4 ? 1 : 0);
        EXPECT_NEAR(sum, net, 5e-5) << resName;
    }
}
