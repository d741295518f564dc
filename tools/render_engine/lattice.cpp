#include "lattice.h"

#include <cstdlib>

#include "image_io.h"

Status parseEffect(const std::string& text, int* effect) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < 0 || value > kLastEffect) {
    return Status::usage("effect \"" + text + "\" is not a lattice effect: give 1 to " + std::to_string(kLastEffect) +
                         " (0 is the identity lattice)");
  }
  *effect = static_cast<int>(value);
  return Status();
}

Status makeEffectTable(int effect, std::unique_ptr<FilterTable>* table) {
  auto made = std::make_unique<FilterTable>(kLatticeLevels, kLatticeLevels, kLatticeLevels);
  if (made->getMap() == nullptr) return Status::failure("out of memory for a lattice table");
  made->calculateTable(effect);
  *table = std::move(made);
  return Status();
}

Status tableFromBitmap(const Image& bitmap, const std::string& label, std::unique_ptr<FilterTable>* table) {
  if (bitmap.width != kLatticeBitmapWidth || bitmap.height != kLatticeBitmapHeight) {
    return Status::failure(label + " is " + std::to_string(bitmap.width) + " x " + std::to_string(bitmap.height) +
                           ", not a lattice bitmap: a lattice of 64 levels per axis is 4096 x 64 (64 rows of red "
                           "levels, columns green x 64 + blue)");
  }
  auto made = std::make_unique<FilterTable>(kLatticeLevels, kLatticeLevels, kLatticeLevels);
  if (made->getMap() == nullptr) return Status::failure("out of memory for a lattice table");
  made->loadTable(const_cast<unsigned char*>(bitmap.rgba.data()), bitmap.width, bitmap.height, 4, bitmap.width * 4);
  *table = std::move(made);
  return Status();
}

Status tableFromSpec(const std::string& spec, std::unique_ptr<FilterTable>* table) {
  if (spec.rfind("effect:", 0) == 0) {
    int effect = 0;
    const Status parsed = parseEffect(spec.substr(7), &effect);
    if (!parsed.ok()) return parsed;
    return makeEffectTable(effect, table);
  }
  Image bitmap;
  const Status read = readImage(spec, &bitmap);
  if (!read.ok()) return read;
  return tableFromBitmap(bitmap, spec, table);
}

Image tableBitmap(FilterTable& table) {
  Image bitmap;
  bitmap.resize(table.getStepG() * table.getStepB(), table.getStepR());
  const unsigned char* map = table.getMap();
  for (size_t i = 0; i < bitmap.pixelCount(); ++i) {
    bitmap.rgba[i * 4 + 0] = map[i * 3 + 0];
    bitmap.rgba[i * 4 + 1] = map[i * 3 + 1];
    bitmap.rgba[i * 4 + 2] = map[i * 3 + 2];
    bitmap.rgba[i * 4 + 3] = 255;
  }
  return bitmap;
}
