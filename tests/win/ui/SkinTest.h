#pragma once

#define IDD_SKIN_TEST 910
// The same id as a standard bitmap and as a PNG picture.
#define IDB_SKIN_TWIN 911
// A 4097 x 4096 picture of a few kilobytes, as a hostile server could send.
#define IDB_SKIN_HUGE 912
