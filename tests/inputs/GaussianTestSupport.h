#pragma once
// What the "Gaussian Input" tests share: a session in a temporary folder
// that is also Gaussian's folder (Windows-style paths), the window's form,
// and water to write.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "edit/EditTestSupport.h"
#include "inputs/GaussianInput.h"
#include "session/Session.h"

namespace vxtest {

struct GaussianFormTest : ::testing::Test {
    TempDir dir;
    vx::Session s{dir.path()};
    vx::GaussianInputForm f;
    void SetUp() override {
        s.Set.Linux = false;
        s.Set.Gaussian = dir.str();
    }
    // Water with its oxygen at x = `dx`.
    void BuildWater(double dx = 0) {
        Build(s, {{"O", dx, 0, 0.117}, {"H", dx, 0.757, -0.469}, {"H", dx, -0.757, -0.469}});
    }
};

}  // namespace vxtest
