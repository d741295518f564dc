/*
 * Reads the colour space field of an ICC profile header and uses Little CMS to convert an image's
 * pixels to sRGB in place.
 */
#include "colour_profile.h"

#include <lcms2.h>

#include <memory>

namespace {

struct ProfileCloser {
  void operator()(void* profile) const { cmsCloseProfile(profile); }
};
struct TransformDeleter {
  void operator()(void* transform) const { cmsDeleteTransform(transform); }
};

}  // namespace

// Returns the four raw bytes of the field, or an empty string when the profile is shorter than its
// header.
std::string profileColourSpace(const std::string& profile) {
  constexpr size_t kColourSpaceAt = 16;  // in the 128-byte header
  return profile.size() < 128 ? std::string() : profile.substr(kColourSpaceAt, 4);
}

// An image without a profile is left as it is and counts as success.
Status convertToSrgb(Image* image) {
  if (image->metadata.iccProfile.empty()) return Status();
  std::unique_ptr<void, ProfileCloser> embedded(
      cmsOpenProfileFromMem(image->metadata.iccProfile.data(), image->metadata.iccProfile.size()));
  if (!embedded) return Status::failure("its ICC profile does not parse, so it cannot be converted to sRGB");
  std::unique_ptr<void, ProfileCloser> srgb(cmsCreate_sRGBProfile());
  // The copy-alpha flag is needed because Little CMS does not carry the extra channel across by
  // default.
  std::unique_ptr<void, TransformDeleter> transform(cmsCreateTransform(
      embedded.get(), TYPE_RGBA_8, srgb.get(), TYPE_RGBA_8, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_COPY_ALPHA));
  if (!srgb || !transform) return Status::failure("its ICC profile cannot be converted to sRGB");
  for (int y = 0; y < image->height; ++y) {
    cmsDoTransform(transform.get(), image->pixel(0, y), image->pixel(0, y), static_cast<cmsUInt32Number>(image->width));
  }
  // The pixels are sRGB now, so keeping the old profile would get them converted twice.
  image->metadata.iccProfile.clear();
  return Status();
}
