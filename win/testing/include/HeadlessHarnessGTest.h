// GoogleTest glue for the headless harness: failures of the harness (a
// modal loop with nothing left to do, a pump that never ends) become test
// failures instead of aborting the test program.
#pragma once

#include <gtest/gtest.h>

#include "HeadlessHarness.h"

namespace winapi::harness {

inline void ReportFailuresToGoogleTest(HeadlessHarness& harness) {
    harness.SetFailureHandler(
        [](const std::string& message) { ADD_FAILURE() << "headless harness: " << message; });
}

// A fixture with a fresh harness per test.
class HeadlessTest : public ::testing::Test {
protected:
    HeadlessTest() { ReportFailuresToGoogleTest(harness); }

    HeadlessHarness harness;
};

}  // namespace winapi::harness
