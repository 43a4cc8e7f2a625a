// Dialog template of the update progress window and its one control.
#pragma once

#define IDD_PRGSDLG 156
#define IDC_PRGS_BAR 1000
