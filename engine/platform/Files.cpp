/*
 * File-system helpers over POSIX calls and std::filesystem. Failures come back as a return value,
 * with a readable reason from MakeOwnerOnlyFolder, rather than as error codes.
 */
#include "engine/platform/Files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace engine {
namespace fs = std::filesystem;

std::string ErrnoText(int error) { return std::strerror(error); }

bool MakeOwnerOnlyFolder(const std::string& dir, std::string& why) {
  fs::path path = fs::path(dir).lexically_normal();
  if (!path.has_filename()) path = path.parent_path();  // a trailing slash
  // Walk up to the first folder that is there, then make the rest downwards.
  std::vector<fs::path> missing;
  // For /a/b/c where only /a exists, this collects /a/b/c and then /a/b; the reverse loop below
  // makes the parent first. The root is its own parent, which ends the climb.
  for (fs::path p = path; !p.empty(); p = p.parent_path()) {
    struct stat st{};
    if (::stat(p.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) {
        why = p.string() + " is not a folder";
        return false;
      }
      break;
    }
    if (errno != ENOENT) {
      why = p.string() + ": " + ErrnoText(errno);
      return false;
    }
    missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    // EEXIST is accepted because another process may make the folder between the stat and this
    // call.
    if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) {
      why = it->string() + " cannot be made: " + ErrnoText(errno);
      return false;
    }
  }
  return true;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa{}, sb{};
  if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0) {
    // Device and inode together identify a file, so two hard links to it also count as the same.
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  }
  std::error_code ec;
  fs::path ca = fs::weakly_canonical(fs::absolute(a, ec), ec);
  if (ec) return false;
  fs::path cb = fs::weakly_canonical(fs::absolute(b, ec), ec);
  return !ec && ca == cb;
}

}  // namespace engine
