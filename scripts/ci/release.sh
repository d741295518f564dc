#!/usr/bin/env bash
# The normal build, with the benchmark programs so that they cannot rot unnoticed.
source "$(dirname "$0")/common.sh"
build_and_test build/release -DRENDER_ENGINE_BENCHMARKS=ON
