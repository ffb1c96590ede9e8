// Size of the taskbar display at scale 1; everything grows with `scale`.
#pragma once

inline constexpr int kDisplayWidth = 30;
inline constexpr int kDisplayHeight = 26;
inline constexpr int kDisplayFontHeight = 13;  // two lines fill the height
inline constexpr int kDefaultTaskbarX = 116;
