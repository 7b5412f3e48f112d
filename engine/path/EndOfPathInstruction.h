#pragma once

namespace engine {

// What a distance past either end of a path means: start over, come back, or stay at the end.
enum class EndOfPathInstruction { Loop, Reverse, Stop };

}  // namespace engine
