// Resource ids shared by the resource script and the code. Each dialog keeps its control ids in
// its own header under src/; this file holds the ids of the resources themselves.
#pragma once

#define IDR_MAINFRAME 128
