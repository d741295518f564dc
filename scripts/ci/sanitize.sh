#!/usr/bin/env bash
# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
source "$(dirname "$0")/common.sh"
build_and_test build/sanitize -DRENDER_ENGINE_SANITIZE=ON
