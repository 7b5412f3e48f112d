/*
 * Ties each command word of the script to its argument rules and to the ScriptRunner step that
 * carries it out.
 */
#include "app/ScriptCommands.h"

#include "app/ScriptRunner.h"

const ScriptCommandKind* FindScriptCommand(std::string_view name) {
  using A = ScriptArg;
  using R = ScriptRunner;
  // The table is static because callers keep pointers into it, as ScriptCommand::kind does. The
  // number after the argument kinds is how many must be given: wait-text needs 2 of its 3, so its
  // timeout may be left out. Only ads repeats its last kind.
  static const ScriptCommandKind kCommands[] = {
      {"wait", {A::Number}, 1, false, &R::Wait},
      {"wait-scene", {A::Word, A::Timeout}, 1, false, &R::WaitScene},
      {"wait-state", {A::Word, A::Timeout}, 1, false, &R::WaitState},
      {"wait-text", {A::Word, A::Text, A::Timeout}, 2, false, &R::WaitText},
      {"click", {A::Word}, 1, false, &R::Click},
      {"press", {A::Number, A::Number}, 2, false, &R::Press},
      {"move", {A::Number, A::Number}, 2, false, &R::Move},
      {"release", {}, 0, false, &R::Release},
      {"drag", {A::Number, A::Number, A::Number, A::Number, A::Number}, 5, false, &R::Drag},
      {"slider", {A::Word, A::Value}, 2, false, &R::Slider},
      {"ads", {A::Word}, 1, true, &R::Ads},
      {"autoplay", {A::OnOff}, 1, false, &R::Autoplay},
      {"screenshot", {A::Word}, 1, false, &R::Screenshot},
      {"layout", {A::Word}, 1, false, &R::Layout},
      {"quit", {}, 0, false, &R::Quit},
  };
  for (const ScriptCommandKind& kind : kCommands) {
    if (kind.name == name) return &kind;
  }
  return nullptr;
}
