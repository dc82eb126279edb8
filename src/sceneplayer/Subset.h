#pragma once
// The scene's set: reads the scene's "Subset.json" into a SubsetConfig, places the set template it
// names (a catalogue object whose root carries Set and SetLighting), lights it for the configured time
// of day, and later applies the time-of-day and variant changes that story nodes ask for.

#include "foundation/scenes/SubsetConfig.h"
#include "foundation/scenes/Subsystem.h"
#include "sceneplayer/set/Set.h"

#include <memory>
#include <string>
#include <vector>

class Subset : public Subsystem<Subset> {
public:
    using Subsystem<Subset>::Initialize;
    Task<> Initialize(std::string path) override;
    Task<> Initialize(SceneInfo scene, std::shared_ptr<io::ZipArchive> zipArchive) override;

    /// Reads one file into a new record, which becomes the one in force only when the read succeeds.
    Task<> Load(std::string rootPath, std::shared_ptr<io::ZipArchive> zipArchive, std::string relativePath);
    /// Adopts a record and places its set.
    Task<> Load(std::shared_ptr<SubsetConfig> config);
    /// Places and lights the set of the record in force; false (logged) when it could not.
    Task<bool> LoadSet();

    const std::shared_ptr<SubsetConfig>& Config() const { return myConfig; }
    bool IsSetLoaded() const { return myIsSetLoaded; }
    const Ref<Set>& GetSet() const { return mySet; }

    // ---- the record (empty texts without one) ----
    std::string GetName() const;
    std::string GetLoadingScreen() const;
    std::string GetTimeOfDay() const;
    std::string GetWeather() const;
    /// The "Male" variant of the loading line.
    std::string GetLoadingText() const;
    EInitialPlayerOutfit GetInitialPlayerOutfit() const;
    SubsetConfig::SceneOutfit GetPlayerSceneOutfit() const;

    void SetSet(const std::string& setName);
    void SetLoadingScreen(const std::string& name);
    void SetLoadingText(const std::string& text);
    void SetWeather(EWeather weather);
    void SetInitialPlayerOutfit(EInitialPlayerOutfit outfit);

    // ---- the placed set ----
    void SetTime(ETimeOfDay time, bool save);
    /// Lights the set again for the record's time (after screens that light the scene their own way).
    void ReapplyTime();
    void ApplyVariant(const std::string& variantName, const std::string& stateName);
    /// The set's variants, or none without a set.
    const std::vector<Ref<Variant>>* GetVariants() const;
    /// The set's character marks, or none without a set.
    const std::vector<Ref<Object>>* GetCharacterMarks() const;

    /// The set's rule for a scene outfit. It lives with the outfit record, where the characters below the
    /// set apply it too (`Human::ApplySceneOutfit`).
    static SubsetConfig::SceneOutfit MakeSceneOutfitValid(const SubsetConfig::SceneOutfit& outfit) {
        return SubsetConfig::SceneOutfit::MakeValid(outfit);
    }


private:
    std::shared_ptr<SubsetConfig> myConfig;
    Ref<Set> mySet;
    bool myIsSetLoaded = false;
};
