#pragma once
// Paints the four speech-bubble styles and their outlines under <root>/DialogNodeComponent/Backgrounds.

#include <string>

bool BubbleSprites(const std::string& root);
