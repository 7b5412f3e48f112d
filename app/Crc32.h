#pragma once
// The replay file's checksum: the standard CRC-32 (reflected, polynomial 0xEDB88320, begun and
// ended inverted) that zip and PNG use, so the files' last four bytes stay what they always
// were. The file carries it low byte first.
#include <cstddef>
#include <cstdint>
#include <string_view>

constexpr size_t kCrc32Size = 4;

uint32_t Crc32(std::string_view bytes);
