#pragma once
// The analytics facade: stamps every event with the UTC time and hands it to the hosted, engine
// and attribution sinks in that order. The caller's list gets the "time" pair appended in place.

#include "foundation/core/Singleton.h"
#include "online/services/IOnlineServices.h"

class OnlineAnalytics : public Singleton<OnlineAnalytics> {
public:
    using Events = IOnlineAnalytics::Events;

    void LogEvent(Events eventEnum, AnalyticsParameters* parameterValues = nullptr);
    void LogEvent(const std::string& eventName);
    void LogEvent(const std::string& eventName, const std::string& paramName, const std::string& paramValue);
    void LogEvent(const std::string& eventName, AnalyticsParameters* parameterValues);
    void SetPlayerProp(const std::string& propName, const std::string& propValue);
    void InitSingleton() override;

    /// Reports every menu that opens (MenuBegin) and every answer given in a dialog (ModalDecision):
    /// the menus below this layer only announce them. Connected once at start-up.
    static void ListenToMenus();

private:
    std::vector<Ref<IOnlineAnalytics>> myAnalyticsImps;
};
