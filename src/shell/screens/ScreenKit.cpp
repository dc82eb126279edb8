/*
 * Fetches groups of localized texts and assembles the interface pieces that screens have in
 * common. A template starts with MakeCanvas, hands the resulting builder to Page, and hangs a
 * Header and rows on the page; Appear later fades the CanvasGroup that MakeCanvas added. Text
 * loading runs in coroutines, so labels are filled some time after their screen is enabled. Sound
 * keeps one cache of clips for the whole program, and PlayEffect accepts its result even when no
 * file was found.
 */
#include "shell/screens/ScreenKit.h"

#include "engine/audio/Clip.h"
#include "engine/core/Layers.h"
#include "engine/io/Folders.h"
#include "engine/io/Resources.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/motion/Tween.h"
#include "engine/ui/text/Text.h"
#include "foundation/localization/LocalizationManager.h"
#include "menus/AudioManager.h"

#include <filesystem>

using namespace theme;

// ================================================================================ texts

Task<ScreenTexts> ScreenTexts::Load(std::vector<std::string> keys) {
    // All lookups are gathered before the single wait, so the keys are awaited as a group. `keys`
    // is held by value in the coroutine, which lets the loop after the wait read it again.
    std::vector<Task<LocalizationManager::KeyValue>> lookups;
    lookups.reserve(keys.size());
    for (const auto& key : keys) lookups.push_back(LocalizationManager::GetKeyValue("System", key));
    std::vector<LocalizationManager::KeyValue> found = co_await WhenAll(std::move(lookups));
    ScreenTexts texts;
    for (const auto& key : keys) texts.myTexts[key] = LocalizationManager::GetValue(key, found);
    co_return texts;
}

const std::string& ScreenTexts::operator[](const std::string& key) const {
    // The reference handed out for a missing key must outlive the call, hence one static empty
    // string.
    static const std::string none;
    auto it = myTexts.find(key);
    return it == myTexts.end() ? none : it->second;
}

void SystemLabels::OnEnable() { Fill().Detach(); }

Task<> SystemLabels::Fill() {
    // The component can be destroyed while the texts load. This reference is taken before the wait
    // and tested after it, before any member is touched again.
    Ref<SystemLabels> self = Self<SystemLabels>();
    std::vector<std::string> keys;
    for (const auto& label : myLabels) keys.push_back(label.key);
    ScreenTexts texts = co_await ScreenTexts::Load(std::move(keys));
    if (!self) co_return;
    // A label whose text came back empty keeps the words it has. The same holds for a label added
    // during the wait, since its key was not requested.
    for (const auto& label : myLabels)
        if (label.text && !texts[label.key].empty()) label.text->SetText(texts[label.key]);
}

// ================================================================================ template pieces

namespace screenkit {

std::shared_ptr<audio::Clip> Sound(const std::string& path) {
    static std::map<std::string, std::shared_ptr<audio::Clip>> loaded;
    // This creates the entry even when no file exists; it then stays null, so the next call
    // searches the disk again. The .ogg file is tried before the .wav.
    auto& clip = loaded[path];
    if (!clip)
        for (const char* ext : {".ogg", ".wav"})
            if (std::string file = io::Folders::Data() + "/" + path + ext; std::filesystem::exists(file)) {
                clip = audio::Clip::FromFile(file);
                break;
            }
    return clip;
}

void PlayEffect(const std::shared_ptr<audio::Clip>& clip) {
    if (!clip) return;
    if (auto manager = AudioManager::Instance()) manager->Play(clip, AudioManager::eChannel::SFX);
}

void Appear(Object& root) {
    if (auto group = root.GetComponent<ui::CanvasGroup>()) {
        group->SetAlpha(0);
        ui::Tween::Fade(group, 1, SCREEN_FADE_TIME);
    }
    if (Ref<Object> safe = root.Find("Safe Area"))
        if (auto rect = safe->GetComponent<ui::RectTransform>()) {
            // The start is set at once and the tween ends at {0, 0}, so the safe area has to rest
            // at the origin. Rise and fade take the same time and finish together.
            rect->SetAnchoredPosition({0, -SCREEN_RISE});
            ui::Tween::Move(rect, {0, 0}, SCREEN_FADE_TIME);
        }
}

ui::Builder MakeCanvas(Object& root, int sortingOrder) {
    root.SetLayer(layers::UI);
    root.AddComponent<ui::Canvas>()->SetSortingOrder(sortingOrder);
    root.AddComponent<ui::CanvasScaler>()->Apply();
    root.AddComponent<ui::CanvasGroup>();
    // Placed under a scene's own canvas, the screen fills the place it is given.
    ui::Builder builder(root.SelfRef(), Look());
    builder.Stretch();
    return builder;
}

ui::Builder Page(ui::Builder& canvas, bool belowHud) {
    // The backdrop hangs on the canvas, not on the safe area, so the gradient also covers the
    // screen's outer edges.
    canvas.Box(Vertical(PAGE_TOP, NIGHT), "Backdrop").Stretch();
    ui::Builder safe = canvas.Safe();
    ui::Builder page = safe.Node("Page").Stretch(0, 0, 0, belowHud ? HUD_HEIGHT : 0);
    page.Column(GAP_MEDIUM, ui::Anchor::UpperCenter).Padding(ui::Padding{MARGIN, MARGIN, MARGIN, MARGIN});
    // The column sets its children's widths but not their heights, which is why Header, LinkRow
    // and Caption give their own.
    page.ControlChildren(true, false).ExpandChildren(true, false);
    return page;
}

ui::Builder Header(ui::Builder& page, std::string_view title, ui::Builder* backButton) {
    ui::Builder header = page.Node("Header").Height(120).Prefer(-1, 120);
    header.Row(GAP, ui::Anchor::MiddleLeft).ControlChildren(false, false);
    // Passing null leaves the back control out; otherwise its builder is written to the caller,
    // who binds the click.
    if (backButton) {
        ui::ButtonStyle quiet = QuietButton(false);
        quiet.box.edgeWidth = 0;
        quiet.box.color = Color::Clear();
        ui::Builder back = header.Button(quiet, "").Name("Back").Size(TAP_MIN, TAP_MIN);
        back.Icon(icon::BACK, 64, VELLUM).Anchor("MiddleCenter");
        *backButton = back;
    }
    header.Text(Section(VELLUM), title).Name("Title").Size(820, 110);
    ui::Builder rule = page.Node("Rule").Height(14).Prefer(-1, 14);
    rule.Box(Fill(HAIRLINE), "Line").Stretch(0, 6, 0, 6);
    rule.Box(Fill(BRASS, 2), "Spark").Size(10, 10).Anchor("MiddleCenter");
    return header;
}

ui::Builder CoinImage(ui::Builder& parent, std::string_view name, float size) {
    return parent.Image(io::Resources::Load<ui::Sprite>("UI/Coins/" + std::string(name)), std::string(name))
        .Size(size, size);
}

ui::Builder LinkRow(ui::Builder& list, std::string_view iconName, std::string_view label, std::string name) {
    ui::ButtonStyle style = SecondaryButton();
    style.box.radius = RADIUS_TILE;
    ui::Builder row = list.Button(style, "").Name(std::move(name)).Height(132).Prefer(-1, 132);
    ui::Builder content = row.Node("Content").Stretch(40, 0, 40, 0);
    content.Row(GAP_MEDIUM, ui::Anchor::MiddleLeft).ControlChildren(false, false);
    content.Icon(iconName, 56, BRASS);
    content.Text(Option(VELLUM), label).Name("Label").Size(700, 100);
    ui::Builder chevron = row.Icon("chevron-right", 56, MIST).Anchor("MiddleRight").Position(-40, 0);
    // With the pivot on its right edge, the chevron ends 40 short of the row's side, matching the
    // content's inset.
    chevron.Rect().SetPivot({1, 0.5f});
    return row;
}

ui::Builder Caption(ui::Builder& list, std::string_view text) {
    return list.Text(Caps(BRASS, 28), text).Name("Caption").Height(64).Prefer(-1, 64);
}

} // namespace screenkit
