#pragma once
// The scene configuration: the builders of the five scenes, registered by name.
namespace engine {
class SceneManager;
}

namespace SceneConfig {
// "Preload" first, then "MainMenu", "Game", "Buyables" and "Settings".
void RegisterAll(engine::SceneManager& scenes);
}  // namespace SceneConfig
