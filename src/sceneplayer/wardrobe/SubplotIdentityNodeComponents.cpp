/*
 * Runs the story steps that let the player shape a character, plus two small ones that copy a name
 * and branch on body type. The common run requests the book, prepares the wizard's data and opens
 * the wizard; its close leads either to the character editor or to the node's completion, and the
 * editor can lead back to the wizard. The book and the wizard's close can arrive in either order,
 * so a close that comes first is held until the book is there. The derived components supply the
 * opening data and react to the choice through Prepare, WizardOpenData, WizardChose, EditorClosed
 * and Finish.
 */
#include "sceneplayer/wardrobe/SubplotIdentityNodeComponents.h"

#include "books/Book.h"
#include "books/BookManager.h"
#include "character/human/Human.h"
#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "foundation/archives/ArchiveManager.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/archives/OutfitArchive.h"
#include "foundation/utils/Utils.h"
#include "menus/Menu.h"
#include "sceneplayer/SceneLoader.h"
#include "sceneplayer/Subhuman.h"
#include "sceneplayer/Subset.h"
#include "storygraph/flow/Node.h"

#include <fmt/format.h>

namespace {

constexpr const char* WIZARD = "CharacterWizard";
constexpr const char* EDITOR = "CharacterMenu";
constexpr const char* SELECTED_OUTFIT = "SelectedOutfit";
constexpr const char* UNDEFINED_CLOSE =
    "CharacterMenu's close context is undefined, this could maybe happen if the user quits the book while it's open?";

using WizardClose = CharacterWizardRecords::CloseData;
using EditorClose = CharacterMenuRecords::CloseData;

// Without a menu manager the error is logged and onClose is not called, so the identity step that
// asked for the menu stays where it is.
void OpenMenu(const char* name, std::any data, Menu::OnClose onClose) {
    if (Ref<Menu::MenuManager> menus = Menu::MenuManager::Instance())
        menus->Open(name, Utils::ToOpenContext(GameStatus::Current(), false), std::move(data), std::move(onClose));
    else Log::Error("SubplotIdentityComponent", "OpenMenu", "there is no menu manager to open {}", name);
}

void ReapplyTime() {
    if (Ref<Subset> subset = Subset::Instance()) subset->ReapplyTime();
}

} // namespace

// ---------------------------------------------------------------- the common run

void SubplotIdentityComponent::BeginComponent(Flow::Graph& graph) {
    SubplotComponents::BeginComponent(graph);
    // What an earlier run left must be cleared before the book is requested: clearing afterwards
    // could wipe out a book that was delivered at once.
    myBook = nullptr;
    myCloseAwaitingBook.reset();
    // Numbers this run so that a late book can be told apart. If the node begins a second time
    // while the first request is pending, that request holds 1 and myBegun is 2, so its book is
    // ignored.
    const int begun = ++myBegun;
    Ref<SubplotIdentityComponent> self = SelfRef().As<SubplotIdentityComponent>();
    BookManager::GetBook(SceneLoader::CurrentSceneInfo(), [self, begun](std::shared_ptr<Book> book) {
        if (self && self->myBegun == begun) self->OnBookReady(std::move(book));
    }).Detach();
    // Has to come before the wizard opens, because WizardOpenData reads the configurations that
    // this stores.
    Prepare();
    OpenCharacterWizard();
}

void SubplotIdentityComponent::OpenCharacterWizard() {
    Ref<SubplotIdentityComponent> self = SelfRef().As<SubplotIdentityComponent>();
    OpenMenu(WIZARD, WizardOpenData(), [self](const std::any& result) {
        if (self) self->OnCharacterWizardClosed(result);
    });
}

void SubplotIdentityComponent::OpenCharacterMenu() {
    Ref<SubplotIdentityComponent> self = SelfRef().As<SubplotIdentityComponent>();
    CharacterMenuRecords::OpenData open{CharacterMenuRecords::eOpenContext::Book, HumanId()};
    OpenMenu(EDITOR, open, [self](const std::any& result) {
        if (self) self->OnCharacterMenuClosed(result);
    });
}

void SubplotIdentityComponent::OnBookReady(std::shared_ptr<Book> book) {
    myBook = std::move(book);
    // The exchange empties the held close before acting on it, so one choice can't be carried out
    // twice. A null book leaves the close held.
    if (myBook && myCloseAwaitingBook) ActOnWizardClose(*std::exchange(myCloseAwaitingBook, std::nullopt));
}

void SubplotIdentityComponent::OnCharacterWizardClosed(const std::any& result) {
    // The pointer form of any_cast returns null for an empty or differently typed result, where
    // the reference form would throw.
    const WizardClose* close = std::any_cast<WizardClose>(&result);
    if (!close) {
        Log::Error(LogName(), "OnCharacterWizardClosed", "CharacterWizard didn't provide a valid result object");
        Reopen();
        return;
    }
    if (!myBook) {
        // The player was quicker than the book: act on the choice once it is here.
        Log::Error(LogName(), "OnCharacterWizardClosed", "book is null");
        // Copied, because the result belongs to the caller and may be gone by the time the book
        // arrives.
        myCloseAwaitingBook = *close;
        return;
    }
    ActOnWizardClose(*close);
}

void SubplotIdentityComponent::ActOnWizardClose(const WizardClose& close) {
    // The choice is stored before the switch, since Finish completes the node and the story may
    // move on with the outfit. It is stored for Customize as well, before the editor opens.
    WizardChose(close);
    switch (close.closeContext) {
    case CharacterWizardRecords::ECloseContext::Customize: OpenCharacterMenu(); break;
    case CharacterWizardRecords::ECloseContext::Begin: Finish(); break;
    }
}

void SubplotIdentityComponent::OnCharacterMenuClosed(const std::any& result) {
    // Comes before the result is examined, so its work is done even when the editor returned
    // nothing usable and the wizard is reopened.
    EditorClosed();
    const EditorClose* close = std::any_cast<EditorClose>(&result);
    if (!close) {
        Log::Error(LogName(), "OnCharacterMenuClosed", "CharacterMenu didn't provide a valid result object");
        Reopen();
        return;
    }
    switch (close->closeContext) {
    case CharacterMenuRecords::eCloseContext::Continue: Finish(); break;
    // Back starts another wizard round with the same prepared data; Prepare is not run again.
    case CharacterMenuRecords::eCloseContext::Back: OpenCharacterWizard(); break;
    default: Log::Error(LogName(), "OnCharacterMenuClosed", UNDEFINED_CLOSE); Reopen();
    }
}

void SubplotIdentityComponent::Reopen() {
    // A scene being cleared takes its characters with it: nothing to open the wizard on.
    if (!Subhuman::Instance() || !GetNode()) return;
    OpenCharacterWizard();
}

// Leaves by the port labelled OUT. The wizard's Begin and the editor's Continue both end here.
void SubplotIdentityComponent::Finish() {
    if (Ref<Flow::Node> node = GetNode()) node->NodeComplete(OUT);
}

// ---------------------------------------------------------------- IBS

void SubplotIbsNodeComponent::Prepare() {
    auto player = ArchiveManager::GetArchive<HumanConfig>(PLAYER);
    // The stored selection becomes part of the archive id: 2 gives "Outfit_2", and with nothing
    // stored the default 0 gives "Outfit_0".
    auto outfitId = fmt::format("Outfit_{}", io::Prefs::GetInt(SELECTED_OUTFIT, 0));
    auto outfit = ArchiveManager::GetArchive<OutfitArchive>(outfitId);
    // Works on a clone, so laying the outfit over it leaves the archived player record untouched.
    // Without a player record the wizard gets a null initial configuration; without an outfit it
    // gets the record as it is.
    myInitialHumanConfig = player ? player->Clone() : nullptr;
    if (myInitialHumanConfig && outfit) myInitialHumanConfig->OverrideFromOutfit(*outfit);
}

CharacterWizardRecords::OpenData SubplotIbsNodeComponent::WizardOpenData() const {
    CharacterWizardRecords::OpenData open;
    open.humanId = PLAYER;
    open.initialConfig = myInitialHumanConfig;
    open.shuffleOverrideConfigs = false;
    open.enableCustomizeButton = true;
    open.enableChangingName = true;
    open.isPlayer = true;
    return open;
}

void SubplotIbsNodeComponent::WizardChose(const WizardClose& close) {
    // A close without a configuration changes no outfit, but the caller still acts on its context.
    if (!close.humanConfig || !myBook) return;
    // One temporary outfit serves as the source for both of the book's outfits and for the player.
    // It is moved away in the last step, so the two copies that read it must stay ahead of that.
    auto chosen = std::make_shared<OutfitArchive>();
    close.humanConfig->CopyToOutfit(chosen.get());
    // Both keep their own ids: the book's outfits are the book's, only their slots change.
    if (auto cached = myBook->GetPlayerCachedOutfit()) cached->SetFromArchive(*chosen);
    if (auto last = myBook->GetPlayerLastSceneOutfit()) last->SetFromArchive(*chosen);
    // The wizard dressed the scene's player from the record and left its outfit as it was, and that
    // outfit is what the hand-over to the next scene keeps: it must be the chosen one too. The
    // clothes are on already, so applying it changes nothing that shows.
    if (Ref<Human> player = Subhuman::Find(PLAYER)) player->ApplyOutfit(std::move(chosen)).Detach();
}

void SubplotIbsNodeComponent::EditorClosed() { ReapplyTime(); }

// ---------------------------------------------------------------- ILS

void SubplotIlsNodeComponent::Describe(Type<SubplotIlsNodeComponent>& type) {
    type.Streamed("myTargetLoverId", &SubplotIlsNodeComponent::myTargetLoverId)
        .Streamed("myTemplateIds", &SubplotIlsNodeComponent::myTemplateIds)
        .Streamed("myShuffleTemplates", &SubplotIlsNodeComponent::myShuffleTemplates);
}

void SubplotIlsNodeComponent::Prepare() {
    // Stays unset when there are no template ids, which the wizard's data keeps distinct from a
    // list whose elements are all empty.
    myLoverConfigs.reset();
    if (myTemplateIds.empty()) return;
    // One element per template id, in place: an id without a record stands as an empty element, so the
    // list lines up with the ids (the wizard offers only the records that exist).
    Ref<Subhuman> subhuman = Subhuman::Instance();
    std::vector<std::shared_ptr<HumanConfig>> configs;
    for (const std::string& id : myTemplateIds) {
        std::shared_ptr<HumanConfig> config;
        // An empty id and "None" mean a deliberately blank place: they skip the lookup and the
        // warning. For example, "A", "None", "B" gives three elements with the middle one null.
        if (subhuman && !id.empty() && id != "None") config = subhuman->GetCachedHumanConfig(id);
        if (!config && !id.empty() && id != "None")
            Log::Warning("SubplotIlsNodeComponent", "BeginComponent", "there is no template character '{}'", id);
        configs.push_back(std::move(config));
    }
    myLoverConfigs = std::move(configs);
}

CharacterWizardRecords::OpenData SubplotIlsNodeComponent::WizardOpenData() const {
    // Unlike the player's version, this passes no initial configuration and offers the prepared
    // templates instead, with changing the name switched off.
    CharacterWizardRecords::OpenData open;
    open.humanId = myTargetLoverId;
    open.initialConfig = nullptr;
    open.overrideConfigs = myLoverConfigs;
    open.shuffleOverrideConfigs = myShuffleTemplates;
    open.enableCustomizeButton = true;
    open.enableChangingName = false;
    open.isPlayer = false;
    return open;
}

void SubplotIlsNodeComponent::Finish() {
    // Done before the base completes the node, while this step is still the current one.
    ReapplyTime();
    SubplotIdentityComponent::Finish();
}

// ---------------------------------------------------------------- copy name

void SubplotCopyNameNodeComponent::Describe(Type<SubplotCopyNameNodeComponent>& type) {
    type.Streamed("mySrcHumanId", &SubplotCopyNameNodeComponent::mySrcHumanId)
        .Streamed("myDstHumanId", &SubplotCopyNameNodeComponent::myDstHumanId);
}

void SubplotCopyNameNodeComponent::BeginComponent(Flow::Graph& graph) {
    SubplotComponents::BeginComponent(graph);
    CopyName();
}

// Both characters must be found; otherwise the destination keeps the name it has.
void SubplotCopyNameNodeComponent::CopyName() {
    Ref<Human> source = Subhuman::Find(mySrcHumanId), destination = Subhuman::Find(myDstHumanId);
    if (source && destination) destination->SetName(source->GetName());
}

// ---------------------------------------------------------------- body type

void SubplotBodyTypeNodeComponent::Describe(Type<SubplotBodyTypeNodeComponent>& type) {
    type.Streamed("myHumanId", &SubplotBodyTypeNodeComponent::myHumanId);
}

void SubplotBodyTypeNodeComponent::OnCreate() {
    SubplotComponents::OnCreate();
    // These two labels are what BeginComponent completes the node with, so ports and choice have
    // to use the same constants.
    if (Ref<Flow::Node> node = GetNode()) node->AddOutPorts({MALE, FEMALE});
}

void SubplotBodyTypeNodeComponent::BeginComponent(Flow::Graph& graph) {
    SubplotComponents::BeginComponent(graph);
    Ref<Human> human = Subhuman::Find(myHumanId);
    // With no such character the component leaves by neither port and does not complete the node
    // itself.
    if (!human) return;
    // Stays null for a gender value that the switch doesn't list, and the test at the end then
    // keeps the node from completing with a null label.
    const char* label = nullptr;
    switch (human->BodyShapeGender()) {
    case EHumanPartGender::Feminine: label = FEMALE; break;
    case EHumanPartGender::Masculine: label = MALE; break;
    }
    if (Ref<Flow::Node> node = GetNode(); node && label) node->NodeComplete(label);
}
