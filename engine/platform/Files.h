#pragma once
// Small file-system steps the store and the program share.
#include <string>

namespace engine {

// Makes `dir` and any missing folders above it; the ones made here are owner-only, a folder
// that is already there keeps its mode. False, with `why`, when `dir` is something other than a
// folder or cannot be made.
bool MakeOwnerOnlyFolder(const std::string& dir, std::string& why);

// True when both paths name the same file: the same file on disk when both exist (links
// followed), else the same path once made absolute and clean.
bool SameFile(const std::string& a, const std::string& b);

// The text of an errno value.
std::string ErrnoText(int error);

}  // namespace engine
