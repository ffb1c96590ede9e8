// Glyph placement and antialiased blending of one line of text.
#include "host/drawing/text_lines.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "host/system/coordinates.h"

namespace host {
namespace {

// Pen positions in 26.6 pixels: each glyph's start, then the line's end.
template <typename Visit>
long WalkLine(ScaledFont& font, std::u32string_view line, Visit visit) {
  long pen = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (i > 0) pen += KerningOf(font, line[i - 1], line[i]);
    const Glyph& glyph = GlyphOf(font, line[i]);
    visit(glyph, ClampCoordinate((pen + 32) >> 6));
    pen += glyph.advance;
  }
  return pen;
}

// Coverage mixes light, not the screen's gamma-encoded levels: half a pixel
// of white ink over black shows half the light, which keeps light text on a
// dark ground (the taskbar's) as bright as its outline says.
constexpr int kLinearLevels = 4096;

struct GammaTables {
  std::array<std::uint16_t, 256> toLinear{};
  std::array<std::uint8_t, kLinearLevels> toLevel{};
};

const GammaTables& Gamma() {
  static const GammaTables tables = [] {
    GammaTables made;
    for (int level = 0; level < 256; ++level) {
      const double encoded = level / 255.0;
      const double light =
          encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
      made.toLinear[level] = static_cast<std::uint16_t>(std::lround(light * (kLinearLevels - 1)));
    }
    for (int index = 0; index < kLinearLevels; ++index) {
      const double light = static_cast<double>(index) / (kLinearLevels - 1);
      const double encoded =
          light <= 0.0031308 ? light * 12.92 : 1.055 * std::pow(light, 1 / 2.4) - 0.055;
      made.toLevel[index] = static_cast<std::uint8_t>(std::lround(encoded * 255));
    }
    return made;
  }();
  return tables;
}

// The ink in linear light, worked out once for a line.
struct Ink {
  std::uint32_t pixel = 0;
  unsigned linear[3] = {};  // blue, green, red: the channels from the lowest byte up
};

Ink InkOf(std::uint32_t pixel) {
  const GammaTables& gamma = Gamma();
  Ink ink;
  ink.pixel = pixel;
  for (int channel = 0; channel < 3; ++channel) {
    ink.linear[channel] = gamma.toLinear[(pixel >> (8 * channel)) & 0xFF];
  }
  return ink;
}

// One channel of a pixel partly covered: the ground's light and the ink's
// mixed by the coverage, back in the screen's levels.
inline std::uint32_t MixChannel(const GammaTables& gamma, std::uint32_t under, int shift,
                                unsigned inkLight, unsigned coverage) {
  const unsigned ground = gamma.toLinear[(under >> shift) & 0xFF];
  const unsigned mixed = (ground * (255 - coverage) + inkLight * coverage + 127) / 255;
  return static_cast<std::uint32_t>(gamma.toLevel[mixed]) << shift;
}

// Blends `count` pixels of a glyph's row of coverage into a surface's row
// that starts at column x; widens `changed` by the pixels it changed. The
// ink is copied to locals first: the row's writes could otherwise alias it.
void BlendRow(const std::uint8_t* coverage, std::uint32_t* row, int count, int x, int y,
              const Ink& ink, RECT* changed) {
  const GammaTables& gamma = Gamma();
  const std::uint32_t inkPixel = ink.pixel;
  const unsigned blue = ink.linear[0], green = ink.linear[1], red = ink.linear[2];
  int first = -1, last = -1;
  for (int i = 0; i < count; ++i) {
    const unsigned cover = coverage[i];
    if (cover == 0) continue;
    if (first < 0) first = i;
    last = i;
    if (cover == 255) {
      row[i] = inkPixel;
      continue;
    }
    const std::uint32_t under = row[i];
    row[i] = MixChannel(gamma, under, 0, blue, cover) | MixChannel(gamma, under, 8, green, cover) |
             MixChannel(gamma, under, 16, red, cover);
  }
  if (first < 0) return;
  *changed =
      RECT{std::min<LONG>(changed->left, x + first), std::min<LONG>(changed->top, y),
           std::max<LONG>(changed->right, x + last + 1), std::max<LONG>(changed->bottom, y + 1)};
}

}  // namespace

int LineWidth(ScaledFont& font, std::u32string_view line) {
  return ClampCoordinate((WalkLine(font, line, [](const Glyph&, int) {}) + 32) >> 6);
}

RECT DrawLine(ScaledFont& font, Surface& surface, const RECT& clip, int x, int top,
              std::u32string_view line, std::uint32_t pixel) {
  RECT changed{clip.right, clip.bottom, clip.left, clip.top};
  const int baseline = top + font.ascent;
  const Ink ink = InkOf(pixel);
  WalkLine(font, line, [&](const Glyph& glyph, int penX) {
    const int left = x + penX + glyph.left, glyphTop = baseline + glyph.top;
    const int fromX = std::max(left, static_cast<int>(clip.left));
    const int toX = std::min(left + glyph.width, static_cast<int>(clip.right));
    const int fromY = std::max(glyphTop, static_cast<int>(clip.top));
    const int toY = std::min(glyphTop + glyph.rows, static_cast<int>(clip.bottom));
    if (fromX >= toX) return;
    for (int y = fromY; y < toY; ++y) {
      const std::uint8_t* coverage = glyph.coverage.data() +
                                     static_cast<std::ptrdiff_t>(y - glyphTop) * glyph.width +
                                     (fromX - left);
      BlendRow(coverage, &surface.At(fromX, y), toX - fromX, fromX, y, ink, &changed);
    }
  });
  return changed;
}

}  // namespace host
