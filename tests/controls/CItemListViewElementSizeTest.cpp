// What one element of a list costs: a list makes an item and three or four
// modules per element, so a million elements pay each byte a million times.
// The bounds are the sizes the block pool hands out today; a member added to
// any of these classes shows here first, with the figure it costs.
#include "controls/CItemListViewBase.h"
#include "controls/CItemListViewFreeHeight.h"
#include "modules/CIIButton.h"
#include "modules/CIIGroupElement.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

// An element class as applications write them: an item and a number.
class CNumberedRow : public CItem {
public:
    int m_number = 0;
};

TEST(ListViewElementSizeTest, AnElementAndItsModulesStayWithinTheirBlocks) {
    const struct {
        const char* what;
        std::size_t size, bound;
    } cases[] = {
        {"an item (the first three hook modules inside)", sizeof(CItem), 88},
        {"an item with one int member, kept in the item's padding", sizeof(CNumberedRow), 88},
        {"CIIButton", sizeof(CIIButton), 40},
        {"CIIGroupElement", sizeof(CIIGroupElement), 40},
        {"the list view's CIIElement", sizeof(CItemListViewBase::CIIElement), 40},
        {"the free-height list view's CIIElement", sizeof(CItemListViewFreeHeight::CIIElement), 32},
    };
    for (const auto& c : cases) EXPECT_LE(c.size, c.bound) << c.what;
}

}  // namespace
