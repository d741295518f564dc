// Marks the library's external interface; everything else stays hidden.
#pragma once

#define RE_EXPORT __attribute__((visibility("default")))
