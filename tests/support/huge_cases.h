// Cases of a whole school's worth of data (a roster of 100,000 pupils): they
// test the limits of the readers, and under the sanitizers, which make every
// allocation and every byte's access many times slower, one of them takes
// longer than the rest of its suite. The normal build runs them, and
// `make bench` measures the same sizes; the sanitizer build skips them,
// saying so.
#pragma once

#include <gtest/gtest.h>

#ifdef GIUDIZIO_SANITIZED_BUILD
#define GIUDIZIO_HUGE_CASE() GTEST_SKIP() << "a huge case: the normal build runs it, not the sanitizer build"
#else
#define GIUDIZIO_HUGE_CASE() static_cast<void>(0)
#endif
