// Writes the weeners balance through the protected store into the SQLite store of a data folder
// and reports each write on stdout, for the test that kills it mid-run.
//   prefs_writer <data-dir> once <value>   one write, then waits to be killed
//   prefs_writer <data-dir> loop <start>   writes start, start + 1, ... until killed
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "game/core/C.h"
#include "game/core/EncryptedPrefs.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: prefs_writer <data-dir> once|loop <value>\n");
    return 2;
  }
  if (!engine::PlayerPrefs::OpenDefault(argv[1])) return 1;
  std::string mode = argv[2];
  int value = std::atoi(argv[3]);
  do {
    EncryptedPrefs::SetInt(C::PREFKEY_WEENERS, value);
    std::printf("written %d\n", value);
    std::fflush(stdout);
    ++value;
  } while (mode == "loop");
  for (;;) pause();
}
