/*
 * Pins down how IniFile reads, writes and shares a settings file, mostly by comparing the exact
 * bytes on disk. Reads never fail: whatever is missing or malformed gives the caller's default.
 * Writes report success as a bool and go to disk at once, unless BeginUpdate holds them back until
 * EndUpdate. Section and key names match without regard to case, and two objects on one file see
 * each other's changes.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "TestSupport.h"
#include "common/FileText.h"
#include "common/IniFile.h"

using namespace vx;
using vxtest::ReadAll;

namespace {

// ASSERT_TRUE returns from the function it stands in, so a failed write marks the test as failed
// but does not stop the caller.
void WriteAll(const std::filesystem::path& p, const std::string& text) { ASSERT_TRUE(WriteWholeFileAtomic(p, text)); }

// Sets a locale with a decimal comma for the life of the object.
class GermanLocale {
public:
    GermanLocale() {
        // A null locale only asks for the current name. The text returned may be overwritten by
        // the next setlocale call, so it is copied before the switch.
        const char* old = std::setlocale(LC_ALL, nullptr);
        saved_ = old ? old : "C";
        // Gives null and changes nothing when the locale is not installed; the test then skips
        // itself through ok().
        ok_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    ~GermanLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
    bool ok() const { return ok_; }

private:
    std::string saved_;
    bool ok_ = false;
};

}  // namespace

TEST(IniFile, MissingFileSectionOrKeyGivesTheDefault) {
    vxtest::TempDir dir;
    IniFile missing(dir / "none.ini");
    EXPECT_FALSE(missing.FileExists());
    EXPECT_EQ(missing.ReadString("A", "k", "def"), "def");
    EXPECT_EQ(missing.ReadInteger("A", "k", 7), 7);
    EXPECT_TRUE(missing.ReadBool("A", "k", true));
    EXPECT_EQ(missing.ReadFloat("A", "k", 2.5), 2.5);
    EXPECT_FALSE(missing.SectionExists("A"));

    WriteAll(dir / "a.ini", "[A]\r\nk=v\r\n");
    IniFile ini(dir / "a.ini");
    EXPECT_EQ(ini.ReadString("B", "k", "def"), "def");
    EXPECT_EQ(ini.ReadString("A", "other", "def"), "def");
    EXPECT_EQ(ini.ReadString("A", "k", "def"), "v");
}

// Blanks around a name and its value are dropped first, then one matching pair of quotes, single
// or double. A pair that does not match stays part of the value.
TEST(IniFile, ReadsValuesAsTheSettingsCodeExpects) {
    vxtest::TempDir dir;
    WriteAll(dir / "a.ini",
             "; comment\n"
             "[Colors]\n"
             "  Name = \"quoted value\" \n"
             "Single='x y'\n"
             "Mismatched=\"abc'\n"
             "Hex=0x1F\n"
             "Neg=-12\n"
             "Bad=12abc\n"
             "Zero=0\n"
             "Two=2\n"
             "Float=1.25\n"
             "Comma=1,25\n"
             "Empty=\n"
             "Dup=first\n"
             "dup=second\n"
             "Eq=a=b\n");
    IniFile ini(dir / "a.ini");
    EXPECT_EQ(ini.ReadString("colors", "NAME", ""), "quoted value");
    EXPECT_EQ(ini.ReadString("COLORS", "single", ""), "x y");
    EXPECT_EQ(ini.ReadString("Colors", "Mismatched", ""), "\"abc'");
    // The 0x prefix is understood: 0x1F is 16 + 15 = 31.
    EXPECT_EQ(ini.ReadInteger("Colors", "Hex", 0), 31);
    EXPECT_EQ(ini.ReadInteger("Colors", "Neg", 0), -12);
    // A number must fill the whole value: 12abc gives the default 5, not 12.
    EXPECT_EQ(ini.ReadInteger("Colors", "Bad", 5), 5);
    EXPECT_FALSE(ini.ReadBool("Colors", "Zero", true));
    EXPECT_TRUE(ini.ReadBool("Colors", "Two", false));
    EXPECT_TRUE(ini.ReadBool("Colors", "Bad", true));  // not a number: the default
    EXPECT_EQ(ini.ReadFloat("Colors", "Float", 0), 1.25);
    // A decimal comma is not a number in this format, so the default 9 comes back rather than 1 or
    // 1.25.
    EXPECT_EQ(ini.ReadFloat("Colors", "Comma", 9), 9);
    // An empty value is an empty string, and the default for numbers.
    EXPECT_EQ(ini.ReadString("Colors", "Empty", "def"), "");
    EXPECT_EQ(ini.ReadInteger("Colors", "Empty", 4), 4);
    EXPECT_EQ(ini.ReadFloat("Colors", "Empty", 0.5), 0.5);
    EXPECT_TRUE(ini.ReadBool("Colors", "Empty", true));
    // Dup and dup are the same key, and the first line wins.
    EXPECT_EQ(ini.ReadString("Colors", "DUP", ""), "first");
    // Only the first equals sign separates the key from the value.
    EXPECT_EQ(ini.ReadString("Colors", "Eq", ""), "a=b");
    EXPECT_EQ(ini.ReadSection("colors").front(), "Name");
    EXPECT_TRUE(ini.ValueExists("COLORS", "float"));
}

// A value gets double quotes when reading would otherwise strip something from it: blanks or a tab
// at an end, or a matching pair of quotes. Thus 'x' is stored as "'x'", while the mismatched "abc'
// is stored bare because reading leaves it alone.
TEST(IniFile, WrittenValuesReadBackTheSame) {
    vxtest::TempDir dir;
    struct Case {
        const char* value;
        const char* line;  // as the file holds it
    } cases[] = {
        {" C:\\Tinker ", "k=\" C:\\Tinker \""}, {"plain", "k=plain"}, {"\"abc\"", "k=\"\"abc\"\""},
        {"'x'", "k=\"'x'\""}, {"\"abc'", "k=\"abc'"}, {"", "k="}, {"a=b", "k=a=b"}, {"tab\t", "k=\"tab\t\""},
    };
    for (const auto& c : cases) {
        IniFile ini(dir / "w.ini");
        ASSERT_TRUE(ini.WriteString("S", "k", c.value));
        EXPECT_EQ(ini.ReadString("S", "k", "?"), c.value) << c.value;
        const std::string text = vxtest::ReadAll(dir / "w.ini");
        // The line ends on both sides make this match a whole line; the section header supplies
        // the first one.
        EXPECT_NE(text.find(std::string("\r\n") + c.line + "\r\n"), std::string::npos) << text;
    }
}

// The cut shows on reading: the file holds 3000 characters, the value returned only
// kMaxValueLength.
TEST(IniFile, LongValuesAreCut) {
    vxtest::TempDir dir;
    WriteAll(dir / "a.ini", "[S]\nk=" + std::string(3000, 'x') + "\n");
    IniFile ini(dir / "a.ini");
    EXPECT_EQ(ini.ReadString("S", "k", "").size(), IniFile::kMaxValueLength);
}

TEST(IniFile, NumbersUseAPointInAnyLocale) {
    vxtest::TempDir dir;
    IniFile ini(dir / "a.ini");
    GermanLocale de;
    if (!de.ok()) GTEST_SKIP() << "de_DE.UTF-8 locale not installed (scripts/setup makes it)";
    ASSERT_TRUE(ini.WriteFloat("S", "f", 0.5));
    // The float nearest 0.93, widened to double, is about 0.93000000715; the file keeps 15
    // significant digits of it, so the value read back is that of the shortened text.
    ASSERT_TRUE(ini.WriteFloat("S", "g", double(0.93f)));
    ASSERT_TRUE(ini.WriteFloat("S", "h", 1.0));
    EXPECT_EQ(ReadAll(dir / "a.ini"), "[S]\r\nf=0.5\r\ng=0.930000007152557\r\nh=1\r\n");
    EXPECT_EQ(ini.ReadFloat("S", "f", 0), 0.5);
    EXPECT_EQ(ini.ReadFloat("S", "g", 0), 0.930000007152557);
}

TEST(IniFile, WritesTouchOnlyTheirOwnLine) {
    vxtest::TempDir dir;
    const std::string original =
        "; settings\r\n"
        "[First]\r\n"
        "A = 1   \r\n"
        "  b=two\r\n"
        "\r\n"
        "[Second]\r\n"
        "x=1\r\n"
        "X=dup\r\n"
        "\r\n";
    WriteAll(dir / "a.ini", original);
    IniFile ini(dir / "a.ini");

    // The new line takes the caller's spelling and loses the old indent, while the blanks after "A
    // = 1" survive.
    ASSERT_TRUE(ini.WriteString("FIRST", "B", "new"));  // replaced in place
    EXPECT_EQ(ReadAll(dir / "a.ini"),
              "; settings\r\n[First]\r\nA = 1   \r\nB=new\r\n\r\n[Second]\r\nx=1\r\nX=dup\r\n\r\n");
    EXPECT_EQ(ini.ReadString("First", "b", ""), "new");

    // The key goes after the last entry of its section, before the blank line that sets off the
    // next one.
    ASSERT_TRUE(ini.WriteInteger("first", "C", 3));  // appended to its section
    EXPECT_EQ(ReadAll(dir / "a.ini"),
              "; settings\r\n[First]\r\nA = 1   \r\nB=new\r\nC=3\r\n\r\n[Second]\r\nx=1\r\nX=dup\r\n\r\n");

    ASSERT_TRUE(ini.WriteString("Second", "x", "2"));  // the first duplicate is the key
    EXPECT_EQ(ini.ReadString("Second", "X", ""), "2");

    ASSERT_TRUE(ini.WriteBool("Third", "On", true));  // a new section at the end
    ASSERT_TRUE(ini.WriteBool("Third", "Off", false));
    EXPECT_EQ(ReadAll(dir / "a.ini"),
              "; settings\r\n[First]\r\nA = 1   \r\nB=new\r\nC=3\r\n\r\n[Second]\r\nx=2\r\nX=dup\r\n\r\n"
              "[Third]\r\nOn=1\r\nOff=0\r\n");
    EXPECT_TRUE(ini.ReadBool("Third", "On", false));
    EXPECT_FALSE(ini.ReadBool("Third", "Off", true));
}

TEST(IniFile, AnUpdateStoresOnceWhatSingleWritesWouldStore) {
    vxtest::TempDir dir;
    const std::string original = "[First]\r\nA=1\r\n\r\n[Second]\r\nx=1\r\n";
    WriteAll(dir / "one.ini", original);
    WriteAll(dir / "many.ini", original);
    IniFile one(dir / "one.ini"), many(dir / "many.ini");
    auto writeAll = [](IniFile& ini) {
        ini.WriteString("First", "A", "2");
        ini.WriteString("Second", "y", "3");
        ini.WriteString("Third", "z", "4");
        ini.DeleteKey("Second", "x");
    };
    // Two equal files get the same four changes, one as a batch and one write by write, and must
    // end up identical.
    many.BeginUpdate();
    writeAll(many);
    EXPECT_EQ(ReadAll(dir / "many.ini"), original);  // nothing stored yet
    ASSERT_TRUE(many.EndUpdate());
    writeAll(one);
    EXPECT_EQ(ReadAll(dir / "many.ini"), ReadAll(dir / "one.ini"));

    IniFile bad(dir / "missing-folder" / "a.ini");
    bad.BeginUpdate();
    // Inside an update a write succeeds even though the folder is missing; the failure shows only
    // in the result of EndUpdate, so callers must check that.
    EXPECT_TRUE(bad.WriteString("S", "k", "v"));
    EXPECT_FALSE(bad.EndUpdate());
}

TEST(IniFile, LfFileIsWrittenBackWithCrLf) {
    vxtest::TempDir dir;
    WriteAll(dir / "a.ini", "[S]\nk=1\nother=keep me  \n");
    IniFile ini(dir / "a.ini");
    ASSERT_TRUE(ini.WriteString("S", "k", "2"));
    // The whole file is rewritten, so untouched lines change their line ends too but keep their
    // trailing blanks.
    EXPECT_EQ(ReadAll(dir / "a.ini"), "[S]\r\nk=2\r\nother=keep me  \r\n");
}

TEST(IniFile, NewFileIsCreated) {
    vxtest::TempDir dir;
    IniFile ini(dir / "new.ini");
    ASSERT_TRUE(ini.WriteString("S", "k", "v"));
    EXPECT_EQ(ReadAll(dir / "new.ini"), "[S]\r\nk=v\r\n");
}

// The mark stands directly before the first header; unless it is skipped, section S would not be
// found.
TEST(IniFile, ByteOrderMarkIsReadAndKept) {
    vxtest::TempDir dir;
    WriteAll(dir / "a.ini", "\xEF\xBB\xBF[S]\r\nk=v\r\n");
    IniFile ini(dir / "a.ini");
    EXPECT_EQ(ini.ReadString("S", "k", ""), "v");
    ASSERT_TRUE(ini.WriteString("S", "n", "1"));
    EXPECT_EQ(ReadAll(dir / "a.ini"), "\xEF\xBB\xBF[S]\r\nk=v\r\nn=1\r\n");
}

TEST(IniFile, FailedWriteReportsAndLeavesNothing) {
    vxtest::TempDir dir;
    IniFile ini(dir / "missing-folder" / "a.ini");
    EXPECT_FALSE(ini.WriteString("S", "k", "v"));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing-folder"));
}

TEST(IniFile, ChangesByAnotherObjectAreSeen) {
    vxtest::TempDir dir;
    IniFile a(dir / "a.ini"), b(dir / "a.ini");
    ASSERT_TRUE(a.WriteString("S", "k", "1"));
    EXPECT_EQ(b.ReadString("S", "k", ""), "1");
    // With the size unchanged, a check of the file's length alone would miss this write.
    ASSERT_TRUE(a.WriteString("S", "k", "2"));  // same size
    EXPECT_EQ(b.ReadString("S", "k", ""), "2");
    ASSERT_TRUE(b.DeleteKey("s", "K"));
    EXPECT_EQ(a.ReadString("S", "k", "gone"), "gone");
    ASSERT_TRUE(b.WriteString("T", "x", "1"));
    // Object a has to pick up section T, written by b, before it stores the file, or T would be
    // lost.
    ASSERT_TRUE(a.EraseSection("s"));
    EXPECT_EQ(a.ReadSections(), std::vector<std::string>{"T"});
}
