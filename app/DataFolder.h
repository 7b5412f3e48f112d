#pragma once
// The folder of the saved game for one launch: made if missing, and locked for the launch, so a
// second copy of the game on the same folder is refused instead of writing over this one's
// weeners.
#include <string>

class DataFolder {
 public:
  static constexpr const char* kLockName = "ufocat.lock";
  // The exit code of a launch refused because another copy of the game holds the folder.
  static constexpr int kInUseExitCode = 3;

  enum class Outcome { Ready, NotAFolder, InUse };

  DataFolder() = default;
  ~DataFolder();
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  // Makes `dir` where it is missing and takes its lock. `error` tells why when the outcome is not
  // Ready. A lock that cannot be taken for another reason (a read-only folder that has no lock
  // file yet) is logged and the launch goes on.
  Outcome Open(const std::string& dir, std::string& error);
  // True when `path` names one of the store's files in this folder, or its lock.
  bool Holds(const std::string& path) const;
  const std::string& path() const { return dir_; }

 private:
  std::string dir_;
  int lockFd_ = -1;
};
