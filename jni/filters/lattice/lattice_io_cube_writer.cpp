/*
 * Builds the whole .cube text in one string: a header, then the nodes in storage order, which is
 * already red fastest, each number going through append_value; LUT_3D_SIZE takes the red count
 * alone, so the three axes must be equal.
 */
#include "lattice/lattice_io_cube_writer.h"

#include <cmath>
#include <cstdio>

namespace {

// Six decimals; values in 0 ... 1 (all a table's nodes) without the cost of printf.
void append_value(std::string* text, float value) {
  // The negated test also sends NaN here; 48 characters just hold the longest float with sign, 39
  // digits, point, decimals and terminator.
  if (!(value >= 0.0f && value <= 1.0f)) {
    char digits[48];
    const int length = std::snprintf(digits, sizeof(digits), "%.6f", value);
    text->append(digits, static_cast<size_t>(length));
    return;
  }
  long millionths = std::lround(static_cast<double>(value) * 1e6);
  char digits[8] = {static_cast<char>('0' + millionths / 1000000), '.'};
  millionths %= 1000000;
  for (int i = 7; i >= 2; --i, millionths /= 10) digits[i] = static_cast<char>('0' + millionths % 10);
  text->append(digits, sizeof(digits));
}

}  // namespace

std::string formatCube(const FloatLattice& lattice, const std::string& title) {
  std::string clean = title;
  for (char& c : clean) c = c == '"' || c == '\n' || c == '\r' ? ' ' : c;
  std::string text = "TITLE \"" + clean + "\"\n";
  text += "# red varies fastest, then green, then blue\n";
  text += "LUT_3D_SIZE " + std::to_string(lattice.size[0]) + "\n";
  // 27 is three values of eight characters, each with its separator.
  text.reserve(text.size() + lattice.nodeCount() * 27);
  for (size_t i = 0; i < lattice.rgb.size(); i += 3) {
    for (int c = 0; c < 3; ++c) {
      append_value(&text, lattice.rgb[i + c]);
      text += c < 2 ? ' ' : '\n';
    }
  }
  return text;
}
