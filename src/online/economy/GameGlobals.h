#pragma once
// The mood and charm kinds, which the wallet, the rewards and the story decisions share.

#include <string>

class GameGlobals {
public:
    enum class MOODS { ROMANTIC = 0, BOLD = 1, EMPATHETIC = 2, BRASH = 3 };
    static std::string MoodName(MOODS mood);
};
