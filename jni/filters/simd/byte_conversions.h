// Conversions of one channel value to a byte, shared by the plain pixel loops and the
// filters' table builders.
#pragma once

// clamp(truncate(v)) to 0..255 for every value where truncation is defined; NaN and values
// beyond the int range are clamped before converting, so no conversion is undefined (NaN
// gives 0).
inline unsigned char truncate_to_byte(float v) {
  float c = v > 0.0f ? v : 0.0f;
  c = c < 255.0f ? c : 255.0f;
  return static_cast<unsigned char>(static_cast<int>(c));
}

inline unsigned char truncate_to_byte(double v) {
  double c = v > 0.0 ? v : 0.0;
  c = c < 255.0 ? c : 255.0;
  return static_cast<unsigned char>(static_cast<int>(c));
}

// An integer limited to 0..255.
inline unsigned char clamp_to_byte(int v) { return static_cast<unsigned char>(v < 0 ? 0 : (v > 255 ? 255 : v)); }
