/*
 * Turns the loaded molecule, the typed boxes and the stored ONIOM and QST state into the lines of
 * a Gaussian job file, and saves them. SaveGaussianJob first lets GaussianChargeRefusal reject bad
 * charges, then asks for a path, and only then calls ComposeGaussianJob, which classifies the
 * route and lets that decide which sections follow. WrittenNumbers ties the sections together:
 * atom lines, link atoms and bonds all take their numbers from it. Composition works on pointers
 * into the session and changes nothing there; the session's file names and stored steps change
 * only after a successful write.
 */
#include "inputs/GaussianJob.h"

#include <cctype>
#include <filesystem>

#include "common/FileText.h"
#include "common/Prompts.h"
#include "inputs/GaussianInput.h"
#include "io/LoadState.h"
#include "model/Connectivity.h"
#include "model/CoordinateSets.h"
#include "model/Molecule.h"
#include "model/Rebuild.h"
#include "session/Session.h"

namespace vx {

namespace {

namespace fs = std::filesystem;

bool HoldsAtoms(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z, int n) {
    // A negative atom count is treated as zero, so empty arrays match an empty molecule instead of
    // being compared with a huge unsigned number.
    const size_t count = n < 0 ? 0 : size_t(n);
    return x.size() == count && y.size() == count && z.size() == count;
}

// A dummy atom, or a virtual site (a water's extra point, a Drude particle),
// which is no atom of the job.
bool IsDummy(const Molecule& m, size_t i) { return m.AtomElement[i] == "Du" || VirtualSiteElement(m.AtomElement[i]); }

// Per atom (index), its number among the atoms written (dummy atoms are not
// written and get 0), so that labels and bonds name the atoms Gaussian reads.
std::vector<int> WrittenNumbers(const Molecule& m) {
    // The result has one entry per model atom even when AtomElement is shorter; the entries beyond
    // it stay 0 and are skipped like dummies. For C, Du, H the result is 1, 0, 2.
    const size_t n = size_t(std::max(m.MaxAtmNum, 0));
    std::vector<int> number(n, 0);
    int written = 0;
    for (size_t i = 0; i < n && i < m.AtomElement.size(); ++i)
        if (!IsDummy(m, i)) number[i] = ++written;
    return number;
}

// The written number of the atom with model number `atom` (counted from 1);
// 0 for none, a dummy atom or a number out of range.
int WrittenNumberOf(const std::vector<int>& written, int atom) {
    // The unsigned comparison comes after the test for at least 1, so a zero or negative number
    // never reaches the cast.
    return atom >= 1 && size_t(atom) <= written.size() ? written[size_t(atom) - 1] : 0;
}

// Flags add up over the lines, but within one line the first match wins: a line with both QST2 and
// NBORead sets only Qst2. Each condition therefore depends on its place in the chain.
GaussianRouteClasses ClassifyRoute(const GaussianJobInputs& in, StringList& warnings) {
    GaussianRouteClasses c;
    const int atoms = in.Mol ? in.Mol->MaxAtmNum : 0;
    for (const std::string& line : in.Route) {
        if (ContainsText(line, "QST2")) {
            c.Qst2 = true;
        } else if (ContainsText(line, "QST3")) {
            c.Qst3 = true;
        } else if (ContainsText(line, "Geom=CheckPoint") || ContainsText(line, "Geom=Check")) {
            c.GeomCheck = true;
        } else if (ContainsText(line, "Geom=AllCheck")) {
            c.GeomAllCheck = true;
        } else if (ContainsText(line, "NBORead")) {
            c.NboRead = true;
        } else if (ContainsText(line, "ONIOM")) {
            const size_t links = in.Mol ? in.Mol->OniomLinkAtoms.size() : 0;
            // ONIOM counts only when there is one link entry per model atom, where an entry may be
            // empty. Otherwise the flag stays off, and the job gets the plain charge line and atom
            // lines without layers.
            c.Oniom = atoms >= 0 && links == size_t(atoms);
            if (!c.Oniom) warnings.push_back("*** Warning ***\r\nLink atoms for ONIOM calculation are NOT specified.");
        }
    }
    return c;
}

std::string ChargeLine(const GaussianJobInputs& in, bool oniom) {
    // Without the outside state there are no layer charges to read, so even an ONIOM route falls
    // back to the two typed boxes.
    if (!oniom || !in.Outside) return in.Charge + "    " + in.Multiplicity;
    return OniomChargeLine(*in.Outside);
}

// The link entry as written: a number of a model atom becomes that atom's
// written number; any other text stays as it is.
std::string LinkEntry(const std::string& entry, const std::vector<int>& written) {
    int atom = 0;
    if (!TryStrToInt(Trim(entry), atom)) return entry;
    // With atoms C, Du, H the entry "3" becomes "2", because the dummy takes no number in the
    // file. An entry with no written counterpart is passed through unchanged.
    const int w = WrittenNumberOf(written, atom);
    return w > 0 ? IntToStr(w) : entry;
}

// The coordinate arrays are indexed without a check, so each must hold at least as many entries as
// `written`; ChooseGaussianJobGeometry picks its set with that in mind. A nonzero written number
// also guarantees that AtomElement has an entry at that index.
void AtomLines(const GaussianJobInputs& in, const GaussianJobGeometry& g, bool oniom, const std::vector<int>& written,
               StringList& out) {
    const Molecule& m = *in.Mol;
    const bool six = g.Decimals == 6;
    for (size_t i = 0; i < written.size(); ++i) {
        if (written[i] == 0) continue;
        // Deuterium is hydrogen to Gaussian (an isotope is a job's own setting).
        const std::string element(ChemicalElement(m.AtomElement[i]));
        const int number = written[i];
        const double x = (*g.X)[i], y = (*g.Y)[i], z = (*g.Z)[i];
        std::string line;
        // Element and number share a label of at most four characters: "C999" and "Cl99" fit,
        // while "C1000" and "Cl100" are written as the bare element. Both formats fill eight
        // columns before the coordinates, so the columns stay aligned.
        if (element.size() + IntToStr(number).size() <= 4)
            line = Format(six ? "%3s%-5d%15.6f%15.6f%15.6f" : "%3s%-5d%15.10f%15.10f%15.10f", {element, number, x, y, z});
        else
            line = Format(six ? "%3s%5s%15.6f%15.6f%15.6f" : "%3s%5s%15.10f%15.10f%15.10f", {element, "     ", x, y, z});
        if (oniom) {
            // An atom without a layer entry is written as "L". The link columns follow only for
            // atoms whose link entry is not empty.
            const std::string layer = i < m.OniomLayer.size() ? m.OniomLayer[i].str() : std::string("L");
            line += Format("%3s", {layer});
            const StringList& links = m.OniomLinkAtoms;
            if (i < links.size() && !links[i].empty()) line += Format("%3s%7s", {"  H", LinkEntry(links[i], written)});
        }
        out.push_back(std::move(line));
    }
}

// One line per C, N, O or S atom with one to four partners and per hydrogen
// with a partner, in atom order, numbered as written (each atom's partners
// are those of its own ConRec column).
void ConnectivityLines(const Molecule& m, const std::vector<int>& written, StringList& out) {
    for (size_t i = 0; i < written.size(); ++i) {
        if (written[i] == 0) continue;
        const std::string_view e = ChemicalElement(m.AtomElement[i]);
        const int column = ConRecColumn(m, int(i) + 1);
        if (e == "H") {
            // A hydrogen takes only the first row of its column; further partners are not written.
            const int partner = WrittenNumberOf(written, ConRecAt(m, 1, column));
            if (partner > 0) out.push_back(Format("%5d %5d %4s", {written[i], partner, " 1.0"}));
            continue;
        }
        // Atoms of other elements get no line of their own, but can still appear as partners on
        // the lines of C, N, O, S or H.
        if (e != "C" && e != "N" && e != "O" && e != "S") continue;
        size_t count = 0;
        // Searches downwards for the last filled row that is followed by an empty one. Partners 5,
        // 7, 0, 0, 0 give a count of 2. With five filled rows no k fits, the count stays 0 and the
        // atom gets no line.
        for (size_t k = 4; k >= 1 && count == 0; --k)
            if (ConRecAt(m, k, column) != 0 && ConRecAt(m, k + 1, column) == 0) count = k;
        std::string line = Format("%5d", {written[i]});
        bool any = false;
        for (size_t k = 1; k <= count; ++k) {
            const int partner = WrittenNumberOf(written, ConRecAt(m, k, column));
            // A dummy partner has no number in the file, so it is left out; if no partner remains,
            // the whole line is dropped. Each bond is written with order 1.0.
            if (partner == 0) continue;
            line += Format(" %5d %4s", {partner, " 1.0"});
            any = true;
        }
        if (any) out.push_back(std::move(line));
    }
}

void AppendAll(StringList& out, const StringList& lines) { out.insert(out.end(), lines.begin(), lines.end()); }

// One worksheet warning when the blocks of a QST job do not hold the same
// atoms in the same order (Gaussian pairs the atoms of the structures by
// their position); the blocks that differ from the reactant are named.
void CheckQstAtoms(const std::vector<std::pair<const char*, const StringList*>>& blocks, const char* job,
                   StringList& log) {
    for (const auto& b : blocks)
        if (b.second->empty()) return;  // a missing block has its own warning
    // The first block is the reference the others are compared with, so callers must pass the
    // reactant first.
    const StringList first = QstBlockElements(*blocks[0].second);
    std::string differ;
    for (size_t k = 1; k < blocks.size(); ++k)
        if (QstBlockElements(*blocks[k].second) != first)
            differ += std::string(differ.empty() ? "" : ", ") + blocks[k].first;
    if (differ.empty()) return;
    log.push_back(std::string("Warning: the stored ") + differ + " of this " + job +
                  " job differ from the reactant in atom count or element order; Gaussian needs the same atoms in "
                  "the same order.");
}

}  // namespace

GaussianJobGeometry ChooseGaussianJobGeometry(const Molecule& m, const std::vector<double>& orientX,
                                        const std::vector<double>& orientY, const std::vector<double>& orientZ,
                                        bool oniom) {
    // The sets are tried in order of preference, and the first usable one wins. The orientation
    // needs both a stationary point and arrays of exactly MaxAtmNum entries, so an orientation
    // with a different atom count is passed over. The result only points into the molecule or the
    // passed arrays, so these must outlive it.
    if (m.HasStationaryPoint && HoldsAtoms(orientX, orientY, orientZ, m.MaxAtmNum))
        return {GaussianGeometrySet::Orientation, &orientX, &orientY, &orientZ, 6};
    if (!oniom && StationarySetUsable(m))
        return {GaussianGeometrySet::Stationary, &m.StationaryX, &m.StationaryY, &m.StationaryZ, 10};
    if (LongSetUsable(m)) return {GaussianGeometrySet::Long, &m.LongX, &m.LongY, &m.LongZ, 10};
    return {GaussianGeometrySet::Display, &m.AtomX, &m.AtomY, &m.AtomZ, 6};
}

GaussianJobInputs GaussianJobInputsOf(const Session& s) {
    // Only pointers into the session are stored, so the inputs must not outlive it and see its
    // later changes. The text boxes keep their defaults until the caller fills them.
    GaussianJobInputs in;
    in.Mol = &s.Mol;
    in.Outside = &s.Outside;
    in.OrientX = &s.Load.OrientX;
    in.OrientY = &s.Load.OrientY;
    in.OrientZ = &s.Load.OrientZ;
    return in;
}

GaussianJob ComposeGaussianJob(const GaussianJobInputs& in) {
    // Static because the returned geometry may keep a pointer to it: for a molecule with no atoms
    // an empty orientation array has the matching size and can be chosen.
    static const std::vector<double> kNone;
    GaussianJob job;
    StringList& out = job.Lines;
    out.push_back(std::string("!*** Gaussian INPUT generated by ") + ProgramTitle + " ***");
    AppendAll(out, in.Link0);
    AppendAll(out, in.Route);
    out.push_back("");
    // Classification runs before the molecule section because its flags choose the branch below;
    // its warnings therefore come first in the list.
    const GaussianRouteClasses c = job.Route = ClassifyRoute(in, job.Warnings);
    static const OutsideProgramState kNoOutside;
    const OutsideProgramState& o = in.Outside ? *in.Outside : kNoOutside;

    // A QST job takes its structures from the stored blocks, each with its own title, charge line
    // and closing blank line. The title and charge boxes are not used here. A missing block gives
    // a warning, but the job is still composed.
    if (c.Qst2) {
        AppendAll(out, o.QstReactant);
        AppendAll(out, o.QstProduct);
        if (o.QstReactant.empty() || o.QstProduct.empty())
            job.Warnings.push_back("***** WARNING *****\r\nOpt=QST2 requires two structures (reactant and product)");
        CheckQstAtoms({{"reactant", &o.QstReactant}, {"product", &o.QstProduct}}, "Opt=QST2", job.Log);
    } else if (c.Qst3) {
        AppendAll(out, o.QstReactant);
        AppendAll(out, o.QstProduct);
        AppendAll(out, o.QstInitialTS);
        if (o.QstReactant.empty() || o.QstProduct.empty() || o.QstInitialTS.empty())
            job.Warnings.push_back(
                "***** WARNING *****\r\nOpt=QST3 requires three structures\r\n"
                "(reactant, product and transition structure initial guess)");
        CheckQstAtoms({{"reactant", &o.QstReactant}, {"product", &o.QstProduct}, {"Initial_TS", &o.QstInitialTS}},
                      "Opt=QST3", job.Log);
    } else if (!c.GeomAllCheck) {
        for (size_t k = 0; k < in.Title.size() && k < 5; ++k) out.push_back(in.Title[k]);
        out.push_back("");
        out.push_back(ChargeLine(in, c.Oniom));
        if (!c.GeomCheck && in.Mol) {
            job.Geometry = ChooseGaussianJobGeometry(*in.Mol, in.OrientX ? *in.OrientX : kNone,
                                                  in.OrientY ? *in.OrientY : kNone, in.OrientZ ? *in.OrientZ : kNone,
                                                  c.Oniom);
            AtomLines(in, job.Geometry, c.Oniom, WrittenNumbers(*in.Mol), out);
        }
        out.push_back("");
    }
    if (in.Connectivity && in.Mol) {
        // The numbers are computed by the same function as for the atom lines, so the bonds name
        // the atoms as they were written.
        ConnectivityLines(*in.Mol, WrittenNumbers(*in.Mol), out);
        out.push_back("");
    }
    if (c.NboRead) {
        out.push_back("$NBO BNDIDX $END");
        out.push_back("");
    }
    // The stored steps go last, after the blank line that ends the preceding section, since they
    // begin further jobs in the same file.
    if (!o.GaussianStepsList.empty()) {
        AppendAll(out, o.GaussianStepsList);
        out.push_back("");
    }
    return job;
}

std::string OniomChargeLine(const OutsideProgramState& o) {
    const std::string real = o.OniomChargeReal + "  " + o.OniomMultReal;
    const std::string inter = o.OniomChargeInter + "  " + o.OniomMultInter;
    const std::string model = o.OniomChargeModel + "  " + o.OniomMultModel;
    // With real "0", "1" and model "1", "2" the two-layer line is "0  1   1  2   1  2". Three
    // layers give six pairs.
    if (!o.OniomThreeLayer) return real + "   " + model + "   " + model;
    return real + "   " + inter + "   " + inter + "   " + model + "   " + model + "   " + model;
}

StringList MakeQstBlock(const GaussianJobInputs& in) {
    static const std::vector<double> kNone;
    StringList block;
    for (size_t k = 0; k < in.Title.size() && k < 5; ++k) block.push_back(in.Title[k]);
    block.push_back("");
    block.push_back(in.Charge + "    " + in.Multiplicity);
    if (in.Mol) {
        const Molecule& m = *in.Mol;
        const std::vector<double>& ox = in.OrientX ? *in.OrientX : kNone;
        const std::vector<double>& oy = in.OrientY ? *in.OrientY : kNone;
        const std::vector<double>& oz = in.OrientZ ? *in.OrientZ : kNone;
        // Unlike a job's atom lines, a stored block chooses only between orientation and displayed
        // coordinates, both with six decimals.
        const bool orient = m.HasStationaryPoint && HoldsAtoms(ox, oy, oz, m.MaxAtmNum);
        const std::vector<double>& x = orient ? ox : m.AtomX;
        const std::vector<double>& y = orient ? oy : m.AtomY;
        const std::vector<double>& z = orient ? oz : m.AtomZ;
        const std::vector<int> written = WrittenNumbers(m);
        // The displayed arrays are not checked for size beforehand, so the loop also stops at the
        // end of the shortest one.
        for (size_t i = 0; i < written.size() && i < x.size() && i < y.size() && i < z.size(); ++i)
            if (written[i] != 0)
                block.push_back(
                    Format("%3s%-5d%15.6f%15.6f%15.6f", {m.AtomElement[i].str(), written[i], x[i], y[i], z[i]}));
    }
    block.push_back("");
    return block;
}

StringList QstBlockElements(const StringList& block) {
    // Title lines up to the first blank line, then the charge line, then the
    // atom lines up to the next blank line.
    size_t i = 0;
    while (i < block.size() && !Trim(block[i]).empty()) ++i;
    StringList elements;
    // Adding 2 skips the blank line and the charge line. For "water", "", "0    1", "  O1 ..." the
    // search stops at 1 and the atoms start at 3. A block without a blank line ends up past its
    // end and gives an empty list.
    for (i += 2; i < block.size() && !Trim(block[i]).empty(); ++i) {
        std::string label = Trim(block[i]);
        // The label ends at the first blank, and its trailing digits are then removed, so "C12"
        // and "C7" both count as "C".
        label = label.substr(0, label.find_first_of(" \t"));
        while (!label.empty() && std::isdigit(static_cast<unsigned char>(label.back()))) label.pop_back();
        elements.push_back(label);
    }
    return elements;
}

std::string GaussianChargeRefusal(const GaussianJobInputs& in) {
    // These warnings are dropped on purpose: ComposeGaussianJob classifies the route again and
    // reports them, so the user sees them once.
    StringList warnings;
    const bool oniom = in.Outside && ClassifyRoute(in, warnings).Oniom;
    struct Box {
        const char* name;
        const std::string* text;
        bool charge;
    };
    std::vector<Box> boxes;
    if (oniom) {
        const OutsideProgramState& o = *in.Outside;
        boxes = {{"Charge (real)", &o.OniomChargeReal, true},       {"Multiplicity (real)", &o.OniomMultReal, false},
                 {"Charge (intermediate)", &o.OniomChargeInter, true}, {"Multiplicity (intermediate)", &o.OniomMultInter, false},
                 {"Charge (model)", &o.OniomChargeModel, true},     {"Multiplicity (model)", &o.OniomMultModel, false}};
    } else {
        boxes = {{"Charge", &in.Charge, true}, {"Multiplicity", &in.Multiplicity, false}};
    }
    for (const Box& b : boxes) {
        // A charge may run from -999 to 999 and a multiplicity from 1 to 99. The first box that
        // fails ends the check, so its message names one box only.
        const int lo = b.charge ? -kMaxTypedCharge : 1, hi = b.charge ? kMaxTypedCharge : kMaxTypedMultiplicity;
        if (!RangedInt(*b.text, lo, hi)) return RangeMessage(b.name, *b.text, lo, hi) + " Nothing was written.";
    }
    return {};
}

bool SaveGaussianJob(Session& s, const GaussianJobInputs& in) {
    // The check comes before the dialog, so a refused value costs the user no file choice and
    // leaves the session's file names and steps as they were.
    if (const std::string why = GaussianChargeRefusal(in); !why.empty()) {
        s.log.Add(why);
        s.prompt().Message(why);
        return false;
    }
    // This flag decides the dialog title, the order of the two filters and the default extension
    // together, so they must be changed together.
    const bool com = s.Set.Linux || s.Set.WineskinApp;
    static constexpr const char* kGjf = "Gaussian job file ( *.gjf )|*.gjf";
    static constexpr const char* kCom = "Gaussian job file ( *.com )|*.com";
    const std::string filter = com ? std::string(kCom) + "||" + kGjf : std::string(kGjf) + "||" + kCom;
    const std::string title = com ? "Save As Gaussian job file (*.com)" : "Save As Gaussian job file (*.gjf)";
    // The dialog starts in the molecule's own folder; a molecule without one
    // (built, or its folder gone) starts in the folder of the last job saved.
    std::error_code ec;
    const fs::path molecule = fs::path(s.Load.CurrentFileName).parent_path();
    // The error code overload keeps an unreadable folder from throwing; it then simply counts as
    // no directory.
    const std::string start = !molecule.empty() && fs::is_directory(molecule, ec) ? molecule.string() : s.Set.Gaussian;
    const std::string proposal = InFolder(start, ChkBaseName(s.Load.CurrentFileName));
    const std::string path =
        SaveFileNameAskingOverwrite(s.prompt(), title, filter, proposal, com ? "com" : "gjf");
    // An empty path means no file was chosen; nothing has been composed or stored yet, so the
    // function can just return.
    if (path.empty()) return false;

    const GaussianJob job = ComposeGaussianJob(in);
    // Warnings are shown but do not stop the save; only a refused charge, an empty path or a
    // failed write does.
    for (const std::string& w : job.Warnings) s.prompt().Message(w);
    for (const std::string& l : job.Log) s.log.Add(l);
    if (!SaveLines(path, job.Lines, "\r\n")) {
        s.log.Add("Warning: Cannot write file : " + path);
        s.prompt().Message("The Gaussian job file could not be written:\r\n" + path);
        return false;
    }
    const fs::path p(path);
    // From here the write has succeeded, so the state may change. For "job.gjf" the output name
    // becomes "job.out" in the same folder.
    s.Set.Gaussian = p.parent_path().string();
    s.Outside.GaussianJobFileName = path;
    s.Outside.GaussianOutputFileName = fs::path(p).replace_extension(".out").string();
    // The steps are already in the written file; clearing them keeps them out of the next job.
    // This must stay after the composition, which reads the list, and after the write, so that a
    // failed save keeps the steps.
    s.Outside.GaussianStepsList.clear();
    return true;
}

}  // namespace vx
