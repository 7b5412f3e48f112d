/*
 * Stores a label's string and reports it with the object's name as a trace event.
 */
#include "engine/ui/Text.h"

#include "engine/base/Trace.h"
#include "engine/runtime/GameObject.h"

namespace engine {

void Text::SetText(const std::string& text) {
  text_ = text;
  TraceEvent("text").Str("object", gameObject().name()).Str("text", text_).Send();
}

}  // namespace engine
