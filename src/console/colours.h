// The colour numbers of the PC's colour text mode.
#pragma once

namespace lexbrio {

inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kGreen = 2;
inline constexpr int kCyan = 3;
inline constexpr int kRed = 4;
inline constexpr int kMagenta = 5;
inline constexpr int kBrown = 6;
inline constexpr int kLightGrey = 7;
inline constexpr int kLightBlue = 9;
inline constexpr int kLightCyan = 11;
inline constexpr int kWhite = 15;

}  // namespace lexbrio
