/*
 * Enters the online layer's enumerations and component types into the reflection registries under
 * fixed text names. The enumerations take their member names from the same functions that logs and
 * analytics use, so both show the same spelling. A static flag makes every call after the first
 * return at once.
 */
#include "online/OnlineTypes.h"

#include "engine/core/Reflect.h"
#include "online/DevNotifier.h"
#include "online/OnlineEnums.h"
#include "online/economy/AdButtonLadder.h"
#include "online/economy/OnlineAds.h"
#include "online/economy/ProductManager.h"
#include "online/economy/PurchaseExecutor.h"
#include "online/economy/PurchaseManager.h"
#include "online/economy/UserDataManager.h"
#include "online/messages/ConnectionManager.h"
#include "online/messages/NotificationManager.h"
#include "online/messages/SubscriptionManager.h"
#include "online/services/OnlineAnalytics.h"
#include "online/services/OnlineAnalyticsSinks.h"
#include "online/services/OnlineAuthentication.h"
#include "online/services/OnlineDatabase.h"
#include "online/services/OnlineMessaging.h"
#include "online/services/OnlineStorage.h"
#include "online/standins/OnlineCloudAuthentication.h"
#include "online/standins/OnlineCloudDatabase.h"
#include "online/standins/OnlineCloudStorage.h"
#include "online/standins/OnlineConfig.h"

namespace {

/// An enumeration registered from its own name table (0 .. count-1).
template <typename E, typename Name>
void RegisterEnum(const char* name, int count, Name nameOf) {
    // Values must run from 0 without gaps, because the members are made by casting 0 to count-1.
    // The count is not checked against the name table: 18 for the events would add a member named
    // "17", since the lookup answers with the number beyond its table, and 16 would leave out the
    // last event.
    std::vector<std::pair<std::string, E>> members;
    for (int i = 0; i < count; ++i) members.emplace_back(nameOf(E(i)), E(i));
    Enums::Register<E>(name, members);
}

} // namespace

void RegisterOnlineTypes() {
    static bool done = false;
    if (done) return;
    // Set before the registrations, so a call made while they run would return instead of
    // registering the types twice.
    done = true;
    // Adding an enumerator means changing three places together: the enumeration, its name table
    // in OnlineEnums.cpp and the count here.
    RegisterEnum<IOnlineAnalytics::Events>("IOnlineAnalytics+Events", 17, EventName);
    RegisterEnum<IOnlineAnalytics::PurchaseContext>("IOnlineAnalytics+PurchaseContext", 3, PurchaseContextName);
    RegisterEnum<ePlatform>("OnlineAuthentication+ePlatform", 3, PlatformName);
    RegisterEnum<GameGlobals::MOODS>("GameGlobals+MOODS", 4, GameGlobals::MoodName);

    // The texts are separate from the C++ names, so renaming a class does not change the name it
    // is registered under. Keep a text as it is when only the class is renamed, or lookups by the
    // old name no longer match.
    Types::Register<OnlineConfig>("OnlineConfig");
    Types::Register<OnlineAuthentication>("OnlineAuthentication");
    Types::Register<OnlineDatabase>("OnlineDatabase");
    Types::Register<OnlineStorage>("OnlineStorage");
    Types::Register<OnlineMessaging>("OnlineMessaging");
    Types::Register<OnlineAnalytics>("OnlineAnalytics");
    Types::Register<OnlineCloudAuthentication>("OnlineCloudAuthentication");
    Types::Register<OnlineCloudAuthenticationGoogle>("OnlineCloudAuthenticationGoogle");
    Types::Register<OnlineCloudAuthenticationApple>("OnlineCloudAuthenticationApple");
    Types::Register<OnlineCloudDatabase>("OnlineCloudDatabase");
    Types::Register<OnlineCloudStorage>("OnlineCloudStorage");
    Types::Register<OnlineCloudAnalytics>("OnlineCloudAnalytics");
    Types::Register<OnlineEngineAnalytics>("OnlineEngineAnalytics");
    Types::Register<OnlineAttributionAnalytics>("OnlineAttributionAnalytics");
    Types::Register<UserDataManager>("UserDataManager");
    Types::Register<ProductManager>("ProductManager");
    Types::Register<OnlineAds>("OnlineAds");
    Types::Register<AdButtonLadder>("AdButtonLadder");
    Types::Register<PurchaseManager>("PurchaseManager");
    Types::Register<PurchaseHandler>("PurchaseHandler");
    Types::Register<PurchaseHandlerStore, PurchaseHandler>("PurchaseHandlerStore");
    Types::Register<PurchaseExecutor>("PurchaseExecutor");
    Types::Register<SubscriptionManager>("SubscriptionManager");
    Types::Register<NotificationManager>("NotificationManager");
    Types::Register<ConnectionManager>("ConnectionManager");
    // The registered name joins the outer name and the type with "+", as the enumerations above
    // do, although Dev is a namespace here.
    Types::Register<Dev::Notifier>("Dev+Notifier");
}
