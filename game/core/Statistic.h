#pragma once
// Usage counters. Only the openings over all launches are stored, plainly.
#include <string>

namespace Brumlock {

class Statistic {
 public:
  static inline const std::string PREFKEY_APP_OPENED_ALL_TIME = "statisticPrefkeyAppOpenedAllTime";

  static inline bool isInitalized = false;
  static inline int AppOpenedAllTime = 0;
  static inline int AppOpenedThisSession = 0;
  static inline int AddWatchedThisSession = 0;

  // Reads the stored count once per launch.
  static void Initalize();
  static void InitFields();
  // Counts one opening and writes the count to disk at once.
  static void AppOpened();
};

}  // namespace Brumlock
