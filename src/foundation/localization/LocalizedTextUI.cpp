/*
 * Shows a stored text on a label and, while authoring, keeps the store in step with the label's
 * key and package. Awake looks the text up in a detached task and applies it when it arrives. The
 * key and package settings are changed first, then KeyChanged or PackageNameChanged compares them
 * with the last known names, drops the old entry if it is unshared and writes the label's text
 * under the new one.
 */
#include "foundation/localization/LocalizedTextUI.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "foundation/localization/LocalizationManager.h"

#include <algorithm>
#include <cctype>

namespace {

bool Authoring() { return !Engine::IsPlaying(); }

// Package and key are taken by value because the coroutine outlives its caller. The widget can be
// destroyed during the wait, hence the check before its text is set.
Task<> ShowLookedUp(Ref<LocalizedTextUI> widget, std::string package, std::string key) {
    std::string text = co_await LocalizationManager::GetValue(std::move(package), std::move(key));
    if (widget) widget->SetText(std::move(text));
}

Task<> NewKeyTask(Ref<LocalizedTextUI> widget) {
    std::string package = widget->GetPackageName();
    std::string key = co_await LocalizationManager::GetUniqueKey(package, "Text");
    if (!widget) co_return;
    // The key must be set before KeyChanged runs, which reads the new key from the widget and the
    // old one from myLastKey.
    widget->SetKey(key);
    widget->KeyChanged(key);
}

// The text is captured before the wait. HasKey only decides whether to warn; the value is written
// in both cases.
Task<> KeyChangedTask(Ref<LocalizedTextUI> widget, std::string package, std::string newKey, std::string text) {
    if (co_await LocalizationManager::HasKey(package, newKey))
        Log::Warning("LocalizedTextUI", "KeyChanged", "{} was in use, the value has been set to {}", newKey, text);
    LocalizationManager::SetValue(package, newKey, text);
}

Task<> PackageChangedTask(std::string package, std::string key, std::string text) {
    if (co_await LocalizationManager::HasKey(package, key))
        Log::Warning("LocalizedTextUI", "PackageNameChanged", "{}: {} was in use, the value has been set to {}",
                     package, key, text);
    LocalizationManager::SetValue(package, key, text);
}

} // namespace

std::string LocalizedTextUI::GetPackageName() {
    // Filling the last name together with the default keeps the default from counting as a change
    // later.
    if (myPackage.empty()) myPackage = myLastPackage = "UI";
    return myPackage;
}

std::string LocalizedTextUI::GetKey(int) {
    if (myKey.empty()) myKey = myLastKey = "Text";
    return myKey;
}

void LocalizedTextUI::SetLocalizedText(const std::string& text, int) {
    if (!Authoring()) return;
    std::string shown = text;
    if (UpperCase)
        for (char& c : shown) c = char(std::toupper(static_cast<unsigned char>(c)));
    SetText(std::move(shown));
}

int LocalizedTextUI::OtherUsers(const std::string& package, const std::string& key) const {
    int count = LocalizationManager::GetKeyUsageCount(package, key);
    // Takes this widget off the count only if it is registered and holds exactly this pair now.
    // After a key change it holds the new key, so nothing is taken off the count for the old one.
    for (auto& o : LocalizationManager::LocalizedObjects())
        if (o.Get() == static_cast<const LocalizedObject*>(this) && myPackage == package && myKey == key) --count;
    return count;
}

void LocalizedTextUI::SetNewKey() {
    if (!Authoring()) return;
    NewKeyTask(Self<LocalizedTextUI>()).Detach();
}

void LocalizedTextUI::KeyChanged(const std::string& newKey) {
    if (!Authoring() || newKey == myLastKey) return;
    std::string package = GetPackageName();
    // Another widget that still shows the old key keeps it.
    if (OtherUsers(package, myLastKey) == 0) LocalizationManager::DeleteValue(package, myLastKey);
    KeyChangedTask(Self<LocalizedTextUI>(), package, GetKey(0), GetText()).Detach();
    // Updated last, since the removal above needs the old key. The text survives that removal
    // because it comes from the label, not from the store.
    myLastKey = GetKey(0);
}

void LocalizedTextUI::PackageNameChanged(const std::string& newPackage) {
    if (!Authoring() || newPackage == myLastPackage) return;
    std::string key = GetKey(0);
    if (OtherUsers(myLastPackage, key) == 0) LocalizationManager::DeleteValue(myLastPackage, key);
    Log::Info("LocalizedTextUI", "PackageNameChanged", "Changing {} to {}", myLastPackage, myPackage);
    PackageChangedTask(GetPackageName(), key, GetText()).Detach();
    myLastPackage = myPackage;
}

void LocalizedTextUI::Awake() {
    ui::Text::Awake();
    std::string package = GetPackageName();
    std::string key = GetKey(0);
    // A widget wired in code starts with its text stored where its settings say.
    if (myLastPackage.empty()) myLastPackage = package;
    if (myLastKey.empty()) myLastKey = key;
    ShowLookedUp(Self<LocalizedTextUI>(), package, key).Detach();
}

// Only authoring removes the entry, so destroying a label during play leaves the stored texts
// alone.
void LocalizedTextUI::OnDestroy() {
    if (Authoring()) {
        std::string package = GetPackageName(), key = GetKey(0);
        if (OtherUsers(package, key) == 0) LocalizationManager::DeleteValue(package, key);
    }
    ui::Text::OnDestroy();
}

// The last key and package are not streamed; a loaded widget gets them in Awake.
void LocalizedTextUI::Describe(Type<LocalizedTextUI>& t) {
    t.Streamed("myKey", &LocalizedTextUI::myKey)
        .Streamed("myPackage", &LocalizedTextUI::myPackage)
        .Streamed("UpperCase", &LocalizedTextUI::UpperCase);
}
