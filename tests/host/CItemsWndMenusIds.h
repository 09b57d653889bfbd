// The ids of CItemsWndMenus.rc.
#pragma once

#define IDR_ITEMS_CONTEXT 4000
#define ID_ITEMS_CUT 4101
#define ID_ITEMS_COPY 4102
