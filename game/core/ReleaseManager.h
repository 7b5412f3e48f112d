#pragma once
// The build's flags, set once from the build configuration. Tests may change them.
#include <string>

#include "BuildConfig.h"

struct ReleaseManager {
  static inline std::string CurrentVersionString = buildconfig::kVersionString;
  static inline bool Debug = buildconfig::kDebug;
  static inline bool UseEncryptedPrefs = buildconfig::kUseEncryptedPrefs;
  static inline bool useTestAds = buildconfig::kUseTestAds;
  static inline bool withAds = buildconfig::kWithAds;
};
