// "TimeTunnelFilter": pushes every pixel outside an ellipse around a centre onto the
// ellipse's rim; pixels inside stay where they are.
#pragma once

#include <cstdint>
#include <memory>

#include "common/parameter_spec.h"
#include "cpu/image_filter_rs.h"
#include "cpu/tunnel_rim.h"

// The forward mapping with an integer squared radius (in units of the normalised squared
// distance, 0 at the centre and at most 2). Written positions outside the image are skipped;
// target pixels nothing lands on keep their contents. In place the writes go into the buffer
// being read, in scan order.
RE_EXPORT void timetunnel_filter_process(unsigned char* source, unsigned char* target, int width, int height,
                                         int centerX, int centerY, int radiusSquared);

// The same mapping with the squared radius as a float, which is what the filter uses: an
// integer one can only be 0 (everything collapses onto the centre) or 1 and more (nothing moves).
void timetunnel_map(unsigned char* source, unsigned char* target, int width, int height, int centerX, int centerY,
                    float radiusSquared);

class RE_EXPORT TimeTunnelFilterRS : public ImageFilterRS {
 public:
  static constexpr ParameterSpec kParameters[] = {
      {"mCenterX", kParamFloat, 1, "centre column as a fraction of the width, clamped to 0..1", "0.5", 0.0, 1.0},
      {"mCenterY", kParamFloat, 1, "centre row as a fraction of the height, clamped to 0..1", "0.5", 0.0, 1.0},
      {"mRadius", kParamFloat, 1, "its square is the tunnel ellipse's radius in fractions of the image", "0.4472136",
       0.0, 1.5, nullptr, 0, "0.3"},
  };

  explicit TimeTunnelFilterRS(const char* argument);
  void setParameters(const char* name, void* value) override;
  int getParameterType(const char* name) override;
  void process(RenderObject* source, RenderObject* target) override;
  const char* getName() const override;
  void release() override;

 private:
  // The rim entries all threads together may keep: one for every kPixelsPerWrite pixels of
  // the image (8 bytes for 16: half the image's bytes), and at least kLeastWriteMemory.
  static constexpr int64_t kPixelsPerWrite = 4;
  static constexpr int64_t kLeastWriteMemory = int64_t{1} << 20;
  static constexpr int kExactInFloat = 1 << 24;

  // The mapping split by rows over the engine's threads, with the bytes of the plain scan:
  // each thread keeps its writes to the rim apart, and the last of them in scan order goes
  // into the target. False, with the plain scan still to run, without threads, in place, or
  // when the rim or the memory for it cannot be had.
  bool mapOnBands(const Frame& frame, int centerX, int centerY);
  // Room for `count` rim entries; false when memory runs out.
  bool reserveWrites(int64_t count);
  // The first of the stamps of a new run's `rows` rows, above every stamp kept.
  uint32_t nextStamps(int rows);

  float mCenterX;
  float mCenterY;
  float radiusSquared;
  // Kept between runs.
  TunnelRim rim;
  std::unique_ptr<uint64_t[]> writes;
  int64_t writeCapacity = 0;
  uint32_t lastStamp = 0;
};

RE_EXPORT void* createTimeTunnelFilterRS(const char* argument);
