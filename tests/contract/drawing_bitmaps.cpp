// Memory device contexts, bitmaps and the rules of selecting and deleting
// objects; BitBlt's clipping; single pixels; the count of live objects.
#include <gtest/gtest.h>

#include <string>

#include "host/drawing/objects.h"
#include "host/host.h"
#include "platform/gdi.h"
#include "platform/resources.h"
#include "platform/windows.h"
#include "tests/support/scripted_host.h"
#include "wenlox_resources.h"

namespace {

class GdiBitmaps : public harness::ScriptedHost {};

// A memory context holding a bitmap of its own, released at the end.
struct MemoryBitmap {
  // The handles are filled in by the constructor's body in this order, since the bitmap is made
  // for the context and the stock bitmap appears only when the new one takes its place.
  HDC dc{};
  HBITMAP bitmap{};
  // What the fresh context held before; the destructor needs it to free `bitmap` from the context.
  HBITMAP stock{};

  // Both sizes must be above zero: CreateCompatibleBitmap answers a null handle for a width of 0,
  // as the test of bitmap sizes below checks.
  MemoryBitmap(int width, int height) {
    dc = CreateCompatibleDC(HDC{});
    bitmap = CreateCompatibleBitmap(dc, width, height);
    stock = SelectObject(dc, bitmap);
  }
  // The order matters. DeleteObject refuses a bitmap that is still selected, so the stock one goes
  // back first; otherwise the bitmap would outlive this struct and the count of live objects would
  // not return to its start.
  ~MemoryBitmap() {
    SelectObject(dc, stock);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
};

// A colour that tells where a pixel came from: x is the red byte, y the green one, so (3, 1) gives
// RGB(3, 1, 7). The constant blue keeps even (0, 0) apart from the black of a new bitmap and from
// the marker, whose blue is 250.
COLORREF Numbered(int x, int y) { return RGB(static_cast<BYTE>(x), static_cast<BYTE>(y), 7); }

TEST_F(GdiBitmaps, ANewMemoryContextHoldsOneBlackPixel) {
  const HDC dc = CreateCompatibleDC(HDC{});
  ASSERT_NE(dc, HDC{});
  // The initial bitmap is 1x1, so (0, 0) is its only valid position and the neighbours to the
  // right and below answer CLR_INVALID.
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 1, 0), CLR_INVALID);
  EXPECT_EQ(GetPixel(dc, 0, 1), CLR_INVALID);
  EXPECT_TRUE(DeleteDC(dc));
}

TEST_F(GdiBitmaps, SelectingAnswersThePreviousObjectOfTheSameKind) {
  const HDC dc = CreateCompatibleDC(HDC{});
  const HBITMAP first = CreateCompatibleBitmap(dc, 2, 2);
  const HBITMAP second = CreateCompatibleBitmap(dc, 3, 3);
  LOGFONTW logFont{};
  logFont.lfHeight = 13;
  const HFONT font = CreateFontIndirectW(&logFont);
  const HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));

  // Each kind has its own place in the context: the answers below follow the chain stock, first,
  // second for bitmaps, while the font and the brush each answer the stock object of their own
  // kind.
  const HBITMAP stockBitmap = SelectObject(dc, first);
  EXPECT_NE(stockBitmap, HBITMAP{});
  EXPECT_EQ(SelectObject(dc, second), first);
  EXPECT_EQ(SelectObject(dc, font), static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
  EXPECT_EQ(SelectObject(dc, brush), static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // Selecting the font and the brush in between left the bitmap alone, so `second` is still the
  // one replaced.
  EXPECT_EQ(SelectObject(dc, stockBitmap), second);
  EXPECT_EQ(SelectObject(dc, static_cast<HFONT>(GetStockObject(SYSTEM_FONT))), font);

  // The brush is still selected here. Deleting the context first is what lets its DeleteObject
  // below succeed.
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(DeleteObject(first));
  EXPECT_TRUE(DeleteObject(second));
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_TRUE(DeleteObject(brush));
}

TEST_F(GdiBitmaps, ABitmapLivesInOneContextAtATime) {
  const HDC one = CreateCompatibleDC(HDC{});
  const HDC other = CreateCompatibleDC(HDC{});
  const HBITMAP bitmap = CreateCompatibleBitmap(one, 4, 4);
  ASSERT_NE(SelectObject(one, bitmap), HBITMAP{});
  // A null answer means the selection was refused, because `one` still holds the bitmap.
  EXPECT_EQ(SelectObject(other, bitmap), HBITMAP{});
  // Deleting a context gives up what is selected in it, without an explicit reselection of the
  // stock bitmap, so `other` can take the bitmap next.
  DeleteDC(one);
  EXPECT_NE(SelectObject(other, bitmap), HBITMAP{});
  DeleteDC(other);
  EXPECT_TRUE(DeleteObject(bitmap));
}

TEST_F(GdiBitmaps, ASelectedObjectIsNotDeletedUntilItsContextIsGone) {
  const HDC dc = CreateCompatibleDC(HDC{});
  const HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);
  LOGFONTW logFont{};
  logFont.lfHeight = 13;
  const HFONT font = CreateFontIndirectW(&logFont);
  SelectObject(dc, bitmap);
  SelectObject(dc, font);
  // Marked before the deletes are tried, so that reading the pixel back can show whether the
  // bitmap survived them.
  SetPixel(dc, 1, 1, RGB(9, 8, 7));

  EXPECT_FALSE(DeleteObject(bitmap));
  EXPECT_FALSE(DeleteObject(font));
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(9, 8, 7)) << "the failed delete left the bitmap intact";

  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_FALSE(DeleteObject(bitmap)) << "a second delete finds no object";
}

TEST_F(GdiBitmaps, UnknownHandlesFail) {
  const auto bogus = static_cast<HDC>(0x0BAD0BADu);
  // Cleared first, so that the code read two lines on was set by DeleteDC and not left over from
  // an earlier call.
  SetLastError(0);
  EXPECT_FALSE(DeleteDC(bogus));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  // A valid stock brush is passed, which leaves the context as the only reason to fail.
  EXPECT_EQ(SelectObject(bogus, static_cast<HGDIOBJ>(GetStockObject(WHITE_BRUSH))), HGDIOBJ{});
  EXPECT_FALSE(DeleteObject(static_cast<HGDIOBJ>(0x0BAD0BADu)));
  EXPECT_EQ(CreateCompatibleBitmap(bogus, 4, 4), HBITMAP{});
  EXPECT_EQ(GetPixel(bogus, 0, 0), CLR_INVALID);
  EXPECT_EQ(GetStockObject(999), HGDIOBJ{});

  MemoryBitmap memory(2, 2);
  // The handle is live but of the wrong kind, so the refusal must rest on what the object is and
  // not merely on whether it exists.
  EXPECT_EQ(SelectObject(memory.dc, static_cast<HGDIOBJ>(memory.dc)), HGDIOBJ{})
      << "a context is not an object to select";
  // Here the destination is valid and only the source is unknown; BitBlt has to check both.
  EXPECT_FALSE(BitBlt(memory.dc, 0, 0, 2, 2, bogus, 0, 0, SRCCOPY));
}

TEST_F(GdiBitmaps, PixelsKeepTheirColourOrder) {
  MemoryBitmap memory(3, 2);
  // Three different bytes reveal a swap of channels: with red and blue exchanged the answer would
  // be RGB(0x56, 0x34, 0x12).
  EXPECT_EQ(SetPixel(memory.dc, 2, 1, RGB(0x12, 0x34, 0x56)), RGB(0x12, 0x34, 0x56));
  EXPECT_EQ(GetPixel(memory.dc, 2, 1), RGB(0x12, 0x34, 0x56));
  EXPECT_EQ(GetPixel(memory.dc, 0, 0), RGB(0, 0, 0));
  // Columns run from 0 to 2 in a bitmap 3 wide, so writing at 3 or at -1 fails instead of wrapping
  // into a neighbouring row.
  EXPECT_EQ(SetPixel(memory.dc, 3, 1, RGB(1, 1, 1)), CLR_INVALID);
  EXPECT_EQ(SetPixel(memory.dc, -1, 0, RGB(1, 1, 1)), CLR_INVALID);
}

TEST_F(GdiBitmaps, FillRectStaysInsideTheBitmap) {
  MemoryBitmap memory(4, 4);
  const HBRUSH brush = CreateSolidBrush(RGB(200, 100, 50));
  // Right and bottom are exclusive. Clipped to 4x4, this leaves columns 2 and 3 of rows 0 and 1,
  // so four of the sixteen pixels are filled.
  const RECT overhanging{2, -3, 9, 2};
  EXPECT_NE(FillRect(memory.dc, &overhanging, brush), 0);
  // FillRect takes the brush as an argument and never selects it, so it can be deleted while the
  // context lives on.
  DeleteObject(brush);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const bool filled = x >= 2 && y < 2;
      EXPECT_EQ(GetPixel(memory.dc, x, y), filled ? RGB(200, 100, 50) : RGB(0, 0, 0))
          << "at " << x << "," << y;
    }
  }
}

struct BlitCase {
  const char* name;
  // In the order BitBlt takes them: the destination corner, the size of the block, the source
  // corner.
  int x, y, width, height, sourceX, sourceY;
};

// A 5x5 source of numbered pixels onto a 5x5 destination of a marker colour:
// a pixel is copied when it lies inside the block and inside both bitmaps.
TEST_F(GdiBitmaps, BitBltCopiesOnlyWhatLiesInsideBothBitmaps) {
  // Traced for "both edges at once": destination (x, y) reads source (x + 3, y - 3). The block
  // covers columns 0 to 3 and rows 2 to 4 of the target, but the source has only columns up to 4
  // and no negative rows, so just columns 0 and 1 of rows 3 and 4 are copied.
  const BlitCase cases[] = {
      {"whole", 0, 0, 5, 5, 0, 0},
      {"inner block", 1, 2, 2, 2, 3, 1},
      {"past the destination's right and bottom", 3, 4, 4, 4, 0, 0},
      {"before the destination's left and top", -2, -1, 4, 4, 0, 0},
      {"past the source's right and bottom", 0, 0, 5, 5, 3, 2},
      {"before the source's left and top", 0, 0, 4, 4, -2, -3},
      {"both edges at once", -1, 2, 5, 5, 2, -1},
      {"entirely outside the source", 0, 0, 2, 2, 7, 7},
      {"empty", 1, 1, 0, 3, 0, 0},
  };
  constexpr COLORREF kMarker = RGB(250, 0, 250);
  MemoryBitmap source(5, 5);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 5; ++x) SetPixel(source.dc, x, y, Numbered(x, y));
  }
  for (const BlitCase& blit : cases) {
    // A fresh target for each case, so that pixels copied by an earlier one cannot pass for this
    // one's.
    MemoryBitmap target(5, 5);
    const HBRUSH marker = CreateSolidBrush(kMarker);
    const RECT all{0, 0, 5, 5};
    FillRect(target.dc, &all, marker);
    DeleteObject(marker);
    // Success is expected even where no pixel is copied, as for the empty block and the one
    // entirely outside the source.
    EXPECT_TRUE(BitBlt(target.dc, blit.x, blit.y, blit.width, blit.height, source.dc, blit.sourceX,
                       blit.sourceY, SRCCOPY))
        << blit.name;
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 5; ++x) {
        // The source position is worked out for each target pixel separately, with no clipped
        // rectangle, so the expectation does not repeat the clipping arithmetic it checks.
        const int fromX = x - blit.x + blit.sourceX, fromY = y - blit.y + blit.sourceY;
        // The ends are exclusive, so a width of 0 makes this false everywhere and the whole target
        // must keep the marker.
        const bool inBlock =
            x >= blit.x && x < blit.x + blit.width && y >= blit.y && y < blit.y + blit.height;
        const bool inSource = fromX >= 0 && fromX < 5 && fromY >= 0 && fromY < 5;
        const COLORREF expected = inBlock && inSource ? Numbered(fromX, fromY) : kMarker;
        EXPECT_EQ(GetPixel(target.dc, x, y), expected) << blit.name << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(GdiBitmaps, BitBltWithinOneBitmapCopiesTheOriginalPixels) {
  MemoryBitmap memory(6, 1);
  for (int x = 0; x < 6; ++x) SetPixel(memory.dc, x, 0, Numbered(x, 0));
  // Source and destination overlap by four pixels. Copying in place from left to right would read
  // pixels already overwritten and spread pixel 0 over the row; the result must be 0, 0, 1, 2, 3,
  // 4.
  EXPECT_TRUE(BitBlt(memory.dc, 1, 0, 5, 1, memory.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(GetPixel(memory.dc, 0, 0), Numbered(0, 0));
  for (int x = 1; x < 6; ++x) EXPECT_EQ(GetPixel(memory.dc, x, 0), Numbered(x - 1, 0));
}

TEST_F(GdiBitmaps, OnlySourceCopyIsARasterOperation) {
  MemoryBitmap memory(2, 2);
  SetLastError(0);
  // Context and block are valid, so the raster code alone causes the failure and its error.
  EXPECT_FALSE(BitBlt(memory.dc, 0, 0, 2, 2, memory.dc, 0, 0, 0x00EE0086u));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(GdiBitmaps, LiveObjectsAreCountedUntilTheyAreReleased) {
  // All later counts are relative to this one, since objects may already be alive once the host is
  // running.
  const int start = host::LiveGdiObjectCount();
  const HBRUSH brush = CreateSolidBrush(RGB(1, 1, 1));
  const HDC taskbarDc = GetDC(FindWindowW(u"HHTaskBar", nullptr));
  ASSERT_NE(taskbarDc, HDC{});
  {
    MemoryBitmap memory(30, 26);
    // The four are the brush, the taskbar's context, and the memory context with its bitmap. The
    // context's initial bitmap adds nothing.
    EXPECT_EQ(host::LiveGdiObjectCount(), start + 4);
    GetStockObject(SYSTEM_FONT);
    EXPECT_EQ(host::LiveGdiObjectCount(), start + 4) << "stock objects are not counted";
  }
  // MemoryBitmap's destructor has released two; the brush and the taskbar's context remain.
  EXPECT_EQ(host::LiveGdiObjectCount(), start + 2);
  EXPECT_EQ(ReleaseDC(FindWindowW(u"HHTaskBar", nullptr), taskbarDc), 1);
  DeleteObject(brush);
  EXPECT_EQ(host::LiveGdiObjectCount(), start);
}

TEST_F(GdiBitmaps, BitmapsHaveTheSizeTheyWereMadeWith) {
  const HDC dc = CreateCompatibleDC(HDC{});
  EXPECT_EQ(CreateCompatibleBitmap(dc, 0, 5), HBITMAP{});
  const HBITMAP bitmap = CreateCompatibleBitmap(dc, 30, 26);
  const HBITMAP stock = SelectObject(dc, bitmap);
  // The last valid pixel of a 30x26 bitmap, followed by one step past it in each direction.
  EXPECT_EQ(GetPixel(dc, 29, 25), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 30, 25), CLR_INVALID);
  EXPECT_EQ(GetPixel(dc, 29, 26), CLR_INVALID);
  SelectObject(dc, stock);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

TEST_F(GdiBitmaps, AnIconIsDrawnThroughItsMask) {
  const HICON icon = LoadIconW(host::LoadModule(kWenloxResources), MAKEINTRESOURCEW(131));
  ASSERT_NE(icon, HICON{});
  constexpr COLORREF kPaper = RGB(250, 0, 250);
  MemoryBitmap memory(40, 40);
  const HBRUSH paper = CreateSolidBrush(kPaper);
  const RECT all{0, 0, 40, 40};
  // The marker background is what makes transparent pixels recognisable after the icon is drawn.
  FillRect(memory.dc, &all, paper);
  DeleteObject(paper);

  EXPECT_TRUE(DrawIcon(memory.dc, 4, 4, icon));
  EXPECT_EQ(GetPixel(memory.dc, 4, 4), kPaper) << "the rounded corner is transparent";
  EXPECT_NE(GetPixel(memory.dc, 20, 20), kPaper);
  int drawn = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      // The icon's 32x32 square placed at (4, 4), with exclusive ends at 36. The border of four
      // pixels around it must stay untouched.
      const bool inside = x >= 4 && x < 36 && y >= 4 && y < 36;
      if (!inside) {
        EXPECT_EQ(GetPixel(memory.dc, x, y), kPaper) << x << "," << y;
      }
      // Adds 1 for a pixel inside that is no longer paper.
      drawn += inside && GetPixel(memory.dc, x, y) != kPaper;
    }
  }
  // More than 512 of the 1024 pixels must be drawn, so a mask that hides nearly everything fails
  // although the centre pixel differs.
  EXPECT_GT(drawn, 32 * 32 / 2);
  EXPECT_FALSE(DrawIcon(memory.dc, 0, 0, static_cast<HICON>(0x0BADu)));
  DestroyIcon(icon);
}

}  // namespace
