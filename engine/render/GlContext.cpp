/*
 * Keeps one process-wide flag, false until SetCurrent raises it.
 */
#include "engine/render/GlContext.h"

namespace engine {
namespace {
bool gCurrent = false;
}  // namespace

void GlContext::SetCurrent(bool current) { gCurrent = current; }

bool GlContext::current() { return gCurrent; }

}  // namespace engine
