// The facades' creation of their one implementation, and the forwarding that needs a task of its own.
#include "online/services/OnlineAuthentication.h"
#include "online/services/OnlineDatabase.h"
#include "online/services/OnlineMessaging.h"
#include "online/services/OnlineRemoteConfig.h"
#include "online/services/OnlineStorage.h"
#include "online/standins/OnlineCloudAuthentication.h"
#include "online/standins/OnlineCloudDatabase.h"
#include "online/standins/OnlineCloudMessaging.h"
#include "online/standins/OnlineCloudRemoteConfig.h"
#include "online/standins/OnlineCloudStorage.h"

#include "engine/core/Clock.h"

#include <memory>

namespace {

// Makes a child under the facade's object and puts the implementation on it. The concrete type
// comes back, so the caller can run that class's Init.
template <typename Impl>
Ref<Impl> AddImplementation(Component& facade, const char* childName) {
    Ref<Object> child = Object::Create(childName, facade.ObjectRef());
    return child->AddComponent<Impl>();
}

} // namespace

void OnlineAuthentication::InitSingleton() {
    Ref<OnlineCloudAuthentication> impl = AddImplementation<OnlineCloudAuthentication>(*this, "OnlineAuthentication");
    // Stored before Init runs, so that Impl() already answers if Init reaches back through the
    // facade.
    myAuthenticationImpl = impl;
    impl->Init();
}

Task<> OnlineAuthentication::SignInAnonymously(IOnlineAuthentication::OnSignInResult callback) {
    co_await Impl().SignInAnonymously(std::move(callback));
}

void OnlineDatabase::InitSingleton() {
    Ref<OnlineCloudDatabase> impl = AddImplementation<OnlineCloudDatabase>(*this, "DatabaseImp");
    myOnlineDatabaseImpl = impl;
    impl->Init();
}

void OnlineStorage::InitSingleton() {
    Ref<OnlineCloudStorage> impl = AddImplementation<OnlineCloudStorage>(*this, "StorageImp");
    myOnlineStorageImpl = impl;
    impl->Init();
}

Task<> OnlineStorage::GetFile(std::string url, std::string targetFile, IOnlineStorage::OnDownloadComplete callback,
                              std::any userdata) {
    co_await Impl().GetFile(std::move(url), std::move(targetFile), std::move(callback), std::move(userdata));
}

// Messaging is created as a plain object, with no child of its own. Its Init is not run here; a
// caller has to use the task of that name below.
void OnlineMessaging::InitSingleton() { myMessagingImpl = std::make_unique<OnlineCloudMessaging>(); }
Task<> OnlineMessaging::Init() { co_await Impl().Init(); }
Task<> OnlineMessaging::VerifyMessaging() { co_await Impl().VerifyMessaging(); }
Task<> OnlineMessaging::SubscribeAsync(std::string topic) { co_await Impl().SubscribeAsync(std::move(topic)); }

void OnlineMessaging::Update() {
    if (Clock::RealTime() < myNextPoll) return;
    // The next time is set before the poll starts and counts from now, not from the old mark:
    // after a long pause one poll runs, not one for each missed interval.
    myNextPoll = Clock::RealTime() + POLL_SECONDS;
    // Poll is called on the cloud class, not through the contract, hence the cast. The task is
    // detached, so Update does not wait for the answer.
    if (auto* m = dynamic_cast<OnlineCloudMessaging*>(myMessagingImpl.get())) m->Poll().Detach();
}

namespace {

std::unique_ptr<OnlineCloudRemoteConfig>& RemoteConfig() {
    static std::unique_ptr<OnlineCloudRemoteConfig> config;
    return config;
}

} // namespace

IOnlineRemoteConfig& OnlineRemoteConfig::Impl() {
    auto& config = RemoteConfig();
    // Created on demand, so there is no set-up order to keep. After Close the next call makes a
    // new object, on which Initialize has not yet run.
    if (!config) config = std::make_unique<OnlineCloudRemoteConfig>();
    return *config;
}
// Destroys the object, so a reference obtained from Impl() must not be kept across this call.
void OnlineRemoteConfig::Close() { RemoteConfig().reset(); }
Task<> OnlineRemoteConfig::Initialize() { co_await Impl().Initialize(); }
