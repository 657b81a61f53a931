/*
 * Defines the preview's picture accessors on top of function-local PictureResource objects, one
 * per file, each created on the first call of its accessor. Every glyph accessor is an instance of
 * one template keyed by font letter and character code. The same instances feed the named b/s
 * functions, the two code-ordered tables and the test-only forgetting. Because each (font, code)
 * has a single static resource, a picture opened through b65() is the one that BigFontGlyphs()[33]
 * returns, and ForgetKeptPictures empties both at once.
 */
#include "preview/PictureResources.h"

#include <utility>

#include "gui/PictureResource.h"

namespace {

// "b65.jpg" and the like, made at compile time so that the resource can keep a plain pointer.
template <char Font, int Code>
struct GlyphFileName {
  // The name has room for two decimal digits only, which codes 32 to 90 fit; any code outside 10
  // to 99 fails to compile.
  static_assert(Code >= 10 && Code <= 99);
  // A static constexpr array, so the name lasts the whole run; for Font 'b' and Code 65 the digits
  // are '0' + 6 and '0' + 5, giving "b65.jpg".
  static constexpr char value[] = {
      Font, char('0' + Code / 10), char('0' + Code % 10), '.', 'j', 'p', 'g', '\0'};
};

// One resource per (font, code) instantiation.
template <char Font, int Code>
PictureResource& GlyphResource() {
  // A function-local static, built on the first call only and shared by every caller of this
  // instantiation, ForgetGlyphs included.
  static PictureResource resource(GlyphFileName<Font, Code>::value);
  return resource;
}

// A plain function with no arguments, so its address fits PictureAccessor.
template <char Font, int Code>
rt::Ref<Picture> Glyph() {
  return GlyphResource<Font, Code>().Get();
}

// Builds the accessor table at compile time from the index pack 0 to kGlyphCount - 1.
template <char Font, int... I>
constexpr std::array<preview::PictureAccessor, sizeof...(I)> GlyphTable(
    std::integer_sequence<int, I...>) {
  return {&Glyph<Font, preview::kFirstGlyphCode + I>...};
}

// A fold over the comma operator calls Forget on each resource of the font, in code order.
template <char Font, int... I>
void ForgetGlyphs(std::integer_sequence<int, I...>) {
  (GlyphResource<Font, preview::kFirstGlyphCode + I>().Forget(), ...);
}

// Pointers to string literals, which outlive the resources that keep them.
constexpr const char* kSignBody = "sign_body_3.jpg";
constexpr const char* kBackground = "background.jpg";

// The same one-static-per-file pattern as GlyphResource, used here for the two backdrops.
PictureResource& SignBodyResource() {
  static PictureResource resource(kSignBody);
  return resource;
}

PictureResource& BackgroundResource() {
  static PictureResource resource(kBackground);
  return resource;
}

}  // namespace

// The window backdrop and the canvas backdrop each go through their own single resource.
rt::Ref<Picture> sign_body_3() { return SignBodyResource().Get(); }

rt::Ref<Picture> background() { return BackgroundResource().Get(); }

// Each named accessor calls the same template instance that the tables hold, so b65 and
// BigFontGlyphs()[33] share one picture.
rt::Ref<Picture> b32() { return Glyph<'b', 32>(); }
rt::Ref<Picture> b33() { return Glyph<'b', 33>(); }
rt::Ref<Picture> b34() { return Glyph<'b', 34>(); }
rt::Ref<Picture> b35() { return Glyph<'b', 35>(); }
rt::Ref<Picture> b36() { return Glyph<'b', 36>(); }
rt::Ref<Picture> b37() { return Glyph<'b', 37>(); }
rt::Ref<Picture> b38() { return Glyph<'b', 38>(); }
rt::Ref<Picture> b39() { return Glyph<'b', 39>(); }
rt::Ref<Picture> b40() { return Glyph<'b', 40>(); }
rt::Ref<Picture> b41() { return Glyph<'b', 41>(); }
rt::Ref<Picture> b42() { return Glyph<'b', 42>(); }
rt::Ref<Picture> b43() { return Glyph<'b', 43>(); }
rt::Ref<Picture> b44() { return Glyph<'b', 44>(); }
rt::Ref<Picture> b45() { return Glyph<'b', 45>(); }
rt::Ref<Picture> b46() { return Glyph<'b', 46>(); }
rt::Ref<Picture> b47() { return Glyph<'b', 47>(); }
rt::Ref<Picture> b48() { return Glyph<'b', 48>(); }
rt::Ref<Picture> b49() { return Glyph<'b', 49>(); }
rt::Ref<Picture> b50() { return Glyph<'b', 50>(); }
rt::Ref<Picture> b51() { return Glyph<'b', 51>(); }
rt::Ref<Picture> b52() { return Glyph<'b', 52>(); }
rt::Ref<Picture> b53() { return Glyph<'b', 53>(); }
rt::Ref<Picture> b54() { return Glyph<'b', 54>(); }
rt::Ref<Picture> b55() { return Glyph<'b', 55>(); }
rt::Ref<Picture> b56() { return Glyph<'b', 56>(); }
rt::Ref<Picture> b57() { return Glyph<'b', 57>(); }
rt::Ref<Picture> b58() { return Glyph<'b', 58>(); }
rt::Ref<Picture> b59() { return Glyph<'b', 59>(); }
rt::Ref<Picture> b60() { return Glyph<'b', 60>(); }
rt::Ref<Picture> b61() { return Glyph<'b', 61>(); }
rt::Ref<Picture> b62() { return Glyph<'b', 62>(); }
rt::Ref<Picture> b63() { return Glyph<'b', 63>(); }
rt::Ref<Picture> b64() { return Glyph<'b', 64>(); }
rt::Ref<Picture> b65() { return Glyph<'b', 65>(); }
rt::Ref<Picture> b66() { return Glyph<'b', 66>(); }
rt::Ref<Picture> b67() { return Glyph<'b', 67>(); }
rt::Ref<Picture> b68() { return Glyph<'b', 68>(); }
rt::Ref<Picture> b69() { return Glyph<'b', 69>(); }
rt::Ref<Picture> b70() { return Glyph<'b', 70>(); }
rt::Ref<Picture> b71() { return Glyph<'b', 71>(); }
rt::Ref<Picture> b72() { return Glyph<'b', 72>(); }
rt::Ref<Picture> b73() { return Glyph<'b', 73>(); }
rt::Ref<Picture> b74() { return Glyph<'b', 74>(); }
rt::Ref<Picture> b75() { return Glyph<'b', 75>(); }
rt::Ref<Picture> b76() { return Glyph<'b', 76>(); }
rt::Ref<Picture> b77() { return Glyph<'b', 77>(); }
rt::Ref<Picture> b78() { return Glyph<'b', 78>(); }
rt::Ref<Picture> b79() { return Glyph<'b', 79>(); }
rt::Ref<Picture> b80() { return Glyph<'b', 80>(); }
rt::Ref<Picture> b81() { return Glyph<'b', 81>(); }
rt::Ref<Picture> b82() { return Glyph<'b', 82>(); }
rt::Ref<Picture> b83() { return Glyph<'b', 83>(); }
rt::Ref<Picture> b84() { return Glyph<'b', 84>(); }
rt::Ref<Picture> b85() { return Glyph<'b', 85>(); }
rt::Ref<Picture> b86() { return Glyph<'b', 86>(); }
rt::Ref<Picture> b87() { return Glyph<'b', 87>(); }
rt::Ref<Picture> b88() { return Glyph<'b', 88>(); }
rt::Ref<Picture> b89() { return Glyph<'b', 89>(); }
rt::Ref<Picture> b90() { return Glyph<'b', 90>(); }

// The small-font accessors mirror the big ones with the letter 's' in the file name; for example,
// s77 opens "s77.jpg".
rt::Ref<Picture> s32() { return Glyph<'s', 32>(); }
rt::Ref<Picture> s33() { return Glyph<'s', 33>(); }
rt::Ref<Picture> s34() { return Glyph<'s', 34>(); }
rt::Ref<Picture> s35() { return Glyph<'s', 35>(); }
rt::Ref<Picture> s36() { return Glyph<'s', 36>(); }
rt::Ref<Picture> s37() { return Glyph<'s', 37>(); }
rt::Ref<Picture> s38() { return Glyph<'s', 38>(); }
rt::Ref<Picture> s39() { return Glyph<'s', 39>(); }
rt::Ref<Picture> s40() { return Glyph<'s', 40>(); }
rt::Ref<Picture> s41() { return Glyph<'s', 41>(); }
rt::Ref<Picture> s42() { return Glyph<'s', 42>(); }
rt::Ref<Picture> s43() { return Glyph<'s', 43>(); }
rt::Ref<Picture> s44() { return Glyph<'s', 44>(); }
rt::Ref<Picture> s45() { return Glyph<'s', 45>(); }
rt::Ref<Picture> s46() { return Glyph<'s', 46>(); }
rt::Ref<Picture> s47() { return Glyph<'s', 47>(); }
rt::Ref<Picture> s48() { return Glyph<'s', 48>(); }
rt::Ref<Picture> s49() { return Glyph<'s', 49>(); }
rt::Ref<Picture> s50() { return Glyph<'s', 50>(); }
rt::Ref<Picture> s51() { return Glyph<'s', 51>(); }
rt::Ref<Picture> s52() { return Glyph<'s', 52>(); }
rt::Ref<Picture> s53() { return Glyph<'s', 53>(); }
rt::Ref<Picture> s54() { return Glyph<'s', 54>(); }
rt::Ref<Picture> s55() { return Glyph<'s', 55>(); }
rt::Ref<Picture> s56() { return Glyph<'s', 56>(); }
rt::Ref<Picture> s57() { return Glyph<'s', 57>(); }
rt::Ref<Picture> s58() { return Glyph<'s', 58>(); }
rt::Ref<Picture> s59() { return Glyph<'s', 59>(); }
rt::Ref<Picture> s60() { return Glyph<'s', 60>(); }
rt::Ref<Picture> s61() { return Glyph<'s', 61>(); }
rt::Ref<Picture> s62() { return Glyph<'s', 62>(); }
rt::Ref<Picture> s63() { return Glyph<'s', 63>(); }
rt::Ref<Picture> s64() { return Glyph<'s', 64>(); }
rt::Ref<Picture> s65() { return Glyph<'s', 65>(); }
rt::Ref<Picture> s66() { return Glyph<'s', 66>(); }
rt::Ref<Picture> s67() { return Glyph<'s', 67>(); }
rt::Ref<Picture> s68() { return Glyph<'s', 68>(); }
rt::Ref<Picture> s69() { return Glyph<'s', 69>(); }
rt::Ref<Picture> s70() { return Glyph<'s', 70>(); }
rt::Ref<Picture> s71() { return Glyph<'s', 71>(); }
rt::Ref<Picture> s72() { return Glyph<'s', 72>(); }
rt::Ref<Picture> s73() { return Glyph<'s', 73>(); }
rt::Ref<Picture> s74() { return Glyph<'s', 74>(); }
rt::Ref<Picture> s75() { return Glyph<'s', 75>(); }
rt::Ref<Picture> s76() { return Glyph<'s', 76>(); }
rt::Ref<Picture> s77() { return Glyph<'s', 77>(); }
rt::Ref<Picture> s78() { return Glyph<'s', 78>(); }
rt::Ref<Picture> s79() { return Glyph<'s', 79>(); }
rt::Ref<Picture> s80() { return Glyph<'s', 80>(); }
rt::Ref<Picture> s81() { return Glyph<'s', 81>(); }
rt::Ref<Picture> s82() { return Glyph<'s', 82>(); }
rt::Ref<Picture> s83() { return Glyph<'s', 83>(); }
rt::Ref<Picture> s84() { return Glyph<'s', 84>(); }
rt::Ref<Picture> s85() { return Glyph<'s', 85>(); }
rt::Ref<Picture> s86() { return Glyph<'s', 86>(); }
rt::Ref<Picture> s87() { return Glyph<'s', 87>(); }
rt::Ref<Picture> s88() { return Glyph<'s', 88>(); }
rt::Ref<Picture> s89() { return Glyph<'s', 89>(); }
rt::Ref<Picture> s90() { return Glyph<'s', 90>(); }

namespace preview {

// The table is a static constexpr array of function addresses, filled at compile time, so no
// picture opens until an entry is called.
const std::array<PictureAccessor, kGlyphCount>& BigFontGlyphs() {
  static constexpr auto table = GlyphTable<'b'>(std::make_integer_sequence<int, kGlyphCount>());
  return table;
}

const std::array<PictureAccessor, kGlyphCount>& SmallFontGlyphs() {
  static constexpr auto table = GlyphTable<'s'>(std::make_integer_sequence<int, kGlyphCount>());
  return table;
}

// Forget is called on each resource while the static objects stay, so the next Get on any of them
// opens its file again, as on first use.
void ForgetKeptPictures() {
  SignBodyResource().Forget();
  BackgroundResource().Forget();
  // Both fonts, all 59 codes each: kGlyphCount is 90 - 32 + 1.
  ForgetGlyphs<'b'>(std::make_integer_sequence<int, kGlyphCount>());
  ForgetGlyphs<'s'>(std::make_integer_sequence<int, kGlyphCount>());
}

}  // namespace preview
