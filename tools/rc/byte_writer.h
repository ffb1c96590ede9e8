// Little-endian bytes of the device's resource layouts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rc {

using Bytes = std::vector<unsigned char>;

inline void AppendWord(Bytes& bytes, std::uint16_t value) {
  bytes.push_back(static_cast<unsigned char>(value & 0xFF));
  bytes.push_back(static_cast<unsigned char>(value >> 8));
}

inline void AppendDword(Bytes& bytes, std::uint32_t value) {
  AppendWord(bytes, static_cast<std::uint16_t>(value & 0xFFFF));
  AppendWord(bytes, static_cast<std::uint16_t>(value >> 16));
}

// UTF-16 units followed by a zero unit.
inline void AppendText(Bytes& bytes, const std::u16string& text) {
  for (char16_t unit : text) AppendWord(bytes, unit);
  AppendWord(bytes, 0);
}

// Pads with zeros to the next multiple of four bytes.
inline void AlignToDword(Bytes& bytes) {
  while (bytes.size() % 4 != 0) bytes.push_back(0);
}

}  // namespace rc
