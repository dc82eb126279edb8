#pragma once
// The three analytics sinks. Each translates the enumerated events through its own table (a sink
// without a name for an event logs and drops it), lower-cases names and writes to its event log
// in the stand-in backend. Sinks never throw: they run between a debit and its save.

#include "engine/core/Event.h"
#include "online/services/IOnlineServices.h"

class OnlineAnalyticsSink : public IOnlineAnalytics {
public:
    void LogEvent(Events eventEnum, AnalyticsParameters* parameters) override {
        IOnlineAnalytics::LogEvent(eventEnum, parameters);
    }
    void LogEvent(const std::string& eventName) override;
    void LogEvent(const std::string& eventName, const std::string& paramName, const std::string& paramValue) override;
    void LogEvent(const std::string& eventName, AnalyticsParameters* parameterValues) override;

    /// Every event as a sink sends it: the sink's kind ("hosted", "engine", "attribution"), the
    /// event's name and its parameters as JSON text. The driver listens here.
    static Event<std::string, std::string, std::string>& Sent();

protected:
    /// The backend event log this sink writes to.
    virtual const char* Kind() const = 0;
    /// Puts one parameter into the event: typed, a repeated name taking the later value.
    virtual void AddParameter(Json& parameters, const std::string& name, const AnalyticsValue& value) const;
    void Send(const std::string& name, const Json& parameters);
};

class OnlineCloudAnalytics : public OnlineAnalyticsSink {
public:
    void Init() override;
    void SetPlayerProp(const std::string& propName, const std::string& propValue) override;
    void SetUserId(const std::string& uid) override;

protected:
    const char* Kind() const override { return "hosted"; }
    void SendWithoutParameters(const std::string& name) override;
};

class OnlineEngineAnalytics : public OnlineAnalyticsSink {
public:
    void Init() override;

protected:
    const char* Kind() const override { return "engine"; }
    /// The engine's map keeps the first value of a repeated name.
    void AddParameter(Json& parameters, const std::string& name, const AnalyticsValue& value) const override;
};

class OnlineAttributionAnalytics : public OnlineAnalyticsSink {
public:
    void Init() override;

protected:
    const char* Kind() const override { return "attribution"; }
    /// Every value goes as text.
    void AddParameter(Json& parameters, const std::string& name, const AnalyticsValue& value) const override;
};

class OnlineNullAnalytics : public IOnlineAnalytics {
public:
    void LogEvent(Events, AnalyticsParameters*) override {}
};
