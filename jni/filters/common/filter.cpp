/*
 * Defines the interface's virtual destructor out of line, anchoring its vtable here.
 */
#include "common/filter.h"

Filter::~Filter() = default;
