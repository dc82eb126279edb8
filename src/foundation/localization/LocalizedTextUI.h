#pragma once
// A label that shows the text stored under its package and key in the current language, taken
// when it is created. While scenes are authored it also keeps its key in its package: a fresh
// unique key, moving its text when its key or package changes, removing its key when it goes.
// A key is removed only when no other widget still shows it.

#include "engine/core/Reflect.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/Text.h"
#include "foundation/localization/LocalizedObject.h"

class LocalizedTextUI : public ui::Text, public LocalizedObject {
public:
    bool isEditing = false;
    /// Texts applied through SetLocalizedText are shown in upper case.
    bool UpperCase = false;

    std::string GetPackageName() override;
    int GetKeyCount() override { return 1; }
    std::string GetKey(int index) override;
    void SetLocalizedText(const std::string& text, int index) override;
    std::string GetLocalizedText(int index) override { return GetText(); }
    void SetNewKey() override;

    /// Authoring: called once the key setting holds the new key.
    void KeyChanged(const std::string& newKey);
    /// Authoring: called once the package setting holds the new package name.
    void PackageNameChanged(const std::string& newPackage);

    void SetKey(std::string key) { myKey = std::move(key); }
    void SetPackage(std::string package) { myPackage = std::move(package); }
    const std::string& LastKey() const { return myLastKey; }
    const std::string& LastPackage() const { return myLastPackage; }

    void Awake() override;
    void OnDestroy() override;

    static void Describe(Type<LocalizedTextUI>& type);

private:
    /// How many other widgets of the registry show this package and key.
    int OtherUsers(const std::string& package, const std::string& key) const;

    std::string myKey;
    std::string myLastKey;
    std::string myPackage;
    std::string myLastPackage;
};

/// A button that is also live while scenes are authored; it has no state of its own.
class LocalizedButtonUI : public ui::Button {};
