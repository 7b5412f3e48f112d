#pragma once
// "Game": the play scene.
namespace GameScene {
void Build();
}
