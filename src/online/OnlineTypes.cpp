#include "online/OnlineTypes.h"

#include "engine/core/Reflect.h"
#include "online/AdButtonLadder.h"
#include "online/ConnectionManager.h"
#include "online/DevNotifier.h"
#include "online/NotificationManager.h"
#include "online/OnlineAds.h"
#include "online/OnlineAnalytics.h"
#include "online/OnlineAnalyticsSinks.h"
#include "online/OnlineAuthentication.h"
#include "online/OnlineCloudAuthentication.h"
#include "online/OnlineCloudDatabase.h"
#include "online/OnlineCloudStorage.h"
#include "online/OnlineConfig.h"
#include "online/OnlineDatabase.h"
#include "online/OnlineEnums.h"
#include "online/OnlineMessaging.h"
#include "online/OnlineStorage.h"
#include "online/ProductManager.h"
#include "online/PurchaseExecutor.h"
#include "online/PurchaseManager.h"
#include "online/SubscriptionManager.h"
#include "online/UserDataManager.h"

namespace {

/// An enumeration registered from its own name table (0 .. count-1).
template <typename E, typename Name>
void RegisterEnum(const char* name, int count, Name nameOf) {
    std::vector<std::pair<std::string, E>> members;
    for (int i = 0; i < count; ++i) members.emplace_back(nameOf(E(i)), E(i));
    Enums::Register<E>(name, members);
}

} // namespace

void RegisterOnlineTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterEnum<IOnlineAnalytics::Events>("IOnlineAnalytics+Events", 17, EventName);
    RegisterEnum<IOnlineAnalytics::PurchaseContext>("IOnlineAnalytics+PurchaseContext", 3, PurchaseContextName);
    RegisterEnum<ePlatform>("OnlineAuthentication+ePlatform", 3, PlatformName);
    RegisterEnum<GameGlobals::MOODS>("GameGlobals+MOODS", 4, GameGlobals::MoodName);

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
    Types::Register<Dev::Notifier>("Dev+Notifier");
}
