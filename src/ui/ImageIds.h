// Ids of the skin pictures (resources of type "PNG"), shared by the resource script
// (res/png/images.rc.inc, written by tools/artwork/draw_artwork.py from this list) and the code.
#pragma once

#define IDB_LOGIN_ART 129            // login window artwork, per-pixel alpha
#define IDB_DIALOG_BACK 131          // standard dialog background, stretched
#define IDB_CLOSE_BUTTON 132         // caption close button, 4 frames
#define IDB_PUSH_BUTTON 133          // text button face, 4 frames
#define IDB_MAIN_BACK 134            // main window and QQ sign-in background, stretched
#define IDB_MAX_BUTTON 135           // caption maximise button, 4 frames
#define IDB_MIN_BUTTON 136           // caption minimise button, 4 frames
#define IDB_RESTORE_BUTTON 137       // caption restore button, 4 frames
#define IDB_HIDE_BUTTON 138          // main window's hide/restore button, 4 frames
#define IDB_SYSTEM_BUTTON 139        // blank caption button under the label "系统", 4 frames
#define IDB_TAB 140                  // game tab: normal, hovered, current
#define IDB_TAB_CLOSE 141            // close box of a tab, 3 frames
#define IDB_PADLOCK 142              // icon of the link "登录其他账号"
#define IDB_NOTICE_PICTURE 143       // notice pop-up with picture and text
#define IDB_NOTICE_CLOSE 144         // small close button of the notice pictures, 4 frames
#define IDB_FRAMED_NOTICE_CLOSE 145  // close button "关闭" of the framed notice, 4 frames
#define IDB_FRAMED_NOTICE 146        // framed notice, picture only
#define IDB_NOTICE_TEXT 147          // notice pop-up, text only
#define IDB_MUTED_BUTTON 148         // mute button while muted, 4 frames
#define IDB_SOUND_BUTTON 149         // mute button while sound is on, 4 frames
#define IDB_PROGRESS_TRACK 152       // progress bar track
#define IDB_PROGRESS_FILL 153        // progress bar fill
#define IDB_ADD_ACCOUNT_BACK 162     // add-account chooser background
