#pragma once
// The member names of the online enumerations, as logs and analytics send them.

#include "foundation/core/GameStatus.h"
#include "online/economy/GameGlobals.h"
#include "online/services/IOnlineServices.h"

#include <string>

std::string PlatformName(ePlatform platform);
std::string EventName(IOnlineAnalytics::Events event);
std::string PurchaseContextName(IOnlineAnalytics::PurchaseContext context);
