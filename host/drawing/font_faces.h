// Faces and glyphs for text: FreeType faces of the files that fontconfig
// finds (host/drawing/font_files.h).
//
// The host's face is Nimbus Sans Narrow (Latin and Cyrillic, narrow enough
// for the display's "0.98m" in 30 pixels at 13 pixels); DejaVu Sans stands
// in when it is missing, with one warning on standard error. A font is a
// face at one cell height and weight; fonts and their glyphs are cached for
// the life of the process, so a repaint costs lookups only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/gdi.h"

struct FT_FaceRec_;  // FreeType's face, kept out of this header

namespace host {

struct Glyph {
  int left = 0;  // ink box relative to the pen on the baseline, y down
  int top = 0;
  int width = 0;
  int rows = 0;
  long advance = 0;                    // 26.6 pixels
  std::vector<std::uint8_t> coverage;  // width x rows grey levels
};

struct ScaledFont {
  ScaledFont() = default;
  ~ScaledFont();  // lets go of the face
  ScaledFont(const ScaledFont&) = delete;
  ScaledFont& operator=(const ScaledFont&) = delete;

  FT_FaceRec_* face = nullptr;  // sized to this font
  bool syntheticBold = false;   // no bold file: the outlines are emboldened
  int ascent = 0;               // pixels above the baseline; ascent + descent = cell height
  int descent = 0;
  std::map<char32_t, Glyph> glyphs;
  std::size_t glyphBytes = 0;  // of the glyphs' pictures, kept within a bound
};

// The font a LOGFONTW asks for; never null (an unusable request gets the
// host's face at the default height). Where the screen is watched, the
// system font at its own height, in either weight, has its figures (the
// digits, the point, the colon, the units k and m) rendered as it opens: the
// taskbar's clock and the display in it draw nothing else, so that from
// their first paint on a new figure of theirs takes nothing from the heap.
// Headless, where only a picture draws them, each is rendered at its first
// drawing. The reference holds until the next
// call: the fonts made are kept for later paints, but only so many of them.
ScaledFont& FontFor(const LOGFONTW& logFont);
// The glyph holds until the next call for the same font: the pictures kept
// for later paints are only so many bytes.
const Glyph& GlyphOf(ScaledFont& font, char32_t character);
// Kerning between two neighbours, 26.6 pixels (0 when the face has none).
long KerningOf(ScaledFont& font, char32_t left, char32_t right);

// The stock system font: the host's face name and a height that follows
// the screen's scale.
LOGFONTW SystemFontLogFont();

}  // namespace host
