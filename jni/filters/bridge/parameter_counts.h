// How many elements a filter of the catalogue reads for one of its array parameters.
#pragma once

class Filter;

// The count the catalogue declares for `name` on `filter` (its own parameters, then its
// back end's base); -1 when the catalogue does not know the parameter.
int catalogueElementCount(Filter* filter, const char* name);
