/*
 * Defines the dialog id that both CBenchDlg windows pass to CDlgEx.
 */
#pragma once

#define IDD_BENCH_SKIN 920
