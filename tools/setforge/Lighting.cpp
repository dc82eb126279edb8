#include "Lighting.h"

namespace setforge {

namespace {
struct Row {
    float pitch, yaw;
    unsigned light;
    float intensity;
    unsigned ambient;
    float contrast, desaturate;
    unsigned shadowDark, shadowLight;
    float lamps;
    unsigned pointInner, pointOuter;
    unsigned charLightA, charLightB, charShadowA, charShadowB;
    bool windowsOn;
};

// Daylight comes in through the arches and the lamps only glow; after dark the brass lamps carry
// the room, the shadows go peat-green and the street's windows light up.
const Row INTERIOR[8] = {
    // pitch yaw  light     int   ambient   con   desat shadowDark shadowLight lamps inner     outer     charA     charB
    // charShA   charShB  windows
    {28, 24, 0xF4CDB0, 0.85f, 0x4A5566, 1.00f, 0.10f, 0x2E3446, 0x5B5F74, 0.45f, 0xFFE2B0, 0xC98A5A, 0xFCE3CF, 0xE9C7B8,
     0x8C7E92, 0xA898A8, true}, // Dawn
    {32, 30, 0xFBE2BE, 1.00f, 0x56626E, 1.00f, 0.05f, 0x3A4150, 0x6A6C7C, 0.30f, 0xFFE7B8, 0xD9A064, 0xFFEBD6, 0xF3D6BE,
     0x958597, 0xB3A2A8, false}, // Sunrise
    {50, 28, 0xFFF8EC, 1.10f, 0x66787A, 1.00f, 0.00f, 0x435653, 0x7A8C86, 0.20f, 0xFFEFC8, 0xE2B866, 0xFFF6EA, 0xF7EFDF,
     0x9E93A6, 0xBDB3BC, false}, // Noon
    {18, 40, 0xF6B07A, 0.95f, 0x5A4A5A, 1.05f, 0.00f, 0x3E2F44, 0x705466, 0.60f, 0xFFD99A, 0xD0804E, 0xFFD6B4, 0xF0B28E,
     0x8A6A7E, 0xA88494, false}, // Sunset
    {30, 30, 0x9FB2D0, 0.50f, 0x2A3C50, 1.05f, 0.10f, 0x1A2A38, 0x3A5064, 0.90f, 0xFFDB98, 0xC28A4E, 0xE6DCE6, 0xC8C4D8,
     0x6A6A86, 0x8684A0, true}, // Dusk
    {38, 26, 0xB8C4B0, 0.36f, 0x142C30, 1.10f, 0.10f, 0x0B1D1F, 0x173937, 1.20f, 0xFFD9A0, 0xD98E52, 0xFFE8C6, 0xF3D794,
     0x4E5E6A, 0x6E7480, true}, // Night
    {24, 34, 0xF2A0A8, 0.60f, 0x40203A, 1.05f, 0.00f, 0x3A1630, 0x7C1F3A, 1.00f, 0xFFD0C0, 0xE07A8A, 0xFFDCD4, 0xF4B6BA,
     0x8A5A74, 0xA8708A, true}, // Romantic
    {60, -20, 0xA8C4A0, 0.60f, 0x121E1A, 1.25f, 0.45f, 0x040D0E, 0x173937, 0.35f, 0xD8E8B0, 0x5E7A52, 0xC8D8C0,
     0x9AB0A0, 0x2E3E3A, 0x46584E, false}, // Horror
};
// Out of doors the sky does the lighting: a low warm sun at the ends of the day, moonlight after
// dark, and the lantern only counts once the sun is down.
const Row EXTERIOR[8] = {
    // pitch yaw  light     int   ambient   con   desat shadowDark shadowLight lamps inner     outer     charA     charB
    // charShA   charShB  windows
    {14, 40, 0xF4C6A8, 0.90f, 0x52607A, 1.00f, 0.10f, 0x2E3850, 0x5E6A84, 0.30f, 0xFFE2B0, 0xC98A5A, 0xFCE3CF, 0xE9C7B8,
     0x8C7E92, 0xA898A8, true}, // Dawn
    {18, 50, 0xFBDDB2, 1.05f, 0x5E6E7A, 1.00f, 0.05f, 0x3A4656, 0x6E7886, 0.00f, 0xFFE7B8, 0xD9A064, 0xFFEBD6, 0xF3D6BE,
     0x958597, 0xB3A2A8, false}, // Sunrise
    {55, 30, 0xFFF8EC, 1.20f, 0x6A807E, 1.00f, 0.00f, 0x40564E, 0x7A9086, 0.00f, 0xFFEFC8, 0xE2B866, 0xFFF6EA, 0xF7EFDF,
     0x9E93A6, 0xBDB3BC, false}, // Noon
    {12, -40, 0xF6A870, 1.00f, 0x5E4A5C, 1.05f, 0.00f, 0x3E2C44, 0x725468, 0.20f, 0xFFD99A, 0xD0804E, 0xFFD6B4,
     0xF0B28E, 0x8A6A7E, 0xA88494, false}, // Sunset
    {20, -30, 0x8EA4C8, 0.55f, 0x2E4258, 1.05f, 0.10f, 0x16263A, 0x34485E, 0.90f, 0xFFDB98, 0xC28A4E, 0xE6DCE6,
     0xC8C4D8, 0x6A6A86, 0x8684A0, true}, // Dusk
    {40, -20, 0x9FC0C8, 0.45f, 0x132A30, 1.10f, 0.10f, 0x061214, 0x12302F, 1.30f, 0xFFD9A0, 0xD98E52, 0xDCE6EC,
     0xB8CCD4, 0x4E5E6A, 0x6E7480, true}, // Night
    {22, -35, 0xF2A0A8, 0.70f, 0x40203A, 1.05f, 0.00f, 0x3A1630, 0x7C1F3A, 0.80f, 0xFFD0C0, 0xE07A8A, 0xFFDCD4,
     0xF4B6BA, 0x8A5A74, 0xA8708A, true}, // Romantic
    {65, 10, 0xA8C4A0, 0.50f, 0x0E1A16, 1.25f, 0.45f, 0x040D0E, 0x173937, 0.40f, 0xD8E8B0, 0x5E7A52, 0xC8D8C0, 0x9AB0A0,
     0x2E3E3A, 0x46584E, false}, // Horror
};

void Fill(Stage& s, size_t lamps, const Row (&table)[8]) {
    for (size_t t = 0; t < 8; ++t) {
        const Row& r = table[t];
        LightSettings& l = s.lighting[t];
        l.lightRotation = vec3(r.pitch, r.yaw, 0);
        l.lightColor = Hex(r.light);
        l.lightIntensity = r.intensity;
        l.ambientColor = Hex(r.ambient);
        l.contrast = r.contrast;
        l.desaturate = r.desaturate;
        l.environmentShadowA = Hex(r.shadowDark);
        l.environmentShadowB = Hex(r.shadowLight);
        // The lamps nearest the windows fade a little less, so the room never reads as one flat wash.
        l.additionalLightIntensity.clear();
        for (size_t i = 0; i < lamps; ++i) l.additionalLightIntensity.push_back(r.lamps * (i % 2 ? 0.85f : 1.0f));
        l.environmentPointLightInner = Hex(r.pointInner);
        l.environmentPointLightOuter = Hex(r.pointOuter);
        l.characterLightA = Hex(r.charLightA);
        l.characterLightB = Hex(r.charLightB);
        l.characterShadowA = Hex(r.charShadowA);
        l.characterShadowB = Hex(r.charShadowB);
        l.windowColorOff = Hex(0x173937);
        l.windowColorOn = Hex(0xF3D794);
        l.isWindowOn = r.windowsOn;
        l.isWindowRandom = t == 5 || t == 6;
        l.windowRandomSeed = float(t) * 7.0f + 3.0f;
    }
}

} // namespace

void LightInterior(Stage& s, size_t lamps) { Fill(s, lamps, INTERIOR); }
void LightExterior(Stage& s, size_t lamps) { Fill(s, lamps, EXTERIOR); }

} // namespace setforge
