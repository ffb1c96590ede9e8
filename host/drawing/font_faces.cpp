// Opening faces from their files, sizing them and caching their glyphs.
#include "host/drawing/font_faces.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_DRIVER_H
#include FT_MODULE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "host/drawing/font_files.h"
#include "host/drawing/screen.h"
#include "host/system/diagnostics.h"
#include "host/system/event_source.h"
#include "host/system/utf8.h"

namespace host {

namespace {

constexpr char kHostFamily[] = "Nimbus Sans Narrow";
constexpr char kFallbackFamily[] = "DejaVu Sans";
constexpr LONG kBoldWeight = 600;  // weights from here on use the bold face
constexpr int kSystemFontCell = 13;
// Taller text than this is drawn at this height: no screen shows more, and
// a glyph's picture stays small.
constexpr int kLargestFontCell = 1024;
constexpr long kLargestFontWidth = 4096;  // pixels; wider requests are drawn this wide
constexpr std::size_t kFontsKept = 32;
constexpr std::size_t kGlyphBytesKept = std::size_t{4} * 1024 * 1024;  // per font
constexpr BYTE kDefaultCharSet = 1;

FT_Library Library() {
  static FT_Library library = [] {
    FT_Library made = nullptr;
    if (FT_Init_FreeType(&made) != 0) {
      Say("FreeType cannot start");
      std::abort();
    }
    // FreeType's CFF engine darkens the thin stems of small text; with the
    // blending in linear light (text_lines.cpp) a stem of the normal
    // weight shows solid instead of as two faint grey columns.
    FT_Bool noStemDarkening = 0;
    FT_Property_Set(made, "cff", "no-stem-darkening", &noStemDarkening);
    return made;
  }();
  return library;
}

const std::string& HostFamily() {
  static const std::string family = [] {
    FaceFile file;
    if (FindFaceFile(kHostFamily, false, &file)) return std::string(kHostFamily);
    Say(std::string(kHostFamily) + " is not installed; text uses " + kFallbackFamily +
        " and may not fit");
    return std::string(kFallbackFamily);
  }();
  return family;
}

std::u16string FaceNameOf(const LOGFONTW& logFont) {
  const auto* end = std::find(logFont.lfFaceName, logFont.lfFaceName + LF_FACESIZE - 1, u'\0');
  return std::u16string(logFont.lfFaceName, end);
}

// A face name as a key that compares as bytes, without allocating: the
// units up to the terminator, zeros after it.
struct FaceName {
  std::array<char16_t, LF_FACESIZE> units{};

  bool operator<(const FaceName& other) const {
    return std::memcmp(units.data(), other.units.data(), sizeof units) < 0;
  }
  bool operator==(const FaceName& other) const {
    return std::memcmp(units.data(), other.units.data(), sizeof units) == 0;
  }
};

FaceName FaceNameKey(const LOGFONTW& logFont) {
  FaceName key;
  const std::u16string_view name(
      logFont.lfFaceName,
      std::find(logFont.lfFaceName, logFont.lfFaceName + LF_FACESIZE - 1, u'\0'));
  std::copy(name.begin(), name.end(), key.units.begin());
  return key;
}

std::string FamilyOf(const LOGFONTW& logFont) {
  std::string family = ToUtf8(FaceNameOf(logFont));
  FaceFile file;
  if (!family.empty() && FindFaceFile(family, false, &file)) return family;
  return HostFamily();
}

FaceFile FileFor(const std::string& family, bool bold) {
  FaceFile file;
  if (FindFaceFile(family, bold, &file)) return file;
  if (FindFaceFile(HostFamily(), bold, &file)) return file;
  Say("no font of " + family + " is installed");
  std::abort();
}

// The height asked for, with 0 as the system font's and within the largest.
int HeightAsked(const LOGFONTW& logFont) {
  if (logFont.lfHeight == 0) return kSystemFontCell * ScreenScale();
  return static_cast<int>(
      std::clamp<std::int64_t>(logFont.lfHeight, -kLargestFontCell, kLargestFontCell));
}

// Positive heights are cell heights (ascent + descent), negative ones the
// em size, as on the device.
int CellHeightFor(const LOGFONTW& logFont, FT_Face face) {
  const int height = HeightAsked(logFont);
  if (height > 0) return height;
  const int cell = face->ascender - face->descender;
  return std::max(1, (-height * cell + face->units_per_EM / 2) / face->units_per_EM);
}

// The face's average character width in font units: its own figure when it
// has one, else half the em, which is about what faces of this kind have.
long AverageWidthUnits(FT_Face face) {
  const auto* metrics = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (metrics != nullptr && metrics->xAvgCharWidth > 0) return metrics->xAvgCharWidth;
  return face->units_per_EM / 2;
}

// A width of 0 keeps the face's own proportions; any other asks for an
// average character that many pixels wide, the glyphs scaled across alone.
long HorizontalEm26(FT_Face face, LONG width, long em26) {
  if (width <= 0) return em26;
  const long pixels = std::min<long>(width, kLargestFontWidth);
  return std::max(1L, pixels * 64 * face->units_per_EM / AverageWidthUnits(face));
}

std::unique_ptr<ScaledFont> OpenFont(const FaceFile& file, bool wantBold, const LOGFONTW& logFont) {
  FT_Face face = nullptr;
  if (FT_New_Face(Library(), file.path.c_str(), file.index, &face) != 0) {
    Say("cannot open the font " + file.path);
    std::abort();
  }
  const int cell = CellHeightFor(logFont, face);
  const int faceCell = face->ascender - face->descender;
  const long em26 = (static_cast<long>(cell) * face->units_per_EM * 64 + faceCell / 2) / faceCell;
  FT_Set_Char_Size(face, HorizontalEm26(face, logFont.lfWidth, em26), em26, 72, 72);
  auto font = std::make_unique<ScaledFont>();
  font->face = face;
  font->syntheticBold = wantBold && !file.bold;
  font->ascent = (cell * face->ascender + faceCell / 2) / faceCell;
  font->descent = cell - font->ascent;
  return font;
}

Glyph RenderGlyph(const ScaledFont& font, char32_t character) {
  Glyph glyph;
  FT_Face face = font.face;
  // Light hinting: heights snap to whole pixels, widths keep the outline's.
  if (FT_Load_Glyph(face, FT_Get_Char_Index(face, character), FT_LOAD_TARGET_LIGHT) != 0) {
    return glyph;
  }
  FT_GlyphSlot slot = face->glyph;
  if (font.syntheticBold && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    // About a twelfth of the em wider, as a bold face is.
    const FT_Pos strength = face->size->metrics.x_ppem * 64 / 12;
    FT_Outline_Embolden(&slot->outline, strength);
    slot->advance.x += strength;
  }
  glyph.advance = slot->advance.x;
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT) != 0) return glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  glyph.left = slot->bitmap_left;
  glyph.top = -slot->bitmap_top;
  glyph.width = static_cast<int>(bitmap.width);
  glyph.rows = static_cast<int>(bitmap.rows);
  glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.rows);
  for (int row = 0; row < glyph.rows; ++row) {
    const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
    std::copy(source, source + glyph.width,
              glyph.coverage.begin() + static_cast<std::ptrdiff_t>(row) * glyph.width);
  }
  return glyph;
}

// What the taskbar's clock and the display draw, in the system font at its
// own height.
constexpr std::u32string_view kFigures = U"0123456789.:km";

bool DrawsFigures(const LOGFONTW& logFont) {
  const LOGFONTW system = SystemFontLogFont();
  return logFont.lfWidth <= 0 && HeightAsked(logFont) == HeightAsked(system) &&
         FaceNameOf(logFont) == FaceNameOf(system);
}

}  // namespace

ScaledFont::~ScaledFont() {
  if (face != nullptr) FT_Done_Face(face);
}

// Fonts by what was asked for (face name, weight, height, width), so that a
// paint asks fontconfig nothing once the font has been used. A program that
// asks for ever new sizes makes the fonts start again rather than grow
// without bound. The font of the last request is at hand without a search:
// a paint measures and draws each line in the same font several times.
ScaledFont& FontFor(const LOGFONTW& logFont) {
  using Request = std::tuple<FaceName, bool, LONG, LONG>;
  static std::map<Request, std::unique_ptr<ScaledFont>> fonts;
  static Request lastRequest;
  static ScaledFont* lastFont = nullptr;
  const bool bold = logFont.lfWeight >= kBoldWeight;
  const Request request{FaceNameKey(logFont), bold, HeightAsked(logFont),
                        std::max(LONG{0}, logFont.lfWidth)};
  if (lastFont != nullptr && request == lastRequest) return *lastFont;
  if (fonts.size() >= kFontsKept && fonts.count(request) == 0) fonts.clear();
  auto& font = fonts[request];
  lastRequest = request;
  if (font) {
    lastFont = font.get();
    return *font;
  }
  font = OpenFont(FileFor(FamilyOf(logFont), bold), bold, logFont);
  lastFont = font.get();
  // Headless, the screen is drawn only for a picture: a figure is rendered
  // at its first drawing there, and a start renders no more than it shows.
  if (DrawsFigures(logFont) && ScreenIsWatched()) {
    for (const char32_t figure : kFigures) GlyphOf(*font, figure);
  }
  return *font;
}

const Glyph& GlyphOf(ScaledFont& font, char32_t character) {
  auto found = font.glyphs.find(character);
  if (found != font.glyphs.end()) return found->second;
  Glyph glyph = RenderGlyph(font, character);
  if (font.glyphBytes + glyph.coverage.size() > kGlyphBytesKept) {
    font.glyphs.clear();
    font.glyphBytes = 0;
  }
  font.glyphBytes += glyph.coverage.size();
  return font.glyphs.emplace(character, std::move(glyph)).first->second;
}

long KerningOf(ScaledFont& font, char32_t left, char32_t right) {
  FT_Face face = font.face;
  if (!FT_HAS_KERNING(face)) return 0;
  FT_Vector kerning{0, 0};
  FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right),
                 FT_KERNING_DEFAULT, &kerning);
  return kerning.x;
}

LOGFONTW SystemFontLogFont() {
  LOGFONTW logFont{};
  logFont.lfHeight = kSystemFontCell * ScreenScale();
  logFont.lfWeight = FW_NORMAL;
  logFont.lfCharSet = kDefaultCharSet;
  logFont.lfQuality = DEFAULT_QUALITY;
  const std::string& family = HostFamily();
  std::copy_n(family.begin(), std::min<std::size_t>(family.size(), LF_FACESIZE - 1),
              logFont.lfFaceName);
  return logFont;
}

}  // namespace host
