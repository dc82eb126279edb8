/*
 * Runs two kinds of story step that branch on style. The first rates what a character wears
 * against a threshold and completes its node by one of two ports; when it is then handed the
 * success port, it pops up a fading star and plays a sound. The second opens the closet over the
 * story and completes its node from the menu's close callback, by the exit code the closet left
 * behind. Both give their node its ports and colour on creation and withdraw the ports with the
 * last component of their type.
 */
#include "sceneplayer/wardrobe/SubplotStyleNodeComponents.h"

#include "character/CustomizationRecords.h"
#include "character/human/Human.h"
#include "engine/audio/Clip.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/Resources.h"
#include "engine/render/Camera.h"
#include "engine/ui/Builder.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "foundation/utils/Utils.h"
#include "menus/AudioManager.h"
#include "menus/Menu.h"
#include "menus/Theme.h"
#include "menus/Widgets.h"
#include "sceneplayer/Subhuman.h"
#include "sceneplayer/Subset.h"
#include "storygraph/flow/Node.h"

namespace {

constexpr const char* CLOSET_MENU = "ClosetMenu";
/// Above the story's bubbles and decisions, below the screens that may open over them.
constexpr int ICON_SORTING_ORDER = 400;
// The largest size the pop-in gives the star; its glyph is built at twice this, 520.
constexpr float ICON_SIZE = 260;

/// Removes the out ports that only components of type T need, once the last of them goes.
template <typename T>
void RemoveOutPorts(const Flow::NodeComponent& leaving, std::initializer_list<const char*> labels) {
    Ref<Flow::Node> node = leaving.GetNode();
    if (!node) return;
    // A sibling of the same type still needs the ports, so the first one found ends the call. The
    // leaving component is skipped because it may still be in the node's list.
    for (auto& other : node->GetNodeComponents())
        if (other.Get() != &leaving && other.template As<T>()) return;
    // Each label is looked up first, so a port that is already gone is passed over.
    for (const char* label : labels)
        if (node->GetPort(label, Flow::eConnectionDir::FLOW_OUT))
            node->DeletePort(Flow::eConnectionDir::FLOW_OUT, label);
}

} // namespace

// ---------------------------------------------------------------- style rating

void SubplotStyleNodeComponent::Describe(Type<SubplotStyleNodeComponent>& type) {
    using C = SubplotStyleNodeComponent;
    // The style is held as text here and parsed when the component begins, whereas the closet
    // below streams the enum value itself.
    type.Streamed("myHumanId", &C::myHumanId).Streamed("myStyle", &C::myStyle).Streamed("myRating", &C::myRating);
}

void SubplotStyleNodeComponent::OnCreate() {
    SubplotComponents::OnCreate();
    if (Ref<Flow::Node> node = GetNode()) {
        node->AddOutPorts({SUCCESS, FAIL});
        node->color = StyleColor;
    }
}

void SubplotStyleNodeComponent::OnDelete() {
    SubplotComponents::OnDelete();
    RemoveOutPorts<SubplotStyleNodeComponent>(*this, {SUCCESS, FAIL});
}

// The names come from the enum's registered members, so a style added there appears here without a
// change. BeginComponent parses the same spellings back from myStyle.
std::vector<std::string> SubplotStyleNodeComponent::GetStyles() {
    std::vector<std::string> names;
    for (auto& [name, value] : Enums::Of<ItemProp::STYLES>().members) names.push_back(name);
    return names;
}

void SubplotStyleNodeComponent::BeginComponent(Flow::Graph& graph) {
    SubplotComponents::BeginComponent(graph);
    Ref<Human> human = Subhuman::Find(myHumanId);
    if (!human) return;
    // Text that names no style becomes ERROR, which is then rated like any other style.
    ItemProp::STYLES style = Enums::Parse<ItemProp::STYLES>(myStyle).value_or(ItemProp::STYLES::ERROR);
    // The threshold itself is enough: with myRating 3, a rating of 3 succeeds and 2 fails.
    const char* label = human->GetStyleRating(style) < myRating ? FAIL : SUCCESS;
    if (Ref<Flow::Node> node = GetNode()) node->NodeComplete(label);
}

// The character is looked up afresh, since nothing is kept from BeginComponent; if it has gone by
// now, the star and the chime are left out.
void SubplotStyleNodeComponent::FinishStartComponent(Port& port) {
    if (port.label != SUCCESS) return;
    if (Ref<Human> human = Subhuman::Find(myHumanId)) DoSuccess(human);
}

void SubplotStyleNodeComponent::DoSuccess(const Ref<Human>&) {
    Ref<Object> made = Templates::Instantiate(SUCCESS_ICON);
    Ref<FadingIcon> icon = made ? made->GetComponent<FadingIcon>() : Ref<FadingIcon>{};
    // Without a FadingIcon nothing would animate the object or take it away, so it is destroyed at
    // once.
    if (!icon) {
        if (made) Object::Destroy(made);
        return;
    }
    if (Ref<gfx::Camera> camera = gfx::Camera::Main()) {
        made->SetParent(camera->ObjectRef(), false);
        made->SetLocalPosition({0, 0, 0});
    }
    // A missing clip or audio manager costs just the chime; the star still pops in.
    auto sound = io::Resources::Load<audio::Clip>(SUCCESS_SOUND);
    if (auto audio = AudioManager::Instance(); audio && sound) audio->Play(sound, AudioManager::eChannel::SFX, 0);
    icon->Popin();
}

void SubplotStyleNodeComponent::BuildSuccessIcon(Object& root) {
    using namespace theme;
    root.SetLayer(layers::UI);
    root.AddComponent<ui::Canvas>()->SetSortingOrder(ICON_SORTING_ORDER);
    // The sizes and the offset of 180 below are measured against this portrait reference, not in
    // screen pixels.
    root.AddComponent<ui::CanvasScaler>()->SetReferenceResolution({1080, 1920});
    root.AddComponent<ui::CanvasGroup>();
    auto fading = root.AddComponent<FadingIcon>();
    fading->SetMaxSize(ICON_SIZE);
    fading->myRiseSpeed = 160;
    ui::Builder r(root.SelfRef(), Look());
    r.Stretch();
    // A gold star a little above the middle of the screen where the bubbles are not.
    ui::Builder star = r.Icon("star", ICON_SIZE * 2, GILT_TOP).Name("Star").Anchor("MiddleCenter").Position(0, 180);
    // The glyph follows the size that the pop-in gives its rectangle.
    star.Component<ui::Text>()->SetBestFit(true, 4);
    fading->myRectElements = {star.Component<ui::RectTransform>()};
}

// ---------------------------------------------------------------- closet

void SubplotClosetNodeComponent::Describe(Type<SubplotClosetNodeComponent>& type) {
    type.Streamed("myRating", &SubplotClosetNodeComponent::myRating)
        .Streamed("myStyle", &SubplotClosetNodeComponent::myStyle);
}

void SubplotClosetNodeComponent::OnCreate() {
    SubplotComponents::OnCreate();
    if (Ref<Flow::Node> node = GetNode()) {
        node->AddOutPorts({CANCEL, CONTINUE});
        node->color = ClosetColor;
    }
}

void SubplotClosetNodeComponent::OnDelete() {
    SubplotComponents::OnDelete();
    RemoveOutPorts<SubplotClosetNodeComponent>(*this, {CANCEL, CONTINUE});
}

void SubplotClosetNodeComponent::BeginComponent(Flow::Graph& graph) {
    SubplotComponents::BeginComponent(graph);
    Ref<Menu::MenuManager> menus = Menu::MenuManager::Instance();
    if (!menus) {
        Log::Error("SubplotClosetNodeComponent", "BeginComponent", "there is no menu manager to open the closet");
        return;
    }
    ClosetMenuRecords::OpenData open{ClosetMenuRecords::eOpenFrom::Game, myStyle, myRating};
    // The callback tests this reference when the closet closes, because the component may have
    // gone with its scene meanwhile.
    Ref<SubplotClosetNodeComponent> self = SelfRef().As<SubplotClosetNodeComponent>();
    menus->Open(CLOSET_MENU, Utils::ToOpenContext(GameStatus::Current(), false), open, [self](const std::any&) {
        if (self) self->OnClosetMenuClosed();
    });
}

// The value handed to the close callback is ignored. The outcome is read from the shared ExitCode,
// which must still hold what this closet set.
void SubplotClosetNodeComponent::OnClosetMenuClosed() {
    if (Ref<Subset> subset = Subset::Instance()) subset->ReapplyTime();
    // Cancel is the starting value, so an unhandled exit code is logged and the story still moves
    // on.
    const char* label = CANCEL;
    switch (ClosetMenuRecords::ExitCode) {
    case EClosetExitCode::Applied: label = CONTINUE; break;
    case EClosetExitCode::Canceled: break;
    default: Log::Error("SubplotClosetNodeComponent", "OnClosetMenuClosed", "unhandled exit code");
    }
    if (Ref<Flow::Node> node = GetNode()) node->NodeComplete(label);
}
