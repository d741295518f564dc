/*
 * Moves colour lattices between a FilterTable and .cube text, .cube files or lattice images.
 * Readers check their arguments, build a LatticeTransform from the source, and only then bake it
 * into the caller's table, so a refusal comes before the table is touched. Writers go the other
 * way: they take a transform of the table, resample it at the nodes the format needs, and hand
 * over the result once it is complete. Failures travel as a LatticeStatus whose text names the
 * source, and guarded turns a failed allocation into one of those.
 */
#include "lattice/lattice_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "lattice/filter_table.h"
#include "lattice/lattice_io_cube_parser.h"
#include "lattice/lattice_io_cube_writer.h"
#include "lattice/lattice_io_image_layouts.h"
#include "lattice/lattice_io_transform.h"

// An empty text means success, so an empty message is replaced; otherwise the failure would report
// ok().
LatticeStatus LatticeStatus::failure(std::string message) {
  LatticeStatus status;
  status.text = message.empty() ? "failed" : std::move(message);
  return status;
}

namespace {

// 536870912 bytes. The size is compared with this before the buffer for the file is allocated.
constexpr size_t kMaxCubeFileBytes = size_t{512} << 20;
// 64 nodes per axis make 262144 entries, as many as the pixels of a 512 x 512 or a 4096 x 64
// image.
constexpr int kLatticeNodes = 64;

std::string label_of(const char* name) { return name != nullptr && *name != '\0' ? name : "lattice"; }

// Comes first in each reader and writer that takes a table, because the later steps use the map
// without testing it again.
LatticeStatus check_table(FilterTable* table, const std::string& label) {
  if (table == nullptr || table->getMap() == nullptr) {
    return LatticeStatus::failure(label + ": the table has no lattice (released, or out of memory)");
  }
  return LatticeStatus();
}

// Within 1 level of the colour of its own node on every channel.
bool is_identity(FilterTable& table) {
  // The map is walked front to back with blue fastest, so the loops must keep red outermost for
  // entry to match level.
  const int steps[3] = {table.getStepR(), table.getStepG(), table.getStepB()};
  const unsigned char* entry = table.getMap();
  int level[3];
  for (level[0] = 0; level[0] < steps[0]; ++level[0]) {
    for (level[1] = 0; level[1] < steps[1]; ++level[1]) {
      for (level[2] = 0; level[2] < steps[2]; ++level[2], entry += 3) {
        for (int c = 0; c < 3; ++c) {
          const double own = steps[c] > 1 ? 255.0 * level[c] / (steps[c] - 1) : 0.0;
          // A node's own colour is often a fraction while the entry is a byte, hence the extra
          // half. With 64 steps, level 1 has the colour 4.05: entries 3, 4 and 5 pass, 2 and 6 do
          // not.
          if (std::fabs(entry[c] - own) > 1.5) return false;
        }
      }
    }
  }
  return true;
}

// Runs `body`, turning a failed allocation into a refusal.
template <typename Body>
LatticeStatus guarded(const std::string& label, Body body) {
  // Only std::bad_alloc is caught here. Whatever the body has built in its own locals is released
  // as the exception leaves it.
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return LatticeStatus::failure(label + ": out of memory");
  }
}

// Needs latticeSize, curveSize and shaper set beforehand. A 33-node lattice behind a 1024-entry
// shaper reads ".cube, 3-D table of 33 x 33 x 33, shaper of 1024 entries".
std::string cube_description(const LatticeInfo& info) {
  std::string text = ".cube";
  if (info.latticeSize != 0) {
    const std::string n = std::to_string(info.latticeSize);
    text += ", 3-D table of " + n + " x " + n + " x " + n;
  }
  if (info.curveSize != 0) {
    text += std::string(info.shaper ? ", shaper of " : ", 1-D table of ") + std::to_string(info.curveSize) + " entries";
  }
  return text;
}

}  // namespace

LatticeStatus readCubeLattice(const char* text, size_t length, const char* name, FilterTable* table,
                              LatticeInfo* info) {
  const std::string label = label_of(name);
  LatticeStatus status = check_table(table, label);
  if (!status.ok()) return status;
  // Null text of length 0 is let through; the parser then refuses it for having no size keyword.
  if (text == nullptr && length != 0) return LatticeStatus::failure(label + ": no text");
  return guarded(label, [&]() {
    CubeFile file;
    std::string error;
    // The parser fills a local CubeFile, so a file that breaks off halfway costs the table
    // nothing.
    if (!parseCube(text, length, label, &file, &error)) return LatticeStatus::failure(error);
    bakeTransform(file.transform, *table);
    if (info != nullptr) {
      *info = LatticeInfo();
      info->format = LatticeFormat::kCube;
      info->title = file.title;
      // The parser gives the three axes the same size, so one stands for them all. It is 0 when
      // the file has only a 1-D table.
      info->latticeSize = file.transform.lattice.size[0];
      info->curveSize = file.transform.curve.size;
      info->shaper = info->curveSize != 0 && info->latticeSize != 0;
      // Input colours meet the 1-D table first when there is one, so its domain is the one
      // reported; otherwise the lattice's.
      const bool curveFirst = info->curveSize != 0;
      for (int c = 0; c < 3; ++c) {
        info->domainMin[c] = curveFirst ? file.transform.curve.domainMin[c] : file.transform.domainMin[c];
        info->domainMax[c] = curveFirst ? file.transform.curve.domainMax[c] : file.transform.domainMax[c];
      }
      // Judged on the baked table, not on the file, so it must follow bakeTransform.
      info->identity = is_identity(*table);
      info->description = cube_description(*info);
    }
    return LatticeStatus();
  });
}

namespace {

// The length is passed separately and compared with the size first, so a file shorter than the
// prefix simply does not match.
bool starts_with(const std::string& bytes, const char* prefix, size_t length) {
  return bytes.size() >= length && std::memcmp(bytes.data(), prefix, length) == 0;
}

LatticeStatus read_whole_file(const char* path, std::string* bytes) {
  // Without O_NONBLOCK, opening a FIFO that has no writer would hang here, before the regular-file
  // test below could refuse it.
  const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return LatticeStatus::failure(std::string(path) + ": " + std::strerror(errno));
  struct stat info;
  LatticeStatus status;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    status = LatticeStatus::failure(std::string(path) + ": not a regular file");
  } else if (static_cast<uint64_t>(info.st_size) > kMaxCubeFileBytes) {
    status = LatticeStatus::failure(std::string(path) + ": " + std::to_string(info.st_size) +
                                    " bytes, more than the largest .cube file (" +
                                    std::to_string(kMaxCubeFileBytes >> 20) + " MiB)");
  } else {
    bytes->resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < bytes->size()) {
      // read may return less than asked for, so the loop continues from done. An interrupted call
      // is repeated; an error or an early end of file stops the loop and leaves done short, which
      // the test after it reports.
      const ssize_t got = read(fd, &(*bytes)[done], bytes->size() - done);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += static_cast<size_t>(got);
    }
    if (done != bytes->size()) status = LatticeStatus::failure(std::string(path) + ": could not be read whole");
  }
  close(fd);
  return status;
}

}  // namespace

// The file is read whole into memory and its first bytes decide, not its name. PNG and JPEG
// signatures are refused with a pointer to readLatticeImage, since nothing here decodes images;
// everything else goes to the .cube parser with the path as its label.
LatticeStatus readLatticeFile(const char* path, FilterTable* table, LatticeInfo* info) {
  if (path == nullptr) return LatticeStatus::failure("no file name");
  return guarded(path, [&]() {
    std::string bytes;
    LatticeStatus status = read_whole_file(path, &bytes);
    if (!status.ok()) return status;
    if (starts_with(bytes, "\x89PNG", 4) || starts_with(bytes, "\xFF\xD8\xFF", 3)) {
      return LatticeStatus::failure(std::string(path) +
                                    ": an image; decode its pixels and read them with readLatticeImage");
    }
    return readCubeLattice(bytes.data(), bytes.size(), path, table, info);
  });
}

namespace {

// Scales a sample to 0 ... 1, so 255 in 8 bits and 65535 in 16 bits both give exactly 1. Pixels
// have four channels, and callers pass only 0 to 2, so alpha is not read.
double channel_value(const LatticePixels& pixels, int x, int y, int channel) {
  const unsigned char* row = static_cast<const unsigned char*>(pixels.data) + static_cast<size_t>(y) * pixels.rowStride;
  if (pixels.bitsPerChannel == 16) {
    uint16_t value;
    // Copied bytewise because data and rowStride carry no promise of 2-byte alignment.
    std::memcpy(&value, row + (static_cast<size_t>(x) * 4 + channel) * 2, sizeof(value));
    return value / 65535.0;
  }
  return row[static_cast<size_t>(x) * 4 + channel] / 255.0;
}

// nodePixel alone knows where a layout keeps a node; this loop asks it for each one, so the same
// code reads all three layouts.
void lattice_of_image(const LatticePixels& pixels, const LayoutGeometry& geometry, FloatLattice* lattice) {
  const int n = geometry.nodes;
  lattice->resize(n, n, n);
  for (int b = 0; b < n; ++b) {
    for (int g = 0; g < n; ++g) {
      for (int r = 0; r < n; ++r) {
        int x = 0;
        int y = 0;
        nodePixel(geometry, r, g, b, &x, &y);
        float* node = &lattice->rgb[lattice->offset(r, g, b)];
        for (int c = 0; c < 3; ++c) node[c] = static_cast<float>(channel_value(pixels, x, y, c));
      }
    }
  }
}

// How far the lattice jumps between neighbouring nodes, summed: a look is smooth, a
// lattice read in the wrong layout is not.
double roughness(const FloatLattice& lattice) {
  const int n = lattice.size[0];
  double sum = 0.0;
  for (int b = 0; b < n; ++b) {
    for (int g = 0; g < n; ++g) {
      for (int r = 0; r < n; ++r) {
        const float* node = &lattice.rgb[lattice.offset(r, g, b)];
        // Offset 0 marks a missing neighbour at the upper edge. That relies on offset 0 belonging
        // to node (0, 0, 0), which a step up an axis cannot reach. Looking only upwards counts
        // each pair once.
        const size_t neighbours[3] = {r + 1 < n ? lattice.offset(r + 1, g, b) : 0,
                                      g + 1 < n ? lattice.offset(r, g + 1, b) : 0,
                                      b + 1 < n ? lattice.offset(r, g, b + 1) : 0};
        for (size_t neighbour : neighbours) {
          if (neighbour == 0) continue;
          for (int c = 0; c < 3; ++c) sum += std::fabs(lattice.rgb[neighbour + c] - node[c]);
        }
      }
    }
  }
  return sum;
}

// Must pass before channel_value runs, which indexes the rows without any bounds test.
LatticeStatus check_pixels(const LatticePixels& pixels, bool acceptLossy, const std::string& label) {
  if (pixels.data == nullptr || pixels.width < 1 || pixels.height < 1) {
    return LatticeStatus::failure(label + ": no pixels");
  }
  if (pixels.bitsPerChannel != 8 && pixels.bitsPerChannel != 16) {
    return LatticeStatus::failure(label + ": " + std::to_string(pixels.bitsPerChannel) +
                                  " bits per channel; a lattice image has 8 or 16");
  }
  // Four channels of bits / 8 bytes: 4 bytes per pixel at 8 bits, 8 at 16 bits.
  const size_t pixelBytes = static_cast<size_t>(pixels.bitsPerChannel / 2);
  // Dividing the stride avoids a product that could overflow. For 512 pixels of 8 bits a stride of
  // 2047 gives 511 and is refused, 2048 gives 512 and passes.
  if (pixels.rowStride / pixelBytes < static_cast<size_t>(pixels.width)) {
    return LatticeStatus::failure(label + ": rows of " + std::to_string(pixels.rowStride) + " bytes cannot hold " +
                                  std::to_string(pixels.width) + " RGBA pixels");
  }
  if (pixels.lossy && !acceptLossy) {
    return LatticeStatus::failure(label +
                                  ": a lossy (JPEG) lattice image: compression has moved its colours, so the look "
                                  "would be off; use a PNG, or accept the lossy image explicitly");
  }
  return LatticeStatus();
}

// The layout of an image of this size: the given one, or for kAny the one it fits (the
// smoother reading when it fits both HALD and tiles).
LatticeStatus choose_layout(const LatticePixels& pixels, LatticeLayout layout, const std::string& label,
                            LayoutGeometry* geometry, FloatLattice* lattice) {
  // The order settles ties: a later candidate must be strictly smoother to replace an earlier one,
  // so HALD wins over tiles at equal roughness.
  const LatticeLayout candidates[] = {LatticeLayout::kHald, LatticeLayout::kTiles, LatticeLayout::kBitmap};
  double best = HUGE_VAL;
  bool found = false;
  for (LatticeLayout candidate : candidates) {
    if (layout != LatticeLayout::kAny && layout != candidate) continue;
    LayoutGeometry fits;
    if (!layoutGeometry(candidate, pixels.width, pixels.height, &fits)) continue;
    FloatLattice read;
    lattice_of_image(pixels, fits, &read);
    const double jumps = roughness(read);
    // The first layout that fits is taken whatever its roughness; the comparison matters only from
    // the second on.
    if (!found || jumps < best) {
      best = jumps;
      *geometry = fits;
      *lattice = std::move(read);
      found = true;
    }
  }
  if (!found) return LatticeStatus::failure(label + " " + unfitSizeReason(layout, pixels.width, pixels.height));
  return LatticeStatus();
}

LatticeFormat format_of(LatticeLayout layout) {
  return layout == LatticeLayout::kHald    ? LatticeFormat::kHald
         : layout == LatticeLayout::kTiles ? LatticeFormat::kTiles
                                           : LatticeFormat::kBitmap;
}

}  // namespace

LatticeStatus readLatticeImage(const LatticePixels& pixels, LatticeLayout layout, bool acceptLossy, const char* name,
                               FilterTable* table, LatticeInfo* info) {
  const std::string label = label_of(name);
  LatticeStatus status = check_table(table, label);
  // Pixels are checked only if the table passed, so the first failure is the one returned.
  if (status.ok()) status = check_pixels(pixels, acceptLossy, label);
  if (!status.ok()) return status;
  return guarded(label, [&]() {
    LayoutGeometry geometry;
    LatticeTransform transform;
    LatticeStatus chosen = choose_layout(pixels, layout, label, &geometry, &transform.lattice);
    if (!chosen.ok()) return chosen;
    // Only the lattice of the transform was filled; its curve and domain keep their defaults.
    bakeTransform(transform, *table);
    if (info != nullptr) {
      *info = LatticeInfo();
      // Taken from the geometry rather than from the argument, which may be kAny.
      info->format = format_of(geometry.layout);
      info->latticeSize = geometry.nodes;
      info->width = pixels.width;
      info->height = pixels.height;
      info->bitsPerChannel = pixels.bitsPerChannel;
      info->identity = is_identity(*table);
      info->description = layoutDescription(geometry) + ", " + std::to_string(pixels.bitsPerChannel) + "-bit";
    }
    return LatticeStatus();
  });
}

// The table is first expressed as a transform and then sampled at the requested number of nodes,
// so the table's own size and the file's need not agree. *text is assigned last, after everything
// that can be refused.
LatticeStatus writeCubeLattice(FilterTable& table, int nodes, const char* title, std::string* text) {
  const std::string label = label_of(title);
  LatticeStatus status = check_table(&table, label);
  if (!status.ok()) return status;
  if (nodes < 2 || nodes > kCubeMax3DSize) {
    return LatticeStatus::failure("a .cube table has 2 ... " + std::to_string(kCubeMax3DSize) +
                                  " nodes per axis, not " + std::to_string(nodes));
  }
  if (text == nullptr) return LatticeStatus::failure(label + ": nowhere to write");
  return guarded(label, [&]() {
    LatticeTransform transform;
    transformOfTable(table, &transform);
    FloatLattice lattice;
    resampleTransform(transform, nodes, &lattice);
    *text = formatCube(lattice, title != nullptr ? title : "");
    return LatticeStatus();
  });
}

namespace {

LatticeStatus write_file_atomically(const char* path, const std::string& bytes) {
  std::string temporary = path;
  // Keeps the directory part only: "out/look.cube" becomes "out/", and a bare "look.cube" becomes
  // empty, meaning the current directory. The temporary file must share the target's directory
  // because rename does not work across file systems.
  const size_t slash = temporary.rfind('/');
  temporary.erase(slash == std::string::npos ? 0 : slash + 1);
  temporary += ".lattice-XXXXXX";
  // mkstemp overwrites the X characters with the name it chose, so temporary holds the real name
  // from here on.
  const int fd = mkstemp(&temporary[0]);
  if (fd < 0) return LatticeStatus::failure(std::string(path) + ": " + std::strerror(errno));
  // The mask can only be read by setting it, so it is set to 0 and put back at once.
  const mode_t mask = umask(0);
  umask(mask);
  // mkstemp creates the file for its owner alone. This gives it the mode an ordinary new file
  // would have: 0644 under a mask of 022.
  bool written = fchmod(fd, 0666 & ~mask) == 0;
  for (size_t done = 0; written && done < bytes.size();) {
    const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    written = put > 0;
    done += put > 0 ? static_cast<size_t>(put) : 0;
  }
  // Saved now because close may change errno.
  const int error = errno;
  // close stands on the left so that it runs even after a failed write.
  written = close(fd) == 0 && written;
  // rename swaps the finished file in as one step, so the old file at path stays whole until then.
  // On failure the temporary file is removed.
  if (!written || rename(temporary.c_str(), path) != 0) {
    const int reason = written ? errno : error;
    unlink(temporary.c_str());
    return LatticeStatus::failure(std::string(path) + ": " + std::strerror(reason));
  }
  return LatticeStatus();
}

}  // namespace

// The whole text is made before any file is created, so a refused table or node count leaves the
// disk alone.
LatticeStatus writeCubeFile(FilterTable& table, int nodes, const char* title, const char* path) {
  if (path == nullptr) return LatticeStatus::failure("no file name");
  return guarded(path, [&]() {
    std::string text;
    LatticeStatus status = writeCubeLattice(table, nodes, title, &text);
    return status.ok() ? write_file_atomically(path, text) : status;
  });
}

LatticeStatus writeLatticeImage(FilterTable& table, LatticeLayout layout, LatticeImage* image) {
  LatticeStatus status = check_table(&table, "lattice image");
  if (!status.ok()) return status;
  if (image == nullptr) return LatticeStatus::failure("lattice image: nowhere to write");
  LayoutGeometry geometry;
  // Sizes are fixed per layout, and both hold exactly 64 nodes per axis. kTiles and kAny have no
  // size here and are refused.
  const bool known = layout == LatticeLayout::kHald     ? layoutGeometry(layout, 512, 512, &geometry)
                     : layout == LatticeLayout::kBitmap ? layoutGeometry(layout, 4096, 64, &geometry)
                                                        : false;
  if (!known) return LatticeStatus::failure("lattice images are written as level-8 HALD or as the 4096 x 64 bitmap");
  return guarded("lattice image", [&]() {
    // The source table may have any steps, so it is resampled into a scratch table of 64 per axis,
    // whose map then matches the image node for node.
    FilterTable nodes(kLatticeNodes, kLatticeNodes, kLatticeNodes);
    if (nodes.getMap() == nullptr) return LatticeStatus::failure("lattice image: out of memory");
    LatticeTransform transform;
    transformOfTable(table, &transform);
    bakeTransform(transform, nodes);
    LatticeImage made;
    made.width = geometry.width;
    made.height = geometry.height;
    // Filling with 255 sets alpha to opaque; the 3-byte copies below touch only red, green and
    // blue.
    made.rgba.assign(static_cast<size_t>(made.width) * made.height * 4, 255);
    const unsigned char* entry = nodes.getMap();
    for (int r = 0; r < kLatticeNodes; ++r) {
      for (int g = 0; g < kLatticeNodes; ++g) {
        // entry advances in the map's own order, red outermost, while nodePixel decides where each
        // colour lands in the image.
        for (int b = 0; b < kLatticeNodes; ++b, entry += 3) {
          int x = 0;
          int y = 0;
          nodePixel(geometry, r, g, b, &x, &y);
          std::memcpy(&made.rgba[(static_cast<size_t>(y) * made.width + x) * 4], entry, 3);
        }
      }
    }
    *image = std::move(made);
    return LatticeStatus();
  });
}
