// Sign-in and the account page on a stand-in backend: linking, the sync prompt with restore and
// overwrite, restore and delete that report failures instead of rebooting, and the guest path.
#include "shell/ScreensFixture.h"

#include "foundation/archives/BookArchive.h"
#include "foundation/archives/TypedPrefs.h"
#include "online/standins/CloudAuth.h"
#include "shell/screens/account/AccountSettings.h"
#include "shell/screens/account/AuthenticationWidget.h"
#include "shell/screens/account/LoginMenu.h"

namespace {

class AccountTest : public ScreensFixture {
protected:
    Ref<LoginMenu> login;
    Ref<AccountSettings> account;
    void SetUp() override {
        ScreensFixture::SetUp();
        login = Make<LoginMenu>("LoginMenu");
        account = Make<AccountSettings>("AccountSettings");
        ASSERT_TRUE(login && account);
    }
    Ref<AuthenticationWidget> Widget(const Ref<Menu>& screen) {
        return screen->GetObject().GetComponentInChildren<AuthenticationWidget>(true);
    }
    static int Gems() { return UserDataManager::Instance()->GetGemCount(); }
    static void SetGems(int gems) {
        auto user = UserDataManager::Instance()->UserData();
        user->SetGems(gems);
        ArchiveManager::Save(false);
        Frames(0.3);
    }
    static std::shared_ptr<BookArchive> Book() { return ArchiveManager::GetArchive<BookArchive>("SR0001BK0000", true); }
    Json Cloud(const std::string& path) {
        auto console = Console();
        auto doc = console->Docs().Get(path);
        return doc ? *doc : Json();
    }
    /// Another phone's account with 900 gems, linked to the Google identity that this phone signs in
    /// with next; answers its user id.
    std::string OtherPhonesAccount() {
        auto console = Console();
        std::string owner = console->Users().CreateAnonymousUser();
        console->Users().Link(owner, CloudAuth::GOOGLE_PROVIDER_ID, "alice@example.org");
        console->Docs().Merge("Users/" + owner, {{"id", "user_data"}, {"gems", 900}});
        return owner;
    }
    /// Signs in with that identity from the account page, up to the question of restore or overwrite.
    void SignInAsOwnerOf(const std::string& owner) {
        auto widget = Widget(account);
        account->Open(eOpenContext::mainmenu);
        Frames(0.3);
        widget->OnAuthenticationProviderButton(ePlatform::Google);
        ASSERT_TRUE(RunUntil([] { return TopDialog() == "authentication"; }));
        Answer("okay");
        ASSERT_TRUE(RunUntil([&] { return Uid() == owner && TopDialog() == "authentication"; }));
    }
};

} // namespace

TEST_F(AccountTest, LinkOnOneSaveThenRestoreItOnAFreshSaveWithoutWritingTheFreshOneOver) {
    // Save A: 250 gems, in the second of three chapters, then the first link.
    SetGems(250);
    Book()->SetChapter(1);
    ArchiveManager::Save(false);
    std::any result;
    login->Open(eOpenContext::mainmenu, {}, [&](const std::any& r) { result = r; });
    Frames(0.3);
    Press(login->GetObject(), "LoginButtonClicked");
    Press(login->GetObject(), "OnAuthenticationProviderButtonGoogle");
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
    EXPECT_EQ(std::any_cast<LoginMenu::eResult>(result), LoginMenu::eResult::NEW_USER);
    std::string uidA = Uid();
    Frames(0.5);
    // The first link made a full backup: the wallet and the book are online now.
    EXPECT_EQ(Cloud("Users/" + uidA)["gems"], 250);
    EXPECT_EQ(Cloud("Users/" + uidA + "/Books/SR0001BK0000")["chapter"], 1);

    // Save B: a fresh anonymous player on this phone with nothing of A.
    auto out = OnlineAuthentication::Instance()->SignInAnonymously();
    OnlineAuthentication::Instance()->SignOut();
    auto in = OnlineAuthentication::Instance()->SignInAnonymously();
    Await(in);
    ASSERT_NE(Uid(), uidA);
    SetGems(0);
    Book()->SetChapter(0);
    ArchiveManager::Save(false);

    account->Open(eOpenContext::mainmenu);
    Frames(0.3);
    EXPECT_FALSE(account->myRestoreButton->ActiveSelf()) << "restore needs a linked account";
    Press(account->GetObject(), "OnAuthenticationProviderButtonGoogle");
    ASSERT_TRUE(RunUntil([] { return TopDialog() == "authentication"; }));
    Answer("okay"); // sign in to the account that owns the identity
    ASSERT_TRUE(RunUntil([&] { return Uid() == uidA && TopDialog() == "authentication"; }));
    // Before the answer, a save of this phone's blank progress must not reach A's cloud copy.
    SetGems(3);
    ArchiveManager::Save(true);
    Frames(0.5);
    EXPECT_EQ(Cloud("Users/" + uidA)["gems"], 250);
    Answer("restore");
    ASSERT_TRUE(RunUntil([&] { return reboots == 1; }));
    EXPECT_EQ(Gems(), 250);
    EXPECT_EQ(Book()->Chapter(), 1);
    EXPECT_EQ(Cloud("Users/" + uidA)["gems"], 250);
    EXPECT_TRUE(TypedPrefs::GetBool(ArchiveManager::HAS_LOCAL_DATA_KEY));
}

TEST_F(AccountTest, OverwriteWritesTheDevicesWalletOverTheCloudEvenWhenUnchanged) {
    std::string owner = OtherPhonesAccount();
    SetGems(40);
    ASSERT_NO_FATAL_FAILURE(SignInAsOwnerOf(owner));
    Answer("overwrite");
    ASSERT_TRUE(RunUntil([&] { return Cloud("Users/" + owner)["gems"] == 40; }));
    EXPECT_EQ(reboots, 0);
    EXPECT_TRUE(login->GetObject().ActiveSelf() == false);
}

TEST_F(AccountTest, ARestoreThatCannotReadRebootsNothingAndAsksAgain) {
    LinkGoogle();
    account->Open(eOpenContext::mainmenu);
    Frames(0.3);
    ASSERT_TRUE(account->myRestoreButton->ActiveSelf());
    device::Conditions::Set("network", "off");
    Press(account->GetObject(), "Restore");
    EXPECT_EQ(TopDialog(), "restore");
    Answer("okay");
    ASSERT_TRUE(RunUntil([] { return TopDialog() == "restore_failed"; }));
    EXPECT_EQ(reboots, 0);
    device::Conditions::Set("network", "on");
    Answer("okay"); // try again
    ASSERT_TRUE(RunUntil([&] { return reboots == 1; }));
}

TEST_F(AccountTest, DeleteUnlinksAndEmptiesTheCloudBeforeTheRebootAndReportsAFailure) {
    LinkGoogle();
    std::string uid = Uid();
    Book()->SetChapter(2);
    ArchiveManager::Save(true);
    Frames(0.5);
    ASSERT_FALSE(Cloud("Users/" + uid + "/Books/SR0001BK0000").is_null());

    account->Open(eOpenContext::mainmenu);
    Frames(0.3);
    // A failed delete says so and leaves the reboot out.
    device::Conditions::Set("fail", "Users/" + uid);
    auto failed = account->ForceDelete();
    Await(failed);
    EXPECT_FALSE(failed.Result());
    EXPECT_EQ(TopDialog(), "delete_failed");
    EXPECT_EQ(reboots, 0);
    Answer("okay");
    device::Conditions::Set("fail", "");
    // The unlink went through before the deletes failed; linking again offers the delete again.
    LinkGoogle();
    ASSERT_EQ(Uid(), uid);
    Frames(0.2);

    Press(account->GetObject(), "DeleteAccount");
    EXPECT_EQ(TopDialog(), "delete_account");
    Answer("okay");
    EXPECT_EQ(TopDialog(), "delete_confirm");
    Answer("okay");
    ASSERT_TRUE(RunUntil([&] { return reboots == 1; }));
    EXPECT_FALSE(OnlineAuthentication::Instance()->IsAccountLinked());
    EXPECT_EQ(Uid(), uid);
    EXPECT_TRUE(Cloud("Users/" + uid).is_null());
    EXPECT_TRUE(Cloud("Users/" + uid + "/Books/SR0001BK0000").is_null());
    EXPECT_EQ(Book()->Chapter(), 2) << "the device keeps its progress";
}

TEST_F(AccountTest, AGuestContinuesOnlyAfterConfirmingTheWarning) {
    std::any result;
    login->Open(eOpenContext::mainmenu, {}, [&](const std::any& r) { result = r; });
    Frames(0.3);
    Press(login->GetObject(), "GuestButtonClicked");
    EXPECT_EQ(TopDialog(), "guest_warning");
    Answer("cancel");
    EXPECT_TRUE(login->IsOpen());
    EXPECT_TRUE(login->myMainObject->ActiveSelf());
    Press(login->GetObject(), "GuestButtonClicked");
    Answer("continue");
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(std::any_cast<LoginMenu::eResult>(result), LoginMenu::eResult::NEW_USER);
    EXPECT_FALSE(login->IsOpen());
}

TEST_F(AccountTest, PressingALinkedProviderUnlinksItWithoutADialog) {
    LinkGoogle();
    account->Open(eOpenContext::mainmenu);
    auto widget = Widget(account);
    ASSERT_TRUE(RunUntil([&] { return widget->myGoogleButtonText->GetText() == "Sign out"; }));
    EXPECT_FALSE(widget->myAppleButton->GetObject().ActiveSelf()) << "Apple only on iOS";
    Press(account->GetObject(), "OnAuthenticationProviderButtonGoogle");
    ASSERT_TRUE(RunUntil([&] { return !OnlineAuthentication::Instance()->IsAccountLinked(); }));
    Frames(0.2);
    EXPECT_EQ(widget->myGoogleButtonText->GetText(), "Sign in with Google");
    EXPECT_EQ(TopDialog(), "");
    EXPECT_FALSE(account->myRestoreButton->ActiveSelf());
    EXPECT_FALSE(account->myDeleteButton->ActiveSelf());
}

TEST_F(AccountTest, AWalletChangeWhileAskedToRestoreOrOverwriteStaysTheDevicesOwn) {
    std::string owner = OtherPhonesAccount();
    SetGems(40);
    UserDataManager::Instance()->BlockRestore = false; // a phone past its first run, which re-reads its wallet
    ASSERT_NO_FATAL_FAILURE(SignInAsOwnerOf(owner));
    // A ticket comes while the player decides: the account's wallet must not slip into the phone's.
    auto ticket = UserDataManager::Instance()->AddTickets(1);
    Await(ticket);
    EXPECT_EQ(Gems(), 40);
    Answer("overwrite");
    ASSERT_TRUE(RunUntil([&] { return Cloud("Users/" + owner)["gems"] == 40; }, 5));
}
