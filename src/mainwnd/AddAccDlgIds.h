// Dialog template of the add-account chooser and its question text.
#pragma once

#define IDD_ADDACC 161
#define IDC_ADDACC_QUESTION 1023
