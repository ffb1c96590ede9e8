// DrawTextW: lines broken at "\r\n" (and at spaces with DT_WORDBREAK),
// placed in the rectangle by the format flags, clipped to it.
//
// The vertical placements (DT_VCENTER, DT_BOTTOM) apply to the whole block
// of lines, with or without DT_SINGLELINE.
#include <algorithm>
#include <string>
#include <vector>

#include "host/drawing/objects.h"
#include "host/drawing/text_lines.h"

namespace host {
namespace {

std::u32string Decode(LPCWSTR text, int count) {
  const std::size_t length =
      count < 0 ? std::char_traits<char16_t>::length(text) : static_cast<std::size_t>(count);
  std::u32string decoded;
  for (std::size_t i = 0; i < length; ++i) {
    const char16_t unit = text[i];
    const bool pair = unit >= 0xD800 && unit < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 &&
                      text[i + 1] < 0xE000;
    if (pair) {
      decoded += static_cast<char32_t>(0x10000 + ((unit - 0xD800) << 10) + (text[++i] - 0xDC00));
    } else {
      decoded += static_cast<char32_t>(unit);
    }
  }
  return decoded;
}

// "&x" shows x (its mnemonic mark is not drawn), "&&" shows "&".
std::u32string WithoutPrefixes(const std::u32string& text) {
  std::u32string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == U'&') ++i;
    if (i < text.size()) shown += text[i];
  }
  return shown;
}

std::vector<std::u32string> Paragraphs(const std::u32string& text, bool singleLine) {
  std::vector<std::u32string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool breaks = text[i] == U'\r' || text[i] == U'\n';
    if (!breaks) {
      lines.back() += text[i];
      continue;
    }
    if (singleLine) continue;
    if (text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
    lines.emplace_back();
  }
  return lines;
}

// Greedy breaking at spaces; a word wider than the line stands alone on it.
void WrapParagraph(ScaledFont& font, const std::u32string& paragraph, int width,
                   std::vector<std::u32string>* lines) {
  std::u32string line;
  std::size_t position = 0;
  do {
    const std::size_t wordEnd = std::min(paragraph.find(U' ', position), paragraph.size());
    const std::u32string word = paragraph.substr(position, wordEnd - position);
    const std::u32string joined = line.empty() ? word : line + U' ' + word;
    if (!line.empty() && LineWidth(font, joined) > width) {
      lines->push_back(line);
      line = word;
    } else {
      line = joined;
    }
    position = wordEnd + 1;
  } while (position <= paragraph.size());
  lines->push_back(line);
}

std::vector<std::u32string> LayoutLines(ScaledFont& font, const std::u32string& text,
                                        const RECT& rect, UINT format) {
  auto paragraphs = Paragraphs(text, (format & DT_SINGLELINE) != 0);
  if ((format & DT_WORDBREAK) == 0 || (format & DT_SINGLELINE) != 0) return paragraphs;
  std::vector<std::u32string> lines;
  for (const auto& paragraph : paragraphs) {
    WrapParagraph(font, paragraph, rect.right - rect.left, &lines);
  }
  return lines;
}

int BlockTop(const RECT& rect, int blockHeight, UINT format) {
  if ((format & DT_BOTTOM) != 0) return rect.bottom - blockHeight;
  if ((format & DT_VCENTER) != 0) return rect.top + (rect.bottom - rect.top - blockHeight) / 2;
  return rect.top;
}

int LineLeft(const RECT& rect, int lineWidth, UINT format) {
  if ((format & DT_CENTER) != 0) return rect.left + (rect.right - rect.left - lineWidth) / 2;
  if ((format & DT_RIGHT) != 0) return rect.right - lineWidth;
  return rect.left;
}

void DrawLines(HDC dc, const GdiDeviceContext& context, ScaledFont& font,
               const std::vector<std::u32string>& lines, const RECT& rect, int top, UINT format) {
  Canvas canvas;
  if (!CanvasOfDc(dc, &canvas) || !canvas.drawable) return;
  const RECT clip = IntersectRects(ShiftedRect(rect, canvas.originX, canvas.originY), canvas.clip);
  const int lineHeight = font.ascent + font.descent;
  const std::uint32_t ink = PixelOfColor(context.textColor);
  RECT changed{clip.right, clip.bottom, clip.left, clip.top};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int width = LineWidth(font, lines[i]);
    const int left = LineLeft(rect, width, format);
    const int lineTop =
        ClampCoordinate(std::int64_t{top} + static_cast<std::int64_t>(i) * lineHeight);
    if (context.backgroundMode == OPAQUE) {
      const RECT cell = IntersectRects(RectAt(left, lineTop, width, lineHeight), rect);
      FillSurfaceRect(canvas, cell, PixelOfColor(context.backgroundColor));
    }
    const int x = ClampCoordinate(std::int64_t{left} + canvas.originX);
    const int y = ClampCoordinate(std::int64_t{lineTop} + canvas.originY);
    const RECT drawn = DrawLine(font, *canvas.surface, clip, x, y, lines[i], ink);
    changed = RECT{std::min(changed.left, drawn.left), std::min(changed.top, drawn.top),
                   std::max(changed.right, drawn.right), std::max(changed.bottom, drawn.bottom)};
  }
  DamageCanvas(canvas, changed);
}

}  // namespace
}  // namespace host

// Answers the height of the text; with DT_VCENTER or DT_BOTTOM, the offset
// from the rectangle's top to the bottom of the text. DT_CALCRECT only
// measures: the rectangle's right and bottom become the text's extent.
// A rectangle beyond the coordinates the host keeps is taken as saturated.
int DrawTextW(HDC dc, LPCWSTR text, int count, RECT* given, UINT format) {
  const auto* context = host::FindDeviceContext(dc);
  if (context == nullptr || text == nullptr || given == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const RECT area = host::ClampedRect(*given);
  const auto* selected = host::FindFont(context->font);
  host::ScaledFont& font = host::FontFor(selected->logFont);
  std::u32string decoded = host::Decode(text, count);
  if ((format & DT_NOPREFIX) == 0) decoded = host::WithoutPrefixes(decoded);
  const auto lines = host::LayoutLines(font, decoded, area, format);
  const int height =
      host::ClampCoordinate(static_cast<std::int64_t>(lines.size()) * (font.ascent + font.descent));
  if ((format & DT_CALCRECT) != 0) {
    int widest = 0;
    for (const auto& line : lines) widest = std::max(widest, host::LineWidth(font, line));
    *given = host::RectAt(area.left, area.top, widest, height);
    return height;
  }
  const int top = host::BlockTop(area, height, format);
  host::DrawLines(dc, *context, font, lines, area, top, format);
  if ((format & (DT_VCENTER | DT_BOTTOM)) != 0) return top - area.top + height;
  return height;
}
