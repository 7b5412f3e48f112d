#pragma once
// Whole files in and out, for replays. A file is written beside its place and then renamed
// over it, so a launch killed half-way leaves the old file or the new one, never a part.
#include <string>

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error);
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error);
