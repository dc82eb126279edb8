/*
 * Turns enumeration values into text through one name table per enumeration. The public functions
 * cast the value to int and share a single bounds-checked lookup, so a value outside its table
 * still gives readable text.
 */
#include "online/OnlineEnums.h"

#include <array>

namespace {

// N comes from the table itself, so the check follows its size. For PLATFORMS, 2 gives "Apple",
// while 3 or -1 gives "3" or "-1".
template <size_t N>
std::string Pick(const std::array<const char*, N>& names, int value) {
    return value >= 0 && size_t(value) < N ? names[size_t(value)] : std::to_string(value);
}

constexpr std::array<const char*, 3> PLATFORMS = {"Undefined", "Google", "Apple"};
// Position is the value: a name must stand at the index of its enumerator. Raise the size together
// with the names, since a size larger than the list leaves null pointers that cannot become
// strings. The enumeration's registration in OnlineTypes.cpp repeats this count.
constexpr std::array<const char*, 17> EVENTS = {"ScreenView",
                                                "EarnVirtualCurrency",
                                                "EcommercePurchase",
                                                "ChapterStart",
                                                "ChapterEnd",
                                                "Purchase",
                                                "BookReset",
                                                "ChapterReset",
                                                "AdShow",
                                                "Search",
                                                "ConsumeCharms",
                                                "Decision",
                                                "MenuNavigation",
                                                "MenuBegin",
                                                "ModalDecision",
                                                "PhotoboothShare",
                                                "EventEcommercePurchase"};
constexpr std::array<const char*, 3> CONTEXTS = {"Cheat", "Closet", "BookDecision"};
constexpr std::array<const char*, 4> MOOD_NAMES = {"ROMANTIC", "BOLD", "EMPATHETIC", "BRASH"};

} // namespace

std::string PlatformName(ePlatform platform) { return Pick(PLATFORMS, int(platform)); }
std::string EventName(IOnlineAnalytics::Events event) { return Pick(EVENTS, int(event)); }
std::string PurchaseContextName(IOnlineAnalytics::PurchaseContext context) { return Pick(CONTEXTS, int(context)); }
std::string GameGlobals::MoodName(MOODS mood) { return Pick(MOOD_NAMES, int(mood)); }
