#include "OnlineFixture.h"

#include "foundation/archives/ClothingArchive.h"
#include "foundation/archives/TypedPrefs.h"
#include "online/standins/CloudAuth.h"

namespace {

/// A linked player whose progress is online only: the preferences of this phone were wiped.
std::string SeedCloudCopy(backend::Backend& b) {
    std::string uid = b.Users().CreateAnonymousUser();
    b.Users().Link(uid, CloudAuth::GOOGLE_PROVIDER_ID, "alice@example.org");
    b.Docs().Merge("Users/" + uid, {{"id", "user_data"}, {"gems", 1000}, {"style_tokens", 5}});
    b.Docs().Merge("Users/" + uid + "/Clothes/TopShirtBlue",
                   {{"id", "TopShirtBlue"}, {"purchased", true}, {"style_rating", 2}});
    return uid;
}

} // namespace

TEST_F(OnlineFixture, TheRestorePromptStaysDueUntilARestoreSucceeds) {
    std::string uid;
    {
        auto console = Console();
        uid = SeedCloudCopy(*console);
    }
    Write("profile/account.json", R"({"installation": "i1", "uid": ")" + uid +
                                      R"(", "displayName": "alice@example.org", "providers": ["google.com"]})");
    Start();
    auto& wallet = *UserDataManager::Instance();
    ASSERT_TRUE(wallet.RestorePromptDue());

    // Saves while the prompt waits (the start-up login saved already) neither mark local data nor
    // write the blank record over the cloud copy.
    ArchiveManager::Save(true);
    Frames(0.5);
    EXPECT_FALSE(TypedPrefs::GetBool(ArchiveManager::HAS_LOCAL_DATA_KEY)) << "the prompt must come again next start";
    {
        auto console = Console();
        EXPECT_EQ((*console->Docs().Get("Users/" + uid))["gems"], 1000);
    }

    // A failed read restores nothing and still leaves the flag unset.
    device::Conditions::Set("network", "off");
    auto failed = ArchiveManager::Restore();
    Await(failed);
    EXPECT_FALSE(failed.Result());
    EXPECT_FALSE(TypedPrefs::GetBool(ArchiveManager::HAS_LOCAL_DATA_KEY));

    device::Conditions::Set("network", "on");
    auto restore = ArchiveManager::Restore();
    Await(restore);
    EXPECT_TRUE(restore.Result());
    wallet.RestorePromptAnswered();
    EXPECT_TRUE(TypedPrefs::GetBool(ArchiveManager::HAS_LOCAL_DATA_KEY));
    EXPECT_EQ(ArchiveManager::GetArchive<UserDataArchive>("user_data")->Gems(), 1000);
    auto shirt = ArchiveManager::GetArchive<ClothingArchive>("TopShirtBlue", false);
    ASSERT_TRUE(shirt);
    EXPECT_TRUE(shirt->Purchased());
}

TEST_F(OnlineFixture, TheOnlineCopyWinsAndAFailedCollectionIsLeftAlone) {
    Start();
    LinkGoogle();
    UserDataManager::Instance()->RestorePromptAnswered();
    auto local = ArchiveManager::GetArchive<ClothingArchive>("HatRed", true);
    local->MarkDirty();
    ArchiveManager::Save(true);
    Frames(0.3);
    auto console = Console();
    EXPECT_TRUE(console->Docs().Get("Users/" + Uid() + "/Clothes/HatRed"));

    // Only online: the local hat goes, the online shirt comes.
    console->Docs().Delete("Users/" + Uid() + "/Clothes/HatRed");
    console->Docs().Merge("Users/" + Uid() + "/Clothes/TopShirtBlue", {{"id", "TopShirtBlue"}, {"purchased", true}});
    auto load = ArchiveManager::LoadOnline();
    Await(load);
    EXPECT_FALSE(ArchiveManager::GetArchive<ClothingArchive>("HatRed", false));
    EXPECT_TRUE(ArchiveManager::GetArchive<ClothingArchive>("TopShirtBlue", false));

    // A failed read of that collection leaves its archives untouched.
    console->Docs().Delete("Users/" + Uid() + "/Clothes/TopShirtBlue");
    device::Conditions::Set("fail", "Clothes");
    auto again = ArchiveManager::LoadOnline();
    Await(again);
    EXPECT_TRUE(ArchiveManager::GetArchive<ClothingArchive>("TopShirtBlue", false));
}

TEST_F(OnlineFixture, AFullBackupCutShortIsOwedUntilASaveCompletesIt) {
    Start();
    LinkGoogle();
    UserDataManager::Instance()->RestorePromptAnswered();
    auto hat = ArchiveManager::GetArchive<ClothingArchive>("HatRed", true);
    hat->ClearDirty(); // unchanged since it was read: only a full backup writes it
    // A kill in the middle of a full backup leaves its mark on disk.
    io::Prefs::SetInt(ArchiveManager::FULL_BACKUP_OWED_KEY, 1);
    ArchiveManager::Save(false);
    Frames(0.3);
    {
        auto console = Console();
        EXPECT_TRUE(console->Docs().Get("Users/" + Uid() + "/Clothes/HatRed")) << "the owed backup was not made";
    }
    EXPECT_FALSE(io::Prefs::HasKey(ArchiveManager::FULL_BACKUP_OWED_KEY));
    // Once made, a save writes what changed only.
    Console()->Docs().Delete("Users/" + Uid() + "/Clothes/HatRed");
    ArchiveManager::Save(false);
    Frames(0.3);
    EXPECT_FALSE(Console()->Docs().Get("Users/" + Uid() + "/Clothes/HatRed"));
}

TEST_F(OnlineFixture, AnAccountSignedInToRestoreIsKeptOnlyOnceItsCopyIsSaved) {
    std::string ana;
    {
        auto console = Console();
        ana = SeedCloudCopy(*console);
    }
    Start(); // this phone's own guest, with progress of its own
    const std::string guest = Uid();
    ASSERT_NE(guest, ana);
    auto kept = [&] {
        CloudAuth reopened(*OnlineConfig::Client(), (dir / "profile/account.json").string());
        return reopened.CurrentUser() ? reopened.CurrentUser()->uid : "";
    };

    // The account picked on the sign-in sheet holds a cloud save: writes are held while asked.
    ArchiveManager::SetRestorePromptPending(true);
    bool done = false, signedIn = false;
    OnlineAuthentication::Instance()->SignIn(ePlatform::Google, [&](bool ok) { signedIn = ok, done = true; });
    ASSERT_TRUE(RunUntil([&] { return done; }));
    ASSERT_TRUE(signedIn);
    EXPECT_EQ(Uid(), ana);
    EXPECT_EQ(kept(), guest) << "a start now must find the account whose progress this phone holds";

    device::Conditions::Set("network", "off");
    auto failed = ArchiveManager::Restore();
    Await(failed);
    EXPECT_FALSE(failed.Result());
    EXPECT_EQ(kept(), guest) << "a restore cut off must not leave the phone linked to the copy it did not read";

    device::Conditions::Set("network", "on");
    auto restore = ArchiveManager::Restore();
    Await(restore);
    EXPECT_TRUE(restore.Result());
    EXPECT_EQ(kept(), ana);
    EXPECT_EQ(ArchiveManager::GetArchive<UserDataArchive>("user_data")->Gems(), 1000);
}

TEST_F(OnlineFixture, ARestoreThatCannotReadAPartOfTheCopyTakesNothing) {
    std::string ana;
    {
        auto console = Console();
        ana = SeedCloudCopy(*console);
    }
    Start(); // a guest whose shirt is not bought, with a wallet of its own
    auto user = ArchiveManager::GetArchive<UserDataArchive>("user_data");
    user->SetGems(20);
    auto shirt = ArchiveManager::GetArchive<ClothingArchive>("TopShirtBlue", true);
    ArchiveManager::Save(false);
    ArchiveManager::SetRestorePromptPending(true);
    bool done = false;
    OnlineAuthentication::Instance()->SignIn(ePlatform::Google, [&](bool) { done = true; });
    ASSERT_TRUE(RunUntil([&] { return done; }));
    ASSERT_EQ(Uid(), ana);

    // Half a restore would keep the guest's unbought shirt, which the next full backup writes over
    // the account's bought one.
    for (const char* part : {"Clothes", "Books", "Outfits", "Characters"}) {
        device::Conditions::Set("fail", part);
        auto failed = ArchiveManager::Restore();
        Await(failed);
        EXPECT_FALSE(failed.Result()) << part;
        EXPECT_EQ(user->Gems(), 20) << part;
        EXPECT_FALSE(shirt->Purchased()) << part;
        EXPECT_TRUE(ArchiveManager::RestorePromptPending()) << part;
    }
    device::Conditions::Set("fail", "");
    auto restore = ArchiveManager::Restore();
    Await(restore);
    EXPECT_TRUE(restore.Result());
    EXPECT_EQ(ArchiveManager::GetArchive<UserDataArchive>("user_data")->Gems(), 1000);
    EXPECT_TRUE(ArchiveManager::GetArchive<ClothingArchive>("TopShirtBlue", false)->Purchased());
}
