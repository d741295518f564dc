// render-engine table: write the lattice of a built-in effect as .cube text, a HALD image
// or the engine's bitmap, or say what a lattice file holds.
#include <cstdio>
#include <cstring>

#include "arguments.h"
#include "commands.h"
#include "image_io.h"
#include "lattice.h"
#include "text.h"

namespace {

// One option table serves both modes; runTable picks the mode, and describe_file rejects the
// options that belong to --effect.
const std::vector<OptionSpec> kOptions = {{"effect", 'e', true, false},
                                          {"from", 0, true, false},
                                          {"format", 'f', true, false},
                                          {"size", 0, true, false},
                                          {"title", 0, true, false}};

// The extension must be given in lower case with its dot, since only the path is lowered:
// "Look.CUBE" matches ".cube". The strict comparison means a file named just ".cube" has no
// extension, and it keeps the subtraction from wrapping on short paths.
bool has_extension(const std::string& path, const std::string& extension) {
  return path.size() > extension.size() && lowerCase(path.substr(path.size() - extension.size())) == extension;
}

// The format from --format, or from the output's name (.cube, else the bitmap).
Status choose_format(const Arguments& parsed, const std::string& output, std::string* format) {
  *format = parsed.has("format") ? lowerCase(parsed.get("format")) : has_extension(output, ".cube") ? "cube" : "bitmap";
  // Only an explicit --format can fail here, because the name-based choice yields cube or bitmap.
  if (*format != "cube" && *format != "hald" && *format != "bitmap") {
    return Status::usage("--format takes cube, hald or bitmap, not \"" + parsed.get("format") + "\"");
  }
  // Catches an explicit --format cube with another name, such as look.png.
  if (*format == "cube" && !has_extension(output, ".cube")) {
    return Status::usage("a .cube table is text: name " + output + " .cube");
  }
  // Also catches names that fell back to the bitmap, so look.jpg without --format is refused here:
  // lossy compression would alter the lattice values stored as pixels.
  if (*format != "cube" && formatFromName(output) != ImageFormat::kPNG) {
    return Status::usage("a lattice image must be lossless: name " + output + " .png");
  }
  // The image layouts have a fixed node count, so only cube text can be resampled to another size.
  if (parsed.has("size") && *format != "cube") return Status::usage("--size is for --format cube");
  return Status();
}

// Each step up to the table runs only if the ones before it succeeded, so the first error is the
// one reported and nothing is written until all of them pass.
int write_effect(const Arguments& parsed) {
  if (parsed.positionals.size() != 1) return report(Status::usage("table --effect N takes one OUTPUT file"));
  const std::string& output = parsed.positionals[0];
  std::string format;
  Status status = choose_format(parsed, output, &format);
  int effect = 0;
  if (status.ok()) status = parseEffect(parsed.get("effect"), &effect);
  int nodes = kLatticeLevels;
  // Two nodes per axis is the least that can span a range; without --size the engine's own lattice
  // size is kept and no resampling is reported.
  if (status.ok() && parsed.has("size")) status = parseIntOption("size", parsed.get("size"), 2, 256, &nodes);
  std::unique_ptr<FilterTable> table;
  if (status.ok()) status = makeEffectTable(effect, &table);
  if (!status.ok()) return report(status);
  if (format == "cube") {
    const std::string title = parsed.get("title", "render-engine effect " + std::to_string(effect));
    std::string text;
    const LatticeStatus made = writeCubeLattice(*table, nodes, title.c_str(), &text);
    // Lattice functions return their own status type, so a failure is rewrapped as a Status before
    // it can be reported.
    status = made.ok() ? writeFileAtomically(output, text) : Status::failure(made.message());
    if (!status.ok()) return report(status);
    std::printf("wrote the lattice of effect %d to %s (.cube, %d x %d x %d nodes%s)\n", effect, output.c_str(), nodes,
                nodes, nodes, nodes == kLatticeLevels ? "" : ", resampled tetrahedrally from 64");
    return kExitOk;
  }
  LatticeImage lattice;
  const LatticeStatus made =
      writeLatticeImage(*table, format == "hald" ? LatticeLayout::kHald : LatticeLayout::kBitmap, &lattice);
  if (!made.ok()) return report(Status::failure(made.message()));
  Image image;
  if (!image.tryResize(lattice.width, lattice.height)) return report(Status::failure("out of memory for " + output));
  // The image was just resized to the lattice's own width and height, so the two RGBA buffers must
  // agree in size for this copy to stay in bounds.
  std::memcpy(image.rgba.data(), lattice.rgba.data(), lattice.rgba.size());
  status = writeImage(output, image, WriteOptions());
  if (!status.ok()) return report(status);
  // The numbers in the message fit together: level 8 gives 8 x 8 = 64 nodes per axis, and 64 cubed
  // is 262144, the pixel count of 512 x 512.
  if (format == "hald") {
    std::printf("wrote the lattice of effect %d to %s (HALD level 8: 512 x 512, 64 nodes per axis, red fastest)\n",
                effect, output.c_str());
  } else {
    // For example, red 3, green 2 and blue 5 sit in row 3, column 2 x 64 + 5 = 133.
    std::printf("wrote the lattice of effect %d to %s (%d x %d: row = red level, column = green x 64 + blue)\n", effect,
                output.c_str(), kLatticeBitmapWidth, kLatticeBitmapHeight);
  }
  return kExitOk;
}

// Green and blue are compared with red, and the short form is used only if both ends agree on all
// three channels. A domain of 0 to 1 throughout reads "0 ... 1 on every channel".
std::string domain_text(const LatticeInfo& info) {
  bool same = true;
  for (int c = 1; c < 3; ++c)
    same = same && info.domainMin[c] == info.domainMin[0] && info.domainMax[c] == info.domainMax[0];
  char text[160];
  if (same) {
    std::snprintf(text, sizeof(text), "%g ... %g on every channel", info.domainMin[0], info.domainMax[0]);
  } else {
    std::snprintf(text, sizeof(text), "red %g ... %g, green %g ... %g, blue %g ... %g", info.domainMin[0],
                  info.domainMax[0], info.domainMin[1], info.domainMax[1], info.domainMin[2], info.domainMax[2]);
  }
  return text;
}

int describe_file(const Arguments& parsed) {
  if (!parsed.positionals.empty()) return report(Status::usage("table --from FILE takes no other path"));
  if (parsed.has("format") || parsed.has("size") || parsed.has("title")) {
    return report(Status::usage("--format, --size and --title are for table --effect"));
  }
  const std::string spec = parsed.get("from");
  std::unique_ptr<FilterTable> table;
  LatticeInfo info;
  const Status status = tableFromSpec(spec, &table, &info);
  if (!status.ok()) return report(status);
  std::printf("%s: %s\n", spec.c_str(), info.description.c_str());
  if (!info.title.empty()) std::printf("  title: \"%s\"\n", info.title.c_str());
  // A size of 0 means there is no source lattice size to report, so the line is skipped.
  if (info.latticeSize != 0) {
    std::printf(
        "  source size: %d nodes per axis%s\n", info.latticeSize,
        info.latticeSize == kLatticeLevels ? ", read node for node" : ", resampled tetrahedrally into the engine's 64");
  }
  if (info.format == LatticeFormat::kCube) {
    std::printf("  domain: %s\n", domain_text(info).c_str());
    // The shaper flag is tested first because curveSize is also set for a plain 1-D table; only
    // the flag tells the two apart.
    if (info.shaper) {
      std::printf("  shaper: %d entries before the 3-D table\n", info.curveSize);
    } else if (info.curveSize != 0) {
      std::printf("  1-D table of %d entries per channel, no 3-D table\n", info.curveSize);
    } else {
      std::printf("  shaper: none\n");
    }
  }
  // The order of these tests matters. An exact match with effect 0 comes first, then a near
  // identity that may match no effect exactly, then the other effects; a negative result is left
  // for the last branch.
  const int match = matchingEffect(*table);
  if (match == 0) {
    std::printf("  it is the identity lattice (effect 0)\n");
  } else if (info.identity) {
    std::printf("  it is an identity: every node within 1 level of its own colour\n");
  } else if (match > 0) {
    std::printf("  it is exactly built-in effect %d\n", match);
  } else {
    std::printf("  a custom look: it matches no built-in effect\n");
  }
  return kExitOk;
}

}  // namespace

int runTable(const std::vector<std::string>& args) {
  Arguments parsed;
  const Status status = parseArguments(args, kOptions, &parsed);
  if (!status.ok()) return report(status);
  // Equal answers mean both options or neither were given, so this one test enforces exactly one
  // mode.
  if (parsed.has("effect") == parsed.has("from")) {
    return report(Status::usage("table takes either --effect N OUTPUT or --from FILE"));
  }
  return parsed.has("effect") ? write_effect(parsed) : describe_file(parsed);
}
