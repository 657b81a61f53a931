// The preview's picture resources: each a global accessor that opens its picture file from
// the resource folder on first use and keeps the picture for the rest of the run.  A file
// that does not open gives Nil, which draws nothing, and is tried again on the next call.
#pragma once

#include <array>

#include "gui/Picture.h"

// Backdrop of the preview window, 605 x 390.
rt::Ref<Picture> sign_body_3();
// Backdrop of each message canvas, 560 x 140.
rt::Ref<Picture> background();

// Glyph pictures: "b" for the big font (140 x 140), "s" for the small font (80 x 140, 100 x 140
// for M, W, @, * and &), numbered by the character's code from 32 to 90.  There is one named
// accessor per file only because the system names each of them; the program reaches them in
// code order through BigFontGlyphs() and SmallFontGlyphs() below.
rt::Ref<Picture> b32();
rt::Ref<Picture> b33();
rt::Ref<Picture> b34();
rt::Ref<Picture> b35();
rt::Ref<Picture> b36();
rt::Ref<Picture> b37();
rt::Ref<Picture> b38();
rt::Ref<Picture> b39();
rt::Ref<Picture> b40();
rt::Ref<Picture> b41();
rt::Ref<Picture> b42();
rt::Ref<Picture> b43();
rt::Ref<Picture> b44();
rt::Ref<Picture> b45();
rt::Ref<Picture> b46();
rt::Ref<Picture> b47();
rt::Ref<Picture> b48();
rt::Ref<Picture> b49();
rt::Ref<Picture> b50();
rt::Ref<Picture> b51();
rt::Ref<Picture> b52();
rt::Ref<Picture> b53();
rt::Ref<Picture> b54();
rt::Ref<Picture> b55();
rt::Ref<Picture> b56();
rt::Ref<Picture> b57();
rt::Ref<Picture> b58();
rt::Ref<Picture> b59();
rt::Ref<Picture> b60();
rt::Ref<Picture> b61();
rt::Ref<Picture> b62();
rt::Ref<Picture> b63();
rt::Ref<Picture> b64();
rt::Ref<Picture> b65();
rt::Ref<Picture> b66();
rt::Ref<Picture> b67();
rt::Ref<Picture> b68();
rt::Ref<Picture> b69();
rt::Ref<Picture> b70();
rt::Ref<Picture> b71();
rt::Ref<Picture> b72();
rt::Ref<Picture> b73();
rt::Ref<Picture> b74();
rt::Ref<Picture> b75();
rt::Ref<Picture> b76();
rt::Ref<Picture> b77();
rt::Ref<Picture> b78();
rt::Ref<Picture> b79();
rt::Ref<Picture> b80();
rt::Ref<Picture> b81();
rt::Ref<Picture> b82();
rt::Ref<Picture> b83();
rt::Ref<Picture> b84();
rt::Ref<Picture> b85();
rt::Ref<Picture> b86();
rt::Ref<Picture> b87();
rt::Ref<Picture> b88();
rt::Ref<Picture> b89();
rt::Ref<Picture> b90();

rt::Ref<Picture> s32();
rt::Ref<Picture> s33();
rt::Ref<Picture> s34();
rt::Ref<Picture> s35();
rt::Ref<Picture> s36();
rt::Ref<Picture> s37();
rt::Ref<Picture> s38();
rt::Ref<Picture> s39();
rt::Ref<Picture> s40();
rt::Ref<Picture> s41();
rt::Ref<Picture> s42();
rt::Ref<Picture> s43();
rt::Ref<Picture> s44();
rt::Ref<Picture> s45();
rt::Ref<Picture> s46();
rt::Ref<Picture> s47();
rt::Ref<Picture> s48();
rt::Ref<Picture> s49();
rt::Ref<Picture> s50();
rt::Ref<Picture> s51();
rt::Ref<Picture> s52();
rt::Ref<Picture> s53();
rt::Ref<Picture> s54();
rt::Ref<Picture> s55();
rt::Ref<Picture> s56();
rt::Ref<Picture> s57();
rt::Ref<Picture> s58();
rt::Ref<Picture> s59();
rt::Ref<Picture> s60();
rt::Ref<Picture> s61();
rt::Ref<Picture> s62();
rt::Ref<Picture> s63();
rt::Ref<Picture> s64();
rt::Ref<Picture> s65();
rt::Ref<Picture> s66();
rt::Ref<Picture> s67();
rt::Ref<Picture> s68();
rt::Ref<Picture> s69();
rt::Ref<Picture> s70();
rt::Ref<Picture> s71();
rt::Ref<Picture> s72();
rt::Ref<Picture> s73();
rt::Ref<Picture> s74();
rt::Ref<Picture> s75();
rt::Ref<Picture> s76();
rt::Ref<Picture> s77();
rt::Ref<Picture> s78();
rt::Ref<Picture> s79();
rt::Ref<Picture> s80();
rt::Ref<Picture> s81();
rt::Ref<Picture> s82();
rt::Ref<Picture> s83();
rt::Ref<Picture> s84();
rt::Ref<Picture> s85();
rt::Ref<Picture> s86();
rt::Ref<Picture> s87();
rt::Ref<Picture> s88();
rt::Ref<Picture> s89();
rt::Ref<Picture> s90();

namespace preview {

using PictureAccessor = rt::Ref<Picture> (*)();
inline constexpr int kFirstGlyphCode = 32;
inline constexpr int kLastGlyphCode = 90;
inline constexpr int kGlyphCount = kLastGlyphCode - kFirstGlyphCode + 1;

// The glyph accessors of one font, in code order from 32.
const std::array<PictureAccessor, kGlyphCount>& BigFontGlyphs();
const std::array<PictureAccessor, kGlyphCount>& SmallFontGlyphs();

// Empties every resource above, so that the next use opens its file again.  For tests, each of
// which starts from a program that has opened no picture yet; the program never forgets one.
void ForgetKeptPictures();

}  // namespace preview
