/*
 * Prepares the saved game's folder and holds an flock on a file in it for as long as the object
 * lives. Holds lets a caller find out whether a path would hit the store or the lock.
 */
#include "app/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/prefs/SqlitePrefsBackend.h"

using namespace engine;

DataFolder::~DataFolder() {
  if (lockFd_ >= 0) ::close(lockFd_);  // the lock goes with the descriptor
}

DataFolder::Outcome DataFolder::Open(const std::string& dir, std::string& error) {
  dir_ = dir;
  std::string why;
  if (!MakeOwnerOnlyFolder(dir, why)) {
    error = "the data folder " + dir + " cannot be used: " + why;
    return Outcome::NotAFolder;
  }
#ifdef __EMSCRIPTEN__
  // The page's folder lives in the page's memory: no other program can reach it.
  return Outcome::Ready;
#endif
  std::string lock = (std::filesystem::path(dir) / kLockName).string();
  // O_NOFOLLOW refuses a symbolic link in the lock's place, and O_CLOEXEC keeps the descriptor,
  // and the lock with it, out of programs started later.
  lockFd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  // A read-only folder still takes a lock on the file an earlier launch left.
  if (lockFd_ < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    lockFd_ = ::open(lock.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  }
  if (lockFd_ < 0) {
    Log::Error("The data folder " + dir + " cannot be locked (" + lock + ": " + ErrnoText(errno) +
               "); another copy of the game on it would not be stopped");
    return Outcome::Ready;
  }
  // LOCK_NB returns at once instead of waiting for the other copy to end.
  if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0) return Outcome::Ready;
  // Kept at once, as later calls may change errno.
  int err = errno;
  if (err == EWOULDBLOCK) {
    ::close(lockFd_);
    // Keeps the destructor from closing the same number again.
    lockFd_ = -1;
    error = "the data folder " + dir + " is in use by another copy of the game; close that one first";
    return Outcome::InUse;
  }
  Log::Error("The data folder " + dir + " cannot be locked (" + ErrnoText(err) +
             "); another copy of the game on it would not be stopped");
  return Outcome::Ready;
}

bool DataFolder::Holds(const std::string& path) const {
  if (dir_.empty()) return false;
  std::filesystem::path base(dir_);
  std::string store = (base / SqlitePrefsBackend::kFileName).string();
  // SQLite keeps its side files next to the database under these endings.
  for (const std::string& file : {store, store + "-wal", store + "-shm", store + "-journal",
                                  (base / kLockName).string()}) {
    if (SameFile(path, file)) return true;
  }
  return false;
}
