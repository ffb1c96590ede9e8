// Reads little-endian values and UTF-16 texts out of resource bytes,
// refusing to run past their end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace host {

// Walks a range of bytes with one offset that the reads move on. The first read or skip that does
// not fit clears ok_ for good; from then on Word returns 0 and the offset stays, so a caller can
// read a whole record and test ok() once at the end. The bytes are not copied and must outlive the
// reader.
class TemplateReader {
 public:
  TemplateReader(const void* data, std::size_t size)
      : bytes_(static_cast<const unsigned char*>(data)), size_(data == nullptr ? 0 : size) {}

  bool ok() const { return ok_; }
  bool AtEnd() const { return offset_ >= size_; }

  std::uint16_t Word() {
    if (!Has(2)) return 0;
    std::uint16_t value = static_cast<std::uint16_t>(bytes_[offset_] | (bytes_[offset_ + 1] << 8));
    offset_ += 2;
    return value;
  }
  std::uint32_t Dword() {
    std::uint32_t low = Word();
    return low | static_cast<std::uint32_t>(Word()) << 16;
  }
  // The offset is put back but ok_ is not: a peek past the end fails the reader just as a read
  // does.
  std::uint16_t PeekWord() {
    std::size_t offset = offset_;
    std::uint16_t value = Word();
    offset_ = offset;
    return value;
  }
  std::int16_t Short() { return static_cast<std::int16_t>(Word()); }
  // Units up to the terminator, which is consumed.
  std::u16string Text() {
    std::u16string text;
    for (std::uint16_t unit = Word(); ok_ && unit != 0; unit = Word()) {
      text += static_cast<char16_t>(unit);
    }
    return text;
  }
  // Counts from the start of the data, not from its address in memory: offset 6 becomes 8. Stops
  // at the end without clearing ok_.
  void AlignToDword() {
    while (offset_ % 4 != 0 && offset_ < size_) ++offset_;
  }
  void Skip(std::size_t count) {
    if (Has(count)) offset_ += count;
  }

 private:
  bool Has(std::size_t count) {
    if (!ok_ || size_ - offset_ < count || offset_ > size_) ok_ = false;
    return ok_;
  }

  const unsigned char* bytes_;
  std::size_t size_;
  std::size_t offset_ = 0;
  bool ok_ = true;
};

}  // namespace host
