#include "app/Wiring.h"

#include "app/Scenes.h"

#include "books/BooksTypes.h"
#include "character/CharacterTypes.h"
#include "character/items/ClothingItem.h"
#include "customization/CustomizationTypes.h"
#include "customization/closet/ItemCardWidget.h"
#include "customization/preview/PhotoBooth.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/audio/Clip.h"
#include "engine/core/Scene.h"
#include "engine/device/Conditions.h"
#include "engine/io/Path.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/ResourceLoaders.h"
#include "engine/ui/DevOverlay.h"
#include "engine/ui/ResourceLoaders.h"
#include "engine/ui/UiTypes.h"
#include "engine/ui/text/Font.h"
#include "foundation/FoundationTypes.h"
#include "foundation/archives/ArchiveManager.h"
#include "foundation/assets/AssetLoader.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/scenes/SceneInfo.h"
#include "menus/AudioManager.h"
#include "menus/MenusTypes.h"
#include "menus/MultiDialog.h"
#include "menus/Widgets.h"
#include "online/ArchiveOnlineBridge.h"
#include "online/OnlineHooks.h"
#include "online/OnlineTypes.h"
#include "online/economy/ProductManager.h"
#include "online/services/OnlineAnalytics.h"
#include "online/standins/OnlineCloudCrashLog.h"
#include "online/standins/OnlineConfig.h"
#include "online/standins/StandInSheetViews.h"
#include "sceneplayer/ScenePlayerTypes.h"
#include "sceneplayer/Subhuman.h"
#include "sceneplayer/story/SubplotLoadSceneNodeComponent.h"
#include "shell/ShellTypes.h"
#include "shell/app/GameClothingShop.h"
#include "shell/app/GameManager.h"
#include "shell/screens/ScreenshotDialog.h"
#include "shell/screens/hud/StoreMenu.h"
#include "storygraph/StoryGraphTypes.h"

#include <map>

namespace wiring {

namespace {

/// A "System" text for the online side, or none when the package lacks the key.
Task<std::optional<std::string>> OnlineText(std::string package, std::string key) {
    if (!co_await LocalizationManager::HasKey(package, key)) co_return std::nullopt;
    co_return co_await LocalizationManager::GetValue(package, key);
}

/// A one-shot interface sound by its resource path ("SFX/UI/Purchase"), loaded once.
void PlayInterfaceSound(const std::string& clip, const std::string& dataFolder) {
    static std::map<std::string, ClipPtr> loaded;
    auto& c = loaded[clip];
    if (!c)
        for (const char* ext : {".ogg", ".wav"})
            if (std::string path = dataFolder + "/" + clip + ext; io::Path::IsFile(path)) {
                c = audio::Clip::FromFile(path);
                break;
            }
    if (!c) return;
    if (Ref<AudioManager> audio = AudioManager::Instance()) audio->Play(c, AudioManager::eChannel::SFX, 0);
}

/// A message dialog's picture by its name in the online side's messages ("gems"), or none.
ui::SpritePtr MessagePicture(const std::string& name) {
    std::shared_ptr<MsgImages> images = Menu::MsgImages();
    return images ? images->ByName(name) : nullptr;
}

/// An online message shown as the menus' message dialog.
class MenuDialog : public OnlineHooks::Dialog {
public:
    explicit MenuDialog(Ref<MultiDialog> dialog) : myDialog(std::move(dialog)) {}
    bool IsOpen() const override { return myDialog && myDialog->IsOpen(); }
    void Close() override {
        if (IsOpen()) myDialog->Close();
    }

private:
    Ref<MultiDialog> myDialog;
};

void ConnectOnline(const AppOptions& options) {
    RegisterOnlineTypes();
    // Every engine line goes to the crash log first, before anything else can fail.
    DebugX::Subscribe();
    backend::Client::Options client;
    client.backendFolder = options.backend;
    client.seedFolder = options.data + "/backend";
    client.queueFile = options.profile + "/backend-queue.db";
    client.isOnline = [] { return device::Conditions::IsNetworkOn(); };
    client.failText = [] { return device::Conditions::FailText(); };
    OnlineConfig::Configure(client, options.profile);
    ArchiveManager::SetOnlineStore(std::make_shared<ArchiveOnlineBridge>());
    OnlineAnalytics::ListenToMenus();

    OnlineHooks& hooks = OnlineHooks::Get();
    hooks.text = [](std::string package, std::string key) { return OnlineText(std::move(package), std::move(key)); };
    std::string data = options.data;
    hooks.playSound = [data](const std::string& clip) { PlayInterfaceSound(clip, data); };
    hooks.showMessage = [](const OnlineHooks::Message& m) -> std::shared_ptr<OnlineHooks::Dialog> {
        Ref<MultiDialog> dialog =
            Menu::MenuManager::ShowMessage(m.id, m.context, m.title, m.text, MessagePicture(m.picture), m.canClose);
        return std::make_shared<MenuDialog>(std::move(dialog));
    };
    hooks.currentScene = []() -> std::optional<OnlineHooks::SceneIds> {
        const SceneInfo& scene = CurrentScene::Get();
        if (scene.IsEmpty()) return std::nullopt;
        return OnlineHooks::SceneIds{scene.series, scene.book, scene.chapter, scene.scene};
    };
    // The connectivity guard restarts the online side and the main menu.
    hooks.reboot = [] { return GameManager::Reboot(); };
    hooks.muteAudio = [](bool mute) {
        if (Ref<AudioManager> audio = AudioManager::Instance()) mute ? audio->Mute() : audio->UnMute();
    };
    StandInSheetViews::Install();
    ProductManager::SetCatalogue([](const std::string& address) -> PricedItem* {
        return dynamic_cast<ClothingItem*>(AssetLoader::FindItem(address).get());
    });
    // The catalogue makes its items anew when it is read again: the server's prices follow.
    AssetLoader::OnAssetListUpdated().Add([] {
        if (Ref<ProductManager> products = ProductManager::Instance()) products->ReapplyRecords();
    });
}

/// Screens and story nodes below the shell that open the shell's own screens.
void ConnectScreens() {
    // A scene hand-over that cannot go on leaves the player in the main menu, progress kept.
    SubplotLoadSceneNodeComponent::OnHandOverFailed().Add(
        [](const std::string&) { GameManager::ReturnWithSceneUnavailable().Detach(); });
    ItemCardWidget::OpenStyleTokenStore = [] {
        if (auto menus = Menu::MenuManager::Instance())
            menus->Open("StoreMenu", GameManager::Context(), StoreMenu::eLocalProduct::STYLE);
    };
    PhotoBooth::ShowScreenshotDialog = [](gfx::Image photo) {
        ScreenshotDialog::Show(std::make_shared<gfx::Image>(std::move(photo)), GameManager::Context());
    };
    Widgets::SceneCharacterIds = [](bool lovers) -> std::optional<std::vector<std::string>> {
        Ref<Subhuman> humans = Subhuman::Instance();
        if (!humans) return std::nullopt;
        return lovers ? humans->GetLoverIds() : humans->GetHumanIds();
    };
    // Clothes are bought with the player's gems, and too few of them bring up the store's dialog.
    ClothingShop::Set(std::make_shared<GameClothingShop>());
}

} // namespace

void Connect(const AppOptions& options) {
    // Engine first: the layers above refer to its types in their templates.
    anim::RegisterTypes();
    phys::RegisterTypes();
    gfx::RegisterRenderTypes();
    gfx::RegisterResourceLoaders();
    ui::RegisterUiTypes();
    ui::RegisterResourceLoaders();
    ui::Fonts::SetFolder(options.data + "/fonts");
    ui::DevOverlay::Install();

    RegisterFoundationTypes();
    LocalizationManager::SetRootPath(options.data + "/Localization");
    LocalizationManager::Init();
    RegisterMenusTypes();
    RegisterMenuTemplates();
    RegisterCharacterTypes();
    RegisterStoryGraphTypes();
    RegisterBooksTypes();
    RegisterScenePlayerTypes();
    RegisterCustomizationTypes();
    RegisterShellTypes();
    ConnectOnline(options);
    ConnectScreens();
    scenes::Register();
}

void Disconnect() { OnlineConfig::Close(); }

std::string FirstScene() {
    if (SceneManager::IsRegistered("MainMenu")) return "MainMenu";
    const auto& names = SceneManager::RegisteredNames();
    return names.empty() ? std::string() : names.front();
}

} // namespace wiring
