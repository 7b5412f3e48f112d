/*
 * Samples the curve lazily, on the first path() call after a change.
 */
#include "engine/path/PathCreator.h"

#include "engine/runtime/Transform.h"

namespace engine {

const VertexPath& PathCreator::path() const {
  // A replacement curve can carry the same version number, so stale_ marks it separately.
  if (stale_ || sampledVersion_ != bezier_.version() || sampledSpacing_ != spacing) {
    path_ = VertexPath(bezier_, spacing, &transform());
    stale_ = false;
    sampledVersion_ = bezier_.version();
    sampledSpacing_ = spacing;
  }
  return path_;
}

}  // namespace engine
