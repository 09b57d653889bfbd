// The ids of UserMenuResources.rc.
#pragma once

// Ids that the tests use to find menus and their commands.
#define IDR_SAMPLE_MENU 3000
#define IDR_SINGLE_MENU 3001
#define ID_FILE_OPEN 3101
#define ID_FILE_SAVE 3102
#define ID_FILE_EXIT 3103
#define ID_RECENT_FIRST 3201
#define ID_VIEW_GRID 3301
