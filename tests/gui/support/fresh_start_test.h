#pragma once

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include "support/gui_test.h"

// For tests that run start-up themselves: no stored configuration and no
// loaded resources before; the harness's working directory, its resources and
// no configuration after.
class FreshStartTest : public testing::Test {
protected:
    void SetUp() override
    {
        guitest::RemoveUserConfig();
        guitest::UnloadResources();
    }

    void TearDown() override
    {
        wxSetWorkingDirectory(guitest::WorkDir());
        EXPECT_TRUE(guitest::ReloadResources());
        guitest::RemoveUserConfig();
    }
};
