#pragma once
// "MainMenu", "Buyables" and "Settings".
namespace MenuScenes {
void BuildMainMenu();
void BuildBuyables();
void BuildSettings();
}  // namespace MenuScenes
