#include <csignal>
#include <cstdio>
#include <string>

#include "app/AppIcon.h"
#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "engine/platform/Log.h"

int main(int argc, char** argv) {
  // A closed pipe under --trace - is a write error the trace reports, not a silent end.
  std::signal(SIGPIPE, SIG_IGN);
  std::string error;
  auto options = ParseCommandLine(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "ufocat: %s\n%s\n", error.c_str(), UsageLine());
    return 2;
  }
  if (options->help) {
    std::printf("%s\n%s", UsageLine(), HelpText());
    return 0;
  }
  if (options->iconSize > 0) return AppIcon::Render(options->iconSize, options->iconFile);
  GameApp app(*options);
  if (!app.Init(error)) {
    engine::Log::Error(error);
    return app.exitCode();
  }
  return app.Run();
}
