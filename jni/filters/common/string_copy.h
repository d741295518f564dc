// Owned copies of terminated strings.
#pragma once

// A new[]-allocated copy of `text`, or null for a null text or a failed allocation.
char* copyString(const char* text);
