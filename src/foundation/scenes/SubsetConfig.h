#pragma once
// How a scene begins: the set it is played on, its time of day and weather, the loading picture and
// line, and what the player and the lovers wear when it starts. Read from a scene's "Subset.json".
// A plain record kept beside SceneInfo, so that the character code can dress from a scene outfit.

#include "engine/core/Reflect.h"
#include "foundation/core/DataAsset.h"
#include "foundation/utils/OrderedMap.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class ETimeOfDay : int32_t {
    Dawn = 0,
    Sunrise = 1,
    Noon = 2,
    Sunset = 3,
    Dusk = 4,
    Night = 5,
    Romantic = 6,
    Horror = 7
};
enum class EWeather : int32_t { Clear = 0, Rain = 1, Thunderstorm = 2, Snow = 3, Blizzard = 4 };
enum class EInitialPlayerOutfit : int32_t { CachedOutfit = 0, LastSceneOutfit = 1, SceneOutfit = 2 };

class SubsetConfig : public DataAsset {
public:
    /// What one character wears when the scene starts: catalogue addresses, or the slot's keep
    /// ("TopNoChange" ...) or remove ("OnePieceNone" ...) sentinel. `Id` names the lover, or the
    /// player's outfit built from it.
    class SceneOutfit : public Record {
    public:
        std::string Id, Top, Bottom, OnePiece, Shoes, Glasses, Hat;

        /// A copy with empty slots kept (the hat aside) and a top or bottom winning over a one piece.
        static SceneOutfit MakeValid(SceneOutfit outfit);
        /// Every clothing slot at its keep sentinel.
        static SceneOutfit NoChange(std::string id);
        static void Describe(Type<SceneOutfit>& type);
    };
    /// A text in its three pronoun variants, "Male", "Female" and "Nonbinary", in that order.
    using Variants = OrderedMap<std::string, std::string>;

    std::string SetName;
    std::optional<std::string> LoadingScreen;
    ETimeOfDay TimeOfDay = ETimeOfDay::Dawn;
    EWeather Weather = EWeather::Clear;
    EInitialPlayerOutfit PlayerOutfit = EInitialPlayerOutfit::LastSceneOutfit;
    SceneOutfit PlayerSceneOutfit;
    std::vector<std::shared_ptr<SceneOutfit>> LoverSceneOutfit;
    /// The loading line in the three pronoun variants; filled by the scene texts, never from the file.
    std::shared_ptr<Variants> LoadingText;

    int LoverCount() const { return int(LoverSceneOutfit.size()); }
    /// The entry at that index, or an outfit with every field empty outside the list.
    SceneOutfit GetLoverOutfit(int index) const;
    /// The one entry of that id; none or several throw ArgumentError.
    SceneOutfit GetLoverOutfit(const std::string& id) const;
    void AddLover(const std::string& id);
    void SetLoverOutfit(const std::string& id, const SceneOutfit& outfit);
    void RemoveLover(const std::string& id);

    static void Describe(Type<SubsetConfig>& type);
};
