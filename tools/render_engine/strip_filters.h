// Which filters the tool can run a strip of rows at a time: those whose every output
// pixel depends only on the same input pixel (and, on GLES, on where it stands in the
// picture, which a strip is told).
#pragma once

#include <string>

#include "engine/catalogue.h"
#include "filter_setup.h"

// Why `request` must see the whole image at once, or empty when it can run in strips.
std::string wholeImageReason(const CatalogueEntry& entry, const FilterRequest& request);
