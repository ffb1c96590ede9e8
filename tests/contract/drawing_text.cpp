// DrawTextW and fonts: placement by the format flags, weight, fit of the
// display's widest text, Cyrillic, background modes, line breaks, colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "host/host.h"
#include "platform/gdi.h"
#include "tests/support/scripted_host.h"

namespace {

// Paper and ink of most canvases. InkOf measures how far each pixel lies from them.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Nearly all tests here follow one path: a Canvas is filled with paper, text is drawn on it, and
// InkOf or a pixel loop measures what changed. Limits are mostly loose because exact glyph pixels
// are not part of the contract.
class TextDrawing : public harness::ScriptedHost {};

// A white memory bitmap with a font of the system face selected.
struct Canvas {
  HDC dc{};
  HBITMAP bitmap{};
  HBITMAP stockBitmap{};
  HFONT font{};
  HFONT stockFont{};
  // Kept for InkOf, which scans the whole bitmap.
  int width;
  int height;

  // `paper` must also be handed to InkOf when it is not white, or the entire background counts as
  // ink. A font width of 0 leaves the face its own proportions.
  Canvas(int width, int height, LONG fontHeight, LONG weight, COLORREF paper = kWhite,
         LONG fontWidth = 0)
      : width(width), height(height) {
    dc = CreateCompatibleDC(HDC{});
    bitmap = CreateCompatibleBitmap(dc, width, height);
    stockBitmap = SelectObject(dc, bitmap);
    const HBRUSH brush = CreateSolidBrush(paper);
    const RECT all{0, 0, width, height};
    // A new bitmap is black, so it has to be filled before ink can be told from paper.
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    LOGFONTW logFont{};
    // Starting from the system font's description keeps its face; only size, width, weight and
    // quality are replaced below.
    GetObjectW(GetStockObject(SYSTEM_FONT), sizeof logFont, &logFont);
    logFont.lfHeight = fontHeight;
    logFont.lfWidth = fontWidth;
    logFont.lfWeight = weight;
    logFont.lfQuality = CLEARTYPE_QUALITY;
    font = CreateFontIndirectW(&logFont);
    stockFont = SelectObject(dc, font);
  }
  // Font and bitmap are both still selected and could not be deleted, so the stock objects go back
  // before either is released.
  ~Canvas() {
    SelectObject(dc, stockFont);
    SelectObject(dc, stockBitmap);
    DeleteObject(font);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }

  // The rectangle is a copy, so whatever DrawTextW writes into it is lost. Tests that measure with
  // DT_CALCRECT call DrawTextW themselves. The -1 makes it read up to the terminating zero.
  int Draw(const std::u16string& text, RECT rect, UINT format) {
    return DrawTextW(dc, text.c_str(), -1, &rect, format);
  }
};

struct Ink {
  RECT box{};  // empty when nothing differs from the paper
  // Sum over the ink pixels of how far the red byte lies below 255; it grows with both the area
  // and the strength of the strokes.
  long darkness = 0;
  int partial = 0;  // pixels between paper and ink: antialiasing
};

// Scans every pixel and widens the box around those that differ from the paper. The box is
// meaningful for any colours, but darkness and partial assume black text on white.
Ink InkOf(const Canvas& canvas, COLORREF paper = kWhite) {
  Ink ink;
  // Deliberately inside out, so that the first ink pixel sets all four sides through min and max.
  ink.box = RECT{canvas.width, canvas.height, 0, 0};
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      const COLORREF pixel = GetPixel(canvas.dc, x, y);
      if (pixel == paper) continue;
      // The + 1 makes right and bottom exclusive: a single pixel at (3, 4) gives {3, 4, 4, 5}.
      ink.box = RECT{std::min<LONG>(ink.box.left, x), std::min<LONG>(ink.box.top, y),
                     std::max<LONG>(ink.box.right, x + 1), std::max<LONG>(ink.box.bottom, y + 1)};
      // A black pixel adds 255 and a grey one of 0x80 adds 127. One channel is enough because
      // black on white yields greys.
      ink.darkness += 255 - (pixel & 0xFF);
      if (pixel != kBlack) ++ink.partial;
    }
  }
  // Right is at least 1 once any ink was found, so 0 means none and the inverted start values must
  // not escape.
  if (ink.box.right == 0) ink.box = RECT{};
  return ink;
}

enum class Along { Start, Middle, End };

struct Placement {
  const char* name;
  UINT format;
  Along horizontal, vertical;
};

// Where ink with these gaps to the rectangle's sides lies along one axis.
// Digits stand on the baseline, above the cell's descent (4 of 13 px).
void ExpectPlaced(Along along, int gapBefore, int gapAfter, int endSlack) {
  switch (along) {
    case Along::Start:
      EXPECT_LE(gapBefore, 2);
      break;
    case Along::Middle:
      EXPECT_LE(std::abs(gapBefore - gapAfter), endSlack);
      break;
    case Along::End:
      EXPECT_LE(gapAfter, endSlack);
      break;
  }
}

// "0.98m" in a 60 x 40 rectangle at (20, 10) of a 100 x 60 bitmap, 13 px.
TEST_F(TextDrawing, FormatFlagsPlaceTheTextInTheRectangle) {
  // The third entry has no DT_SINGLELINE and is still expected at the bottom; the display test
  // below draws its lower line the same way.
  const Placement placements[] = {
      {"top left", DT_LEFT | DT_TOP, Along::Start, Along::Start},
      {"centred at the top", DT_CENTER, Along::Middle, Along::Start},
      {"centred at the bottom", DT_CENTER | DT_BOTTOM, Along::Middle, Along::End},
      {"right, vertically centred", DT_RIGHT | DT_VCENTER | DT_SINGLELINE, Along::End,
       Along::Middle},
  };
  const RECT rect{20, 10, 80, 50};
  for (const Placement& placement : placements) {
    SCOPED_TRACE(placement.name);
    Canvas canvas(100, 60, 13, FW_NORMAL);
    canvas.Draw(u"0.98m", rect, placement.format);
    const RECT box = InkOf(canvas).box;
    ASSERT_LT(box.left, box.right);
    // Distances from the ink to each side of the rectangle; a negative one would mean ink outside
    // it.
    const int left = box.left - rect.left, right = rect.right - box.right;
    const int top = box.top - rect.top, bottom = rect.bottom - box.bottom;
    EXPECT_GE(std::min({left, right, top, bottom}), 0) << "inside the rectangle";
    ExpectPlaced(placement.horizontal, left, right, 2);
    // The vertical slack is larger because the digits leave the 4-pixel descent empty beneath
    // them.
    ExpectPlaced(placement.vertical, top, bottom, 5);
  }
}

TEST_F(TextDrawing, TwoLinesOfThirteenPixelsFillTheDisplay) {
  Canvas canvas(30, 26, 13, FW_BOLD);
  const RECT client{0, 0, 30, 26};
  canvas.Draw(u"0.98m", client, DT_CENTER | DT_BOTTOM);
  // Measured before the second line is added. Both lines go onto the same canvas, so the later box
  // spans them together and only its top says something about the upper line.
  const RECT lower = InkOf(canvas).box;
  canvas.Draw(u"0.98m", client, DT_CENTER);
  const RECT both = InkOf(canvas).box;
  EXPECT_GE(lower.top, 13) << "the lower line keeps to the lower half";
  EXPECT_LT(both.top, 4) << "the upper line starts at the top";
  EXPECT_LE(both.bottom, 26);
}

// Centred in the display's width, "0.98m" loses no ink to the edges: it
// looks the same as when drawn with room to spare.
TEST_F(TextDrawing, TheWidestDisplayTextFitsInBothWeights) {
  struct Size {
    LONG height;
    int width;
  };
  // The second size doubles the first in both directions, so the same proportions must hold at
  // each.
  for (const Size size : {Size{13, 30}, Size{26, 60}}) {
    for (const LONG weight : {FW_NORMAL, FW_BOLD}) {
      SCOPED_TRACE(testing::Message() << size.height << " px, weight " << weight);
      // Three times as wide, so the centred text has a full display width free at each side and
      // cannot be clipped.
      Canvas roomy(3 * size.width, size.height, size.height, weight);
      Canvas display(size.width, size.height, size.height, weight);
      roomy.Draw(u"0.98m", RECT{0, 0, 3 * size.width, size.height}, DT_CENTER);
      display.Draw(u"0.98m", RECT{0, 0, size.width, size.height}, DT_CENTER);
      const Ink free = InkOf(roomy), fitted = InkOf(display);
      // A clipped column would narrow the box. Comparing the darkness as well catches ink lost or
      // blended differently at an unchanged width.
      EXPECT_EQ(fitted.box.right - fitted.box.left, free.box.right - free.box.left);
      EXPECT_EQ(fitted.darkness, free.darkness);
    }
  }
}

TEST_F(TextDrawing, TheWidestDisplayTextMeasuresThirtyPixelsAtThirteen) {
  for (const LONG weight : {FW_NORMAL, FW_BOLD}) {
    Canvas canvas(100, 40, 13, weight);
    RECT measured{0, 0, 100, 40};
    // DT_CALCRECT draws nothing and shrinks the rectangle to the text's cell: at most 30 wide and
    // exactly one line of 13 high.
    DrawTextW(canvas.dc, u"0.98m", -1, &measured, DT_CALCRECT);
    EXPECT_LE(measured.right - measured.left, 30) << "weight " << weight;
    EXPECT_EQ(measured.bottom - measured.top, 13) << "weight " << weight;
  }
}

// lfWidth asks for an average character that many pixels wide: the glyphs
// are drawn narrower or wider, at the same height.
TEST_F(TextDrawing, TheFontWidthScalesTheTextAcrossAlone) {
  for (const LONG height : {13, 26}) {
    SCOPED_TRACE(testing::Message() << height << " px");
    // Builds a new canvas for each width, since ink of an earlier drawing would widen the box. The
    // bitmap is twice the font's height, which leaves room below the line.
    auto inkOf = [&](LONG fontWidth) {
      Canvas canvas(200, 2 * height, height, FW_NORMAL, kWhite, fontWidth);
      canvas.Draw(u"1370.10m", RECT{0, 0, 200, 2 * height}, DT_LEFT);
      return InkOf(canvas).box;
    };
    const RECT own = inkOf(0);
    const int ownWidth = own.right - own.left;
    // Large enough that the first comparison in the loop cannot fail; each later width is held
    // against the one before.
    int previous = 4 * ownWidth;
    // Whole-number division gives widths 6 down to 3 for height 13, and 13 down to 6 for height
    // 26.
    for (LONG fontWidth = height / 2; fontWidth >= height / 4; --fontWidth) {
      const RECT box = inkOf(fontWidth);
      const int width = box.right - box.left;
      // Neighbouring widths may come out equal after rounding, so only growth is an error; the
      // check after the loop demands a real difference.
      EXPECT_LE(width, previous) << "width " << fontWidth;
      EXPECT_EQ(box.bottom - box.top, own.bottom - own.top) << "width " << fontWidth;
      previous = width;
    }
    // The narrowest must be below two thirds of the natural width: 39 passes against 60, 40 does
    // not.
    EXPECT_LT(previous * 3, ownWidth * 2) << "the narrowest asked for is far narrower";
    const RECT wide = inkOf(height);
    EXPECT_GT(wide.right - wide.left, ownWidth * 5 / 4) << "and a wide one wider";
  }
}

TEST_F(TextDrawing, BoldHasMoreInkThanRegular) {
  Canvas regular(60, 20, 13, FW_NORMAL);
  Canvas bold(60, 20, 13, FW_BOLD);
  regular.Draw(u"0.98m 45k", RECT{0, 0, 60, 20}, DT_LEFT);
  bold.Draw(u"0.98m 45k", RECT{0, 0, 60, 20}, DT_LEFT);
  // Bold needs over a quarter more darkness, so a barely thickened regular face does not pass.
  EXPECT_GT(InkOf(bold).darkness, InkOf(regular).darkness * 5 / 4);
}

// White text on black, as the display's is light on the dark taskbar: the
// upright stroke of a thin letter of the normal weight, a pixel wide, shows
// a full-strength pixel in every row, not two faint grey ones.
TEST_F(TextDrawing, AThinStemOfTheNormalWeightIsSolid) {
  for (const char16_t* letter : {u"1", u"l", u"I"}) {
    SCOPED_TRACE(testing::Message() << static_cast<char>(letter[0]));
    Canvas canvas(20, 20, 13, FW_NORMAL, kBlack);
    // Keeps the black paper around the letter; a painted cell in another colour would count as
    // ink.
    SetBkMode(canvas.dc, TRANSPARENT);
    SetTextColor(canvas.dc, kWhite);
    canvas.Draw(letter, RECT{4, 2, 20, 20}, DT_LEFT);
    const RECT box = InkOf(canvas, kBlack).box;
    ASSERT_GT(box.bottom - box.top, 6);
    // Two rows at each end are skipped, because the ends of a stroke may be softened. The box is
    // at least 7 high, so at least three rows are checked.
    for (int y = box.top + 2; y < box.bottom - 2; ++y) {
      int brightest = 0;
      for (int x = box.left; x < box.right; ++x) {
        // The low byte is red, which stands for the grey level of white on black. A stem split
        // over two columns would give about half strength in each and miss the limit of 0xE0.
        brightest = std::max(brightest, static_cast<int>(GetPixel(canvas.dc, x, y) & 0xFF));
      }
      EXPECT_GE(brightest, 0xE0) << "row " << y;
    }
  }
}

TEST_F(TextDrawing, TextIsAntialiased) {
  Canvas canvas(60, 20, 13, FW_NORMAL);
  canvas.Draw(u"0.98m", RECT{0, 0, 60, 20}, DT_LEFT);
  EXPECT_GT(InkOf(canvas).partial, 10) << "grey edges between ink and paper";
}

// Two different letters that a face without Cyrillic would draw as the
// same missing-glyph box.
TEST_F(TextDrawing, CyrillicLettersHaveTheirOwnShapes) {
  Canvas zhe(40, 30, 26, FW_NORMAL);
  Canvas en(40, 30, 26, FW_NORMAL);
  zhe.Draw(u"Ж", RECT{0, 0, 40, 30}, DT_LEFT);
  en.Draw(u"Н", RECT{0, 0, 40, 30}, DT_LEFT);
  const Ink zheInk = InkOf(zhe), enInk = InkOf(en);
  EXPECT_GT(zheInk.darkness, 0);
  EXPECT_GT(enInk.darkness, 0);
  // Equal darkness is what one shared box glyph would produce; different sums prove different
  // shapes.
  EXPECT_NE(zheInk.darkness, enInk.darkness);
}

TEST_F(TextDrawing, TransparentTextKeepsTheBackground) {
  constexpr COLORREF kRed = RGB(200, 0, 0);
  Canvas canvas(60, 20, 13, FW_BOLD, kRed);
  SetBkMode(canvas.dc, TRANSPARENT);
  // Set although the mode is transparent, so that a wrongly painted background would show up as
  // blue.
  SetBkColor(canvas.dc, RGB(0, 0, 255));
  SetTextColor(canvas.dc, kWhite);
  canvas.Draw(u"0.98m", RECT{0, 0, 60, 20}, DT_LEFT);
  int red = 0, blue = 0, white = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 60; ++x) {
      const COLORREF pixel = GetPixel(canvas.dc, x, y);
      red += pixel == kRed;
      // Blue is the third byte of a COLORREF and red the lowest. Blends of the red paper with
      // white text keep a red byte of 200 or more, so they are not counted here.
      blue += (pixel & 0xFF0000) != 0 && (pixel & 0xFF) == 0;
      white += pixel == kWhite;
    }
  }
  EXPECT_EQ(blue, 0) << "no background colour is painted";
  EXPECT_GT(white, 0) << "the text has the text colour";
  // More than 600 of the 1200 pixels must still be exactly the paper colour.
  EXPECT_GT(red, 60 * 20 / 2);
}

TEST_F(TextDrawing, OpaqueTextFillsItsCellWithTheBackgroundColour) {
  Canvas canvas(60, 20, 13, FW_NORMAL);
  SetBkMode(canvas.dc, OPAQUE);
  SetBkColor(canvas.dc, RGB(0, 0, 255));
  canvas.Draw(u"0.98m", RECT{0, 0, 60, 20}, DT_LEFT);
  // The corner belongs to the text's cell although no glyph need touch it. The cell covers rows 0
  // to 12 and is at most 30 wide at this size, which places the next two probes outside it.
  EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(0, 0, 255)) << "inside the cell";
  EXPECT_EQ(GetPixel(canvas.dc, 0, 15), kWhite) << "below the 13-pixel cell";
  EXPECT_EQ(GetPixel(canvas.dc, 50, 5), kWhite) << "right of the text";
}

TEST_F(TextDrawing, TextNeverLeavesItsRectangle) {
  Canvas canvas(60, 30, 26, FW_BOLD);
  // Only 15x15 for text 26 high, so it must be cut at the right and at the bottom.
  const RECT narrow{10, 5, 25, 20};
  canvas.Draw(u"Выход", narrow, DT_LEFT);
  const RECT box = InkOf(canvas).box;
  ASSERT_LT(box.left, box.right);
  EXPECT_GE(box.left, narrow.left);
  EXPECT_LE(box.right, narrow.right);
  EXPECT_GE(box.top, narrow.top);
  EXPECT_LE(box.bottom, narrow.bottom);
}

TEST_F(TextDrawing, LinesBreakAtCarriageReturnLineFeedAndAtSpacesWhenAsked) {
  Canvas canvas(100, 100, 13, FW_NORMAL);
  struct Case {
    const char16_t* text;
    UINT format;
    int lines;
  };
  // At a width of 70 two of the short words fit on a line and a third does not, so four words take
  // two lines. In the seventh case the explicit break ends the first line after one word, and the
  // other three fill two more. DT_SINGLELINE overrides both kinds of break.
  const Case cases[] = {
      {u"one line", 0, 1},
      {u"first\r\nsecond", 0, 2},
      {u"first\r\nsecond\r\nthird", 0, 3},
      {u"first\r\nsecond", DT_SINGLELINE, 1},
      {u"0.98m 0.98m 0.98m 0.98m", 0, 1},
      {u"0.98m 0.98m 0.98m 0.98m", DT_WORDBREAK, 2},
      {u"0.98m\r\n0.98m 0.98m 0.98m", DT_WORDBREAK, 3},
      {u"0.98m 0.98m 0.98m 0.98m", DT_WORDBREAK | DT_SINGLELINE, 1},
  };
  for (const Case& line : cases) {
    // Made anew for each case, because DT_CALCRECT overwrites it.
    RECT rect{0, 0, 70, 100};
    const int height = DrawTextW(canvas.dc, line.text, -1, &rect, line.format | DT_CALCRECT);
    EXPECT_EQ(height, 13 * line.lines) << std::u16string(line.text).size() << " units";
    EXPECT_EQ(rect.bottom, 13 * line.lines);
    // Only wrapped text is held to the width; a line that may not break can measure wider than the
    // rectangle it was given.
    if (line.format == DT_WORDBREAK) {
      EXPECT_LE(rect.right, 70);
    }
  }
}

TEST_F(TextDrawing, CountLimitsTheTextAndPrefixesAreHidden) {
  Canvas canvas(100, 20, 13, FW_NORMAL);
  RECT whole{0, 0, 100, 20}, part = whole, prefixed = whole, plain = whole;
  DrawTextW(canvas.dc, u"1234", -1, &whole, DT_CALCRECT);
  // A count of 2 measures just "12", so the result must be narrower than all four digits.
  DrawTextW(canvas.dc, u"1234", 2, &part, DT_CALCRECT);
  DrawTextW(canvas.dc, u"&Exit", -1, &prefixed, DT_CALCRECT);
  DrawTextW(canvas.dc, u"Exit", -1, &plain, DT_CALCRECT);
  EXPECT_LT(part.right, whole.right);
  // The ampersand marks the next letter and takes no width of its own, so both texts measure the
  // same.
  EXPECT_EQ(prefixed.right, plain.right);
}

TEST_F(TextDrawing, TheTextColourIsReachedInsideTheStrokes) {
  // Large and bold, so that the stroke is several pixels wide and has an interior free of
  // antialiasing, where the colour must match exactly.
  Canvas canvas(60, 50, 40, FW_BOLD);
  SetTextColor(canvas.dc, RGB(255, 0, 0));
  SetBkMode(canvas.dc, TRANSPARENT);
  canvas.Draw(u"1", RECT{0, 0, 60, 50}, DT_LEFT);
  int solid = 0;
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 60; ++x) solid += GetPixel(canvas.dc, x, y) == RGB(255, 0, 0);
  }
  EXPECT_GT(solid, 20);
}

TEST_F(TextDrawing, TheSystemFontHasARealFaceAndHeight) {
  LOGFONTW logFont{};
  // The answer is the number of bytes written, so it also proves that the whole structure was
  // filled.
  ASSERT_EQ(GetObjectW(GetStockObject(SYSTEM_FONT), sizeof logFont, &logFont),
            static_cast<int>(sizeof logFont));
  EXPECT_EQ(std::u16string(logFont.lfFaceName), u"Nimbus Sans Narrow");
  EXPECT_GT(logFont.lfHeight, 0);
  EXPECT_EQ(logFont.lfWeight, FW_NORMAL);
  // With a null buffer the call only answers the size needed.
  EXPECT_EQ(GetObjectW(GetStockObject(SYSTEM_FONT), 0, nullptr), static_cast<int>(sizeof logFont));
}

TEST_F(TextDrawing, AFontAnswersTheLogFontItWasMadeOf) {
  LOGFONTW made{};
  made.lfHeight = 26;
  made.lfWeight = FW_BOLD;
  made.lfQuality = CLEARTYPE_QUALITY;
  // copy() adds no terminator. The structure starts zeroed and at most LF_FACESIZE - 1 units are
  // copied, so a zero always follows the name.
  std::u16string(u"Nimbus Sans Narrow").copy(made.lfFaceName, LF_FACESIZE - 1);
  const HFONT font = CreateFontIndirectW(&made);
  LOGFONTW read{};
  ASSERT_EQ(GetObjectW(static_cast<HGDIOBJ>(font), sizeof read, &read),
            static_cast<int>(sizeof read));
  EXPECT_EQ(read.lfHeight, 26);
  EXPECT_EQ(read.lfWeight, FW_BOLD);
  EXPECT_EQ(read.lfQuality, CLEARTYPE_QUALITY);
  EXPECT_EQ(std::u16string(read.lfFaceName), u"Nimbus Sans Narrow");
  DeleteObject(font);
}

TEST_F(TextDrawing, SystemColoursCarryTheirFlagOrNot) {
  EXPECT_EQ(GetSysColor(COLOR_CAPTIONTEXT), kWhite);
  // The same index with and without the 0x40000000 bit must answer the same colour, so callers may
  // pass either form.
  EXPECT_EQ(GetSysColor(0x40000009), kWhite);
  EXPECT_EQ(GetSysColor(9), kWhite);
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), kWhite);
  EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), kBlack);
  EXPECT_NE(GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_WINDOW));
}

}  // namespace
