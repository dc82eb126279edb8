#pragma once
// The file storage implementation over the stand-in backend. A download lands under a temporary
// name and is then renamed, so a target that exists is complete. Paths with ".." segments are
// refused (they come from database records), and every failure calls back false.

#include "online/services/IOnlineServices.h"

namespace backend {
class Client;
}

class OnlineCloudStorage : public IOnlineStorage {
public:
    void Init() override;
    Task<> GetFile(std::string url, std::string targetFile, OnDownloadComplete callback, std::any userdata) override;
    Task<> PutFile(std::string url, std::string targetFile, OnUploadComplete callback) override;

    /// Whether a path has a ".." segment (either separator).
    static bool ClimbsOut(std::string_view path);

private:
    backend::Client* storage = nullptr;
};
