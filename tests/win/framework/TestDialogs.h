/*
 * Gives the test dialogs and their controls their resource numbers.
 */
#pragma once

#define IDD_TEST_DIALOG 900
#define IDC_TEST_EDIT 901
#define IDC_TEST_BUTTON 902
#define IDD_TEST_HTML 903
