#pragma once
// How the text service reaches the localized interface elements: which package and keys an
// element shows, and how it takes a looked-up text.

#include <string>

class LocalizedObject {
public:
    virtual ~LocalizedObject() = default;
    virtual std::string GetPackageName() = 0;
    virtual int GetKeyCount() = 0;
    virtual std::string GetKey(int index) = 0;
    virtual void SetLocalizedText(const std::string& text, int index) = 0;
    virtual std::string GetLocalizedText(int index) = 0;
    /// Authoring: a fresh unique key for the element.
    virtual void SetNewKey() = 0;
};
