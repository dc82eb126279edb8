// Every test of a program begins on a fresh run of the engine, as a program of its own would, so a
// test program passes whole in one process as it does with each test in a process of its own.
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

namespace {

class FreshRun : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { Engine::Restart(); }
};

const bool theFreshRun = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshRun);
    return true;
}();

} // namespace
