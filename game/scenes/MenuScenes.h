#pragma once
// "MainMenu", "Buyables" and "Settings": their screens laid out on a 1080x1920 portrait canvas,
// every element named as the game and its scripts know it.
namespace MenuScenes {
void BuildMainMenu();
void BuildBuyables();
void BuildSettings();
}  // namespace MenuScenes
