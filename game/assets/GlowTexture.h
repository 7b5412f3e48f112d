#pragma once
// A soft round glow, bright at the middle and fading to nothing at its edge, shared by the
// meteors' haze and the ships' engine light.
#include <memory>

namespace engine {
class Texture;
}

std::shared_ptr<engine::Texture> GlowTexture();
