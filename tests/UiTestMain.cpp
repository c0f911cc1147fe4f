// The entry point of the window test program (see UiTestMain.h).
#include "UiTestMain.h"

#include <cstdio>
#include <map>
#include <string>

namespace vxtest {

namespace {
std::map<std::string, UiTestRunner>& UiTests() {
    static std::map<std::string, UiTestRunner> tests;
    return tests;
}
}  // namespace

bool RegisterUiTest(const char* file, UiTestRunner run) {
    std::string name = file;
    if (const size_t slash = name.find_last_of("/\\"); slash != std::string::npos) name.erase(0, slash + 1);
    if (const size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
    UiTests()[name] = run;
    return true;
}

}  // namespace vxtest

int main(int argc, char** argv) {
    const auto& tests = vxtest::UiTests();
    const auto it = argc > 1 ? tests.find(argv[1]) : tests.end();
    if (it == tests.end()) {
        std::fprintf(stderr, "usage: %s NAME [Qt Test options]; NAME is one of:\n", argc > 0 ? argv[0] : "vexil_ui_tests");
        for (const auto& t : tests) std::fprintf(stderr, "  %s\n", t.first.c_str());
        return 2;
    }
    // The test sees the program's name followed by its own options.
    argv[1] = argv[0];
    return it->second(argc - 1, argv + 1);
}
