/*
 * Turns one reported event into up to three sent ones. The facade appends the time to the
 * parameter list and offers it to each sink in turn; a sink finds its own name for an enumerated
 * event, converts the values to JSON in its own way and hands the result to Send, which tells the
 * listeners and then writes to the backend. Names given as text skip the table and reach all the
 * sinks. InitSingleton creates the sinks and has each fill its table, so events reported earlier
 * go nowhere.
 */
#include "online/services/OnlineAnalytics.h"

#include "menus/Menu.h"
#include "menus/MultiDialog.h"
#include "online/OnlineEnums.h"
#include "online/services/OnlineAnalyticsSinks.h"
#include "online/standins/OnlineConfig.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Lower(std::string s) {
    // The cast matters: std::tolower is undefined for most negative values, which a byte of UTF-8
    // text can be where char is signed.
    for (char& c : s) c = char(std::tolower((unsigned char)c));
    return s;
}

Json ValueJson(const AnalyticsValue& v) {
    switch (v.kind) {
    case AnalyticsValue::Kind::Int:
    case AnalyticsValue::Kind::Long: return v.integer;
    case AnalyticsValue::Kind::Double: return v.number;
    default: return v.ToText();
    }
}

using E = IOnlineAnalytics::Events;

/// The names each sink sends; "" where the sink has none. Columns: hosted, engine, attribution.
struct EventRow {
    E event;
    const char* hosted;
    const char* engine;
    const char* attribution;
};
// An empty name keeps the event from that sink. EcommercePurchase goes to engine and attribution,
// EventEcommercePurchase to hosted alone, so reporting both puts one "ecommerce_purchase" in each
// of the three logs. Capitals in a name, as in "chapter_Start", are lowered when Send writes it.
constexpr EventRow EVENT_TABLE[] = {
    {E::ScreenView, "screen_view", "screen_view", "View"},
    {E::EarnVirtualCurrency, "earn_virtual_currency", "earn_virtual_currency", "earn_virtual_currency"},
    {E::EcommercePurchase, "", "ecommerce_purchase", "ecommerce_purchase"},
    {E::ChapterStart, "level_start", "level_start", "chapter_Start"},
    {E::ChapterEnd, "level_end", "level_end", "LevelComplete"},
    {E::Purchase, "purchase", "purchase", "purchase"},
    {E::BookReset, "book_reset", "book_reset", "book_reset"},
    {E::ChapterReset, "chapter_reset", "chapter_reset", "chapter_reset"},
    {E::AdShow, "ad_show", "ad_show", "AdView"},
    {E::Search, "search", "search", "Search"},
    {E::ConsumeCharms, "consume_charms", "consume_charms", "consume_charms"},
    {E::Decision, "decision", "decision", "decision"},
    {E::MenuNavigation, "menu_navigation", "menu_navigation", "menu_navigation"},
    {E::MenuBegin, "menu_begin", "menu_begin", "menu_begin"},
    {E::ModalDecision, "modal_decision", "modal_decision", "modal_decision"},
    {E::PhotoboothShare, "photobooth_share", "photobooth_share", "photobooth_share"},
    {E::EventEcommercePurchase, "ecommerce_purchase", "", ""},
};

// column picks one name from a row. A name whose first character is the terminator is empty and
// gets no entry, so the lookup in LogEvent fails for it.
template <typename Column>
void Fill(std::map<E, std::string>& events, Column column) {
    for (const EventRow& row : EVENT_TABLE)
        if (*column(row)) events[row.event] = column(row);
}

} // namespace

std::string AnalyticsValue::ToText() const {
    switch (kind) {
    case Kind::Text: return text;
    case Kind::Int:
    case Kind::Long: return std::to_string(integer);
    case Kind::Double: return fmt::format("{}", number);
    case Kind::Time: return datetime::ToText(time);
    }
    return text;
}

void IOnlineAnalytics::LogEvent(Events eventEnum, AnalyticsParameters* parameters) {
    auto it = myEvents.find(eventEnum);
    if (it == myEvents.end()) {
        Log::Write(LogLevel::Log, EventName(eventEnum) + " is not a defined analytics event");
        return;
    }
    if (parameters) LogEvent(it->second, parameters);
    else SendWithoutParameters(it->second);
}

Event<std::string, std::string, std::string>& OnlineAnalyticsSink::Sent() {
    // Created on the first call and shared by the sinks, so a listener can connect before any sink
    // exists.
    static Event<std::string, std::string, std::string> sent;
    return sent;
}

void OnlineAnalyticsSink::Send(const std::string& name, const Json& parameters) {
    // Listeners hear of the event before the backend is tried, so they get it even with no client
    // or a failing write. HasListeners spares the dump when nobody listens.
    if (Sent().HasListeners()) Sent().Invoke(Kind(), Lower(name), parameters.dump());
    try {
        if (backend::Client* c = OnlineConfig::Client()) c->LogEvent(Kind(), Lower(name), parameters);
    } catch (const std::exception& e) {
        // Logged and swallowed, so a failed record does not interrupt the game action that
        // reported the event.
        Log::Info("OnlineAnalyticsSink", "Send", "event {} not recorded: {}", name, e.what());
    }
}

void OnlineAnalyticsSink::LogEvent(const std::string& eventName) { Send(eventName, Json::object()); }

void OnlineAnalyticsSink::LogEvent(const std::string& eventName, const std::string& paramName,
                                   const std::string& paramValue) {
    Send(eventName, Json{{paramName, paramValue}});
}

void OnlineAnalyticsSink::LogEvent(const std::string& eventName, AnalyticsParameters* parameterValues) {
    Json p = Json::object();
    if (parameterValues)
        for (auto& [name, value] : *parameterValues) AddParameter(p, name, value);
    Send(eventName, p);
}

void OnlineAnalyticsSink::AddParameter(Json& parameters, const std::string& name, const AnalyticsValue& value) const {
    parameters[name] = ValueJson(value);
}

void OnlineEngineAnalytics::AddParameter(Json& parameters, const std::string& name, const AnalyticsValue& value) const {
    // Pairs come in list order and the facade adds its "time" last. If the caller gave a "time" of
    // its own, this sink keeps the caller's, while the other two end with the facade's.
    if (!parameters.contains(name)) parameters[name] = ValueJson(value);
}

void OnlineAttributionAnalytics::AddParameter(Json& parameters, const std::string& name,
                                              const AnalyticsValue& value) const {
    parameters[name] = value.ToText();
}

void OnlineCloudAnalytics::Init() {
    OnlineConfig::Instance();
    Fill(myEvents, [](const EventRow& r) { return r.hosted; });
}

void OnlineCloudAnalytics::SendWithoutParameters(const std::string& name) {
    // Goes straight to the client, so the name keeps the case it has in the table.
    if (backend::Client* c = OnlineConfig::Client()) c->LogEvent(Kind(), name, Json::object());
}

void OnlineCloudAnalytics::SetPlayerProp(const std::string& propName, const std::string& propValue) {
    // Properties are written as events of a separate log, with the property as the event name and
    // its value under "value".
    if (backend::Client* c = OnlineConfig::Client())
        c->LogEvent("hosted_properties", Lower(propName), Json{{"value", propValue}});
}

void OnlineCloudAnalytics::SetUserId(const std::string& uid) {
    if (backend::Client* c = OnlineConfig::Client()) c->LogEvent("hosted_properties", "user_id", Json{{"value", uid}});
}

void OnlineEngineAnalytics::Init() {
    Fill(myEvents, [](const EventRow& r) { return r.engine; });
}
void OnlineAttributionAnalytics::Init() {
    Fill(myEvents, [](const EventRow& r) { return r.attribution; });
}

void OnlineAnalytics::InitSingleton() {
    Ref<Object> child = Object::Create("AnalyticsImp", ObjectRef());
    myAnalyticsImps.push_back(child->AddComponent<OnlineCloudAnalytics>());
    myAnalyticsImps.push_back(child->AddComponent<OnlineEngineAnalytics>());
    myAnalyticsImps.push_back(child->AddComponent<OnlineAttributionAnalytics>());
    for (auto& sink : myAnalyticsImps) sink->Init();
}

void OnlineAnalytics::LogEvent(Events eventEnum, AnalyticsParameters* parameterValues) {
    AnalyticsParameters own;
    // A caller without a list gets a local one, so the sinks receive at least the time and
    // SendWithoutParameters is not reached from here. Use a fresh list for each event, as the
    // added pair stays in the caller's.
    AnalyticsParameters* list = parameterValues ? parameterValues : &own;
    list->emplace_back("time", AnalyticsValue::Time(datetime::Now()));
    for (auto& sink : myAnalyticsImps)
        if (sink) sink->LogEvent(eventEnum, list);
}

void OnlineAnalytics::LogEvent(const std::string& eventName) { LogEvent(eventName, nullptr); }

void OnlineAnalytics::LogEvent(const std::string& eventName, const std::string& paramName,
                               const std::string& paramValue) {
    AnalyticsParameters list{{paramName, AnalyticsValue(paramValue)}};
    LogEvent(eventName, &list);
}

void OnlineAnalytics::LogEvent(const std::string& eventName, AnalyticsParameters* parameterValues) {
    AnalyticsParameters own;
    AnalyticsParameters* list = parameterValues ? parameterValues : &own;
    list->emplace_back("time", AnalyticsValue::Time(datetime::Now()));
    for (auto& sink : myAnalyticsImps)
        if (sink) sink->LogEvent(eventName, list);
}

void OnlineAnalytics::SetPlayerProp(const std::string& propName, const std::string& propValue) {
    for (auto& sink : myAnalyticsImps)
        if (sink) sink->SetPlayerProp(propName, propValue);
}

void OnlineAnalytics::ListenToMenus() {
    // Keeps its value between calls, so a second call connects nothing and each opened menu is
    // reported once.
    static bool listening = false;
    if (listening) return;
    listening = true;
    Menu::MenuManager::MenuOpened().Add(
        [](const std::string& id, const std::string& context, const std::string& previous) {
            AnalyticsParameters p{{"menu_id", AnalyticsValue(id)},
                                  {"menu_open_context", AnalyticsValue(context)},
                                  {"menu_previous", AnalyticsValue(previous)}};
            // The facade is looked up when the menu opens, not captured, so the handler does
            // nothing while there is none.
            if (Ref<OnlineAnalytics> analytics = Instance()) analytics->LogEvent(Events::MenuBegin, &p);
        });
    MultiDialog::Decision().Add([](const std::string& dialog, const std::string& option) {
        AnalyticsParameters p{{"modal_id", AnalyticsValue(dialog)}, {"modal_option_id", AnalyticsValue(option)}};
        if (Ref<OnlineAnalytics> analytics = Instance()) analytics->LogEvent(Events::ModalDecision, &p);
    });
}
