#pragma once
// Steps on the online side that the online and the shell fixtures take alike.

#include "backend/Backend.h"
#include "backend/Client.h"
#include "online/services/OnlineAuthentication.h"
#include "online/standins/OnlineConfig.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace online_steps {

/// The stand-in backend in that folder as the operator's console sees it, with the phone's writes
/// delivered first.
inline std::unique_ptr<backend::Backend> Console(const std::filesystem::path& backendFolder) {
    if (auto* client = OnlineConfig::Client()) client->Drain();
    return backend::Backend::Open(backendFolder.string(), "");
}

/// Starts linking the current anonymous player to a Google identity; the answer lands in `answer`.
inline void StartGoogleLink(std::optional<IOnlineAuthentication::LinkResult>& answer) {
    answer.reset();
    OnlineAuthentication::Instance()->Link(ePlatform::Google,
                                           [&answer](auto result, int, std::string) { answer = result; });
}

} // namespace online_steps
