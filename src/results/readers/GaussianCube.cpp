#include "results/readers/GaussianCube.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/FileText.h"
#include "common/StatedCount.h"
#include "common/Text.h"
#include "gamess/GamessCube.h"
#include "io/LoadFrame.h"
#include "model/Rebuild.h"
#include "orbitals/OrbitalState.h"
#include "results/readers/OutputFrame.h"
#include "session/MenuTable.h"
#include "session/Session.h"
#include "common/Units.h"

namespace vx {

namespace {


enum class CubeKind { Orbital, Density, Potential, ListOrbital };

struct Unusable {
    std::string Why;
};
struct NotThisKind {
    bool TooShort = false;  // six lines or fewer
};

// The lines of a file read in pieces: a line stays valid until the next one
// is asked for, and no more than a piece of the file is held at a time.
class StreamLines {
public:
    explicit StreamLines(const std::filesystem::path& p) : f_(std::fopen(p.c_str(), "rb")), buf_(1 << 20) {}
    ~StreamLines() {
        if (f_) std::fclose(f_);
    }
    StreamLines(const StreamLines&) = delete;
    StreamLines& operator=(const StreamLines&) = delete;

    bool Open() const { return f_ != nullptr; }
    bool Failed() const { return failed_; }
    // The number (from 1) of the line last returned.
    size_t Number() const { return number_; }
    // Whether the line last returned ended the file without a line break.
    bool EndedUnbroken() const { return unbroken_; }

    bool Next(std::string_view& line) {
        for (;;) {
            if (skipLF_) {
                if (pos_ == end_ && !Fill()) {
                    skipLF_ = false;
                    return false;
                }
                if (buf_[pos_] == '\n') ++pos_;
                skipLF_ = false;
            }
            const char* b = buf_.data() + pos_;
            const char* e = buf_.data() + end_;
            const char* nl = static_cast<const char*>(std::memchr(b, '\n', size_t(e - b)));
            const char* cr = static_cast<const char*>(std::memchr(b, '\r', size_t((nl ? nl : e) - b)));
            const char* t = cr ? cr : nl;
            if (t) {
                line = std::string_view(b, size_t(t - b));
                skipLF_ = *t == '\r';
                pos_ = size_t(t - buf_.data()) + 1;
                ++number_;
                return true;
            }
            if (eof_) {
                if (b == e) return false;
                line = std::string_view(b, size_t(e - b));
                pos_ = end_;
                ++number_;
                unbroken_ = true;
                return true;
            }
            if (!Fill()) continue;  // the end of the file: the last line without a break
        }
    }

private:
    // Moves the unread rest to the front and reads more; false at the end.
    bool Fill() {
        if (eof_) return false;
        std::memmove(buf_.data(), buf_.data() + pos_, end_ - pos_);
        end_ -= pos_;
        pos_ = 0;
        if (end_ == buf_.size()) buf_.resize(buf_.size() * 2);  // one line longer than a piece
        const size_t got = std::fread(buf_.data() + end_, 1, buf_.size() - end_, f_);
        if (got == 0) {
            eof_ = true;
            failed_ = std::ferror(f_) != 0;
            return false;
        }
        end_ += got;
        return true;
    }

    std::FILE* f_ = nullptr;
    std::vector<char> buf_;
    size_t pos_ = 0, end_ = 0, number_ = 0;
    bool eof_ = false, skipLF_ = false, failed_ = false, unbroken_ = false;
};

using CubeRead = CubeFile;

class CubeParser {
public:
    CubeParser(const std::filesystem::path& p, Session& s) : path_(p), in_(p), name_(p.filename().string()), s_(s) {}

    [[noreturn]] void Fail(size_t line, const std::string& what) const {
        throw Unusable{"Warning: " + name_ + " Line " + IntToStr(int64_t(line)) + ": " + what};
    }
    // A refusal of the whole file, not of one line.
    [[noreturn]] void FailFile(const std::string& what) const { throw Unusable{"Warning: " + name_ + ": " + what}; }

    // The next line, kept; false at the end of the file.
    bool Next() {
        if (!in_.Next(view_)) return false;
        line_.assign(view_);
        cur_ = in_.Number();
        return true;
    }
    size_t Number() const { return in_.Number(); }
    // Line `k` (from 1) of the lines kept as the current one.
    void Use(const std::string& line, size_t k) {
        line_ = line;
        cur_ = k;
    }

    int Int(int first, int last, const char* what) const {
        const auto v = ParseInt(TrimView(ColView(line_, first, last)));
        if (!v) Fail(cur_, std::string(what) + " in columns " + IntToStr(first) + "-" + IntToStr(last) + " is no integer.");
        return *v;
    }
    double Real(int first, int last, const char* what) const {
        double v = 0;
        if (!CubeNumberField(line_, size_t(first - 1), size_t(last - first + 1), v))
            Fail(cur_, std::string(what) + " in columns " + IntToStr(first) + "-" + IntToStr(last) + " is no number.");
        return v;
    }

    // The integer and three numbers of header line `line`: by their columns
    // (the integer in columns intFirst-intLast, the numbers in 12 columns
    // each from column realFirst) or, where a field there is no number, as
    // blank-separated words whatever their widths (a map writer's 13-column
    // fields). An atom line carries its charge between the integer and the
    // coordinates; line 3 may end in one further number. False when neither
    // reading gives every number.
    static bool HeaderFields(std::string_view line, int intFirst, int intLast, int realFirst, bool charge,
                             bool extra, int& n, double (&r)[3]) {
        bool columns = true;
        if (const auto v = ParseInt(TrimView(ColView(line, intFirst, intLast)))) n = *v; else columns = false;
        for (int k = 0; k < 3 && columns; ++k)
            columns = CubeNumberField(line, size_t(realFirst - 1 + 12 * k), 12, r[k]);
        if (columns) return true;
        const std::vector<std::string_view> words = BlankSeparatedWords(line);
        const size_t base = charge ? 5 : 4;
        if (words.size() != base && !(extra && words.size() == base + 1)) return false;
        const auto v = ParseInt(words[0]);
        if (!v) return false;
        double number = 0;
        for (size_t w = 1; w < words.size(); ++w)
            if (!CubeNumberField(words[w], 0, words[w].size(), number)) return false;
        n = *v;
        for (size_t k = 0; k < 3; ++k) CubeNumberField(words[base - 3 + k], 0, words[base - 3 + k].size(), r[k]);
        return true;
    }

    void Read(CubeKind kind, CubeRead& c) {
        if (!in_.Open()) throw NotThisKind{};
        // Lines 1 to 7; the title decides for the density and potential
        // readers, the lengths of lines 3 to 7 for the orbital reader.
        std::string head[8];
        for (int k = 1; k <= 7; ++k) {
            if (!Next()) throw NotThisKind{true};
            head[k] = line_;
        }
        if (kind == CubeKind::Density && !ContainsText(head[1], "Density")) throw NotThisKind{};
        if (kind == CubeKind::Potential && !ContainsText(head[1], "Potential")) throw NotThisKind{};
        c.Ffses = kind == CubeKind::Potential && ContainsText(head[1], "FFSES");
        const bool orbitals = kind == CubeKind::Orbital || kind == CubeKind::ListOrbital;
        if (orbitals) {
            // The list window does not test line 3 (a fifth field is taken).
            for (int k = kind == CubeKind::Orbital ? 3 : 4; k <= 6; ++k)
                if (head[k].size() != 41) throw NotThisKind{};
            if (head[7].size() != 53) throw NotThisKind{};
        }
        Use(head[3], 3);
        int count3 = 0;
        double origin[3] = {};
        const bool line3 = HeaderFields(head[3], 1, 5, 6, false, true, count3, origin);
        const int atoms = std::abs(line3 ? count3 : Int(1, 5, "the atom count"));
        c.AtomCount = atoms;
        std::vector<std::string> atomLines;
        if (atoms > 0) atomLines.push_back(head[7]);
        while (atomLines.size() < size_t(atoms)) {
            if (!Next()) Fail(Number() + 1, "the file ends before its " + IntToStr(atoms) + " atoms.");
            atomLines.push_back(line_);
        }
        if (atoms == 0) Use(head[7], 7);
        bool pending = false;  // line_ holds the first value line
        if (orbitals) {
            // A value where the orbital list belongs: not an orbital cube.
            if (atoms > 0 && !Next()) Fail(Number() + 1, "the file ends before the orbital list.");
            if (ColView(line_, 1, 5).find('.') != std::string_view::npos) {
                if (kind == CubeKind::Orbital) throw NotThisKind{};
                Fail(cur_, "a value stands where the orbital list belongs: the file holds no orbitals.");
            }
        } else if (atoms == 0) {
            pending = true;  // line 7 is the first value line
        }
        const std::string listStart = line_;
        const size_t listLine = cur_;

        // The grid: origin, counts and the diagonal steps; a grid whose axes
        // are not X, Y and Z or whose counts are negative (lengths in
        // Angstrom) would be misplaced.
        Use(head[3], 3);
        for (int k = 0; k < 3; ++k) c.Origin[k] = line3 ? origin[k] : Real(6 + 12 * k, 17 + 12 * k, "the origin");
        for (int axis = 0; axis < 3; ++axis) {
            Use(head[4 + axis], size_t(4 + axis));
            int count = 0;
            double step[3] = {};
            const bool fields = HeaderFields(line_, 1, 5, 6, false, false, count, step);
            c.N[axis] = fields ? count : Int(1, 5, "the point count");
            if (c.N[axis] < 1)
                Fail(size_t(4 + axis), c.N[axis] < 0 ? "a negative point count gives the grid in Angstrom; only bohr is read."
                                                     : "the grid has no point along this axis.");
            for (int k = 0; k < 3; ++k) {
                const double v = fields ? step[k] : Real(6 + 12 * k, 17 + 12 * k, "the step");
                if (k == axis) {
                    c.Step[k] = v;
                } else if (v != 0) {
                    Fail(size_t(4 + axis), "the step vector is not parallel to an axis; such a grid cannot be read.");
                }
            }
        }
        if (s_.Verbose()) {
            s_.log.Add("nxcube : " + IntToStr(c.N[0]));
            s_.log.Add("nycube : " + IntToStr(c.N[1]));
            s_.log.Add("nzcube : " + IntToStr(c.N[2]));
        }

        // The atoms, lines 7 to 6 + A.
        OutputAtoms& a = c.Atoms;
        for (size_t i = 0; i < atomLines.size(); ++i) {
            Use(atomLines[i], 7 + i);
            int z = 0;
            double xyz[3] = {};
            if (!HeaderFields(line_, 4, 5, 18, true, false, z, xyz)) {
                z = Int(4, 5, "the atomic number");
                xyz[0] = Real(18, 29, "X");
                xyz[1] = Real(30, 41, "Y");
                xyz[2] = Real(42, 53, "Z");
            }
            a.Element.push_back(AtomicNumberToAtomName(z));
            a.X.push_back(xyz[0] * kBohrInAngstrom);
            a.Y.push_back(xyz[1] * kBohrInAngstrom);
            a.Z.push_back(xyz[2] * kBohrInAngstrom);
        }
        atomLines.clear();
        Use(listStart, listLine);
        if (orbitals) {
            c.MOCount = Int(1, 5, "the orbital count");
            const size_t countLine = cur_;
            std::vector<int> fields;
            while (line_.size() < 52) {
                const size_t len = line_.size();
                if (len % 5 == 0 && len >= 5 && len <= 50)
                    for (int f = 0; f < int(len / 5); ++f) fields.push_back(Int(1 + 5 * f, 5 + 5 * f, "an orbital number"));
                if (!Next()) Fail(Number(), "the orbital list runs to the end of the file; no value follows it.");
            }
            pending = true;
            if (fields.size() < 2) Fail(cur_ - 1, "the orbital list names no orbital.");
            c.MOIndex.assign(fields.begin() + 1, fields.end());
            // The orbitals listed are those whose values follow.
            if (c.MOCount < 0) Fail(countLine, "the orbital count is negative.");
            if (const std::string why = CheckStatedCount("the orbital count", uint64_t(c.MOCount), "orbitals",
                                                         c.MOIndex.size());
                !why.empty())
                Fail(countLine, why);
            s_.log.Add("Extracting Gaussian Cube MO ...");
            s_.log.Add("Please wait. It may take a while.");
        }

        // The values: NZ x K of every (x, y) column, six to a line; the file
        // holds exactly as many as the header states.
        const uint64_t k = orbitals ? c.MOIndex.size() : 1;
        const uint64_t row = uint64_t(c.N[2]) * k, columns = uint64_t(c.N[0]) * uint64_t(c.N[1]);
        const uint64_t total = columns * row;
        const auto shortFile = [&](uint64_t found) {
            s_.log.Add("*** Warning : CUBE data may be truncated. ***");
            FailFile(StatedCountRefusal("the header", total, "values", found));
        };
        if (!orbitals && !pending) {
            pending = true;  // the line after the atoms, when there is one
            if (!Next()) shortFile(0);
        }
        // Each value takes at least 13 characters: a grid larger than the
        // file allows is refused before it is allocated.
        std::error_code ec;
        const auto bytes = std::filesystem::file_size(path_, ec);
        if (ec) Fail(cur_, "the size of the file cannot be read.");
        if (total > bytes / 13 + 1) {
            // Too short for the grid: the values it holds are only counted.
            uint64_t found = CountLineValues(line_);
            while (in_.Next(view_)) found += CountLineValues(view_);
            shortFile(found);
        }
        c.Values.resize(total);
        double* out = c.Values.data();
        const double* const end = out + total;
        // Each (x, y) column begins a line. A file whose first column runs on
        // in the line of its last values (a map writer's) holds the values as
        // one run, up to six to a line whatever the columns: read so to the end.
        bool run = false;
        uint64_t left = row;  // values of the column still to be read
        std::string_view last;  // the line read last, and the fields of it read
        size_t lastUsed = 0;
        std::string before;  // the end of the line before it (its last value)
        const auto valueFail = [&](size_t f) {
            Fail(Number(), "value " + IntToStr(int64_t(f) + 1) + " (columns " + IntToStr(int64_t(f) * 13 + 1) + "-" +
                               IntToStr(int64_t(f) * 13 + 13) + ") is no number.");
        };
        // The fields of 13 columns a line spans (at most six).
        const auto fields = [](std::string_view line) {
            size_t len = line.size();
            while (len > 0 && line[len - 1] == ' ') --len;
            return std::min<size_t>((len + 12) / 13, 6);
        };
        while (out < end) {
            std::string_view cur = line_;
            if (!pending) {
                // (the next line may move the buffer that `last` points into)
                std::string_view t = last;
                while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
                before.assign(t.substr(t.size() - std::min<size_t>(t.size(), 13)));
                if (!in_.Next(view_)) shortFile(uint64_t(out - c.Values.data()));
                cur = view_;
            }
            pending = false;
            last = cur;
            if (run) {
                const size_t n = std::max<size_t>(std::min<size_t>(fields(cur), size_t(end - out)), 1);
                if (const size_t f = ReadCubeValueLine(cur, n, out); f != n) valueFail(f);
                out += n;
                lastUsed = n;
                continue;
            }
            const size_t n = size_t(std::min<uint64_t>(left, 6));
            if (const size_t f = ReadCubeValueLine(cur, n, out); f != n) valueFail(f);
            out += n;
            left -= n;
            lastUsed = n;
            if (left > 0) continue;
            left = row;
            double next = 0;
            if (n < 6 && out < end && CubeNumberField(cur, n * 13, 13, next)) {
                run = true;
                const size_t m = std::min<size_t>(fields(cur) - n, size_t(end - out));
                if (const size_t f = ReadCubeValueLine(cur.substr(n * 13), m, out); f != m) valueFail(n + f);
                out += m;
                lastUsed = n + m;
            }
        }
        // A file that ends in the last value without a line break may be cut
        // inside it.
        if (in_.EndedUnbroken() && lastUsed > 0)
            if (const std::string cut = CubeLastValueCut(last, lastUsed - 1, before); !cut.empty()) Fail(Number(), cut);
        // Nothing but blanks after the last value: a further value, or a
        // second cube appended, is no part of this grid.
        const auto runsOn = [&](uint64_t line) { FailFile(StatedCountRunsOn("the header", total, "values", line)); };
        if (!TrimView(last.substr(std::min(last.size(), lastUsed * 13))).empty()) runsOn(Number());
        while (in_.Next(view_))
            if (!TrimView(view_).empty()) runsOn(Number());
        if (in_.Failed()) Fail(Number(), "the file cannot be read on.");
    }

private:
    std::filesystem::path path_;
    StreamLines in_;
    std::string name_;
    Session& s_;
    std::string_view view_;
    std::string line_;
    size_t cur_ = 0;  // the number of line_
};

void StoreShape(OrbitalState& o, const CubeRead& c) {
    o.CubeNX = c.N[0];
    o.CubeNY = c.N[1];
    o.CubeNZ = c.N[2];
    o.CubeOriginX = c.Origin[0];
    o.CubeOriginY = c.Origin[1];
    o.CubeOriginZ = c.Origin[2];
    o.CubeStepX = c.Step[0];
    o.CubeStepY = c.Step[1];
    o.CubeStepZ = c.Step[2];
}

void LoadCube(Session& s, CubeKind kind, std::string_view member) {
    const OutputReaderRow& row = OutputReader(member);
    ChooseOutputFile(s, row);
    OutputEntry entry;
    if (!EnterOutputFile(s, row, entry)) return NotContained(s, row, entry);
    const std::string path = s.Load.CurrentFileName;
    LoadFrame frame(s);
    CubeRead c;
    try {
        CubeParser p(path, s);
        p.Read(kind, c);
    } catch (const NotThisKind&) {
        frame.Refuse("");
        return NotContained(s, row, entry);
    } catch (const Unusable& u) {
        return RefuseOutput(s, frame, entry, {u.Why});
    }
    bool linearPositive = false, linearNegative = false;
    if (c.Ffses) ScalePotentialLogarithmically(c.Values, linearPositive, linearNegative);
    if (!CommitOutput(s, frame, row, entry, std::move(c.Atoms))) return;

    OrbitalState& o = s.Orbitals;
    StoreShape(o, c);
    if (kind == CubeKind::Orbital) {
        o.CubeMOIndex = std::move(c.MOIndex);
        o.CubeMOGrid = std::move(c.Values);
        o.CubeMOFound = true;
        o.DropGridsOfOtherShape();
        s.log.Add("Extraction of CUBE MO : Done");
        s.Menu.SetEnabled("CUBEMOViewer1", true);
        return CloseOutputReader(s);
    }
    if (kind == CubeKind::Density) {
        o.CubeGrid = std::move(c.Values);
        o.CubeDensityLoaded = true;
        o.PotentialLoaded = false;
        o.DropGridsOfOtherShape();
        s.log.Add("Extraction of Electron Density : Done");
    } else {
        if (linearPositive)
            s.log.Add("No positive potential lies below 1: the positive values are kept on a linear scale.");
        if (linearNegative)
            s.log.Add("No negative potential lies above -1: the negative values are kept on a linear scale.");
        o.PotentialGrid = std::move(c.Values);
        o.PotentialLoaded = true;
        o.CubeDensityLoaded = false;
        o.DropGridsOfOtherShape();
        // One value a line, in the grid's order.
        const std::filesystem::path out = s.AppFolder / "Work" / "ElPotGrid.txt";
        std::error_code ec;
        std::filesystem::create_directories(out.parent_path(), ec);
        std::string text;
        text.reserve(o.PotentialGrid.size() * 20);
        for (double v : o.PotentialGrid) {
            text += FloatToStr(v);
            text += "\r\n";
        }
        if (WriteWholeFileAtomic(out, text))
            s.log.Add("The potential values were written to " + out.string());
        else
            s.log.Add("Warning: Cannot write file : " + out.string());
        s.log.Add("Extraction of Electrostatic Potential : Done");
    }
    s.Menu.SetEnabled("ElDensandElPot1", true);
    EnableAsWaitedFor(s, "IsosurfaceProperties1");
    StyleState& st = s.Scene.Styles;
    st.PAAVertexX.clear();
    st.PAAVertexY.clear();
    st.PAAVertexZ.clear();
    CloseOutputReader(s);
}

}  // namespace

CubeFileOutcome ReadCubeForList(Session& s, const std::filesystem::path& path, CubeFile& c, std::string& why) {
    c = CubeFile{};
    try {
        CubeParser p(path, s);
        p.Read(CubeKind::ListOrbital, c);
    } catch (const NotThisKind& n) {
        return n.TooShort ? CubeFileOutcome::TooShort : CubeFileOutcome::NoCubeMO;
    } catch (const Unusable& u) {
        why = u.Why;
        return CubeFileOutcome::Unusable;
    }
    return CubeFileOutcome::Read;
}

void ScalePotentialLogarithmically(std::vector<double>& v, bool& linearPositive, bool& linearNegative) {
    double P = 1.0, N = -1.0;
    for (double x : v) {
        if (x > 0 && x < P) P = x;
        if (x < 0 && x > N) N = x;
    }
    linearPositive = P == 1.0;
    linearNegative = N == -1.0;
    const double p = -std::log10(P), n = std::log10(-N);
    for (double& x : v) {
        if (x > 0 && !linearPositive) x = (p + std::log10(x)) / p;
        else if (x < 0 && !linearNegative) x = (n - std::log10(-x)) / (-n);
    }
}

void LoadGaussianCube4MO(Session& s) { LoadCube(s, CubeKind::Orbital, "LoadGaussianCube4MO"); }
void LoadGaussianCube4ElDens(Session& s) { LoadCube(s, CubeKind::Density, "LoadGaussianCube4ElDens"); }
void LoadGaussianCube4ElPot(Session& s) { LoadCube(s, CubeKind::Potential, "LoadGaussianCube4ElPot"); }

}  // namespace vx
