/*
 * Rolls rewards as plain values and credits nothing itself; the wallet is only read, for the
 * number of charms held. GetRewards fills one bundle with several kinds at once, while GetReward
 * collects candidates and returns a single one. Both leave the charm odds to CharmChance.
 */
#include "online/economy/Economy.h"

#include "engine/core/Random.h"
#include "online/economy/UserDataManager.h"

namespace {

int Held(GameGlobals::MOODS mood) {
    Ref<UserDataManager> wallet = UserDataManager::Instance();
    // Without a wallet the count is 99999, which puts CharmChance on its lower odds.
    return wallet ? wallet->GetCharmCount(mood) : UserDataManager::NO_VALUE;
}

} // namespace

bool Economy::RandomChance(float percent) { return Random::Range(0.f, 100.f) < percent; }

bool Economy::CharmChance(int held) {
    // The second roll happens only when the first fails, so the chance is 1 - 0.95 * 0.98, about
    // 6.9 %. The number of draws taken from the seeded source varies with it.
    if (held <= 2) return RandomChance(5) || RandomChance(2);
    return RandomChance(2);
}

Economy::RewardStruct Economy::GetRewards(RewardContext context) {
    RewardStruct r;
    r.gems = context == RewardContext::ChapterEndAd ? Random::RangeInclusive(5, 10) : Random::RangeInclusive(3, 8);
    r.style = Random::RangeInclusive(1, 3);
    r.romantic = CharmChance(Held(GameGlobals::MOODS::ROMANTIC)) ? 1 : 0;
    r.empathetic = CharmChance(Held(GameGlobals::MOODS::EMPATHETIC)) ? 1 : 0;
    r.brash = CharmChance(Held(GameGlobals::MOODS::BRASH)) ? 1 : 0;
    r.bold = CharmChance(Held(GameGlobals::MOODS::BOLD)) ? 1 : 0;
    r.tickets_normal = 0;
    return r;
}

Economy::RewardStruct Economy::GetReward() {
    std::vector<RewardStruct> candidates;
    RewardStruct gems;
    gems.gems = Random::RangeInclusive(3, 14);
    candidates.push_back(gems);
    RewardStruct style;
    style.style = Random::RangeInclusive(1, 3);
    candidates.push_back(style);
    struct Mood {
        GameGlobals::MOODS mood;
        int RewardStruct::* field;
    };
    // A charm must first win its own roll to become a candidate, and then the final draw. If one
    // mood qualifies, the list has three entries and that charm comes up one time in three.
    for (Mood m :
         {Mood{GameGlobals::MOODS::ROMANTIC, &RewardStruct::romantic},
          Mood{GameGlobals::MOODS::EMPATHETIC, &RewardStruct::empathetic},
          Mood{GameGlobals::MOODS::BRASH, &RewardStruct::brash}, Mood{GameGlobals::MOODS::BOLD, &RewardStruct::bold}})
        if (CharmChance(Held(m.mood))) {
            RewardStruct charm;
            charm.*m.field = 1;
            candidates.push_back(charm);
        }
    // Gems and style are always in the list, so it is never empty and the upper bound is at least
    // 1.
    return candidates[size_t(Random::RangeInclusive(0, int(candidates.size()) - 1))];
}

int Economy::StyleTokensRequired(int currentLevel) {
    if (currentLevel <= 1) return 5;
    if (currentLevel == 2) return 10;
    if (currentLevel == 3) return 20;
    return 50;
}
