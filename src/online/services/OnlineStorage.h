/*
 * Passes file transfers to one storage implementation owned by the singleton.
 */
#pragma once
// The file storage facade.

#include "foundation/core/Singleton.h"
#include "online/services/IOnlineServices.h"

class OnlineStorage : public Singleton<OnlineStorage> {
public:
    Task<> GetFile(std::string url, std::string targetFile, IOnlineStorage::OnDownloadComplete callback,
                   std::any userdata = {});
    // The task is detached, so the call returns without waiting for the upload, and the callback
    // is the caller's only word of how it ended.
    void PutFile(std::string url, std::string targetFile, IOnlineStorage::OnUploadComplete callback) {
        Impl().PutFile(std::move(url), std::move(targetFile), std::move(callback)).Detach();
    }
    IOnlineStorage& Impl() { return *myOnlineStorageImpl; }

public:
    void InitSingleton() override;

private:
    Ref<IOnlineStorage> myOnlineStorageImpl;
};
