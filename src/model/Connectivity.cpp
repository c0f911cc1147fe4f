#include "model/Connectivity.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "session/Session.h"
#include "common/ParallelSlabs.h"
#include "model/DistanceBonds.h"
#include "model/Extraction.h"
#include "model/Rebuild.h"
#include "model/ResidueTemplates.h"
#include "common/Units.h"

namespace vx {

namespace {

bool IsBlankChar(char c) { return static_cast<unsigned char>(c) <= ' '; }

bool IsBlankField(std::string_view f) {
    for (char c : f)
        if (c != ' ') return false;
    return true;
}

bool IsConectLine(std::string_view line) { return line.size() >= 6 && line.substr(0, 6) == "CONECT"; }

// Appends "%5d" of v.
void AppendField(std::string& out, int v) {
    char buf[16];
    char* const end = buf + sizeof buf;
    char* p = end;
    const bool neg = v < 0;
    int64_t u = neg ? -int64_t(v) : int64_t(v);
    do {
        *--p = char('0' + u % 10);
        u /= 10;
    } while (u > 0);
    if (neg) *--p = '-';
    while (end - p < 5) *--p = ' ';
    out.append(p, size_t(end - p));
}

// Atom numbers that some atom carries as its serial (1..MaxAtmNum).
std::vector<char> AtomNumberSet(const Molecule& m) {
    std::vector<char> is(size_t(std::max(m.MaxAtmNum, 0)) + 1, 0);
    const size_t n = std::min(size_t(std::max(m.MaxAtmNum, 0)), m.AtomSerial.size());
    for (size_t i = 0; i < n; ++i) {
        const int v = m.AtomSerial[i];
        if (v >= 1 && v <= m.MaxAtmNum) is[size_t(v)] = 1;
    }
    return is;
}

bool IsAtomNumber(const std::vector<char>& is, int v) { return v >= 1 && size_t(v) < is.size() && is[size_t(v)]; }

// Upper-case key of columns 7-11 for the text order of CONECT lines; missing
// characters sort first, as a shorter text does.
uint64_t SerialKey(std::string_view line) {
    uint64_t k = 0;
    for (size_t c = 6; c < 11; ++c) {
        unsigned char ch = c < line.size() ? static_cast<unsigned char>(line[c]) : 0;
        if (ch >= 'a' && ch <= 'z') ch = static_cast<unsigned char>(ch - 'a' + 'A');
        k = (k << 9) | (c < line.size() ? uint64_t(ch) + 1 : 0);
    }
    return k;
}

// The number of a five-column field in the form "%5d" gives 0..99999 (blanks,
// then digits without a leading zero); -1 for any other text.
int PlainField(std::string_view f) {
    if (f.size() != 5) return -1;
    size_t c = 0;
    while (c < 4 && f[c] == ' ') ++c;
    if (c < 4 && f[c] == '0') return -1;
    int v = 0;
    for (; c < 5; ++c) {
        if (f[c] < '0' || f[c] > '9') return -1;
        v = v * 10 + (f[c] - '0');
    }
    return v;
}

// True when the line already is what the regular form makes of it: full
// five-column partner fields, each a positive number written as "%5d",
// strictly ascending (so sorted, without repeats and without 0).
bool IsRegularConectLine(std::string_view line) {
    if (line.size() < 11 || (line.size() - 11) % 5 != 0) return false;
    int previous = 0;
    for (size_t c = 11; c < line.size(); c += 5) {
        const int v = PlainField(line.substr(c, 5));
        if (v <= previous) return false;
        previous = v;
    }
    return true;
}

}  // namespace

std::optional<int> ParseConectField(std::string_view f) {
    size_t b = 0, e = f.size();
    while (b < e && IsBlankChar(f[b])) ++b;
    while (e > b && IsBlankChar(f[e - 1])) --e;
    if (b == e) return 0;
    bool neg = false;
    if (f[b] == '-' || f[b] == '+') {
        neg = f[b] == '-';
        ++b;
    }
    if (b == e) return std::nullopt;
    int64_t v = 0;
    for (; b < e; ++b) {
        if (f[b] < '0' || f[b] > '9') return std::nullopt;
        v = v * 10 + (f[b] - '0');
        if (v > INT_MAX) return std::nullopt;
    }
    return int(neg ? -v : v);
}

namespace {

// ParseConectField; a field in the "%5d" form is read directly.
std::optional<int> ReadConectField(std::string_view f) {
    const int v = PlainField(f);
    return v >= 0 ? std::optional<int>(v) : ParseConectField(f);
}

// The stable order of n items by their numbers (number(i) of item i, all in
// lo..hi) through a counting sort; the items of one number are then put in
// order by `tieLess` (stably).
template <class Number, class TieLess>
std::vector<size_t> CountingOrder(size_t n, int64_t lo, int64_t hi, Number number, TieLess tieLess) {
    std::vector<size_t> start(size_t(hi - lo) + 2, 0);
    for (size_t i = 0; i < n; ++i) ++start[size_t(number(i) - lo) + 1];
    for (size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
    std::vector<size_t> order(n);
    {
        std::vector<size_t> fill(start.begin(), start.end() - 1);
        for (size_t i = 0; i < n; ++i) order[fill[size_t(number(i) - lo)]++] = i;
    }
    for (size_t c = 0; c + 1 < start.size(); ++c) {
        const auto b = order.begin() + ptrdiff_t(start[c]), e = order.begin() + ptrdiff_t(start[c + 1]);
        if (e - b > 16) {
            std::stable_sort(b, e, tieLess);
            continue;
        }
        // A few items (the usual case): an insertion sort, stable and without
        // a buffer.
        for (auto i = b + 1; i < e; ++i) {
            const size_t item = *i;
            auto j = i;
            for (; j > b && tieLess(item, *(j - 1)); --j) *j = *(j - 1);
            *j = item;
        }
    }
    return order;
}

// True when a counting sort over lo..hi suits n items: the numbers lie in a
// narrow range (the usual case for atom numbers).
bool NarrowRange(size_t n, int64_t lo, int64_t hi) { return n > 0 && uint64_t(hi - lo) <= 4 * uint64_t(n) + 1024; }

// The order of n one-partner CONECT lines (lineAt(i) the i-th) by atom, then
// partner; lines of equal numbers keep their order.
template <class LineAt>
std::vector<size_t> OrderBySerialAndPartner(size_t n, LineAt lineAt) {
    struct Key {
        int64_t serial, partner;
    };
    std::vector<Key> keys(n);
    int64_t lo = 0, hi = 0;
    for (size_t i = 0; i < n; ++i) {
        const std::string& l = lineAt(i);
        keys[i] = {ParseConectField(ColView(l, 7, 11)).value_or(0), ParseConectField(ColView(l, 12, 16)).value_or(0)};
        if (i == 0 || keys[i].serial < lo) lo = keys[i].serial;
        if (i == 0 || keys[i].serial > hi) hi = keys[i].serial;
    }
    const auto byPartner = [&](size_t a, size_t b) { return keys[a].partner < keys[b].partner; };
    if (NarrowRange(n, lo, hi))
        return CountingOrder(n, lo, hi, [&](size_t i) { return keys[i].serial; }, byPartner);
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return keys[a].serial != keys[b].serial ? keys[a].serial < keys[b].serial : byPartner(a, b);
    });
    return order;
}

// The number in columns 7-11 when they are in the "%5d" form (see
// PlainField); -1 otherwise. Among such lines the text order of the field is
// the order of the numbers.
int PlainSerial(std::string_view line) { return line.size() < 11 ? -1 : PlainField(line.substr(6, 5)); }

}  // namespace

void SortConectBySerialAndPartner(StringList& lines) {
    const auto order = OrderBySerialAndPartner(lines.size(), [&](size_t i) -> const std::string& { return lines[i]; });
    StringList out;
    out.reserve(lines.size());
    for (size_t k : order) out.push_back(std::move(lines[k]));
    lines = std::move(out);
}

void SortConectAsText(StringList& lines) {
    bool allConect = true;
    for (const auto& l : lines)
        if (!IsConectLine(l)) {
            allConect = false;
            break;
        }
    if (!allConect) {
        SortAsText(lines);
        return;
    }
    // Every line starts with "CONECT": the text order is that of columns 7-11
    // first, the rest of the line breaking ties. Serial fields in the "%5d"
    // form (the usual case) are compared as their numbers, others by text
    // keys. Lines already in order stay as they are (a stable sort keeps them).
    const size_t n = lines.size();
    const auto tieLess = [&](size_t a, size_t b) { return CompareText(lines[a], lines[b]) < 0; };
    std::vector<int> serial(n);
    int64_t lo = 0, hi = 0;
    bool plain = true;
    for (size_t i = 0; i < n && plain; ++i) {
        serial[i] = PlainSerial(lines[i]);
        plain = serial[i] >= 0;
        if (i == 0 || serial[i] < lo) lo = serial[i];
        if (i == 0 || serial[i] > hi) hi = serial[i];
    }
    std::vector<uint64_t> keys;
    if (!plain) {
        keys.resize(n);
        for (size_t i = 0; i < n; ++i) keys[i] = SerialKey(lines[i]);
    }
    const auto key = [&](size_t i) { return plain ? uint64_t(serial[i]) : keys[i]; };
    bool ordered = true;
    for (size_t i = 1; i < n && ordered; ++i) {
        if (key(i - 1) != key(i)) ordered = key(i - 1) < key(i);
        else ordered = !tieLess(i, i - 1);
    }
    if (ordered) return;
    std::vector<size_t> order;
    if (plain && NarrowRange(n, lo, hi)) {
        order = CountingOrder(n, lo, hi, [&](size_t i) { return serial[i]; }, tieLess);
    } else {
        order.resize(n);
        for (size_t i = 0; i < n; ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return key(a) != key(b) ? key(a) < key(b) : tieLess(a, b); });
    }
    StringList out;
    out.reserve(n);
    for (size_t k : order) out.push_back(std::move(lines[k]));
    lines = std::move(out);
}

std::string GatheredConectLine(std::string_view line) {
    bool blankField = false;
    for (int c = 17; c <= 52 && !blankField; c += 5) blankField = ColView(line, c, c + 4) == "     ";
    // A line without a blank field is its own gathered form.
    if (!blankField) return std::string(line.substr(0, 56));
    std::string out;
    out.reserve(line.size());
    out += ColView(line, 1, 16);
    for (int c = 17; c <= 52; c += 5) {
        const auto f = ColView(line, c, c + 4);
        if (f != "     ") out += f;
    }
    return out;
}

std::string ConectPairLine(int a, int b) {
    std::string line;
    line.reserve(16);
    line += "CONECT";
    AppendField(line, a);
    AppendField(line, b);
    return line;
}

namespace {

// Partners by atom of bonds given as pairs (a counting sort over the atom
// numbers), each atom's ascending: the partners of atom lo + k are
// partner[start[k]] .. partner[start[k + 1] - 1]. Empty rows when there are
// no pairs.
struct HandedRows {
    int lo = 0;
    std::vector<int> start, partner;
};

HandedRows RowsOfHandedPairs(const std::vector<std::pair<int, int>>& handed) {
    HandedRows r;
    int lo = 0, hi = -1;
    for (const auto& [a, b] : handed) {
        if (hi < lo) lo = hi = a;
        lo = std::min({lo, a, b});
        hi = std::max({hi, a, b});
    }
    if (hi < lo) return r;
    r.lo = lo;
    r.start.assign(size_t(hi - lo) + 2, 0);
    for (const auto& [a, b] : handed) {
        ++r.start[size_t(a - lo) + 1];
        ++r.start[size_t(b - lo) + 1];
    }
    for (size_t k = 1; k < r.start.size(); ++k) r.start[k] += r.start[k - 1];
    r.partner.resize(size_t(r.start.back()));
    std::vector<int> fill(r.start.begin(), r.start.end() - 1);
    for (const auto& [a, b] : handed) {
        r.partner[size_t(fill[size_t(a - lo)]++)] = b;
        r.partner[size_t(fill[size_t(b - lo)]++)] = a;
    }
    for (size_t k = 0; k + 1 < r.start.size(); ++k)
        std::sort(r.partner.begin() + r.start[k], r.partner.begin() + r.start[k + 1]);
    return r;
}

// "CONECT", the atom and up to `limit` partners of each atom of the rows, in
// atom order; an atom of more partners gets further lines.
void AppendRowLines(const HandedRows& r, size_t limit, StringList& out) {
    if (r.start.empty()) return;
    size_t count = 0;
    for (size_t k = 0; k + 1 < r.start.size(); ++k) count += (size_t(r.start[k + 1] - r.start[k]) + limit - 1) / limit;
    out.reserve(out.size() + count);
    for (size_t k = 0; k + 1 < r.start.size(); ++k) {
        const auto b = r.partner.begin() + r.start[k], e = r.partner.begin() + r.start[k + 1];
        for (auto it = b; it < e; it += std::min<ptrdiff_t>(ptrdiff_t(limit), e - it)) {
            const auto end = it + std::min<ptrdiff_t>(ptrdiff_t(limit), e - it);
            std::string line;
            line.reserve(11 + 5 * size_t(end - it));
            line += "CONECT";
            AppendField(line, r.lo + int(k));
            for (auto p = it; p < end; ++p) AppendField(line, *p);
            out.push_back(std::move(line));
        }
    }
}

// The merged lines of one-partner lines given as numbers (atom, partner),
// in their order: as the text of those lines is gathered, sorted by atom
// and partner, then up to eight partners of one atom a line. (Lines of
// equal numbers are equal texts: their order does not show.)
void MergeHandedPairs(const std::vector<std::pair<int, int>>& handed, StringList& merged) {
    AppendRowLines(RowsOfHandedPairs(handed), 8, merged);
}

// The atoms of the handed rows (HandedRowStart).
size_t HandedRowAtoms(const Molecule& m) { return m.HandedRowStart.empty() ? 0 : m.HandedRowStart.size() - 1; }

// The most partners of an atom of the handed rows.
int WidestHandedRow(const Molecule& m) {
    int widest = 0;
    for (size_t i = 0; i < HandedRowAtoms(m); ++i)
        widest = std::max(widest, m.HandedRowStart[i + 1] - m.HandedRowStart[i]);
    return widest;
}

// Gives `line` storage for `size` characters, a spare line's where one is
// left (its text stays until the line is written). Called on the rebuild's
// own thread, so that the slabs that then write the line never allocate.
void TakeStorage(StringList& spare, std::string& line, size_t size) {
    if (!spare.empty()) {
        line = std::move(spare.back());
        spare.pop_back();
    }
    line.reserve(size);
}

// Appends the line of each atom with partners in the handed rows, "CONECT",
// the atom and its partners, in atom order. Slabs of atoms format their own
// lines in place.
void AppendHandedRowLines(Molecule& m, int threads, StringList& out) {
    const std::vector<int>& start = m.HandedRowStart;
    const std::vector<int>& partner = m.HandedRowPartners;
    const size_t n = HandedRowAtoms(m);
    // lineOf[i]: the lines of the atoms before index i.
    std::vector<size_t> lineOf(n + 1, 0);
    for (size_t i = 0; i < n; ++i) lineOf[i + 1] = lineOf[i] + (start[i + 1] > start[i]);
    const size_t first = out.size();
    out.resize(first + lineOf[n]);
    // Storage for each line is had here, so that the threads below only
    // write (what they allocated would stay in pools of their own). Spare
    // lines are taken from the back, so the lines are given theirs from the
    // last back: spare CONECT lines written in atom order then serve lines
    // of the same atoms.
    for (size_t i = n; i-- > 0;)
        if (start[i + 1] > start[i])
            TakeStorage(m.SpareLines, out[first + lineOf[i]], 11 + 5 * size_t(start[i + 1] - start[i]));
    ForEachSlab(int(n), RebuildSlabs(threads, n), [&](int b, int e) {
        for (int i = b; i < e; ++i) {
            const int pb = start[size_t(i)], pe = start[size_t(i) + 1];
            if (pb == pe) continue;
            std::string& line = out[first + lineOf[size_t(i)]];
            line.clear();
            line += "CONECT";
            AppendField(line, i + 1);
            for (int k = pb; k < pe; ++k) AppendField(line, partner[size_t(k)]);
        }
    });
}

}  // namespace

int RebuildSlabs(int threads, size_t items) {
    // A slab of fewer items costs more in waking its worker than it saves.
    constexpr size_t kItemsPerSlab = 8192;
    if (threads > 0) return threads;
    // One more worker per that many items, so that one item more never turns
    // one thread into many.
    return int(std::clamp<size_t>(items / kItemsPerSlab, 1, size_t(DefaultWorkerCount())));
}

void WriteHandedConectPairs(Molecule& m, int threads) {
    if (!m.HandedConectPairs.empty()) {
        m.AtomRecordList.reserve(m.AtomRecordList.size() + 2 * m.HandedConectPairs.size());
        for (const auto& [a, b] : m.HandedConectPairs) {
            m.AtomRecordList.push_back(ConectPairLine(a, b));
            m.AtomRecordList.push_back(ConectPairLine(b, a));
        }
        std::vector<std::pair<int, int>>().swap(m.HandedConectPairs);
    }
    if (m.HandedRowsOfPairs) {
        // The rows were those pairs: their lines are written.
        m.HandedRowsOfPairs = false;
        m.HandedRowLinesKept = 0;
        std::vector<int>().swap(m.HandedRowStart);
        std::vector<int>().swap(m.HandedRowPartners);
    } else if (m.HandedRowLinesKept > 0) {
        // Phase 3 wrote these very lines into ConectStrings: copied, not
        // written again (the rows may be gone by now).
        const size_t kept = std::min(m.HandedRowLinesKept, m.ConectStrings.size());
        StringList& out = m.AtomRecordList;
        const size_t first = out.size();
        out.resize(first + kept);
        for (size_t i = 0; i < kept; ++i) TakeStorage(m.SpareLines, out[first + i], m.ConectStrings[i].size());
        ForEachSlab(int(kept), RebuildSlabs(threads, kept), [&](int b, int e) {
            for (int i = b; i < e; ++i) out[first + size_t(i)] = m.ConectStrings[size_t(i)];
        });
        m.HandedRowLinesKept = 0;
        std::vector<int>().swap(m.HandedRowStart);
        std::vector<int>().swap(m.HandedRowPartners);
    } else if (!m.HandedRowStart.empty()) {
        AppendHandedRowLines(m, threads, m.AtomRecordList);
        std::vector<int>().swap(m.HandedRowStart);
        std::vector<int>().swap(m.HandedRowPartners);
    }
    ReleaseLines(m.SpareLines);
}

void GatherRegularCONECT(Session& s) {
    Molecule& m = s.Mol;
    m.MergedConectList.clear();
    m.EditConectList.clear();
    m.HandedRowLinesKept = 0;
    // Refilled at the end; until then its lines would only sit beside the
    // lists below.
    ReleaseLines(m.ConectStrings);

    std::vector<const std::string*> conect;
    bool hasConect = false;
    const auto gather = [&] {
        conect.clear();
        hasConect = false;
        for (const auto& line : m.AtomRecordList) {
            if (!IsConectLine(line)) continue;
            conect.push_back(&line);
            if (!IsBlankField(ColView(line, 17, 21))) hasConect = true;
        }
    };
    gather();
    const auto templateLine = [](const std::string& l) { return ColView(l, 7, 11) != "    0"; };
    const bool templates = std::any_of(m.ConectRecordList.begin(), m.ConectRecordList.end(), templateLine);
    // Handed rows alone, one per atom of the model, of at most eight
    // partners: their lines are what the merge would make of them, in its
    // order. Otherwise they are written now and read with the rest, as are
    // handed pairs beside CONECT text.
    const bool rowsAlone = !m.HandedRowStart.empty() && conect.empty() && !templates &&
                           HandedRowAtoms(m) == size_t(std::max(m.MaxAtmNum, 0)) && WidestHandedRow(m) <= 8;
    if (m.HandedRowsOfPairs && !rowsAlone) {
        // Rows made of the handed pairs: the pairs are read instead.
        m.HandedRowsOfPairs = false;
        std::vector<int>().swap(m.HandedRowStart);
        std::vector<int>().swap(m.HandedRowPartners);
    }
    if ((!conect.empty() && !m.HandedConectPairs.empty()) || (!m.HandedRowStart.empty() && !rowsAlone)) {
        WriteHandedConectPairs(m, s.Rebuild.Threads);
        gather();
    }

    // The merged list becomes ConectStrings (one entry per atom): room for
    // that from the start.
    m.MergedConectList.reserve(size_t(std::max(m.MaxAtmNum, 0)));
    if (rowsAlone) {
        AppendHandedRowLines(m, s.Rebuild.Threads, m.MergedConectList);
    } else if (!m.HandedConectPairs.empty()) {
        MergeHandedPairs(m.HandedConectPairs, m.MergedConectList);
    } else if (hasConect) {
        // Several partners a line: keep the non-blank fields.
        m.MergedConectList.reserve(std::max(conect.size(), m.MergedConectList.capacity()));
        for (const std::string* l : conect) m.MergedConectList.push_back(GatheredConectLine(*l));
    } else {
        // One partner a line: order by atom and partner, then join the lines
        // of one atom, up to eight partners a line. (The lines are taken in
        // that order where they are, not copied.)
        const auto order =
            OrderBySerialAndPartner(conect.size(), [&](size_t i) -> const std::string& { return *conect[i]; });
        auto line = [&](size_t i) -> const std::string& { return *conect[order[i]]; };
        size_t i = 0;
        const size_t n = order.size();
        while (i < n) {
            const auto serial = ColView(line(i), 7, 11);
            std::string out;
            out.reserve(51);
            out += "CONECT";
            out += serial;
            out += ColView(line(i), 12, 16);
            size_t joined = 0;
            const size_t limit = std::min<size_t>(7, n - 1 - i);
            for (size_t k = 1; k <= limit; ++k)
                if (ColView(line(i + k), 7, 11) == serial) {
                    out += ColView(line(i + k), 12, 16);
                    ++joined;
                }
            m.MergedConectList.push_back(std::move(out));
            i += 1 + joined;
        }
    }

    const size_t cap = size_t(std::max(m.MaxAtmNum, 0));
    if (!templates) {
        // The merged lines alone (the list itself moves).
        m.EditConectList = std::move(m.MergedConectList);
    } else {
        m.EditConectList.reserve(std::max(m.ConectRecordList.size() + m.MergedConectList.size(), cap));
        for (const auto& l : m.ConectRecordList)
            if (templateLine(l)) {
                m.EditConectList.push_back(l);
                FitTemplateLine(m, s.Set, m.EditConectList.back());
            }
        // The merged lines are scratch from here: moved, not copied.
        for (auto& l : m.MergedConectList) m.EditConectList.push_back(std::move(l));
    }
    ReleaseLines(m.MergedConectList);
    if (rowsAlone) {
        // Already one line per atom in atom order, partners ascending
        // without repeats: the sort and the merge would keep every line.
        if (s.Verbose()) s.log.Add("making regular CONECT record...");
        m.RegularConectList.clear();
        if (s.Verbose()) s.log.Add("Phase 3: Done");
    } else {
        SortConectAsText(m.EditConectList);
        MakeRegularCONECT(s);
    }

    // One line per atom of the model; lines of serials that no atom carries
    // have no place in ConectStrings and are dropped with a warning.
    // The kept lines close up at the front of the list, which then becomes
    // ConectStrings in place.
    const auto isAtom = AtomNumberSet(m);
    StringList& lines = m.EditConectList;
    size_t j = 0;
    int unknown = 0, excess = 0;
    // The rows' lines, one per atom numbered 1..MaxAtmNum, all stay.
    size_t rowLines = 0;
    if (rowsAlone && std::all_of(isAtom.begin() + 1, isAtom.end(), [](char c) { return c != 0; }))
        j = rowLines = lines.size();
    for (size_t i = j; i < lines.size(); ++i) {
        std::string& l = lines[i];
        const auto own = ReadConectField(ColView(l, 7, 11));
        if (!own) throw InvalidFormatError("CONECT record with an invalid atom number: " + l);
        if (!IsAtomNumber(isAtom, *own)) {
            ++unknown;
            continue;
        }
        if (j >= cap) {
            ++excess;
            continue;
        }
        if (j != i) lines[j] = std::move(l);
        ++j;
    }
    lines.resize(j);
    lines.resize(cap);
    if (lines.capacity() > cap + cap / 4) lines.shrink_to_fit();
    // The regular lines now live in ConectStrings.
    m.ConectStrings = std::move(lines);
    m.HandedRowLinesKept = rowLines;
    ReleaseLines(m.EditConectList);
    if (unknown > 0)
        s.log.Add("Warning : " + IntToStr(unknown) + " CONECT record(s) of atoms that do not exist were ignored.");
    if (excess > 0)
        s.log.Add("Warning : more CONECT records than atoms; " + IntToStr(excess) + " record(s) were ignored.");
}

void MakeRegularCONECT(Session& s) {
    Molecule& m = s.Mol;
    if (s.Verbose()) s.log.Add("making regular CONECT record...");
    StringList& L = m.EditConectList;
    // One line per run of lines of one atom, written in place: the line of
    // the run starting at i goes to w <= i once the run has been read.
    size_t w = 0;
    std::vector<int> partners;
    bool stopped = false;
    size_t i = 0;
    while (i < L.size()) {
        const auto key = ColView(L[i], 7, 11);
        size_t j = i + 1;
        while (j < L.size() && ColView(L[j], 7, 11) == key) ++j;
        if (!stopped && j == i + 1 && IsRegularConectLine(L[i])) {
            if (w != i) L[w] = std::move(L[i]);
            ++w;
        } else if (!stopped) {
            // Every partner field of every line of the atom, sorted, without
            // repeats and without 0.
            partners.clear();
            bool ok = true;
            for (size_t r = i; r < j && ok; ++r) {
                const std::string& line = L[r];
                for (size_t c = 12; c < line.size(); c += 5) {
                    const auto v = ReadConectField(ColView(line, int(c), int(c) + 4));
                    if (!v) {
                        ok = false;
                        break;
                    }
                    if (*v != 0) partners.push_back(*v);
                }
            }
            if (ok) {
                std::sort(partners.begin(), partners.end());
                partners.erase(std::unique(partners.begin(), partners.end()), partners.end());
                std::string line;
                line.reserve(11 + 5 * partners.size());
                line += ColView(L[i], 1, 11);
                for (int p : partners) AppendField(line, p);
                L[w++] = std::move(line);
            } else {
                stopped = true;  // the rest stays as joined; phase 4 rejects it
            }
        }
        if (stopped) {
            std::string joined = L[i];
            for (size_t r = i + 1; r < j; ++r) joined += ColView(L[r], 12, 56);
            L[w++] = std::move(joined);
        }
        i = j;
    }
    L.resize(w);
    m.RegularConectList.clear();
    if (s.Verbose()) s.log.Add("Phase 3: Done");
}

void AssignChainAndStructureBonds(Session& s) {
    Molecule& m = s.Mol;
    const int N = std::max(m.MaxAtmNum, 0);
    if (m.BondList.size() < 2) m.BondList.resize(2);
    const auto& lo = m.BondList[0];
    const auto& hi = m.BondList[1];
    const int bc = std::max(0, std::min({m.BondCount, int(lo.size()), int(hi.size())}));

    // Chain ends: the last bond listed up to the atom before each TER record.
    const size_t nTer = std::min(m.TerSerial.size(), m.ChainEndBondIndex.size());
    for (size_t t = 0; t < nTer; ++t) {
        const int e = m.TerSerial[t] - 1;
        const auto it = std::upper_bound(lo.begin(), lo.begin() + bc, e);
        m.ChainEndBondIndex[t] = int(it - lo.begin()) - 1;
    }

    // Secondary structure: the last bond whose first end is the start serial,
    // and the last whose second end is the end serial.
    std::vector<int> lastFirst(size_t(N) + 1, -1), lastSecond(size_t(N) + 1, -1);
    for (int b = 0; b < bc; ++b) {
        const int a = lo[size_t(b)], c = hi[size_t(b)];
        if (a >= 1 && a <= N) lastFirst[size_t(a)] = b;
        if (c >= 1 && c <= N) lastSecond[size_t(c)] = b;
    }
    auto assign = [&](const std::vector<int>& startSerial, const std::vector<int>& endSerial,
                      std::vector<int>& startBond, std::vector<int>& endBond) {
        const size_t n = std::min(startSerial.size(), startBond.size());
        for (size_t h = 0; h < n; ++h) {
            const int v = startSerial[h];
            if (v >= 1 && v <= N && lastFirst[size_t(v)] >= 0) startBond[h] = lastFirst[size_t(v)];
        }
        const size_t ne = std::min(endSerial.size(), endBond.size());
        for (size_t h = 0; h < ne; ++h) {
            const int v = endSerial[h];
            if (v >= 1 && v <= N && lastSecond[size_t(v)] >= 0) endBond[h] = lastSecond[size_t(v)];
        }
    };
    assign(m.HelixStartSerial, m.HelixEndSerial, m.HelixStartBond, m.HelixEndBond);
    assign(m.SheetStartSerial, m.SheetEndSerial, m.SheetStartBond, m.SheetEndBond);
    assign(m.TurnStartSerial, m.TurnEndSerial, m.TurnStartBond, m.TurnEndBond);
}

void ParseRegularCONECT(Session& s) {
    Molecule& m = s.Mol;
    const int N = std::max(m.MaxAtmNum, 0);
    if (s.Verbose()) s.log.Add("parsing regular CONECT record...");
    if (m.ConectStrings.size() > 10000) {
        s.log.Add("There are more than 10000 bonds in the molecule.");
        s.log.Add("Now I'm parsing the connectivity. Please wait. ");
    }

    // ---- the listed pairs, both directions --------------------------------------
    const auto isAtom = AtomNumberSet(m);
    std::vector<char> hasLine(size_t(N) + 1, 0);
    // Calls pair(own, partner) for every listed pair of atoms, in line and
    // field order; a field that is not a number stops the phase.
    // Handed rows still held are what phase 3 made ConectStrings of (one
    // line per atom of the rows, all of them atoms): their numbers are taken
    // from the rows rather than read back from the lines.
    const bool fromRows = HandedRowAtoms(m) == size_t(N) && N > 0;
    auto eachPair = [&](auto&& pair) {
        int unknown = 0;
        if (fromRows) {
            const std::vector<int>& rs = m.HandedRowStart;
            const std::vector<int>& rp = m.HandedRowPartners;
            for (int own = 1; own <= N; ++own) {
                const int b = rs[size_t(own) - 1], e = rs[size_t(own)];
                if (b == e || !IsAtomNumber(isAtom, own)) continue;
                hasLine[size_t(own)] = 1;
                for (int k = b; k < e; ++k) {
                    const int p = rp[size_t(k)];
                    if (p != own && IsAtomNumber(isAtom, p)) pair(own, p);
                }
            }
            return unknown;
        }
        for (const auto& line : m.ConectStrings) {
            if (!IsConectLine(line)) continue;
            const auto own = ReadConectField(ColView(line, 7, 11));
            if (!own) throw InvalidFormatError("CONECT record with an invalid atom number: " + line);
            const bool ownOk = IsAtomNumber(isAtom, *own);
            if (!ownOk) ++unknown;
            else hasLine[size_t(*own)] = 1;
            for (size_t c = 12; c <= line.size(); c += 5) {
                const auto p = ReadConectField(ColView(line, int(c), int(c) + 4));
                if (!p) throw InvalidFormatError("CONECT record with an invalid partner: " + line);
                if (ownOk && *p != *own && IsAtomNumber(isAtom, *p)) pair(*own, *p);
            }
        }
        return unknown;
    };

    // Adjacency in compressed rows: partners of each atom, ascending, unique;
    // counted in one reading of the lines and filled in a second, so that
    // the pairs are never held as a list (handed rows are such rows).
    std::vector<int> start(size_t(N) + 2, 0), adj, degree(size_t(N) + 1, 0);
    if (fromRows && std::all_of(isAtom.begin() + 1, isAtom.end(), [](char c) { return c != 0; })) {
        // Every number is an atom's and the rows name each bond from both
        // ends: they are the adjacency itself.
        const std::vector<int>& rs = m.HandedRowStart;
        for (int a = 1; a <= N + 1; ++a) start[size_t(a)] = rs[size_t(a) - 1];
        for (int a = 1; a <= N; ++a) {
            degree[size_t(a)] = rs[size_t(a)] - rs[size_t(a) - 1];
            hasLine[size_t(a)] = degree[size_t(a)] > 0;
        }
        // Once phase 3 holds the rows' lines, the rows are needed no more.
        if (m.HandedRowLinesKept > 0) {
            adj = std::move(m.HandedRowPartners);
            std::vector<int>().swap(m.HandedRowPartners);
            std::vector<int>().swap(m.HandedRowStart);
        } else {
            adj = m.HandedRowPartners;
        }
    } else {
        const int unknown = eachPair([&](int a, int p) {
            ++start[size_t(a) + 1];
            ++start[size_t(p) + 1];
        });
        if (unknown > 0)
            s.log.Add("Warning : " + IntToStr(unknown) + " CONECT record(s) of atoms that do not exist were ignored.");
        for (size_t a = 1; a < start.size(); ++a) start[a] += start[a - 1];
        adj.resize(size_t(start.back()));
        {
            std::vector<int> fill(start.begin(), start.end() - 1);
            eachPair([&](int a, int p) {
                adj[size_t(fill[size_t(a)]++)] = p;
                adj[size_t(fill[size_t(p)]++)] = a;
            });
        }
        for (int a = 1; a <= N; ++a) {
            auto b = adj.begin() + start[size_t(a)], e = adj.begin() + start[size_t(a) + 1];
            std::sort(b, e);
            degree[size_t(a)] = int(std::unique(b, e) - b);
        }
    }

    // ---- the bond model of a load --------------------------------------------------
    // Beside the bonds the file states and the templates give, the bonds the
    // atoms' elements and places show, unless a rewrite by distance follows
    // (it adds the same). They join the atom list's CONECT lines, so that a
    // rebuild of that text (Undo) keeps them.
    if (s.Rebuild.BondsByChemistry && !s.Rebuild.UnbondedNamed && !fromRows && N > 0) {
        const int allowed = s.Set.AllowedIsolatedAtoms;
        int alone = 0;
        for (int a = 1; a <= N && alone < allowed; ++a) alone += !hasLine[size_t(a)] && degree[size_t(a)] == 0;
        const bool rewrites = !s.Rebuild.QuietReload && allowed > 0 && alone >= allowed &&
                              s.Rebuild.IsolatedAtomCount == 0 && N <= MaxExtractableAtoms;
        if (!rewrites) {
            std::vector<std::pair<int, int>> held;
            for (int a = 1; a <= N; ++a)
                for (int k = start[size_t(a)]; k < start[size_t(a)] + degree[size_t(a)]; ++k)
                    if (adj[size_t(k)] > a) held.emplace_back(a - 1, adj[size_t(k)] - 1);
            std::vector<std::pair<int, int>> pairs =
                BondsOfLoad(s.Set, m, N, held, TakeDistanceRowsAhead(s), s.Rebuild.Threads);
            if (pairs.size() > held.size()) {
                std::vector<std::pair<int, int>> added;
                std::set_difference(pairs.begin(), pairs.end(), held.begin(), held.end(), std::back_inserter(added));
                for (const auto& [i, j] : added) {
                    m.AtomRecordList.push_back(ConectPairLine(i + 1, j + 1));
                    m.AtomRecordList.push_back(ConectPairLine(j + 1, i + 1));
                }
                const PartnerRows rows = PartnerRowsOfPairs(size_t(N), pairs);
                std::vector<std::pair<int, int>>().swap(pairs);
                for (int a = 1; a <= N + 1; ++a) start[size_t(a)] = rows.start[size_t(a) - 1];
                adj.resize(rows.adj.size());
                for (size_t k = 0; k < adj.size(); ++k) adj[k] = rows.adj[k] + 1;
                StringList& lines = m.ConectStrings;
                size_t j = 0;
                for (int a = 1; a <= N; ++a) {
                    degree[size_t(a)] = start[size_t(a) + 1] - start[size_t(a)];
                    hasLine[size_t(a)] = hasLine[size_t(a)] || degree[size_t(a)] > 0;
                    if (!hasLine[size_t(a)] || j >= lines.size()) continue;
                    std::string& line = lines[j++];
                    line.clear();
                    line += "CONECT";
                    AppendField(line, a);
                    for (int k = start[size_t(a)]; k < start[size_t(a) + 1]; ++k) AppendField(line, adj[size_t(k)]);
                }
                for (; j < lines.size(); ++j) lines[j].clear();
            }
        }
    }

    // ---- ConRec -----------------------------------------------------------------
    m.ConRec.assign(9, std::vector<int>(size_t(N), 0));
    m.ConRecColumnOf.assign(size_t(N) + 1, -1);
    std::vector<char> overflow(size_t(N) + 1, 0);
    int col = 0;
    for (int a = 1; a <= N; ++a) {
        const int deg = degree[size_t(a)];
        if (!hasLine[size_t(a)] && deg == 0) continue;
        m.ConRec[0][size_t(col)] = a;
        m.ConRecColumnOf[size_t(a)] = col;
        const int* p = adj.data() + start[size_t(a)];
        for (int k = 0; k < deg && k < 8; ++k) m.ConRec[size_t(k) + 1][size_t(col)] = p[k];
        if (deg > 8) {
            overflow[size_t(a)] = 1;
            for (int k = 8; k < deg; ++k)
                s.log.Add("Atom #" + IntToStr(a) + " has more than eight bonded partners: atom #" + IntToStr(p[k]) +
                          " is left out of its connectivity.");
        }
        ++col;
    }
    m.ConRecColumnCount = col;
    // The partners beyond the eighth (atom, partner), ascending; the rows
    // are done with before the bond arrays are made.
    std::vector<std::pair<int, int>> beyond;
    for (int a = 1; a <= N; ++a)
        for (int k = 8; k < degree[size_t(a)]; ++k) beyond.emplace_back(a, adj[size_t(start[size_t(a)] + k)]);
    for (auto* v : {&start, &adj, &degree}) std::vector<int>().swap(*v);

    // ---- bond list ----------------------------------------------------------------
    // A pair is a bond when either end's column lists the other; each bond is
    // listed once, from its lower-numbered end, in column and partner order.
    // BondCapacity bounds the count; the arrays hold the bonds found (two
    // passes: count, then fill), so that their storage follows the bonds.
    const size_t need = size_t(std::max(m.BondCapacity, 0));
    auto listedIn = [&](int owner, int partner) {
        const int c = m.ConRecColumnOf[size_t(owner)];
        if (c < 0) return false;
        for (int k = 1; k <= 8; ++k)
            if (m.ConRec[size_t(k)][size_t(c)] == partner) return true;
        return false;
    };
    std::vector<int> ends;
    // Calls bond(a, p) for every bond in list order.
    auto eachBond = [&](auto&& bond) {
        for (int a = 1; a <= N; ++a) {
            const int c = m.ConRecColumnOf[size_t(a)];
            if (c < 0) continue;
            ends.clear();
            for (int k = 1; k <= 8; ++k) {
                const int p = m.ConRec[size_t(k)][size_t(c)];
                if (p > a) ends.push_back(p);
            }
            if (overflow[size_t(a)]) {
                auto it = std::lower_bound(beyond.begin(), beyond.end(), std::pair{a, 0});
                for (; it != beyond.end() && it->first == a; ++it)
                    if (it->second > a && listedIn(it->second, a)) ends.push_back(it->second);
                std::sort(ends.begin(), ends.end());
            }
            for (int p : ends) bond(a, p);
        }
    };
    // Bonds by distance replace the list when as many atoms as allowed have
    // none (below). While no secondary-structure record would keep an index
    // into it, the list is then only counted (for its warning).
    const int allowedIsolated = s.Set.AllowedIsolatedAtoms;
    int withoutBond = 0;
    for (int l = 1; l <= N && withoutBond < allowedIsolated; ++l) withoutBond += m.ConRecColumnOf[size_t(l)] < 0;
    const bool rewriteFollows = !s.Rebuild.QuietReload && allowedIsolated > 0 && withoutBond >= allowedIsolated &&
                                s.Rebuild.IsolatedAtomCount == 0 && N <= MaxExtractableAtoms;
    const bool countOnly = rewriteFollows && !s.Rebuild.RewriteThroughText && m.AtomX.size() >= size_t(N) &&
                           m.AtomY.size() >= size_t(N) && m.AtomZ.size() >= size_t(N) &&
                           m.HelixStartSerial.empty() && m.HelixEndSerial.empty() && m.SheetStartSerial.empty() &&
                           m.SheetEndSerial.empty() && m.TurnStartSerial.empty() && m.TurnEndSerial.empty();
    // Without partners beyond the eighth, the bonds of atom a are the
    // partners above a in its column, in column order: slabs of atoms count
    // and list them, each from the place the atoms before it leave
    // (bondsBefore[a]).
    const bool columnsAlone = beyond.empty();
    const int bondSlabs = RebuildSlabs(s.Rebuild.Threads, size_t(N));
    std::vector<size_t> bondsBefore;
    size_t found = 0;
    if (columnsAlone) {
        bondsBefore.assign(size_t(N) + 2, 0);
        ForEachSlab(N, bondSlabs, [&](int b, int e) {
            for (int a = b + 1; a <= e; ++a) {
                const int c = m.ConRecColumnOf[size_t(a)];
                if (c < 0) continue;
                size_t above = 0;
                for (int k = 1; k <= 8; ++k) above += m.ConRec[size_t(k)][size_t(c)] > a;
                bondsBefore[size_t(a) + 1] = above;
            }
        });
        for (size_t a = 1; a < bondsBefore.size(); ++a) bondsBefore[a] += bondsBefore[a - 1];
        found = bondsBefore.back();
    } else {
        eachBond([&](int, int) { ++found; });
    }
    const size_t kept = countOnly ? 0 : std::min(found, need);
    m.BondList = TConnectivity(2, std::vector<int>(kept, 0));
    m.BondLength = std::vector<double>(kept, 0.0);
    m.BondAngles = TDirectionalAngle(2, std::vector<double>(kept, 0.0));
    m.BondInGroup = std::vector<bool>(kept, false);
    m.BondCount = 0;
    const int droppedBonds = int(found - std::min(found, need));
    if (!countOnly && columnsAlone) {
        ForEachSlab(N, bondSlabs, [&](int b, int e) {
            for (int a = b + 1; a <= e; ++a) {
                const int c = m.ConRecColumnOf[size_t(a)];
                if (c < 0) continue;
                size_t at = bondsBefore[size_t(a)];
                for (int k = 1; k <= 8 && at < kept; ++k) {
                    const int p = m.ConRec[size_t(k)][size_t(c)];
                    if (p <= a) continue;
                    m.BondList[0][at] = a;
                    m.BondList[1][at] = p;
                    ++at;
                }
            }
        });
        m.BondCount = int(kept);
    } else if (!countOnly) {
        eachBond([&](int a, int p) {
            if (size_t(m.BondCount) >= kept) return;
            m.BondList[0][size_t(m.BondCount)] = a;
            m.BondList[1][size_t(m.BondCount)] = p;
            ++m.BondCount;
        });
    }
    if (droppedBonds > 0)
        s.log.Add("Warning : more bonds than the bond list holds (" + IntToStr(int64_t(need)) + "); " +
                  IntToStr(droppedBonds) + " bond(s) were dropped.");
    if (m.TerRecordCount > 1)
        s.log.Add("--- " + IntToStr(m.TerRecordCount) + " Quaternary Structures were found ---");

    if (!countOnly) AssignChainAndStructureBonds(s);

    // ---- geometry -------------------------------------------------------------------
    if (m.AtomX.size() < size_t(N) || m.AtomY.size() < size_t(N) || m.AtomZ.size() < size_t(N))
        throw InvalidFormatError("Atom coordinates are missing");
    // The bonds are oriented once the bond list is final: a rewrite by
    // distance below replaces it with its own, already oriented.
    bool rewritten = false;

    // The working arrays of the bond list are done with; a nested rebuild
    // below should not find them still held.
    std::vector<std::pair<int, int>>().swap(beyond);
    std::vector<char>().swap(overflow);

    // ---- atoms without bonds ----------------------------------------------------------
    if (!s.Rebuild.QuietReload && !s.Rebuild.UnbondedNamed) {
        const int allowed = s.Set.AllowedIsolatedAtoms;
        int count = 0;
        for (int l = 1; l <= N && count < allowed; ++l) {
            if (m.ConRecColumnOf[size_t(l)] >= 0) continue;
            s.log.Add("No bond to atom #" + IntToStr(l));
            if (count == allowed - 1) s.log.Add("*** Further \"No bond to atom\" messages are suppressed.");
            ++count;
        }
        if (count > 0 && count >= allowed && s.Rebuild.IsolatedAtomCount == 0) {
            // Bonds by distance, through one nested rebuild. The outer load's
            // counts, flags and master text are kept.
            const int atomRecords = m.AtomRecordCount, hetatmRecords = m.HetatmRecordCount;
            const int terRecords = m.TerRecordCount, conectRecords = m.ConectRecordCount;
            const bool protein = m.ProteinPDB;
            PackedLines master = std::move(m.PdbRecordList);  // the rewrite replaces it
            m.PdbRecordList.clear();
            std::vector<int> terSerial = m.TerSerial;
            // The CONECT lines' storage is held for the lines the nested
            // rebuild writes from the rewrite's rows (the text path has none).
            if (!s.Verbose() && !s.Rebuild.RewriteThroughText) m.SpareLines = std::move(m.ConectStrings);
            // The rewrite replaces the atom list and the CONECT lines too:
            // they go now rather than beside the rewrite's own (the atom
            // lines' storage is taken over by the rewrite's lines).
            std::vector<std::pair<int, int>>().swap(m.HandedConectPairs);
            std::vector<int>().swap(m.HandedRowStart);
            std::vector<int>().swap(m.HandedRowPartners);
            m.HandedRowsOfPairs = false;
            m.HandedRowLinesKept = 0;
            ReleaseLines(m.ConectStrings);
            const bool multiFrame = s.Rebuild.MultiFrameBonds;
            s.Rebuild.MultiFrameBonds = true;
            rewritten = true;
            s.Rebuild.UnbondedNamed = true;
            try {
                MakeBondToIsolatedAtoms(s, true);
            } catch (...) {
                s.Rebuild.UnbondedNamed = false;
                s.Rebuild.MultiFrameBonds = multiFrame;
                s.Mol.RebuildBuffer = s.Mol.PdbRecordList;
                s.Mol.PdbRecordList = std::move(master);
                throw;
            }
            s.Rebuild.UnbondedNamed = false;
            s.Rebuild.MultiFrameBonds = multiFrame;
            Molecule& mm = s.Mol;
            // The rewrite lives on in the atom list; nothing rebuilds from
            // the buffer before an edit fills it again.
            mm.PdbRecordList.clear();
            ReleaseLines(mm.RebuildBuffer);
            mm.PdbRecordList = std::move(master);
            if (mm.MaxAtmNum == N) {
                mm.AtomRecordCount = atomRecords;
                mm.HetatmRecordCount = hetatmRecords;
                mm.TerRecordCount = terRecords;
                mm.ConectRecordCount = conectRecords;
                mm.ProteinPDB = protein;
                mm.TerSerial = std::move(terSerial);
                mm.ChainEndBondIndex.assign(mm.TerSerial.size(), 0);
                AssignChainAndStructureBonds(s);
            }
        }
    }

    if (!rewritten) {
        // Each bond's geometry is its own: slabs of bonds on threads.
        const int bonds = m.BondCount;
        ForEachSlab(bonds, RebuildSlabs(s.Rebuild.Threads, size_t(std::max(bonds, 0))), [&](int b, int e) {
            for (int k = b; k < e; ++k) OrientBond(m, k);
        });
    }

    // ---- counts -------------------------------------------------------------------------
    if (!s.Rebuild.MultiFrameBonds && !s.Rebuild.QuietReload) {
        const int bc = m.BondCount, n = m.MaxAtmNum;
        if (bc >= 2) s.log.Add(IntToStr(bc) + " bonds  :   " + IntToStr(n) + " atoms");
        else if (bc == 0 && n == 1) s.log.Add(IntToStr(bc) + " bond   :   " + IntToStr(n) + " atom");
        else s.log.Add(IntToStr(bc) + " bond   :   " + IntToStr(n) + " atoms");
    }
    if (s.Verbose()) s.log.Add("Phase 4: Done");
    if (!s.Menu.Checked("ShowHydrogenBonds1") && !s.Fmo.LSVRanges[0].Open && !s.Rebuild.RebuildKeepBonds &&
        !s.Rebuild.SuppressBondPhaseRepaint)
        s.FormPaint();
}

void BondOrientation(double dx, double dy, double dz, double& length, double& polar, double& azimuth) {
    length = std::sqrt(dx * dx + dy * dy + dz * dz);
    const double len = length == 0 ? 0.0001 : length;
    double e = std::sqrt(dx * dx + dy * dy);
    if (e == 0) e = 0.0001;
    azimuth = std::acos(std::clamp(dx / e, -1.0, 1.0)) * 180 / kPi;
    if (dy < 0) azimuth = -azimuth;
    polar = std::acos(std::clamp(dz / len, -1.0, 1.0)) * 180 / kPi;
}

void OrientBond(Molecule& m, int b) {
    const size_t a = size_t(m.BondList[0][size_t(b)] - 1), c = size_t(m.BondList[1][size_t(b)] - 1);
    BondOrientation(m.AtomX[c] - m.AtomX[a], m.AtomY[c] - m.AtomY[a], m.AtomZ[c] - m.AtomZ[a],
                    m.BondLength[size_t(b)], m.BondAngles[0][size_t(b)], m.BondAngles[1][size_t(b)]);
}

}  // namespace vx
