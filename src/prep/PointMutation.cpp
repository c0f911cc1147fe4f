/*
 * Replaces one residue's side chain in a PDB text by a template placed along the CA-CB bond, and
 * keeps the state of the window that asks for it. LoadPDB4PointMutation checks a file and fills
 * the form; Button2Click passes the form's text and choices to MakeMutation, then saves the lines
 * it returns. MakeMutation splits the text around the residue, frees a disulfide partner, reads
 * the backbone, computes a frame, has BuildResidue write the new atoms, and finally renumbers all
 * records and rebuilds CONECT. The loaded text is not altered, so each mutation starts from the
 * file as read.
 */
#include "prep/PointMutation.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <system_error>
#include <unordered_map>

#include "common/FileText.h"
#include "common/Log.h"
#include "common/Prompts.h"
#include "session/Session.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

constexpr const char* kMutNoAlphaH = "WARNING : No Alpha Hydrogen\r\nAdd Hydrogen Atoms Before Point Mutation.";
constexpr const char* kMutToolName = "Point Mutation";

bool MutStarts(std::string_view l, std::string_view p) { return l.substr(0, p.size()) == p; }

// Rounding can push a cosine a hair past 1, for which acos would give NaN; the clamp prevents
// that.
double MutAcos(double c) { return std::acos(std::clamp(c, -1.0, 1.0)); }

MutPoint MutSub(MutPoint a, MutPoint b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

double MutDist(MutPoint a, MutPoint b) {
    const MutPoint d = MutSub(a, b);
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

void MutAppendLine(StringList& out, std::string_view name, std::string_view TL, MutPoint p) {
    // The line starts at column 12 of the finished record: this blank, the name in 13-16, the 14
    // characters of TL in 17-30, then the coordinates in 31-54. MakeMutation later puts the record
    // name and serial, 11 columns, in front.
    std::string l = " ";
    l += name;
    l += TL;
    AppendFixed(l, p.x, 8, 3);
    AppendFixed(l, p.y, 8, 3);
    AppendFixed(l, p.z, 8, 3);
    out.push_back(std::move(l));
}

// Columns 31-54 of a line as a point, or nothing when one is not a number.
std::optional<MutPoint> MutCoordinates(std::string_view l) {
    const auto x = ParseFloat(TrimView(ColView(l, 31, 38)));
    const auto y = ParseFloat(TrimView(ColView(l, 39, 46)));
    const auto z = ParseFloat(TrimView(ColView(l, 47, 54)));
    if (!x || !y || !z) return std::nullopt;
    return MutPoint{*x, *y, *z};
}

// A PDB serial with five columns cannot exceed this.
constexpr size_t kMutMaxSerial = 99999;

bool MutNumbered(std::string_view l) {
    return MutStarts(l, "ATOM") || MutStarts(l, "HETATM") || MutStarts(l, "TER");
}

// One line renumbered (ATOM, HETATM, TER; others unchanged).
std::string MutRenumber(const std::string& l, int n) {
    // Columns after 54, such as occupancy and B factor, are dropped. The last return writes a TER
    // record for whatever reaches it, so callers test MutNumbered first.
    if (MutStarts(l, "ATOM")) return "ATOM  " + FormatInt(n, 5) + Col(l, 12, 54);
    if (MutStarts(l, "HETATM")) return "HETATM" + FormatInt(n, 5) + Col(l, 12, 54);
    return "TER   " + FormatInt(n, 5) + Col(l, 12, 26);
}

int MutModelCount(const StringList& lines) {
    int n = 0;
    // The blank after MODEL belongs to the match, so a record that merely begins with those
    // letters is not counted.
    for (const std::string& l : lines)
        if (MutStarts(l, "MODEL ")) ++n;
    return n;
}

const char* kMutManyModels =
    "This file holds more than one MODEL.\r\nSave each model in a file of its own with \"Extract MODEL\" in FMO "
    "menu first.";

}  // namespace

std::string Conv3to1(std::string_view name) {
    // Names and letters are paired by position, so the order of MutationTargets must agree with
    // this string. A name not in the list gives an empty string, which matches none of the tests
    // for "C", "G" or "P".
    static constexpr const char* codes = "ARNDCQEGHILKMFPSTWYV";
    const auto names = MutationTargets();
    for (size_t i = 0; i < names.size(); ++i)
        if (name == names[i]) return std::string(1, codes[i]);
    return {};
}

MutationFrame CalcThetaOmegaPhi(MutPoint ca, MutPoint cb, MutPoint ha) {
    // Theta is the angle of the CA-CB bond from the z axis within the xz plane, Phi its angle from
    // the y axis, and Ty its length. Since acos cannot tell +x from -x, `sign` carries that side.
    // With CA at the origin and CB at (0, 0, 1.5), Theta is 0, Phi 90 degrees and Ty 1.5.
    MutationFrame f;
    const MutPoint d = MutSub(cb, ca);
    f.sign = d.x < 0 ? -1.0 : 1.0;
    double r1 = std::sqrt(d.x * d.x + d.z * d.z);
    // A bond parallel to y has no length in the xz plane; d.z is 0 as well, so the small divisor
    // gives Theta = 90 degrees instead of NaN.
    if (r1 == 0) r1 = 0.0001;
    f.Theta = MutAcos(d.z / r1);
    const double len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    f.Phi = MutAcos(d.y / (len == 0 ? 0.0001 : len));
    f.Ty = len;
    f.sign2 = ha.x - ca.x < 0 ? 1.0 : -1.0;
    const MutPoint h = MutSub(ha, ca);
    const double u = h.x * std::cos(f.Theta) - h.z * std::sin(f.Theta) * f.sign2;
    const double v = h.x * std::sin(f.Theta) * f.sign2 + h.z * std::cos(f.Theta);
    const double w = -h.y * std::sin(f.Phi) + v * std::cos(f.Phi);
    double r3 = std::sqrt(u * u + w * w);
    if (r3 == 0) r3 = 0.0001;
    // The constant is 60 degrees in radians, so Omega lies between -120 and 60 degrees before
    // MakeMutation adds the requested turn.
    f.Omega = 1.0471975511965976 - MutAcos(w / r3);
    return f;
}

MutPoint CalcAngles4GLY(MutPoint ca, MutPoint cb) {
    // The returned point lies 0.4149 beyond `cb` on the line from `ca`: with `ca` at the origin
    // and `cb` at (0, 0, 1.1) it is (0, 0, 1.5149). MakeMutation uses it to turn a glycine
    // hydrogen position into a CB position.
    const MutPoint d = MutSub(cb, ca);
    const double a = d.x < 0 ? -1.0 : 1.0;
    double r1 = std::sqrt(d.x * d.x + d.z * d.z);
    if (r1 == 0) r1 = 0.0001;
    double r2 = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (r2 == 0) r2 = 0.0001;
    double theta = MutAcos(d.z / r1), phi = MutAcos(d.y / r2);
    if (std::isnan(theta)) theta = 0;
    if (std::isnan(phi)) phi = 0;
    constexpr double out = 0.4149;
    return {cb.x + out * a * std::sin(phi) * std::sin(theta), cb.y + out * std::cos(phi),
            cb.z + out * std::sin(phi) * std::cos(theta)};
}

MutPoint PlaceTemplatePoint(const MutationFrame& f, MutPoint ca, MutPoint p) {
    // The steps are a turn by Omega about y, a shift by Ty along y, a tilt by Phi, a turn by Theta
    // about y and the move to CA. The shift must come before the tilt so that it ends up along the
    // bond. The template's origin therefore lands on CB: for the bond (0, 0, 1.5) it goes to y1 =
    // 1.5, then z2 = 1.5.
    const double s = f.sign;
    const double cO = std::cos(f.Omega), sO = std::sin(f.Omega);
    const double x1 = p.x * cO + p.z * sO * s;
    const double z1 = -p.x * sO * s + p.z * cO;
    const double y1 = p.y + f.Ty;
    const double cP = std::cos(f.Phi), sP = std::sin(f.Phi);
    const double y2 = y1 * cP - z1 * sP;
    const double z2 = y1 * sP + z1 * cP;
    const double cT = std::cos(f.Theta), sT = std::sin(f.Theta);
    return {ca.x + x1 * cT + z2 * sT * s, ca.y + y2, ca.z - x1 * sT * s + z2 * cT};
}

bool ProtonationChoice::Keeps(ProtonationBox b) const {
    // An atom tied to no box leaves the switch and is kept; the others follow their box.
    switch (b) {
        case ProtonationBox::AspGlu: return AspGlu;
        case ProtonationBox::His: return His;
        case ProtonationBox::Lys: return Lys;
        case ProtonationBox::Arg: return Arg;
        case ProtonationBox::None: break;
    }
    return true;
}

StringList BuildResidue(const SideChainTemplate& t, const MutationResidue& r, const MutationFrame& f,
                        std::string_view orig, std::string_view TL, const ProtonationChoice& boxes) {
    // The order is backbone, CB, heavy side chain atoms, OXT, hydrogens on N, alpha hydrogen, side
    // chain hydrogens, HXT. The lines have no record name or serial yet.
    StringList out;
    const auto put = [&](std::string_view name, MutPoint p) { MutAppendLine(out, name, TL, p); };
    const auto putIf = [&](std::string_view name, const std::optional<MutPoint>& p) {
        if (p) put(name, *p);
    };
    std::vector<MutPoint> placed;
    placed.reserve(t.Atoms.size());
    // `placed` runs parallel to t.Atoms, so the loops below can use one index for the name and the
    // position.
    for (const SideChainAtom& a : t.Atoms) placed.push_back(PlaceTemplatePoint(f, r.CA, {a.x, a.y, a.z}));

    put(" N  ", r.N);
    put(" CA ", r.CA);
    put(" C  ", r.C);
    put(" O  ", r.O);
    if (t.HasCB) put(" CB ", r.CB);
    for (size_t i = 0; i < t.Atoms.size(); ++i)
        if (t.Atoms[i].Heavy) put(t.Atoms[i].Name, placed[i]);
    putIf(" OXT", r.OXT);
    // The hydrogens on N.
    if (t.OwnAmideHydrogens) {
        // Only an N-terminal residue keeps hydrogens on a proline's N: the
        // one nearest the new CD goes.
        if (r.H1) {
            // The new ring atom CD needs the room of one hydrogen on N, so its placed position is
            // looked up to measure which hydrogen is in the way.
            MutPoint cd{};
            for (size_t i = 0; i < t.Atoms.size(); ++i)
                if (std::string_view(t.Atoms[i].Name) == " CD ") cd = placed[i];
            const auto dist = [&](const std::optional<MutPoint>& p) {
                // A hydrogen that is not there is put very far off, so it cannot come out as the
                // nearest.
                return MutDist(cd, p ? *p : MutPoint{9999.0, 9999.0, 9999.0});
            };
            const double d1 = dist(r.H1), d2 = dist(r.H2), d3 = r.H3 ? dist(r.H3) : 10.0;
            // With distances 2.0, 1.1 and 2.3 the second hydrogen goes; the first stays 1H and the
            // third is renamed 2H, so the names stay consecutive.
            if (r.H3) {
                if (d1 < d2 && d1 < d3) {
                    putIf("1H  ", r.H2), putIf("2H  ", r.H3);
                } else if (d2 < d1 && d2 < d3) {
                    putIf("1H  ", r.H1), putIf("2H  ", r.H3);
                } else if (d3 < d1 && d3 < d2) {
                    putIf("1H  ", r.H1), putIf("2H  ", r.H2);
                }
            } else if (d1 < d2 && d1 < 10.0) {
                putIf("1H  ", r.H2);
            } else if (d2 < d1 && d2 < 10.0) {
                putIf("1H  ", r.H1);
            }
        }
    } else if (!r.H1) {
        // A proline has no hydrogen on N inside a chain, so the point MakeMutation made from its
        // CD takes that place.
        put(" H  ", orig == "P" ? r.ProCD : r.H);
    } else {
        put("1H  ", *r.H1);
        putIf("2H  ", r.H2);
        putIf("3H  ", r.H3);
        // At a chain start, a former proline is one hydrogen short. The point from its CD fills
        // the first free name: 3H after 1H and 2H, or 2H after 1H alone.
        if (orig == "P") {
            if (!r.H2) put("2H  ", r.ProCD);
            else if (!r.H3) put("3H  ", r.ProCD);
        }
    }
    // A template without CB is written with the two-hydrogen naming, where the alpha hydrogen is
    // 1HA.
    put(t.HasCB ? " HA " : "1HA ", r.HA);
    for (size_t i = 0; i < t.Atoms.size(); ++i)
        if (!t.Atoms[i].Heavy && boxes.Keeps(t.Atoms[i].Box)) put(t.Atoms[i].Name, placed[i]);
    putIf(" HXT", r.HXT);
    return out;
}

namespace {

struct MutDisulfide {
    std::string SGSerial, PartnerSerial;  // trimmed; empty when not found
    MutPoint SG1, SG2;
    std::string PartnerKey;
    // Indices into the lines of the whole file; MakeMutation compares them with the residue's own
    // range to find which part holds the partner.
    size_t PartnerFirst = 0, PartnerLast = 0;
};

// The SG bonded to the chosen cysteine's SG: a CONECT record naming both,
// else an SSBOND record naming the residue, else an SG of another residue
// within 2.5 Angstrom.
void MutFindPartner(const StringList& lines, size_t first, size_t last, const std::string& key, MutDisulfide& ss) {
    for (size_t i = first; i <= last; ++i) {
        const std::string& l = lines[i];
        if (MutStarts(l, "CONECT") || ColView(l, 14, 15) != "SG") continue;
        const auto p = MutCoordinates(l);
        // Returning with SGSerial still empty makes the caller treat the cysteine as having no
        // disulfide.
        if (!p) return;
        ss.SGSerial = Trim(ColView(l, 7, 11));
        ss.SG1 = *p;
        break;
    }
    if (ss.SGSerial.empty()) return;
    // Atom lines by trimmed serial (the first of each).
    std::unordered_map<std::string_view, size_t> bySerial;
    // The keys are views into `lines`, which must stay unchanged while the map is in use.
    // `emplace` keeps the first line when a serial occurs twice.
    for (size_t i = 0; i < lines.size(); ++i)
        if (MutStarts(lines[i], "ATOM") || MutStarts(lines[i], "HETATM"))
            bySerial.emplace(TrimView(ColView(lines[i], 7, 11)), i);
    const auto isOtherSG = [&](size_t i) {
        return ColView(lines[i], 13, 16) == " SG " && ColView(lines[i], 18, 26) != key;
    };
    std::optional<size_t> partner;
    // The search runs from the end of the text backwards, where CONECT records usually stand, and
    // stops at the first partner found.
    for (size_t i = lines.size(); i-- > 0 && !partner;) {
        const std::string& l = lines[i];
        if (!MutStarts(l, "CONECT") || TrimView(ColView(l, 7, 11)) != ss.SGSerial) continue;
        // Field 0 is the atom itself, so the bonded ones start at f = 1, columns 12-16. The loop
        // ends when a field would begin past the end of the line.
        for (size_t f = 1; 6 + 5 * f < l.size(); ++f) {
            const auto it = bySerial.find(TrimView(ColView(l, int(7 + 5 * f), int(11 + 5 * f))));
            if (it != bySerial.end() && isOtherSG(it->second)) {
                partner = it->second;
                break;
            }
        }
    }
    if (!partner) {
        // SSBOND: residue name 12-14, chain 16, number 18-21; partner at 26-28, 30, 32-35.
        const std::string_view chain = ColView(key, 5, 5), number = TrimView(ColView(key, 6, 9));
        std::string other;
        for (const std::string& l : lines) {
            if (!MutStarts(l, "SSBOND")) continue;
            // The residue may stand on either side of the record, so both are tried and `other`
            // takes the opposite side, for example "A|42".
            if (ColView(l, 16, 16) == chain && TrimView(ColView(l, 18, 21)) == number)
                other = Col(l, 30, 30) + "|" + Trim(ColView(l, 32, 35));
            else if (ColView(l, 30, 30) == chain && TrimView(ColView(l, 32, 35)) == number)
                other = Col(l, 16, 16) + "|" + Trim(ColView(l, 18, 21));
            if (!other.empty()) break;
        }
        for (size_t i = 0; i < lines.size() && !other.empty() && !partner; ++i)
            if (MutStarts(lines[i], "ATOM") && isOtherSG(i) &&
                Col(lines[i], 22, 22) + "|" + Trim(ColView(lines[i], 23, 26)) == other)
                partner = i;
    }
    if (!partner) {
        for (size_t i = 0; i < lines.size() && !partner; ++i) {
            if (!MutStarts(lines[i], "ATOM") && !MutStarts(lines[i], "HETATM")) continue;
            if (!isOtherSG(i)) continue;
            const auto p = MutCoordinates(lines[i]);
            // The first SG in file order within the limit is taken, without looking for a nearer
            // one.
            if (p && MutDist(*p, ss.SG1) <= 2.5) partner = i;
        }
    }
    if (!partner) return;
    const auto p = MutCoordinates(lines[*partner]);
    // PartnerSerial is still empty here, so an unreadable partner counts as no partner.
    if (!p) return;
    ss.PartnerSerial = Trim(ColView(lines[*partner], 7, 11));
    ss.SG2 = *p;
    ss.PartnerKey = Col(lines[*partner], 18, 26);
    bool seen = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        // CONECT is left out because its columns 18-26 hold serials, which could look like a
        // residue key.
        if (ColView(lines[i], 18, 26) != ss.PartnerKey || MutStarts(lines[i], "CONECT")) continue;
        if (!seen) ss.PartnerFirst = i;
        seen = true;
        ss.PartnerLast = i;
    }
}

}  // namespace

MutationOutcome MakeMutation(const StringList& WholePDB, const MutationRequest& req) {
    MutationOutcome out;
    // Refusals all come before out.Lines is filled, so a refused outcome carries a message and no
    // text to save.
    const auto refuse = [&](std::string message) {
        out.Stop = MutationStop::Refused;
        out.Message = std::move(message);
        return out;
    };
    if (MutModelCount(WholePDB) > 1) return refuse(kMutManyModels);
    // The residue's range: its first to its last line.
    std::optional<size_t> first, last;
    for (size_t i = 0; i < WholePDB.size(); ++i)
        if (ColView(WholePDB[i], 18, 26) == req.Key && !MutStarts(WholePDB[i], "CONECT")) {
            if (!first) first = i;
            last = i;
        }
    if (!first) return refuse("The residue \"" + req.Key + "\" is not in the file.");
    // The residue's records stand together: an atom of another residue among
    // them would be lost with the residue's old atoms.
    for (size_t i = *first; i <= *last; ++i)
        if ((MutStarts(WholePDB[i], "ATOM") || MutStarts(WholePDB[i], "HETATM")) &&
            ColView(WholePDB[i], 18, 26) != req.Key)
            return refuse("The residue \"" + req.Key + "\" is split by line " + std::to_string(i + 1) +
                          ", an atom of another residue: its records must stand together.");
    const std::string orig = Conv3to1(req.Key.substr(0, 3));

    MutDisulfide ss;
    if (orig == "C") MutFindPartner(WholePDB, *first, *last, req.Key, ss);
    // Both serials are required: a cysteine with a free SG sets the first one and still has no
    // bond to break.
    const bool broken = !ss.SGSerial.empty() && !ss.PartnerSerial.empty();

    // The lines around the residue.
    StringList REM, SS, BeforeMutation;
    StringList& PDBPart1 = out.PDBPart1;
    StringList& PDBPart2 = out.PDBPart2;
    // REMARK and SSBOND records ahead of the residue are set apart to lead the output. CONECT
    // records are held back everywhere, because their serials change and they are rebuilt at the
    // end.
    for (size_t i = 0; i < WholePDB.size(); ++i) {
        const std::string& l = WholePDB[i];
        const bool conect = MutStarts(l, "CONECT");
        if (i < *first) {
            if (MutStarts(l, "REMARK")) REM.push_back(l);
            else if (MutStarts(l, "SSBOND")) SS.push_back(l);
            else if (!conect) PDBPart1.push_back(l);
        } else if (i <= *last) {
            if (!conect) BeforeMutation.push_back(l);
        } else if (!conect && !MutStarts(l, "END")) {
            // The "END" prefix also covers ENDMDL; a single END is written when the text is
            // complete.
            PDBPart2.push_back(l);
        }
    }

    // The broken disulfide: its SSBOND records go, the partner gets a thiol hydrogen.
    if (broken) {
        StringList kept;
        const std::string pHead = ss.PartnerKey.substr(0, 5), pNumber = ss.PartnerKey.substr(5);
        // A record goes when it contains both the partner's name with chain and its number. The
        // rest are numbered anew from 1, so when the second of three goes, the third becomes 2.
        for (const std::string& l : SS)
            if (!(ContainsText(l, pHead) && ContainsText(l, pNumber)))
                kept.push_back("SSBOND" + FormatInt(int64_t(kept.size() + 1), 4) + Col(l, 11, 35));
        SS = std::move(kept);
        // The hydrogen is set on the old S-S line, 0.64 of the way from the partner's SG: a bond
        // of 2.05 Angstrom puts it 1.31 away.
        const MutPoint hg{ss.SG2.x + 0.64 * (ss.SG1.x - ss.SG2.x), ss.SG2.y + 0.64 * (ss.SG1.y - ss.SG2.y),
                          ss.SG2.z + 0.64 * (ss.SG1.z - ss.SG2.z)};
        // The serial columns stay blank here, since the renumbering below fills them like those of
        // its neighbours.
        std::string line = "ATOM         HG  " + ss.PartnerKey + "    ";
        AppendFixed(line, hg.x, 8, 3);
        AppendFixed(line, hg.y, 8, 3);
        AppendFixed(line, hg.z, 8, 3);
        StringList* part = ss.PartnerLast < *first ? &PDBPart1 : ss.PartnerFirst > *last ? &PDBPart2 : nullptr;
        if (part) {
            // Going backwards finds the partner's last line. The hydrogen goes after it, or before
            // it when that line is the TER record, so that it stays inside its chain.
            for (size_t k = part->size(); k-- > 0;) {
                if (ColView((*part)[k], 18, 26) != ss.PartnerKey) continue;
                const bool ter = MutStarts((*part)[k], "TER");
                part->insert(part->begin() + std::ptrdiff_t(ter ? k : k + 1), line);
                break;
            }
        }
    }

    // The residue's atoms.
    MutationResidue r;
    // The flags cover the atoms kept as plain points, where a missing one would look like (0, 0,
    // 0); the optional ones show their absence themselves.
    bool has[8] = {};  // N CA C O CB HA H CD
    bool TERExists = false;
    for (size_t k = 0; k < BeforeMutation.size(); ++k) {
        const std::string& l = BeforeMutation[k];
        if (!MutStarts(l, "ATOM")) {
            if (MutStarts(l, "TER")) TERExists = true;
            continue;
        }
        const std::string_view name = ColView(l, 13, 16);
        MutPoint* slot = nullptr;
        std::optional<MutPoint>* opt = nullptr;
        int flag = -1;
        // Glycine has no CB, so its 2HA fills the CB slot and its 1HA the HA slot; the later steps
        // then need few special cases.
        if (name == " CA ") slot = &r.CA, flag = 1;
        else if (name == " CB " || name == "2HA ") slot = &r.CB, flag = 4;
        else if (name == " HA " || name == "1HA ") slot = &r.HA, flag = 5;
        else if (name == " N  ") slot = &r.N, flag = 0;
        else if (name == " C  ") slot = &r.C, flag = 2;
        else if (name == " O  ") slot = &r.O, flag = 3;
        else if (name == " H  ") slot = &r.H, flag = 6;
        else if (name == " OXT") opt = &r.OXT;
        else if (name == " HXT") opt = &r.HXT;
        else if (name == "1H  ") opt = &r.H1;
        else if (name == "2H  ") opt = &r.H2;
        else if (name == "3H  ") opt = &r.H3;
        else if (name == " CD " && orig == "P") slot = &r.ProCD, flag = 7;
        // This is where the old side chain disappears: names beyond those above are not taken over
        // into `r`.
        if (!slot && !opt) continue;
        const auto p = MutCoordinates(l);
        if (!p) return refuse("A coordinate of \"" + std::string(name) + "\" in " + req.Key + " is not a number.");
        if (slot) *slot = *p, has[flag] = true;
        else *opt = *p;
    }
    const auto lacks = [&](const char* atom) {
        return refuse("The residue " + req.Key + " has no atom \"" + atom + "\": nothing is saved.");
    };
    // A missing alpha hydrogen has a stop of its own because Button2Click shows its message
    // without logging a failure, unlike a refusal.
    if (!has[5]) {
        out.Stop = MutationStop::NoAlphaHydrogen;
        out.Message = kMutNoAlphaH;
        return out;
    }
    const char* names[] = {" N  ", " CA ", " C  ", " O  ", orig == "G" ? "2HA " : " CB "};
    // The order of `names` follows the first five flags of `has`, so the message names the atom
    // that is really absent.
    for (int k = 0; k < 5; ++k)
        if (!has[k]) return lacks(names[k]);
    // A proline needs CD because the new hydrogen on N is derived from it. Other residues need
    // either the plain H or the 1H of a chain start.
    if (orig == "P" && !has[7]) return lacks(" CD ");
    if (orig != "P" && !r.H1 && !has[6]) return lacks(" H  ");
    // CD is drawn towards N to 0.67 of its distance, so 1.47 Angstrom becomes about 0.98, and the
    // point then serves as a hydrogen.
    if (orig == "P")
        r.ProCD = {r.N.x + 0.67 * (r.ProCD.x - r.N.x), r.N.y + 0.67 * (r.ProCD.y - r.N.y),
                   r.N.z + 0.67 * (r.ProCD.z - r.N.z)};
    // This must come before the frame is computed, as the bond length and the direction to CB are
    // read from it.
    if (orig == "G") r.CB = CalcAngles4GLY(r.CA, r.CB);
    MutationFrame frame = CalcThetaOmegaPhi(r.CA, r.CB, r.HA);
    // The requested turn is in degrees and the frame in radians: 90 adds about 1.571. It spins the
    // new side chain about the CA-CB bond.
    frame.Omega += double(req.RotNANB) / 180.0 * std::numbers::pi;
    // The six characters are a blank, the chain and the number. A short key gives six blanks,
    // which keeps the columns in place.
    const std::string keyTail = req.Key.size() >= 9 ? req.Key.substr(3, 6) : std::string(6, ' ');
    // For the key "GLY A  42" and the target ALA this is " ALA A  42    ", the 14 characters of
    // columns 17-30.
    const std::string TL = " " + req.To + keyTail + "    ";
    if (const SideChainTemplate* t = FindSideChainTemplate(req.To))
        out.AfterMutation = BuildResidue(*t, r, frame, orig, TL, req.Boxes);

    // The numbered text.
    size_t numbered = out.AfterMutation.size() + (TERExists ? 1 : 0);
    for (const StringList* part : {&PDBPart1, &PDBPart2})
        for (const std::string& l : *part) numbered += MutNumbered(l) ? 1 : 0;
    if (numbered > kMutMaxSerial)
        return refuse(IntToStr(int64_t(numbered)) +
                      " atom and TER records would be numbered; the five columns of a PDB serial hold 99999.");
    StringList& text = out.Lines;
    text.reserve(REM.size() + SS.size() + PDBPart1.size() + PDBPart2.size() + out.AfterMutation.size() + 64);
    for (const std::string& l : REM) text.push_back(l);
    for (const std::string& l : SS) text.push_back(l);
    // One counter runs through the first part, the new residue, its TER and the second part, so
    // the serials are consecutive and the order of these loops decides them.
    int n = 0;
    for (const std::string& l : PDBPart1) text.push_back(MutNumbered(l) ? MutRenumber(l, ++n) : l);
    for (const std::string& l : out.AfterMutation) text.push_back("ATOM  " + FormatInt(++n, 5) + l);
    // The TER inside the residue was left behind with the old atoms, so it is written anew with
    // the target's name in columns 18-20.
    if (TERExists) text.push_back("TER   " + FormatInt(++n, 5) + "      " + req.To + keyTail);
    for (const std::string& l : PDBPart2) text.push_back(MutNumbered(l) ? MutRenumber(l, ++n) : l);

    // CONECT records in the new numbers: an atom is found by its chain,
    // residue number and printed coordinates (columns 21-54), so the old side
    // chain drops out of every record.
    std::unordered_map<std::string_view, size_t> bySerial;
    // The keys are the raw five columns, blanks included, and the CONECT fields below are looked
    // up just as raw.
    bySerial.reserve(WholePDB.size());
    for (size_t i = 0; i < WholePDB.size(); ++i)
        if (MutStarts(WholePDB[i], "ATOM") || MutStarts(WholePDB[i], "HETATM"))
            bySerial.emplace(ColView(WholePDB[i], 7, 11), i);
    // The keys view strings inside `text`, so nothing may be added to it during the lookups; new
    // CONECT lines therefore gather in `conect` and are appended afterwards.
    std::unordered_map<std::string_view, size_t> byBody;
    byBody.reserve(text.size());
    for (size_t k = 0; k < text.size(); ++k)
        if (MutStarts(text[k], "ATOM") || MutStarts(text[k], "HETATM")) byBody.emplace(ColView(text[k], 21, 54), k);
    StringList conect;
    for (const std::string& l : WholePDB) {
        if (!MutStarts(l, "CONECT")) continue;
        // Whole five-column fields are counted, so a line of 26 characters has 4 and a shorter
        // remainder is ignored.
        const size_t fields = l.size() < 6 ? 0 : (l.size() - 6) / 5;
        std::string numbers;
        for (size_t f = 0; f < fields; ++f) {
            const std::string_view field = std::string_view(l).substr(6 + 5 * f, 5);
            const std::string_view serial = TrimView(field);
            // The serials of the chosen SG and its partner are left out of every record, so the
            // broken bond does not come back. When no SG was found, the empty serial makes this
            // skip blank fields too.
            if (serial == ss.SGSerial || (!ss.PartnerSerial.empty() && serial == ss.PartnerSerial)) continue;
            const auto in = bySerial.find(field);
            if (in == bySerial.end()) continue;
            // This goes from the old serial to the old line, from its position columns to the new
            // line, and from there to the new serial. Backbone atoms match because they are
            // printed again at the same coordinates.
            const auto o = byBody.find(ColView(WholePDB[in->second], 21, 54));
            if (o == byBody.end()) continue;
            numbers += ColView(text[o->second], 7, 11);
        }
        // Each serial takes five characters, so fewer than 10 means no pair of atoms is left to
        // connect.
        if (numbers.size() >= 10) conect.push_back("CONECT" + numbers);
    }
    for (std::string& c : conect) text.push_back(std::move(c));
    text.push_back("END");
    out.Stop = MutationStop::Done;
    return out;
}

// ---- the window's state ----------------------------------------------------------------

bool LoadPDB4PointMutation(Session& s, MutationForm& f) {
    // The form's fields are assigned after all checks have passed; a return of false leaves it as
    // the caller prepared it.
    PdbFileTool tool{kMutToolName, {}, {}};
    const std::optional<StringList> read = tool.AskInput(s);
    if (!read) return false;
    const StringList& lines = *read;
    if (std::none_of(lines.begin(), lines.end(), [](const std::string& l) { return MutStarts(l, "ATOM  "); })) {
        s.log.Add("*** No ATOM Record ***");
        return false;
    }
    if (MutModelCount(lines) > 1) {
        s.prompt().Message(kMutManyModels);
        s.log.Add("### More than one MODEL: use \"Extract MODEL\" first.###");
        return false;
    }
    // The checks below clear `ok` instead of returning, so the user hears of each kind of problem
    // in one attempt.
    bool ok = true;
    for (const std::string& l : lines)
        if (MutStarts(l, "ATOM  ") && l.size() >= 17 && l[16] != ' ') {
            s.prompt().Message(
                "There exist Atom Variants (Alternate Locations),\r\nwhich should be deleted before adding hydrogen "
                "atoms.\r\n     (See column 17 in ATOM record of PDB.)\r\n\r\nTo delete them, use \"Delete Alternate "
                "Location...\" in FMO menu.");
            ok = false;
            break;
        }
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view name = TrimView(ColView(lines[i], 13, 16));
        // MakeMutation looks for names with the digit in front, such as 1HA and 2HA, so a file
        // with the digit behind is turned away before it can fail there.
        if (name != "HA2" && name != "HB2" && name != "HG21") continue;
        s.prompt().Message(
            "Name field of ATOM record is not acceptable.\r\nTo convert them, use \"PDB Atom Name Field Converter\" in "
            "FMO menu.");
        s.log.Add("### Name field of ATOM record is not acceptable.###");
        s.log.Add("Line " + IntToStr(int64_t(i + 1)) + " : " + std::string(name));
        ok = false;
        break;
    }
    // Columns 14-16 leave out the leading character, so both " HA " and "1HA " count. One in the
    // whole file is enough here; MakeMutation checks the chosen residue itself.
    if (std::none_of(lines.begin(), lines.end(), [](const std::string& l) { return ColView(l, 14, 16) == "HA "; })) {
        s.prompt().Message(kMutNoAlphaH);
        ok = false;
    }
    if (!ok) return false;
    f.WholePDB = lines;
    f.ResList.clear();
    for (const std::string& l : lines) {
        if (!MutStarts(l, "ATOM")) continue;
        std::string key = Col(l, 18, 26);
        // Only neighbouring repeats are merged, so a residue whose atoms stand apart is listed
        // again. MakeMutation refuses such a one if another residue's atoms lie between.
        if (f.ResList.empty() || f.ResList.back() != key) f.ResList.push_back(std::move(key));
    }
    // The list cannot be empty here, because a text without an ATOM line was turned away above.
    f.Mutate = f.ResList.front();
    const fs::path in{tool.InputPath};
    f.InputPath = tool.InputPath;
    f.basename = in.stem().string();
    f.Dir = in.parent_path().string();
    f.orig = Conv3to1(f.Mutate.substr(0, 3));
    // With the file "model.pdb" and the residue "GLY A  42" the proposed name is "model_G42A".
    f.Edit1 = f.basename + "_" + f.orig + Trim(ColView(f.Mutate, 6, 9)) + "A";
    f.isAcceptable = true;
    return true;
}

// The menu item stays disabled while the window is open, and FormClose enables it again, once,
// guarded by Closed.
void MutationForm::Open(Session& s) { s.Menu.SetEnabled("PointMutation1", false); }

void MutationForm::FormClose(Session& s) {
    if (Closed) return;
    Closed = true;
    s.Menu.SetEnabled("PointMutation1", true);
}

void MutationForm::Button1Click(Session& s) {
    Button1Enabled = false;
    // The old state is cleared first, so a canceled or failed load cannot leave the residue list
    // of the previous file on show.
    isAcceptable = false;
    ResList.clear();
    Mutate.clear();
    try {
        LoadPDB4PointMutation(s, *this);
    } catch (const std::exception& e) {
        s.log.Add(std::string("*** ") + kMutToolName + " failed: " + e.what());
        isAcceptable = false;
    }
    Button1Enabled = true;
    // The second button and the lists follow the outcome, while the load button comes back in
    // either case for another try.
    Button2Enabled = ListsEnabled = isAcceptable;
    if (isAcceptable) {
        TL = " " + To + Col(Mutate, 4, 9) + "    ";
    } else {
        ResList.clear();
        Mutate.clear();
        TL.clear();
    }
}

void MutationForm::ComboBoxChange() {
    // Everything derived from the two choices is recomputed together: with "GLY A  42" and the
    // target TRP, the name ends in "_G42W".
    orig = Conv3to1(Mutate.substr(0, std::min<size_t>(3, Mutate.size())));
    mut = Conv3to1(To);
    TL = " " + To + Col(Mutate, 4, 9) + "    ";
    Button2Enabled = true;
    Edit1 = basename + "_" + orig + Trim(ColView(Mutate, 6, 9)) + mut;
}

void MutationForm::ScrollBar1Change(int position) {
    // The position is clamped before it is stored, so the number shown and the angle used by
    // MakeMutation agree.
    RotNANB = std::clamp(position, -180, 180);
    Edit2 = IntToStr(RotNANB);
}

void MutationForm::Button2Click(Session& s) {
    // Both buttons are disabled during the run, so it cannot be started again while its dialogs
    // are open; they are enabled again after the catch, hence also after an exception.
    Button1Enabled = Button2Enabled = false;
    PdbFileTool tool{kMutToolName, {}, {}};
    try {
        MutationRequest req{Mutate, To, RotNANB, Boxes};
        const MutationOutcome o = MakeMutation(WholePDB, req);
        // In verbose mode the intermediate parts are written out, also for a missing alpha
        // hydrogen, where the new residue is still empty.
        if (o.Stop != MutationStop::Refused && s.Verbose()) {
            const fs::path folder = s.AppFolder / "Work";
            std::error_code ec;
            fs::create_directories(folder, ec);
            const std::pair<const char*, const StringList*> dumps[] = {
                {"PDBPart1.txt", &o.PDBPart1}, {"AfterMutation.txt", &o.AfterMutation}, {"PDBPart2.txt", &o.PDBPart2}};
            // A dump that cannot be written is logged and the run goes on. An error from creating
            // the folder is not reported by itself but shows up here.
            for (const auto& [name, list] : dumps)
                if (!WriteWholeFileAtomic(folder / name, JoinLines(*list, "\r\n")))
                    tool.Fail(s.log, "cannot write " + (folder / name).string());
        }
        if (o.Stop == MutationStop::NoAlphaHydrogen) {
            s.prompt().Message(o.Message);
        } else if (o.Stop == MutationStop::Refused) {
            s.prompt().Message(o.Message);
            tool.Fail(s.log, o.Message);
        } else {
            const std::string proposed = (fs::path(Dir) / (Edit1 + ".pdb")).string();
            const std::string name = s.prompt().SaveFileName(kPdbToolSaveTitle, kPdbToolSaveFilter, proposed, "pdb");
            std::error_code ec;
            // An empty name means the dialog was canceled. An existing file is replaced only after
            // a Yes.
            if (name.empty()) {
                s.log.Add("Canceled.");
            } else if (fs::exists(name, ec) &&
                       s.prompt().Ask(fs::path(name).filename().string() + " already exists. Overwrite?") !=
                           Answer::Yes) {
                s.log.Add("*** Point Mutation : Canceled");
            } else if (tool.Write(s, name, o.Lines)) {
                // LastOutput changes only after a successful write, so a cancel or a failed write
                // leaves the previous result in place.
                LastOutput = name;
                s.log.Add("*** Point Mutation : Done");
            }
        }
    } catch (const std::exception& e) {
        tool.Fail(s.log, e.what());
    }
    Button1Enabled = Button2Enabled = true;
}

}  // namespace vx
