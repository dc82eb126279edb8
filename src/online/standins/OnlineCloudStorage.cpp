/*
 * Moves files between the backend's storage and local paths through a client pointer that Init
 * copies from the backend application. Init therefore has to run after OnlineConfig::Initialize,
 * and again after OnlineConfig::Close, which destroys the client. A download reports its outcome
 * through the callback, while a failed upload throws.
 */
#include "online/standins/OnlineCloudStorage.h"

#include "backend/Client.h"
#include "engine/io/Path.h"
#include "online/standins/OnlineConfig.h"

void OnlineCloudStorage::Init() {
    Ref<OnlineConfig> config = OnlineConfig::Instance();
    std::shared_ptr<CloudApp> app = config ? config->GetApp() : nullptr;
    storage = app ? app->client : nullptr;
}

// Compares whole segments, so "a/../b" is refused while "a..b/c" passes.
bool OnlineCloudStorage::ClimbsOut(std::string_view path) {
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        std::string_view piece = path.substr(start, end == std::string_view::npos ? path.npos : end - start);
        if (piece == "..") return true;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return false;
}

Task<> OnlineCloudStorage::GetFile(std::string url, std::string targetFile, OnDownloadComplete callback,
                                   std::any userdata) {
    // A refused path or a folder that cannot be made calls back with false rather than failing the
    // task: a chapter counts its files' callbacks, and one that never came would keep the chapter
    // downloading for good.
    bool ok = false;
    if (ClimbsOut(url) || ClimbsOut(targetFile) || targetFile.empty()) {
        Log::Error("OnlineCloudStorage", "GetFile", "refused a path that climbs out: {} -> {}", url, targetFile);
    } else if (std::string dir(io::Path::Parent(targetFile)); !dir.empty() && !io::Path::MakeFolders(dir)) {
        Log::Error("OnlineCloudStorage", "GetFile", "the folder {} cannot be made", dir);
    } else if (storage) {
        try {
            ok = co_await storage->Download(url, targetFile);
        } catch (const std::exception&) {
            ok = false;
        }
        if (ok) Log::Info("OnlineCloudStorage", "GetFile", "File downloaded: {}", targetFile);
    }
    if (callback) callback(targetFile, userdata, ok);
}

// The callback runs only after a successful upload. An empty argument or a missing client ends the
// task quietly, with neither callback nor exception.
Task<> OnlineCloudStorage::PutFile(std::string url, std::string targetFile, OnUploadComplete callback) {
    if (url.empty() || targetFile.empty() || !storage) co_return;
    bool ok = co_await storage->Upload(url, targetFile);
    if (!ok) throw std::runtime_error("the upload of " + url + " failed");
    Log::Write(LogLevel::Log, "File uploaded.");
    if (callback) callback(url);
}
