// Replay files over arbitrary bytes (the checksum left out, so the bytes reach the frames).
// Whatever opens plays every frame, and writes out to a file that opens to the same replay.
#include <cstring>
#include <string>
#include <vector>

#include "app/ReplayReader.h"
#include "app/ReplayWriter.h"
#include "fuzz/FuzzStore.h"

namespace {
// Bit for bit, so that a stored NaN equals itself.
bool SameStore(const std::map<std::string, engine::PrefValue>& a, const std::map<std::string, engine::PrefValue>& b) {
  if (a.size() != b.size()) return false;
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
    if (i->first != j->first || i->second.index() != j->second.index()) return false;
    if (auto* f = std::get_if<float>(&i->second)) {
      if (std::memcmp(f, &std::get<float>(j->second), sizeof *f) != 0) return false;
    } else if (i->second != j->second) {
      return false;
    }
  }
  return true;
}

bool SameFrame(const ReplayFrame& a, const ReplayFrame& b) {
  auto sameTouches = [](const auto& x, const auto& y) {
    if (x.has_value() != y.has_value()) return false;
    if (!x) return true;
    if (x->size() != y->size()) return false;
    for (size_t i = 0; i < x->size(); ++i) {
      if ((*x)[i].fingerId != (*y)[i].fingerId || (*x)[i].position != (*y)[i].position ||
          (*x)[i].phase != (*y)[i].phase) {
        return false;
      }
    }
    return true;
  };
  return a.step == b.step && a.pointer == b.pointer && a.buttons == b.buttons && a.keys == b.keys &&
         sameTouches(a.touches, b.touches) && a.screen == b.screen && a.focused == b.focused && a.events == b.events;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool init = (engine::Log::SetStderr(false), true);
  (void)init;
  ReplayChecks loose;
  loose.checksum = false;
  ReplayReader reader;
  std::string error;
  if (!reader.Open(std::string(reinterpret_cast<const char*>(data), size), loose, error)) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  std::vector<ReplayFrame> frames;
  ReplayWriter writer;
  ReplayFrame frame;
  // A file may claim billions of quiet frames; a few thousand show the coding.
  while (frames.size() < 5000 && reader.Next(frame)) {
    frames.push_back(frame);
    writer.Add(frame);
  }
  ReplayHeader header = reader.header();
  ReplayReader again;
  FUZZ_CHECK(again.Open(writer.File(header), ReplayChecks{header.build, true}, error));
  FUZZ_CHECK(again.header().frameCount == frames.size());
  FUZZ_CHECK(SameStore(again.header().store, header.store));
  FUZZ_CHECK(again.header().outcome == header.outcome);
  for (const ReplayFrame& f : frames) {
    FUZZ_CHECK(again.Next(frame));
    FUZZ_CHECK(SameFrame(f, frame));
  }
  FUZZ_CHECK(!again.Next(frame));
  return 0;
}
