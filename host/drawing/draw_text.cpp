// DrawTextW: lines broken at "\r\n" (and at spaces with DT_WORDBREAK),
// placed in the rectangle by the format flags, clipped to it.
//
// The vertical placements (DT_VCENTER, DT_BOTTOM) apply to the whole block
// of lines, with or without DT_SINGLELINE.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "host/drawing/objects.h"
#include "host/drawing/text_lines.h"

namespace host {
namespace {

// What a call works in, kept from call to call: once these have grown to
// the longest text drawn, drawing text takes nothing from the heap.
struct TextWork {
  std::u32string characters;
  std::vector<std::u32string_view> paragraphs;
  std::vector<std::u32string_view> lines;
};

TextWork& Work() {
  static TextWork work;
  return work;
}

void Decode(LPCWSTR text, int count, std::u32string* decoded) {
  const std::size_t length =
      count < 0 ? std::char_traits<char16_t>::length(text) : static_cast<std::size_t>(count);
  decoded->clear();
  for (std::size_t i = 0; i < length; ++i) {
    const char16_t unit = text[i];
    const bool pair = unit >= 0xD800 && unit < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 &&
                      text[i + 1] < 0xE000;
    if (pair) {
      decoded->push_back(
          static_cast<char32_t>(0x10000 + ((unit - 0xD800) << 10) + (text[++i] - 0xDC00)));
    } else {
      decoded->push_back(static_cast<char32_t>(unit));
    }
  }
}

// "&x" shows x (its mnemonic mark is not drawn), "&&" shows "&".
void RemovePrefixes(std::u32string* text) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < text->size(); ++i) {
    if ((*text)[i] == U'&') ++i;
    if (i < text->size()) (*text)[kept++] = (*text)[i];
  }
  text->resize(kept);
}

bool IsLineBreak(char32_t character) { return character == U'\r' || character == U'\n'; }

// A single line shows its text with the line breaks left out.
void SplitParagraphs(std::u32string* text, bool singleLine,
                     std::vector<std::u32string_view>* paragraphs) {
  paragraphs->clear();
  if (singleLine) {
    std::erase_if(*text, IsLineBreak);
    paragraphs->push_back(*text);
    return;
  }
  const std::u32string_view all = *text;
  std::size_t start = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (!IsLineBreak(all[i])) continue;
    paragraphs->push_back(all.substr(start, i - start));
    if (all[i] == U'\r' && i + 1 < all.size() && all[i + 1] == U'\n') ++i;
    start = i + 1;
  }
  paragraphs->push_back(all.substr(start));
}

// Greedy breaking at spaces; a word wider than the line stands alone on it.
// The line so far is paragraph[lineStart, lineEnd): words joined by the
// spaces between them.
void WrapParagraph(ScaledFont& font, std::u32string_view paragraph, int width,
                   std::vector<std::u32string_view>* lines) {
  std::size_t lineStart = 0, lineEnd = 0;
  std::size_t position = 0;
  do {
    const std::size_t wordEnd = std::min(paragraph.find(U' ', position), paragraph.size());
    const bool lineEmpty = lineEnd == lineStart;
    if (!lineEmpty && LineWidth(font, paragraph.substr(lineStart, wordEnd - lineStart)) > width) {
      lines->push_back(paragraph.substr(lineStart, lineEnd - lineStart));
      lineStart = position;
    } else if (lineEmpty) {
      lineStart = position;
    }
    lineEnd = wordEnd;
    position = wordEnd + 1;
  } while (position <= paragraph.size());
  lines->push_back(paragraph.substr(lineStart, lineEnd - lineStart));
}

// The lines of the work's characters, into the work's lines.
void LayoutLines(ScaledFont& font, TextWork& work, const RECT& rect, UINT format) {
  SplitParagraphs(&work.characters, (format & DT_SINGLELINE) != 0, &work.paragraphs);
  if ((format & DT_WORDBREAK) == 0 || (format & DT_SINGLELINE) != 0) {
    work.lines.assign(work.paragraphs.begin(), work.paragraphs.end());
    return;
  }
  work.lines.clear();
  for (const std::u32string_view paragraph : work.paragraphs) {
    WrapParagraph(font, paragraph, rect.right - rect.left, &work.lines);
  }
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
               const std::vector<std::u32string_view>& lines, const RECT& rect, int top,
               UINT format) {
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
  host::TextWork& work = host::Work();
  host::Decode(text, count, &work.characters);
  if ((format & DT_NOPREFIX) == 0) host::RemovePrefixes(&work.characters);
  host::LayoutLines(font, work, area, format);
  const auto& lines = work.lines;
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
