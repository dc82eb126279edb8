/*
 * Sets out abstract classes for the online services, together with the values that cross them.
 * Results arrive through a Task, a callback or both, while state such as the user id or a
 * configuration value is read directly. The analytics base adds a dispatch step: an enumerated
 * event is looked up in myEvents and passed on, under the name found there, to the text overloads
 * that a sink overrides. Init has to fill that map first, since an event without an entry is
 * logged and dropped.
 */
#pragma once
// The contracts of the hosted services that the game reaches only through their facades: identity,
// document database, file storage, remote configuration, crash log, push messaging and analytics.
// Each has one implementation over the stand-in backend; callbacks may be empty and are then skipped.

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "foundation/archives/OnlinePath.h"
#include "online/services/OnlineQuery.h"
#include "online/services/OnlineValues.h"

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

enum class ePlatform { Undefined = 0, Google = 1, Apple = 2 };

class IOnlineAuthentication : public Component {
public:
    enum class LinkResult { SignInFailed = 0, LinkSucceeded = 1, LinkFailed = 2, LinkMaybeSucceeded = 3 };
    using OnSignInResult = std::function<void(bool success)>;
    using OnSignOutResult = std::function<void(bool success)>;
    using OnLinkResult = std::function<void(LinkResult result, int linkErrorCode, std::string linkErrorMessage)>;
    using OnUnlinkResult = std::function<void(bool success)>;

    virtual void Init() = 0;
    virtual void SignIn(ePlatform platform, OnSignInResult callback) = 0;
    /// The base completes at once and never calls back.
    virtual Task<> SignInAnonymously(OnSignInResult callback);
    // Takes no callback, so the outcome is not reported to the caller of this method.
    virtual void SignInCustomToken(std::string token) = 0;
    virtual void SignOut(OnSignOutResult callback) = 0;
    virtual bool IsSignedIn() = 0;
    virtual void Link(ePlatform platform, OnLinkResult callback) = 0;
    virtual void UnlinkAll() = 0;
    virtual void Unlink(ePlatform platform, OnUnlinkResult callback) = 0;
    virtual bool IsAccountLinked() = 0;
    virtual bool IsAccountLinked(ePlatform platform) = 0;
    virtual std::string GetUserId() = 0;
    virtual std::string GetDisplayName() = 0;
};

// The userdata of a query is an opaque std::any meant for its callback, so one callback can serve
// several queries and still tell them apart.
class IOnlineDatabase : public Component {
public:
    using OnQueryRecordComplete = std::function<void(const std::optional<OnlineRecord>& record, std::any userdata)>;
    using OnQueryRecordsComplete = std::function<void(const std::vector<OnlineRecord>& records, std::any userdata)>;
    using OnDocumentChanged = std::function<void(const std::optional<OnlineRecord>& record)>;

    virtual void Init() {}
    // The base drops the callback, so an implementation has to override this for listeners to
    // work.
    virtual void RegisterDocumentListener(std::string documentPath, OnDocumentChanged callback) {}
    virtual Task<> ClearLocalCache() = 0;
    virtual Task<bool> CheckReadPermission(std::string collection) = 0;
    /// Yields the document, or none when it does not exist or cannot be read; calls back on a read only.
    virtual Task<std::optional<OnlineRecord>> QueryRecord(std::string collection, std::string key,
                                                          OnQueryRecordComplete callback, std::any userdata) = 0;
    virtual Task<std::optional<OnlineRecord>> QueryRecord(std::shared_ptr<OnlinePath> path,
                                                          OnQueryRecordComplete callback, std::any userdata) = 0;
    // The task carries no value: the records reach the caller through the callback, and the
    // finished task says only that the query has ended.
    virtual Task<> QueryRecords(std::shared_ptr<OnlinePath> path, OnQueryRecordsComplete callback,
                                std::any userdata) = 0;
    virtual Task<> QueryRecords(std::shared_ptr<OnlineQuery> query, OnQueryRecordsComplete callback,
                                std::any userdata) = 0;
    virtual Task<> DeleteRecords(std::shared_ptr<OnlinePath> path, int batch) = 0;
    virtual Task<> DeleteRecord(std::string collection, std::string key) = 0;
    virtual Task<> SetRecord(std::string collection, std::string key, OnlineRecord record) = 0;
    virtual Task<> SetSubRecord(std::shared_ptr<OnlinePath> path, OnlineRecord record) = 0;
    // remove chooses the direction for the single value: false puts it into the named array, true
    // takes it out, so the caller need not send the whole array.
    virtual Task<> UpdateRecordArray(std::string collection, std::string document, std::string array, std::string value,
                                     bool remove) = 0;
    virtual Task<> UpdateRecordMap(std::string collection, std::string document, std::string mapName,
                                   OnlineRecord mapEntry, bool remove) = 0;
    virtual Task<> SetLanguagePref(std::string langCode) = 0;

    std::map<std::string, OnDocumentChanged> callbackMapping;
};

class IOnlineStorage : public Component {
public:
    using OnDownloadComplete = std::function<void(std::string fileName, std::any userdata, bool result)>;
    using OnUploadComplete = std::function<void(std::string fileName)>;

    virtual void Init() {}
    virtual Task<> GetFile(std::string url, std::string targetFile, OnDownloadComplete callback, std::any userdata) = 0;
    virtual Task<> PutFile(std::string url, std::string targetFile, OnUploadComplete callback) = 0;
};

class IOnlineRemoteConfig {
public:
    virtual ~IOnlineRemoteConfig() = default;
    virtual Task<> Initialize() = 0;
    // The getters answer at once with a plain value, so the return type has no room to say that a
    // key is unknown.
    virtual bool GetBool(const std::string& key) = 0;
    virtual double GetDouble(const std::string& key) = 0;
    virtual float GetFloat(const std::string& key) = 0;
    virtual int64_t GetLong(const std::string& key) = 0;
    virtual int GetInt(const std::string& key) = 0;
    virtual std::string GetString(const std::string& key) = 0;
};

class IOnlineLogging {
public:
    virtual ~IOnlineLogging() = default;
    virtual void Log(std::string message) = 0;
    // Taken by reference so that what() of the derived exception still answers; a copy to
    // std::exception would lose it.
    virtual void LogException(const std::exception& e) = 0;
    virtual void SetCustomKey(std::string key, std::string value) = 0;
};

class IOnlineMessaging {
public:
    virtual ~IOnlineMessaging() = default;
    virtual Task<> Init() = 0;
    virtual Task<> VerifyMessaging() = 0;
    virtual Task<> SubscribeAsync(std::string topic) = 0;
};

/// One analytics parameter value: text, 32- or 64-bit integer, double, or a date-time.
struct AnalyticsValue {
    // Tells which field holds the value: text for Text, integer for Int and Long, number for
    // Double, time for Time. The other fields stay at their defaults.
    enum class Kind { Text, Int, Long, Double, Time };
    Kind kind = Kind::Text;
    std::string text;
    int64_t integer = 0;
    double number = 0;
    DateTime time{};
    // Both text constructors are implicit, so a parameter pair can be written with a bare string;
    // numbers and times go through the named factories, which set the matching kind.
    AnalyticsValue(std::string t) : text(std::move(t)) {}
    // t must not be null, as a std::string is built from it.
    AnalyticsValue(const char* t) : text(t) {}
    // Starts from an empty text value, there being no default constructor, and then switches the
    // kind. Int(5) gives kind Int and integer 5, held in 64 bits.
    static AnalyticsValue Int(int v) {
        AnalyticsValue a("");
        a.kind = Kind::Int;
        a.integer = v;
        return a;
    }
    static AnalyticsValue Long(int64_t v) {
        AnalyticsValue a("");
        a.kind = Kind::Long;
        a.integer = v;
        return a;
    }
    static AnalyticsValue Double(double v) {
        AnalyticsValue a("");
        a.kind = Kind::Double;
        a.number = v;
        return a;
    }
    static AnalyticsValue Time(DateTime v) {
        AnalyticsValue a("");
        a.kind = Kind::Time;
        a.time = v;
        return a;
    }
    /// The value's text form.
    std::string ToText() const;
};
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

class IOnlineAnalytics : public Component {
public:
    // A new enumerator needs a row in the sinks' name table too: until then the sinks that use the
    // table log it as undefined and drop it.
    enum class Events {
        ScreenView = 0,
        EarnVirtualCurrency = 1,
        EcommercePurchase = 2,
        ChapterStart = 3,
        ChapterEnd = 4,
        Purchase = 5,
        BookReset = 6,
        ChapterReset = 7,
        AdShow = 8,
        Search = 9,
        ConsumeCharms = 10,
        Decision = 11,
        MenuNavigation = 12,
        MenuBegin = 13,
        ModalDecision = 14,
        PhotoboothShare = 15,
        EventEcommercePurchase = 16
    };
    enum class PurchaseContext { Cheat = 0, Closet = 1, BookDecision = 2 };

    virtual void Init() {}
    // A null list goes to SendWithoutParameters; any other, even an empty one, goes to the text
    // overload that takes a list.
    virtual void LogEvent(Events eventEnum, AnalyticsParameters* parameters);
    // The empty bodies from here on let a sink leave out what it does not support: a facade call
    // such as SetPlayerProp then has no effect in that sink.
    virtual void LogEvent(const std::string& eventName) {}
    virtual void LogEvent(const std::string& eventName, const std::string& paramName, const std::string& paramValue) {}
    virtual void LogEvent(const std::string& eventName, AnalyticsParameters* parameterValues) {}
    virtual void SetPlayerProp(const std::string& propName, const std::string& propValue) {}
    virtual void SetUserId(const std::string& uid) {}

    std::map<Events, std::string> myEvents;

protected:
    /// What this sink sends for an enumerated event with no list (hosted: the name unchanged).
    virtual void SendWithoutParameters(const std::string& name) { LogEvent(name); }
};
