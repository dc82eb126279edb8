#pragma once
// The reward rules: the chapter-end bundle, the single reward after a rewarded ad, the chance rule
// for mood charms and the style-token price of the next star. All chance comes from the engine's
// one seedable source.

class Economy {
public:
    struct RewardStruct {
        int gems = 0;
        int style = 0;
        int romantic = 0;
        int empathetic = 0;
        int bold = 0;
        int brash = 0;
        int tickets_normal = 0;
        void Clear() { *this = RewardStruct{}; }
        bool operator==(const RewardStruct&) const = default;
    };
    enum class RewardContext { ChapterEnd = 0, ChapterEndAd = 1 };
    enum class Currencies { Gems = 0, Tickets = 1 };

    static RewardStruct GetRewards(RewardContext context);
    static RewardStruct GetReward();
    /// A uniform draw from 0 to 100 (both included) below percent.
    static bool RandomChance(float percent);
    static int StyleTokensRequired(int currentLevel);
    /// The charm chance of one mood given the charms held (2 or fewer: 5 %, then 2 %).
    static bool CharmChance(int held);
};
