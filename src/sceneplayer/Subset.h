#pragma once
// The scene's set: the place a scene is staged in, with its lighting and its character marks.

#include "sceneplayer/Subsystem.h"

#include <string>
#include <vector>

enum class ETimeOfDay { Dawn = 0, Sunrise = 1, Noon = 2, Sunset = 3, Dusk = 4, Night = 5, Romantic = 6, Horror = 7 };
enum class EWeather { Clear = 0, Rain = 1, Thunderstorm = 2, Snow = 3, Blizzard = 4 };

struct SubsetConfig {
    std::string SetName;
    ETimeOfDay TimeOfDay = ETimeOfDay::Noon;
    EWeather Weather = EWeather::Clear;
};

class Subset : public Subsystem<Subset> {
public:
    Task<> Load(SubsetConfig config);
    bool IsSetLoaded() const { return myLoaded; }
    std::vector<Ref<Object>> GetCharacterMarks() const { return myMarks; }

private:
    SubsetConfig myConfig;
    std::vector<Ref<Object>> myMarks;
    bool myLoaded = false;
};
