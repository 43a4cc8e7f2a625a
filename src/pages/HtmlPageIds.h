// Dialog templates of the page windows: the blank popup every page dialog and the login and
// sign-in windows use, and the favourites dialog with its name box.
#pragma once

#define IDD_HTML_PAGE 157
#define IDD_FAVORITES 159
#define IDI_FAVORITES 155
#define IDC_FAV_NAME 1018
// The login background picture (818 x 600, per-pixel alpha).
