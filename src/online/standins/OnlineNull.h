/*
 * Implements the authentication, database and storage interfaces with bodies that keep no state
 * and reach nothing. Tasks finish as soon as they run, and callbacks are accepted but not called,
 * so a caller may await these methods but must not wait for a callback.
 */
#pragma once
// Do-nothing implementations for running without a backend; no facade creates them.

#include "online/services/IOnlineServices.h"

// Behaves as a player who is signed out for good: SignIn changes nothing, and the user id and
// display name stay empty.
class OnlineNullAuthentication : public IOnlineAuthentication {
public:
    void Init() override {}
    void SignIn(ePlatform, OnSignInResult) override {}
    void SignInCustomToken(std::string) override {}
    void SignOut(OnSignOutResult) override {}
    bool IsSignedIn() override { return false; }
    void Link(ePlatform, OnLinkResult) override {}
    void UnlinkAll() override {}
    void Unlink(ePlatform, OnUnlinkResult) override {}
    bool IsAccountLinked() override { return false; }
    bool IsAccountLinked(ePlatform) override { return false; }
    std::string GetUserId() override { return ""; }
    std::string GetDisplayName() override { return ""; }
};

class OnlineNullDatabase : public IOnlineDatabase {
public:
    // The co_return is what makes such an empty body a coroutine; without it the function would
    // end without returning its Task.
    Task<> ClearLocalCache() override { co_return; }
    // Grants access although there is nothing to read, so a caller goes on to its query and finds
    // no record there.
    Task<bool> CheckReadPermission(std::string) override { co_return true; }
    Task<std::optional<OnlineRecord>> QueryRecord(std::string, std::string, OnQueryRecordComplete, std::any) override {
        co_return std::nullopt;
    }
    Task<std::optional<OnlineRecord>> QueryRecord(std::shared_ptr<OnlinePath>, OnQueryRecordComplete,
                                                  std::any) override {
        co_return std::nullopt;
    }
    Task<> QueryRecords(std::shared_ptr<OnlinePath>, OnQueryRecordsComplete, std::any) override { co_return; }
    Task<> QueryRecords(std::shared_ptr<OnlineQuery>, OnQueryRecordsComplete, std::any) override { co_return; }
    Task<> DeleteRecords(std::shared_ptr<OnlinePath>, int) override { co_return; }
    Task<> DeleteRecord(std::string, std::string) override { co_return; }
    Task<> SetRecord(std::string, std::string, OnlineRecord) override { co_return; }
    Task<> SetSubRecord(std::shared_ptr<OnlinePath>, OnlineRecord) override { co_return; }
    Task<> UpdateRecordArray(std::string, std::string, std::string, std::string, bool) override { co_return; }
    Task<> UpdateRecordMap(std::string, std::string, std::string, OnlineRecord, bool) override { co_return; }
    Task<> SetLanguagePref(std::string) override { co_return; }
};

// GetFile differs here from OnlineCloudStorage, which reports a failure as false: no file appears
// and no result is reported.
class OnlineNullStorage : public IOnlineStorage {
public:
    Task<> GetFile(std::string, std::string, OnDownloadComplete, std::any) override { co_return; }
    Task<> PutFile(std::string, std::string, OnUploadComplete) override { co_return; }
};
