#pragma once
// The story components that decide who the book's characters are. IBS lets the player set up their
// own character for the book in the character wizard (and, from there, the appearance editor) and
// keeps the chosen clothes as the book's outfits; ILS lets the player pick a love interest's look from
// template characters of the scene. Copy name hands one character's name to another, and body type
// branches on a character's body by "female" or "male".

#include "character/CustomizationRecords.h"
#include "storygraph/components/SubplotComponents.h"

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Book;
class HumanConfig;

/// The identity components' common run: ask for the book, open the wizard, follow its closing into
/// the appearance editor and back, and leave by "out" when the player is done. A close that cannot be
/// acted on (no result, an undefined close of the editor) reopens the wizard, so the story never
/// stalls behind a closed screen; a wizard closed before the book arrives waits for the book.
class SubplotIdentityComponent : public SubplotComponents {
public:
    static constexpr const char* OUT = "out";

    void BeginComponent(Flow::Graph& graph) override;
    void OpenCharacterWizard();
    void OpenCharacterMenu();
    void OnCharacterWizardClosed(const std::any& result);
    void OnCharacterMenuClosed(const std::any& result);
    void OnBookReady(std::shared_ptr<Book> book);
    const std::shared_ptr<Book>& GetBook() const { return myBook; }

protected:
    /// The class name that the log lines carry.
    virtual const char* LogName() const = 0;
    virtual std::string HumanId() const = 0;
    /// Fills what the wizard starts from, once per begin.
    virtual void Prepare() = 0;
    virtual CharacterWizardRecords::OpenData WizardOpenData() const = 0;
    /// After a wizard close with a result and a book; IBS keeps the chosen clothes here.
    virtual void WizardChose(const CharacterWizardRecords::CloseData&) {}
    /// Runs when the editor closes, before its result is read.
    virtual void EditorClosed() {}
    virtual void Finish();

    std::shared_ptr<Book> myBook;

private:
    void ActOnWizardClose(const CharacterWizardRecords::CloseData& close);
    /// Opens the wizard again after a close that gave nothing to act on, unless the scene is going.
    void Reopen();

    std::optional<CharacterWizardRecords::CloseData> myCloseAwaitingBook;
    int myBegun = 0; // which begin a book request belongs to
};

class SubplotIbsNodeComponent : public SubplotIdentityComponent {
public:
    static constexpr const char* PLAYER = "Player";

    void Awake() override { componentName = "IBS"; }
    const std::shared_ptr<HumanConfig>& InitialHumanConfig() const { return myInitialHumanConfig; }

protected:
    const char* LogName() const override { return "SubplotIbsNodeComponent"; }
    std::string HumanId() const override { return PLAYER; }
    void Prepare() override;
    CharacterWizardRecords::OpenData WizardOpenData() const override;
    void WizardChose(const CharacterWizardRecords::CloseData& close) override;
    void EditorClosed() override;

private:
    std::shared_ptr<HumanConfig> myInitialHumanConfig;
};

class SubplotIlsNodeComponent : public SubplotIdentityComponent {
public:
    std::string myTargetLoverId;
    std::vector<std::string> myTemplateIds;
    bool myShuffleTemplates = true;

    static void Describe(Type<SubplotIlsNodeComponent>& type);
    void Awake() override { componentName = "ILS"; }
    /// One record per template id, empty where the id names none; none without template ids.
    const std::optional<std::vector<std::shared_ptr<HumanConfig>>>& LoverConfigs() const { return myLoverConfigs; }

protected:
    const char* LogName() const override { return "SubplotIlsNodeComponent"; }
    std::string HumanId() const override { return myTargetLoverId; }
    void Prepare() override;
    CharacterWizardRecords::OpenData WizardOpenData() const override;
    void Finish() override;

private:
    std::optional<std::vector<std::shared_ptr<HumanConfig>>> myLoverConfigs;
};

class SubplotCopyNameNodeComponent : public SubplotComponents {
public:
    std::string mySrcHumanId;
    std::string myDstHumanId;

    static void Describe(Type<SubplotCopyNameNodeComponent>& type);
    void Awake() override { componentName = "Copy Name"; }
    void BeginComponent(Flow::Graph& graph) override;
    void CopyName();
};

class SubplotBodyTypeNodeComponent : public SubplotComponents {
public:
    static constexpr const char* FEMALE = "female";
    static constexpr const char* MALE = "male";

    std::string myHumanId;

    static void Describe(Type<SubplotBodyTypeNodeComponent>& type);
    void Awake() override { componentName = "Body Type"; }
    /// A fresh node gets the ports "male" and "female".
    void OnCreate() override;
    void BeginComponent(Flow::Graph& graph) override;
};
