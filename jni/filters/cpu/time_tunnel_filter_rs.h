// "TimeTunnelFilter": pushes every pixel outside an ellipse around a centre onto the
// ellipse's rim; pixels inside stay where they are.
#pragma once

#include "common/parameter_spec.h"
#include "cpu/angular_sectors.h"
#include "cpu/image_filter_rs.h"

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
  // Sectors of equal shares of the work, a few per thread, so that a thread held up
  // elsewhere delays little.
  static constexpr int kSectorsPerThread = 4;
  // The slices of directions in which those shares are counted.
  static constexpr int kDirectionSlices = 1024;
  // Copying a pixel that stays against mapping one that moves, as measured on one thread.
  static constexpr double kCopyCost = 1.0 / 16.0;
  // Below this rim radius in pixels the rays' truncation errors widen the sectors too much.
  static constexpr double kNarrowestRim = 16.0;

  // The mapping split by direction over the engine's threads, with the bytes of the plain
  // scan; false, with the plain scan still to run, without threads, in place, or for a rim
  // too small.
  bool mapOnSectors(const Frame& frame, int centerX, int centerY);

  float mCenterX;
  float mCenterY;
  float radiusSquared;
  AngularSectors sectors;  // its memory kept between runs
};

RE_EXPORT void* createTimeTunnelFilterRS(const char* argument);
