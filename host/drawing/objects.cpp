// The table of drawing objects and the stock objects.
#include "host/drawing/objects.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory_resource>
#include <vector>

#include "host/drawing/font_faces.h"

namespace host {
namespace {

// Stock handles carry the top bit; made objects count up from below it.
constexpr std::uint32_t kStockFlag = 0x80000000u;
constexpr int kStockBitmapIndex = 0x100;  // the 1x1 bitmap of a new memory context
constexpr int kStockBrushColors[] = {0xFF, 0xC0, 0x80, 0x40, 0x00};  // WHITE_BRUSH..BLACK_BRUSH

// A paint makes and deletes its contexts, bitmap and fonts every time: the
// table's entries come from a pool that keeps what was given back, so that
// after the first paints making an object takes nothing from the heap.
using ObjectTable = std::pmr::map<std::uint32_t, GdiObject>;

std::pmr::unsynchronized_pool_resource objectEntries;
ObjectTable objectTable(&objectEntries);

ObjectTable& Objects() { return objectTable; }

// The pixels of deleted bitmaps, kept for the next bitmaps made (only so
// many bytes of them), and handed out smallest first.
constexpr std::size_t kSparePixelsKept = std::size_t{1024} * 1024 / sizeof(std::uint32_t);

std::vector<std::vector<std::uint32_t>>& SparePixels() {
  static std::vector<std::vector<std::uint32_t>> spare;
  return spare;
}

std::size_t SparePixelCount() {
  std::size_t count = 0;
  for (const auto& pixels : SparePixels()) count += pixels.capacity();
  return count;
}

void KeepSparePixels(std::vector<std::uint32_t>&& pixels) {
  if (pixels.capacity() == 0 || SparePixelCount() + pixels.capacity() > kSparePixelsKept) return;
  auto& spare = SparePixels();
  const auto place = std::find_if(spare.begin(), spare.end(), [&pixels](const auto& kept) {
    return kept.capacity() >= pixels.capacity();
  });
  spare.insert(place, std::move(pixels));
}

// A bitmap's surface, in spare pixels large enough when there are some.
Surface SurfaceOfSize(int width, int height) {
  Surface surface;
  auto& spare = SparePixels();
  const std::size_t needed = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  const auto fits = std::find_if(spare.begin(), spare.end(),
                                 [needed](const auto& kept) { return kept.capacity() >= needed; });
  if (fits != spare.end()) {
    surface.pixels = std::move(*fits);
    spare.erase(fits);
  }
  surface.Resize(width, height, 0);
  return surface;
}

std::uint32_t nextHandle = 0x00010000u;

GdiObject MakeStockObject(int index) {
  if (index == SYSTEM_FONT) return GdiFont{SystemFontLogFont(), 0};
  if (index == kStockBitmapIndex) {
    GdiBitmap bitmap;
    bitmap.surface.Resize(1, 1, 0);
    return bitmap;
  }
  const auto level = static_cast<BYTE>(kStockBrushColors[index]);
  return GdiBrush{RGB(level, level, level), 0};
}

bool IsStockIndex(int index) {
  return (index >= WHITE_BRUSH && index <= BLACK_BRUSH) || index == SYSTEM_FONT ||
         index == kStockBitmapIndex;
}

std::uint32_t StockHandle(int index) {
  const std::uint32_t handle = kStockFlag | static_cast<std::uint32_t>(index);
  auto& objects = Objects();
  if (!objects.contains(handle)) objects.emplace(handle, MakeStockObject(index));
  return handle;
}

// The objects found last: a paint asks for the same few contexts and
// bitmaps over and over (the display's background is 31 copies between the
// same two contexts). Entries of the table stay where they are until they
// are removed, and removing one forgets it here.
struct RecentObject {
  std::uint32_t handle = 0;
  GdiObject* object = nullptr;
};
std::array<RecentObject, 4> recentObjects;
std::size_t nextRecentObject = 0;

GdiObject* FindObject(std::uint32_t handle) {
  for (const RecentObject& recent : recentObjects) {
    if (recent.object != nullptr && recent.handle == handle) return recent.object;
  }
  auto& objects = Objects();
  const auto found = objects.find(handle);
  if (found == objects.end()) return nullptr;
  recentObjects[nextRecentObject] = RecentObject{handle, &found->second};
  nextRecentObject = (nextRecentObject + 1) % recentObjects.size();
  return &found->second;
}

void ForgetRecentObject(std::uint32_t handle) {
  for (RecentObject& recent : recentObjects) {
    if (recent.handle == handle) recent = RecentObject{};
  }
}

template <typename Kind>
Kind* Find(std::uint32_t handle) {
  GdiObject* object = FindObject(handle);
  return object == nullptr ? nullptr : std::get_if<Kind>(object);
}

}  // namespace

bool BitmapsFit(std::uint64_t morePixels) {
  std::uint64_t total = morePixels;
  for (const auto& [handle, object] : Objects()) {
    if (const auto* bitmap = std::get_if<GdiBitmap>(&object))
      total += bitmap->surface.pixels.size();
  }
  return total <= kPixelBudget;
}

int LiveGdiObjectCount() {
  int count = 0;
  for (const auto& [handle, object] : Objects()) {
    if (!IsStockGdiObject(handle)) ++count;
  }
  return count;
}

std::uint32_t AddGdiObject(GdiObject&& object) {
  const std::uint32_t handle = nextHandle++;
  Objects().emplace(handle, std::move(object));
  return handle;
}

void RemoveGdiObject(std::uint32_t handle) {
  auto& objects = Objects();
  const auto found = objects.find(handle);
  if (found == objects.end()) return;
  if (auto* bitmap = std::get_if<GdiBitmap>(&found->second)) {
    KeepSparePixels(std::move(bitmap->surface.pixels));
  }
  ForgetRecentObject(handle);
  objects.erase(found);
}

bool IsStockGdiObject(std::uint32_t handle) { return (handle & kStockFlag) != 0; }

GdiDeviceContext* FindDeviceContext(HDC dc) { return Find<GdiDeviceContext>(dc); }
GdiBitmap* FindBitmap(HBITMAP bitmap) { return Find<GdiBitmap>(bitmap); }
GdiFont* FindFont(HFONT font) { return Find<GdiFont>(font); }
GdiBrush* FindBrush(HBRUSH brush) { return Find<GdiBrush>(brush); }

HBITMAP StockBitmap() { return static_cast<HBITMAP>(StockHandle(kStockBitmapIndex)); }
HFONT StockSystemFont() { return static_cast<HFONT>(StockHandle(SYSTEM_FONT)); }
HBRUSH StockWhiteBrush() { return static_cast<HBRUSH>(StockHandle(WHITE_BRUSH)); }

// Stock objects are made again at the next boot: the system font's height
// follows the screen.
void ResetGdi() {
  recentObjects.fill(RecentObject{});
  Objects().clear();
  SparePixels().clear();
}

}  // namespace host

HGDIOBJ GetStockObject(int index) {
  if (!host::IsStockIndex(index)) return HGDIOBJ{};
  return static_cast<HGDIOBJ>(host::StockHandle(index));
}

HFONT CreateFontIndirectW(const LOGFONTW* font) {
  if (font == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return HFONT{};
  }
  return static_cast<HFONT>(host::AddGdiObject(host::GdiFont{*font, 0}));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  return static_cast<HBRUSH>(host::AddGdiObject(host::GdiBrush{color & 0x00FFFFFFu, 0}));
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  if (host::FindDeviceContext(dc) == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return HBITMAP{};
  }
  if (width <= 0 || height <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return HBITMAP{};
  }
  // The device runs out of memory long before; the host stops here.
  if (width > host::kLargestSide || height > host::kLargestSide ||
      !host::BitmapsFit(static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height))) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return HBITMAP{};
  }
  host::GdiBitmap bitmap;
  bitmap.surface = host::SurfaceOfSize(width, height);
  return static_cast<HBITMAP>(host::AddGdiObject(std::move(bitmap)));
}

// An object selected into a context is not deleted: the call fails, as on
// the device. Deleting a stock object succeeds and changes nothing.
BOOL DeleteObject(HGDIOBJ object) {
  if (host::IsStockGdiObject(object)) return TRUE;
  bool selected = false;
  if (auto* bitmap = host::FindBitmap(static_cast<HBITMAP>(object))) {
    selected = bitmap->selectedInto != HDC{};
  } else if (auto* font = host::FindFont(static_cast<HFONT>(object))) {
    selected = font->selections > 0;
  } else if (auto* brush = host::FindBrush(static_cast<HBRUSH>(object))) {
    selected = brush->selections > 0;
  } else {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (selected) return FALSE;
  host::RemoveGdiObject(object);
  return TRUE;
}

BOOL DeleteObject(HBITMAP bitmap) { return DeleteObject(static_cast<HGDIOBJ>(bitmap)); }
BOOL DeleteObject(HFONT font) { return DeleteObject(static_cast<HGDIOBJ>(font)); }
BOOL DeleteObject(HBRUSH brush) { return DeleteObject(static_cast<HGDIOBJ>(brush)); }

// Fonts answer their LOGFONTW; a null buffer asks for the size.
int GetObjectW(HGDIOBJ object, int size, void* buffer) {
  const auto* font = host::FindFont(static_cast<HFONT>(object));
  if (font == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  constexpr int kSize = static_cast<int>(sizeof(LOGFONTW));
  if (buffer == nullptr) return kSize;
  if (size < kSize) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  *static_cast<LOGFONTW*>(buffer) = font->logFont;
  return kSize;
}
