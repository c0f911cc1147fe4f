#include "results/surfaces/MsmsVertexLoader.h"

#include <system_error>

#include "common/FileText.h"
#include "common/Text.h"
#include "results/surfaces/MsmsOutput.h"
#include "session/Session.h"

namespace vx {

namespace {

// The first two lines of a text (fewer when it has fewer).
void MsmsHeaderLines(std::string_view text, std::string_view& first, std::string_view& second) {
    const auto line = [&text]() {
        const size_t end = text.find_first_of("\r\n");
        const std::string_view l = text.substr(0, end);
        if (end == std::string_view::npos) text = {};
        else text.remove_prefix(end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1));
        return l;
    };
    first = line();
    second = line();
}

}  // namespace

bool LoadMsmsVertexFile(Session& s, const std::string& file) {
    std::string text;
    if (!ReadWholeFile(file, text)) {
        s.prompt().Message("The file " + file + " cannot be read.");
        return false;
    }
    std::string_view first, second;
    MsmsHeaderLines(text, first, second);
    if (!ContainsText(first, "MSMS") || !ContainsText(second, "#vertex")) {
        s.prompt().Message("Please select MSMS vertex file");
        return false;
    }
    MsmsSurface surface;
    std::string why = ReadMsmsVertices(text, 3, MsmsPlacement{}, file, surface);
    if (why.empty()) why = MsmsCountProblem(text, surface.X.size(), file, "vertices");
    if (!why.empty()) {
        s.prompt().Message(why + " The molecular surface was left as it was.");
        return false;
    }
    CommitMsmsSurface(s.Scene.Styles, s.Menu, std::move(surface), false);
    return true;
}

void LoadMSMSvert1Click(Session& s) {
    std::error_code ec;
    const std::string folder = std::filesystem::is_directory(s.Set.MsmsBase, ec) ? s.Set.MsmsBase : std::string();
    const std::string file = s.prompt().OpenFileName("Load new MSMS Vertex File for SES",
                                                     "All files ( *.* )|*.*||MSMS vertex ( *.vert )|*.vert", folder);
    if (file.empty()) return;
    LoadMsmsVertexFile(s, file);
}

}  // namespace vx
