#pragma once
// The window tests are one program: each tests/ui/<Name>.cpp registers its
// test class under <Name>, and `vexil_ui_tests <Name> [Qt Test options]` runs
// that file's tests in a process of its own (ctest runs each file as
// ui_<Name>). A file ends with QTEST_MAIN(Class) as any Qt Test file does;
// the wrapper below registers the class instead of defining main. A file that
// needs its own set-up before the application exists registers its own
// function with VEXIL_UI_TEST_RUNNER.
#include <QtTest>

namespace vxtest {
using UiTestRunner = int (*)(int argc, char** argv);
// Registers `run` under the base name of `file` (a __FILE__).
bool RegisterUiTest(const char* file, UiTestRunner run);
}  // namespace vxtest

#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...)                                                              \
    static int VexilUiTestRun_##TestObject(int argc, char* argv[]) {                                    \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                               \
        __VA_ARGS__                                                                                      \
        TestObject tc;                                                                                   \
        QTEST_SET_MAIN_SOURCE_PATH                                                                       \
        return QTest::qExec(&tc, argc, argv);                                                            \
    }                                                                                                    \
    static const bool VexilUiTestRegistered_##TestObject =                                              \
        ::vxtest::RegisterUiTest(__FILE__, VexilUiTestRun_##TestObject);

#define VEXIL_UI_TEST_RUNNER(Function) \
    static const bool VexilUiTestRegistered_##Function = ::vxtest::RegisterUiTest(__FILE__, Function);
