// The glyph tables: a new Dictionary from each character of the message alphabet (codes 32
// to 90, as one-character strings) to its glyph picture in one font.  String keys compare
// without regard to case, so a lower-case letter finds its upper-case glyph.
#pragma once

#include "gui/Picture.h"
#include "runtime/Dictionary.h"

rt::Ref<rt::Dictionary> ImageList_BigFont();
rt::Ref<rt::Dictionary> ImageList_SmallFont();
