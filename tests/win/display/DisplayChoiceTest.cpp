// Which back end a process gets from ITEMS_DISPLAY and DISPLAY.
#include "display/Display.h"

#include <gtest/gtest.h>

namespace {

using winapi::display::BackEnd;
using winapi::display::ChooseBackEnd;

struct ChoiceCase {
    const char* itemsDisplay;
    const char* display;
    BackEnd expected;
    bool unknown;
};

class DisplayChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(DisplayChoiceTest, PicksTheBackEnd) {
    const ChoiceCase& c = GetParam();
    bool unknown = !c.unknown;
    EXPECT_EQ(ChooseBackEnd(c.itemsDisplay, c.display, &unknown), c.expected);
    EXPECT_EQ(unknown, c.unknown);
}

INSTANTIATE_TEST_SUITE_P(Variables, DisplayChoiceTest,
                         ::testing::Values(
                             // Without a choice: x11 exactly when there is an X display.
                             ChoiceCase{nullptr, nullptr, BackEnd::Headless, false},
                             ChoiceCase{nullptr, "", BackEnd::Headless, false},
                             ChoiceCase{nullptr, ":0", BackEnd::X11, false},
                             ChoiceCase{"", ":1", BackEnd::X11, false},
                             // A choice wins over DISPLAY.
                             ChoiceCase{"headless", ":0", BackEnd::Headless, false},
                             ChoiceCase{"x11", nullptr, BackEnd::X11, false},
                             ChoiceCase{"x11", ":0", BackEnd::X11, false},
                             // Names are exact; anything else is reported and runs headless.
                             ChoiceCase{"X11", ":0", BackEnd::Headless, true},
                             ChoiceCase{"wayland", ":0", BackEnd::Headless, true}));

}  // namespace
