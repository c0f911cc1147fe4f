// "Extract MODEL": one file per MODEL ... ENDMDL pair beside the input,
// checked against the models an independent reader (gemmi) finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "TestSupport.h"
#include "prep/PdbModels.h"
#include "prep/PdbToolsTestSupport.h"
#include "common/FileText.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// The coordinates of the atom records of each model as gemmi reads the
// file ("model k: x y z" lines), sorted per model; empty without gemmi.
std::map<int, std::vector<std::string>> ModelsByGemmi(const fs::path& file) {
    std::map<int, std::vector<std::string>> models;
    if (!fs::exists("/usr/bin/python3")) return models;
    const std::string cmd =
        "/usr/bin/python3 -c \"import gemmi,sys\n"
        "st=gemmi.read_structure(sys.argv[1])\n"
        "for k,m in enumerate(st):\n"
        "  for ch in m:\n"
        "    for r in ch:\n"
        "      for a in r: print(k+1,'%.3f %.3f %.3f'%(a.pos.x,a.pos.y,a.pos.z))\" '" +
        file.string() + "' 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return models;
    char buf[256];
    while (fgets(buf, sizeof buf, p)) {
        std::string line(buf);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        const size_t sp = line.find(' ');
        models[std::stoi(line.substr(0, sp))].push_back(line.substr(sp + 1));
    }
    pclose(p);
    for (auto& [k, v] : models) std::sort(v.begin(), v.end());
    return models;
}

std::vector<std::string> ModelsOurCoordinates(const fs::path& file) {
    StringList lines;
    EXPECT_TRUE(LoadLines(file, lines)) << file;
    std::vector<std::string> out;
    for (const std::string& l : lines) {
        if (l.compare(0, 6, "ATOM  ") != 0 && l.compare(0, 6, "HETATM") != 0) continue;
        out.push_back(FloatToStrF(std::stod(l.substr(30, 8)), 3) + " " + FloatToStrF(std::stod(l.substr(38, 8)), 3) +
                      " " + FloatToStrF(std::stod(l.substr(46, 8)), 3));
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(PdbModels, PairsByOrderAndKeepsOnlyTheLinesBetween) {
    struct Case {
        StringList in;
        ModelSplit::Result outcome;
        std::vector<StringList> models;
    };
    const Case cases[] = {
        {{"HEADER", "MODEL        7", "A", "B", "ENDMDL", "MODEL        2", "C", "ENDMDL", "CONECT", "END"},
         ModelSplit::Result::Split,
         {{"A", "B"}, {"C"}}},
        // An ENDMDL right after its MODEL, or before it: an empty model.
        {{"ENDMDL", "X", "MODEL ", "MODEL ", "ENDMDL"}, ModelSplit::Result::Split, {{}, {}}},
        // "MODEL" alone is no model start.
        {{"MODEL", "A", "ENDMDL"}, ModelSplit::Result::Unequal, {}},
        {{"ATOM", "END"}, ModelSplit::Result::NoModel, {}},
    };
    for (const Case& c : cases) {
        const ModelSplit split = SplitModels(c.in);
        EXPECT_EQ(split.Outcome, c.outcome) << c.in.size();
        EXPECT_EQ(split.Models, c.models) << c.in.size();
    }
    EXPECT_EQ(ModelFileName("/d/1abc.pdb", "_M", 3), "/d/1abc_M3.pdb");
    EXPECT_EQ(ModelFileName("/d/1abc.pdb", "", 12), "/d/1abc12.pdb");
}

TEST(PdbModels, RealFilesGiveTheModelsGemmiReads) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    if (ModelsByGemmi(vxtest::SharedData("pdb/water_trajectory.pdb")).empty())
        GTEST_SKIP() << "python3-gemmi is not installed; scripts/setup installs it";
    for (const char* name : {"pdb/1LCD.pdb", "pdb/water_trajectory.pdb"}) {
        const fs::path shared = vxtest::PdbToolsShared(name);
        if (shared.empty()) {
            ADD_FAILURE() << name << " absent from the shared data";
            continue;
        }
        vxtest::TempDir dir;
        const fs::path in = dir / fs::path(name).filename().string();
        fs::copy_file(shared, in);
        const auto gemmi = ModelsByGemmi(in);
        ASSERT_GT(gemmi.size(), 1u) << name;
        Session s{dir.path()};
        s.scripted().fileNames = {in.string()};
        const PdbFileTool run = ExtractMODEL(s, "_M");
        EXPECT_EQ(s.log.Lines(), (std::vector<std::string>{"Extracting MODEL record...", "Done."}));
        for (const auto& [k, coords] : gemmi) {
            const fs::path model = ModelFileName(in.string(), "_M", k);
            ASSERT_TRUE(fs::exists(model)) << model;
            EXPECT_EQ(ModelsOurCoordinates(model), coords) << name << " model " << k;
        }
        EXPECT_FALSE(fs::exists(ModelFileName(in.string(), "_M", int(gemmi.size()) + 1)));
        EXPECT_EQ(run.OutputPath, ModelFileName(in.string(), "_M", int(gemmi.size())));
    }
    // "MODEL" without its serial and no ENDMDL: no model, nothing written.
    const fs::path nucl = vxtest::PdbToolsShared("pdb/nucl_res.pdb");
    if (nucl.empty()) GTEST_SKIP() << "pdb/nucl_res.pdb absent";
    vxtest::TempDir dir;
    const fs::path in = dir / "nucl_res.pdb";
    fs::copy_file(nucl, in);
    Session s{dir.path()};
    s.scripted().fileNames = {in.string()};
    ExtractMODEL(s, "_M");
    EXPECT_EQ(s.log.Lines(), std::vector<std::string>{"### No MODEL record found ###"});
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(PdbModels, MissingInputAndUnwritableModelWriteNothing) {
    vxtest::TempDir dir;
    Session s{dir.path()};
    s.scripted().fileNames = {(dir / "none.pdb").string()};
    ExtractMODEL(s, "_M");
    EXPECT_EQ(s.log.Lines(), std::vector<std::string>{"Warning: File does not exist."});
    // The second model's file name is taken by a folder: the first model's
    // file goes again and one line says why.
    const fs::path in = dir / "two.pdb";
    vxtest::WriteText(in, "MODEL 1\r\nATOM\r\nENDMDL\r\nMODEL 2\r\nATOM\r\nENDMDL\r\n");
    fs::create_directory(dir / "two_M2.pdb");
    Session t{dir.path()};
    t.scripted().fileNames = {in.string()};
    const PdbFileTool run = ExtractMODEL(t, "_M");
    EXPECT_TRUE(run.OutputPath.empty());
    EXPECT_FALSE(fs::exists(dir / "two_M1.pdb"));
    ASSERT_EQ(t.log.Lines().size(), 2u);
    EXPECT_EQ(t.log.Lines()[1].rfind("*** Extract MODEL failed: ", 0), 0u) << t.log.Lines()[1];
}
