// Runs a check once on each vector target that the kernels can dispatch to here.
#pragma once

#include <functional>

// check() under each runnable target in turn (as a scoped trace of its name), then lets the
// kernels choose the best again; stops at the first fatal failure.
void forEveryTarget(const std::function<void()>& check);
