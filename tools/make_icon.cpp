// Draws the program's icon, a white television set with a V-shaped antenna on
// a rounded blue square shaded light (top) to dark (bottom), and writes it as
// a 32 x 32, 256-colour .ico with a transparency mask. It is not part of the
// build; res/wenlox.ico is what it made. To make it again:
//
//   g++ -std=c++20 -O2 -o /tmp/make_icon tools/make_icon.cpp && /tmp/make_icon res/wenlox.ico
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <vector>

namespace {

// PaintAt's shapes and EncodeIcon's four-byte mask rows are laid out for 32, so this number cannot
// change on its own.
constexpr int kSize = 32;
constexpr int kSamples = 4;  // per pixel and axis, for smooth edges

struct Colour {
  double red, green, blue;
};

Colour Mix(Colour from, Colour to, double amount) {
  return {from.red + (to.red - from.red) * amount, from.green + (to.green - from.green) * amount,
          from.blue + (to.blue - from.blue) * amount};
}

constexpr Colour kWhite{255, 255, 255};
constexpr Colour kSquareTop{125, 190, 255};
constexpr Colour kSquareBottom{12, 48, 150};
constexpr Colour kScreenTop{70, 105, 170};
constexpr Colour kScreenBottom{25, 40, 85};

// Clamps the point to the rectangle shrunk by the radius on every side and accepts it within one
// radius of that inner rectangle, which rounds only the corners. For the square 0 to 32 with
// radius 7, the point (1, 1) is 8.5 from (7, 7) and falls outside, while (1, 16) is 6 from (7, 16)
// and is inside. The radius must be at most half of the shorter side, or the bounds given to clamp
// would cross.
bool InRoundedRectangle(double x, double y, double left, double top, double right, double bottom,
                        double radius) {
  if (x < left || x > right || y < top || y > bottom) return false;
  double nearestX = std::clamp(x, left + radius, right - radius);
  double nearestY = std::clamp(y, top + radius, bottom - radius);
  return std::hypot(x - nearestX, y - nearestY) <= radius;
}

// Projects the point onto the line and clamps the position to the segment, so the stroke gets
// round ends. The two ends must differ, because the squared length is the divisor.
bool NearSegment(double x, double y, double x0, double y0, double x1, double y1, double width) {
  double dx = x1 - x0, dy = y1 - y0;
  double along = std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(x - (x0 + along * dx), y - (y0 + along * dy)) <= width / 2;
}

bool InCircle(double x, double y, double centreX, double centreY, double radius) {
  return std::hypot(x - centreX, y - centreY) <= radius;
}

// The colour at a point of the square; the point is inside it.
Colour PaintAt(double x, double y) {
  // The screen and knobs lie on top of the body, so they are tested first; the body's white would
  // hide them otherwise.
  bool screen = InRoundedRectangle(x, y, 8, 13.5, 21.5, 23.5, 2);
  bool knob = InCircle(x, y, 24.5, 16, 1.3) || InCircle(x, y, 24.5, 20.5, 1.3);
  // The screen runs from y 13.5 to 23.5, which makes the amount 0 to 1. The knobs lie within that
  // range and share the shading.
  if (screen || knob) return Mix(kScreenTop, kScreenBottom, (y - 13.5) / 10);
  bool body = InRoundedRectangle(x, y, 5, 10.5, 27, 26, 3);
  // The antenna's foot at y 11 and the legs' tops at y 25 lie inside the body, so the white parts
  // join without a gap.
  bool antenna = NearSegment(x, y, 16, 11, 9.5, 3.5, 1.7) ||
                 NearSegment(x, y, 16, 11, 22.5, 3.5, 1.7) || InCircle(x, y, 9.5, 3.5, 1.3) ||
                 InCircle(x, y, 22.5, 3.5, 1.3);
  bool legs = InRoundedRectangle(x, y, 8, 25, 11, 28.5, 0.8) ||
              InRoundedRectangle(x, y, 21, 25, 24, 28.5, 0.8);
  if (body || antenna || legs) return kWhite;
  return Mix(kSquareTop, kSquareBottom, y / kSize);
}

struct Image {
  std::array<std::uint32_t, kSize * kSize> pixels{};  // 0xRRGGBB
  std::array<bool, kSize * kSize> transparent{};
};

Image Draw() {
  Image image;
  for (int row = 0; row < kSize; ++row) {
    for (int column = 0; column < kSize; ++column) {
      Colour sum{0, 0, 0};
      int inside = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          // Samples sit in the middle of their quarter of the pixel: 0.125, 0.375, 0.625 and 0.875
          // from its edge.
          double x = column + (sx + 0.5) / kSamples;
          double y = row + (sy + 0.5) / kSamples;
          if (!InRoundedRectangle(x, y, 0, 0, kSize, kSize, 7)) continue;
          Colour colour = PaintAt(x, y);
          sum = {sum.red + colour.red, sum.green + colour.green, sum.blue + colour.blue};
          ++inside;
        }
      }
      int index = row * kSize + column;
      // The mask has no half-transparent state, so a pixel needs at least 8 of its 16 samples
      // inside the square to be drawn. Skipping the others also keeps the division below from
      // meeting a zero count.
      image.transparent[index] = inside * 2 < kSamples * kSamples;
      if (image.transparent[index]) continue;
      // Divides by the samples inside, not by all 16, so that pixels on the rounded corners keep
      // the square's colour instead of darkening.
      auto channel = [&](double total) {
        return static_cast<std::uint32_t>(std::lround(total / inside));
      };
      image.pixels[index] = channel(sum.red) << 16 | channel(sum.green) << 8 | channel(sum.blue);
    }
  }
  return image;
}

// The squared distance is enough for comparing; its largest value, 3 * 255 * 255 = 195075, fits an
// int.
int Distance(std::uint32_t a, std::uint32_t b) {
  int total = 0;
  for (int shift : {16, 8, 0}) {
    int difference = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    total += difference * difference;
  }
  return total;
}

// The 256 most used colours (index 0 is black, for the transparent pixels);
// every pixel takes the nearest of them.
std::vector<std::uint32_t> ChoosePalette(const Image& image) {
  std::map<std::uint32_t, int> uses;
  for (int i = 0; i < kSize * kSize; ++i) {
    if (!image.transparent[i]) ++uses[image.pixels[i]];
  }
  // The count comes first in the pair so that sorting goes by use. The reverse iterators put the
  // largest first, and equal counts are ordered by colour value, which makes the result
  // repeatable.
  std::vector<std::pair<int, std::uint32_t>> byUse;
  for (auto [colour, count] : uses) byUse.emplace_back(count, colour);
  std::sort(byUse.rbegin(), byUse.rend());
  // Index 0 is taken from the start, which leaves room for 255 colours of the image.
  std::vector<std::uint32_t> palette{0};
  for (auto [count, colour] : byUse) {
    if (palette.size() == 256) break;
    palette.push_back(colour);
  }
  // Fills up with black when the image has fewer colours, because EncodeIcon declares a table of
  // exactly 256.
  palette.resize(256, 0);
  return palette;
}

// The search starts at index 1, so an opaque pixel never gets the entry kept for transparent ones.
// On a tie the lower index, the more used colour, wins.
std::uint8_t NearestIndex(const std::vector<std::uint32_t>& palette, std::uint32_t colour) {
  std::size_t best = 1;
  for (std::size_t i = 1; i < palette.size(); ++i) {
    if (Distance(palette[i], colour) < Distance(palette[best], colour)) best = i;
  }
  return static_cast<std::uint8_t>(best);
}

// Appends the low bytes of the value, lowest first: 0x0102 with a count of 2 gives 02 01.
void Put(std::vector<std::uint8_t>& bytes, std::uint32_t value, int byteCount) {
  for (int i = 0; i < byteCount; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::vector<std::uint8_t> EncodeIcon(const Image& image) {
  std::vector<std::uint32_t> palette = ChoosePalette(image);
  // With these sizes the image takes 40 + 1024 + 1024 + 128 = 2216 bytes.
  constexpr std::uint32_t kHeaderSize = 40, kPaletteSize = 256 * 4;
  constexpr std::uint32_t kColourSize = kSize * kSize, kMaskSize = kSize * 4;
  constexpr std::uint32_t kImageSize = kHeaderSize + kPaletteSize + kColourSize + kMaskSize;
  std::vector<std::uint8_t> bytes;
  Put(bytes, 0, 2);  // icon directory: reserved, type 1, one image
  Put(bytes, 1, 2);
  Put(bytes, 1, 2);
  Put(bytes, kSize, 1);  // the image's entry: 32 x 32, 256 colours, 1 plane, 8 bits
  Put(bytes, kSize, 1);
  // The colour count is a single byte, where 0 stands for 256.
  Put(bytes, 0, 1);
  Put(bytes, 0, 1);
  Put(bytes, 1, 2);
  Put(bytes, 8, 2);
  Put(bytes, kImageSize, 4);
  // The image starts right after the 6-byte directory header and its one 16-byte entry.
  Put(bytes, 22, 4);
  Put(bytes, kHeaderSize, 4);  // bitmap header: the height counts colour and mask
  Put(bytes, kSize, 4);
  Put(bytes, 2 * kSize, 4);
  Put(bytes, 1, 2);
  Put(bytes, 8, 2);
  Put(bytes, 0, 4);
  Put(bytes, kColourSize + kMaskSize, 4);
  Put(bytes, 0, 4);
  Put(bytes, 0, 4);
  Put(bytes, 256, 4);
  Put(bytes, 0, 4);
  for (std::uint32_t colour : palette) Put(bytes, colour, 4);  // blue, green, red, 0
  for (int row = kSize - 1; row >= 0; --row) {                 // rows bottom up
    for (int column = 0; column < kSize; ++column) {
      int index = row * kSize + column;
      // Classic drawing combines the colour with the background by exclusive or where the mask is
      // set, so black leaves the background as it was.
      bytes.push_back(image.transparent[index] ? 0 : NearestIndex(palette, image.pixels[index]));
    }
  }
  // The mask has one bit a pixel, the leftmost in the highest bit. A row is four bytes, already
  // the multiple of four that bitmap rows need.
  for (int row = kSize - 1; row >= 0; --row) {
    for (int group = 0; group < kSize / 8; ++group) {
      std::uint8_t bits = 0;
      for (int bit = 0; bit < 8; ++bit) {
        if (image.transparent[row * kSize + group * 8 + bit]) bits |= 0x80 >> bit;
      }
      bytes.push_back(bits);
    }
  }
  return bytes;
}

}  // namespace

int main(int argumentCount, char** arguments) {
  if (argumentCount != 2) {
    std::fprintf(stderr, "usage: make_icon OUTPUT.ico\n");
    return 2;
  }
  std::vector<std::uint8_t> bytes = EncodeIcon(Draw());
  std::ofstream out(arguments[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // If the file could not be opened, the stream is already in a failed state and the exit code is
  // 1.
  return out ? 0 : 1;
}
