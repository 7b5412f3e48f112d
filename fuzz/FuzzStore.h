/*
 * Gives fuzz targets their start-up call and a check that ends the process on failure.
 */
#pragma once
// Shared set-up of the fuzz targets: a quiet in-memory platform store.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/base/Log.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/PlayerPrefs.h"

// Meant for once per process, so a target that writes prefs must clear them for each input itself.
inline void FuzzStoreInit() {
  engine::Log::SetStderr(false);
  engine::PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPrefsBackend>());
}

// The do/while makes this one statement, usable after an unbraced if.
#define FUZZ_CHECK(cond)                                               \
  do {                                                                 \
    if (!(cond)) {                                                     \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                    \
    }                                                                  \
  } while (0)
