#pragma once
// "MainMenu": the hub, laid out on a 1080x1920 portrait canvas: the best results, the three
// difficulties, the shop and the settings, and play without adverts.
namespace MainMenuScene {
void Build();
}
