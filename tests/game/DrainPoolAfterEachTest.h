#pragma once

// Included by one test file per executable: drains the autorelease pool after every test,
// as the frame loop would, so objects the tests create are freed (and leaks stay visible).

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"

namespace game_test {

class DrainPoolAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { eng::AutoreleasePool::current().drain(); }
};

inline const bool kPoolDrainRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new DrainPoolAfterEachTest);
    return true;
}();

}  // namespace game_test
