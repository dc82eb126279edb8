#pragma once
// The build's configuration: deployment stage, where the library's books come from, whether every
// item counts as unlocked, and the version texts. It ships as data ("BuildSettings"); a developer's
// "UserBuildSettings" beside it wins. The content version always comes from the shipped record.

#include "engine/core/Reflect.h"

#include <memory>
#include <string>

class BuildSettings : public Record {
public:
    enum class eDeploymentStage { STAGING = 0, RELEASE = 1, DEV = 2 };
    enum class eLibrarySource { ONLINE = 0, LOCAL = 1 };

    static constexpr const char* LIVEBUILDSETTINGS = "BuildSettings";
    static constexpr const char* USERBUILDSETTINGS = "UserBuildSettings";

    eDeploymentStage DeploymentStage = eDeploymentStage::RELEASE;
    eDeploymentStage OldStage = eDeploymentStage::RELEASE;
    eLibrarySource LibrarySource = eLibrarySource::ONLINE;
    bool UnlockAllItems = false;
    bool PurgeStreamingAssets = true;
    std::string buildNumber;
    std::string buildVersion;
    std::string changeSet;
    /// The issue tracker's token, when a build's configuration supplies one; never in the code.
    std::string AuthKey;
    /// The content version (LiveBuildSettings only).
    int Version = 1;

    virtual bool User() const { return false; }

    /// The cached record: the override when there is one, else the shipped one.
    static std::shared_ptr<BuildSettings> Settings();
    /// The shipped record's content version.
    static int GetVersion();
    /// Drops the cache (tests, and a developer changing the override).
    static void Reset();

    static void Describe(Type<BuildSettings>& t);
};

class LiveBuildSettings : public BuildSettings {};

class UserBuildSettings : public BuildSettings {
public:
    bool User() const override { return true; }
};
