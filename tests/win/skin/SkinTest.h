#pragma once

#define IDD_SKIN_TEST 910
// The same id as a standard bitmap and as a PNG picture.
#define IDB_SKIN_TWIN 911
