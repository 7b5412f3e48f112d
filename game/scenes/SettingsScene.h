#pragma once
// "Settings": the two volumes and the maker's links, laid out on a 1080x1920 portrait canvas.
namespace SettingsScene {
void Build();
}
