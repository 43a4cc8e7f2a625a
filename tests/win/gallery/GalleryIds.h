/*
 * Numbers the dialog template that CGalleryWindow hands to its base class.
 */
#pragma once

#define IDD_GALLERY_WINDOW 700
