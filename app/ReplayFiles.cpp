/*
 * Loads and stores whole binary files. Both functions return false with a reason in `error`, and a
 * failed read leaves `bytes` as it was.
 */
#include "app/ReplayFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error = "it is a folder";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = std::strerror(errno);
    return false;
  }
  std::ostringstream all;
  all << in.rdbuf();
  // An empty file does not set the bad bit, so it reads as an empty string.
  if (in.bad()) {
    error = "it could not be read";
    return false;
  }
  bytes = all.str();
  return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error) {
  std::string part = path + ".part";
  FILE* f = std::fopen(part.c_str(), "wb");
  if (!f) {
    error = std::strerror(errno);
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // The flush stands first in the expression so that it runs even after a short write.
  ok = std::fflush(f) == 0 && ok;
  int closed = std::fclose(f);
  std::error_code ec;
  if (!ok || closed != 0) {
    // Taken before the remove, which may change errno.
    error = std::strerror(errno);
    std::filesystem::remove(part, ec);
    return false;
  }
  std::filesystem::rename(part, path, ec);
  if (ec) {
    error = ec.message();
    std::filesystem::remove(part, ec);
    return false;
  }
  return true;
}
