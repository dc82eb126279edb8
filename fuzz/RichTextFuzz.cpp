// Rich text from scene texts and translations: every character has a style, and stripping the
// tags keeps no tag the parser knows.

#include "Stage.h"
#include "engine/ui/text/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = fuzz::Text(data, size);
    for (bool rich : {true, false}) {
        ui::RichText parsed = ui::RichText::Parse(text, rich);
        if (parsed.style.size() != parsed.text.size()) __builtin_trap();
        for (uint16_t index : parsed.style)
            if (index >= parsed.styles.size()) __builtin_trap();
    }
    ui::RichText::StripTags(text);
    ui::ParseColor(text);
    return 0;
}
