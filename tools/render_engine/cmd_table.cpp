// render-engine table: write the lattice of a built-in effect as a bitmap, or check one.
#include <cstdio>
#include <cstring>

#include "arguments.h"
#include "commands.h"
#include "image_io.h"
#include "lattice.h"

namespace {

const std::vector<OptionSpec> kOptions = {{"effect", 'e', true, false}, {"from", 0, true, false}};

int write_effect(const std::string& effectText, const std::vector<std::string>& positionals) {
  if (positionals.size() != 1) return report(Status::usage("table --effect N takes one OUTPUT.png"));
  const std::string& output = positionals[0];
  if (formatFromName(output) != ImageFormat::kPNG) {
    return report(Status::usage("a lattice bitmap must be lossless: name " + output + " .png"));
  }
  int effect = 0;
  Status status = parseEffect(effectText, &effect);
  if (!status.ok()) return report(status);
  std::unique_ptr<FilterTable> table;
  status = makeEffectTable(effect, &table);
  if (!status.ok()) return report(status);
  status = writeImage(output, tableBitmap(*table), WriteOptions());
  if (!status.ok()) return report(status);
  std::printf("wrote the lattice of effect %d to %s (%d x %d: row = red level, column = green x 64 + blue)\n", effect,
              output.c_str(), kLatticeBitmapWidth, kLatticeBitmapHeight);
  return kExitOk;
}

int check_bitmap(const std::string& path, const std::vector<std::string>& positionals) {
  if (!positionals.empty()) return report(Status::usage("table --from LATTICE.png takes no other path"));
  Image bitmap;
  Status status = readImage(path, &bitmap);
  if (!status.ok()) return report(status);
  std::unique_ptr<FilterTable> table;
  status = tableFromBitmap(bitmap, path, &table);
  if (!status.ok()) return report(status);
  size_t translucent = 0;
  for (size_t i = 3; i < bitmap.rgba.size(); i += 4) translucent += bitmap.rgba[i] != 255 ? 1 : 0;
  const size_t bytes = static_cast<size_t>(kLatticeLevels) * kLatticeLevels * kLatticeLevels * 3;
  int match = -1;
  for (int effect = 0; effect <= kLastEffect && match < 0; ++effect) {
    std::unique_ptr<FilterTable> reference;
    if (makeEffectTable(effect, &reference).ok() && std::memcmp(reference->getMap(), table->getMap(), bytes) == 0) {
      match = effect;
    }
  }
  std::printf("%s: a valid lattice of %d levels per axis (%d x %d)\n", path.c_str(), kLatticeLevels,
              kLatticeBitmapWidth, kLatticeBitmapHeight);
  if (match == 0) {
    std::printf("  it is the identity lattice (effect 0)\n");
  } else if (match > 0) {
    std::printf("  it is exactly built-in effect %d\n", match);
  } else {
    std::printf("  a custom look: it matches no built-in effect\n");
  }
  if (translucent > 0) std::printf("  note: %zu pixels are not opaque; the lattice ignores alpha\n", translucent);
  return kExitOk;
}

}  // namespace

int runTable(const std::vector<std::string>& args) {
  Arguments parsed;
  const Status status = parseArguments(args, kOptions, &parsed);
  if (!status.ok()) return report(status);
  if (parsed.has("effect") == parsed.has("from")) {
    return report(Status::usage("table takes either --effect N OUTPUT.png or --from LATTICE.png"));
  }
  if (parsed.has("effect")) return write_effect(parsed.get("effect"), parsed.positionals);
  return check_bitmap(parsed.get("from"), parsed.positionals);
}
