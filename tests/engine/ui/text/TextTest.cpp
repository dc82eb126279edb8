#include "engine/ui/UiFixture.h"

#include "engine/ui/text/GlyphAtlas.h"
#include "engine/ui/text/RichText.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/text/TextLayout.h"
#include "engine/ui/text/Utf8.h"

#include <fmt/format.h>

using namespace ui;

namespace {
TextSettings Body(float size = 36) {
    TextSettings s;
    s.font = "Inter";
    s.size = size;
    return s;
}
std::vector<float> PenX(const TextLayoutResult& r) {
    std::vector<float> x;
    x.reserve(r.glyphs.size());
    for (const auto& g : r.glyphs) x.push_back(g.position.x);
    return x;
}
} // namespace

TEST_F(UiTest, RichTextTags) {
    RichText r = RichText::Parse("a<color=#FF000080>b<b>c</b></color><size=50%>d</size><u>e</u>"
                                 "<color=#00FF00></color><unknown>f");
    EXPECT_EQ(r.text, U"abcde<unknown>f");
    const CharStyle& b = r.styles[r.style[1]];
    ASSERT_TRUE(b.color.has_value());
    EXPECT_NEAR(b.color->a, 128 / 255.f, 1e-4);
    EXPECT_FALSE(b.bold);
    EXPECT_TRUE(r.styles[r.style[2]].bold);
    EXPECT_TRUE(r.styles[r.style[2]].color.has_value()); // nested inside the colour
    EXPECT_FALSE(r.styles[r.style[3]].color.has_value());
    EXPECT_FLOAT_EQ(r.styles[r.style[3]].sizeScale, 0.5f);
    EXPECT_TRUE(r.styles[r.style[4]].underline);
    EXPECT_EQ(RichText::StripTags("<i>Dress</i> the <color=#F3D794>part</color>"), "Dress the part");
    EXPECT_EQ(RichText::Parse("<noparse><b></noparse>").text, U"<b>");

    // Endless distinct tags stay bounded: every character still names a style that exists.
    std::string hostile;
    for (int i = 0; i < 70000; ++i) hostile += fmt::format("<size={}>x", i % 9000 + 1);
    RichText h = RichText::Parse(hostile);
    ASSERT_EQ(h.text.size(), 70000u);
    EXPECT_LE(h.styles.size(), 4096u);
    for (uint16_t idx : h.style) ASSERT_LT(idx, h.styles.size());
}

TEST_F(UiTest, Utf8ByCharacter) {
    // Invalid bytes count once each and decode to U+FFFD.
    std::string bad = "a\xC3"
                      "b\xFF\xE2\x82";
    EXPECT_EQ(utf8::Decode(bad), (std::u32string{U'a', 0xFFFD, U'b', 0xFFFD, 0xFFFD}));
    EXPECT_EQ(utf8::Length("Größe ✦"), 7u);
    EXPECT_EQ(utf8::Substring("Größe ✦ Gilt", 2, 4), "öße ");
    EXPECT_EQ(utf8::ToUpper("élan grün ǆ"), "ÉLAN GRÜN Ǆ");
    EXPECT_EQ(utf8::ToUpperRich("<color=#ab12cd>rowan</color> é < b <x>"), "<color=#ab12cd>ROWAN</color> É < B <X>");
    // The replacement character reaches the layout as a glyph, not as nothing.
    auto r = TextLayout::Build(bad, Body(), {1000, 200});
    EXPECT_EQ(r.charCount, 5u);
    EXPECT_EQ(r.glyphs.size(), 5u);
}

TEST_F(UiTest, ShapesMixedRichTextAndTransparentColourKeepsLayout) {
    auto plain = TextLayout::Build("Take his hand", Body(), {2000, 200});
    auto hidden = TextLayout::Build("Take <color=#FFFFFF00>his</color> hand", Body(), {2000, 200});
    ASSERT_EQ(plain.glyphs.size(), hidden.glyphs.size());
    EXPECT_EQ(PenX(plain), PenX(hidden));
    EXPECT_EQ(hidden.glyphs[5].color.a, 0.f);

    // Kerning and faces: bold takes the real bold face and is wider; italic takes the italic face.
    auto bold = TextLayout::Build("<b>Take his hand</b>", Body(), {2000, 200});
    EXPECT_GT(bold.extent.x, plain.extent.x);
    EXPECT_EQ(bold.glyphs[0].font.font->Name(), "Inter-Bold");
    EXPECT_FALSE(bold.glyphs[0].font.fakeBold);
    auto italic = TextLayout::Build("<i>anyone</i> but",
                                    [] {
                                        TextSettings s = Body(58);
                                        s.font = "EBGaramond";
                                        return s;
                                    }(),
                                    {2000, 200});
    EXPECT_EQ(italic.glyphs[0].font.font->Name(), "EBGaramond-Italic");
    EXPECT_EQ(italic.glyphs.back().font.font->Name(), "EBGaramond");
    // A size tag changes the line's height, the character count ignores tags.
    auto big = TextLayout::Build("a<size=72>B</size>c", Body(), {2000, 400});
    EXPECT_EQ(big.charCount, 3u);
    EXPECT_FLOAT_EQ(big.glyphs[1].size, 72.f);
    EXPECT_GT(big.extent.y, plain.extent.y * 1.5f);
}

TEST_F(UiTest, WrapsByWidthAndCountsLines) {
    const std::string text = "He is holding out his hand, and the whole room has turned to look. What do I do?";
    auto one = TextLayout::Build(text, Body(), {5000, 500});
    EXPECT_EQ(one.lines.size(), 1u);
    auto wrapped = TextLayout::Build(text, Body(), {500, 500});
    EXPECT_GE(wrapped.lines.size(), 3u);
    for (const auto& line : wrapped.lines) EXPECT_LE(line.width, 500.f);
    // Lines break between words: every line but the first starts after a space.
    std::u32string chars = utf8::Decode(text);
    for (size_t i = 1; i < wrapped.lines.size(); ++i) EXPECT_EQ(chars[wrapped.lines[i].firstChar - 1], U' ');
    // Each line lies below the one before.
    for (size_t i = 1; i < wrapped.lines.size(); ++i)
        EXPECT_LT(wrapped.lines[i].baseline, wrapped.lines[i - 1].baseline);
    // Explicit breaks, and a word too long for the line breaks inside itself.
    EXPECT_EQ(TextLayout::Build("a\nb<br>c", Body(), {500, 500}).lines.size(), 3u);
    EXPECT_GE(TextLayout::Build("Cartographerrrrrrrrrrrrrr", Body(), {120, 500}).lines.size(), 2u);

    // The component reports the line count of its last layout, and a centred line is centred.
    auto o = Object::Create("Label", myCanvas);
    auto t = o->AddComponent<Text>();
    t->Rect().SetSize({500, 400});
    t->SetText(text);
    EXPECT_EQ(t->LineCount(), int(wrapped.lines.size()));
    t->SetAlignment(Anchor::MiddleCenter);
    const auto& lay = t->Layout();
    EXPECT_NEAR(lay.lines[0].left * 2 + lay.lines[0].width, 500.f, 0.01f);
}

TEST_F(UiTest, UnchangedTextIsNotShapedAgain) {
    auto o = Object::Create("Label", myCanvas);
    auto t = o->AddComponent<Text>();
    t->Rect().SetSize({400, 100});
    t->SetText("Chapter 4 of 12");
    (void)t->LineCount();
    uint64_t shaped = TextLayout::ShapeCount();
    t->SetText("Chapter 4 of 12");
    t->SetColor(Color::Hex(0xF3D794));
    t->SetMaxVisibleCharacters(3);
    EXPECT_EQ(t->LineCount(), 1);
    EXPECT_EQ(TextLayout::ShapeCount(), shaped);
    t->SetText("Chapter 5 of 12");
    EXPECT_EQ(t->LineCount(), 1);
    EXPECT_GT(TextLayout::ShapeCount(), shaped);

    // The typewriter reveal draws the first characters where the full text puts them.
    DrawList all, some;
    t->SetMaxVisibleCharacters(-1);
    t->Populate(all, {});
    t->SetMaxVisibleCharacters(9); // "Chapter 5": seven letters, a space and a digit
    t->Populate(some, {});
    EXPECT_EQ(all.Vertices().size(), 12u * 4);
    ASSERT_EQ(some.Vertices().size(), 8u * 4);
    for (size_t i = 0; i < some.Vertices().size(); ++i)
        EXPECT_EQ(some.Vertices()[i].position, all.Vertices()[i].position);
}

TEST_F(UiTest, BestFitShrinksAndIconsResolveByName) {
    TextSettings s = Body(80);
    s.bestFit = true;
    s.minSize = 20;
    auto r = TextLayout::Build("Reveal the emerald gown", s, {300, 100});
    EXPECT_LT(r.usedSize, 80.f);
    EXPECT_GE(r.usedSize, 20.f);
    EXPECT_TRUE(r.fits);

    std::string ticket = Fonts::Icon("ticket");
    ASSERT_FALSE(ticket.empty());
    EXPECT_TRUE(Fonts::Icon("no-such-icon").empty());
    auto icon = TextLayout::Build(ticket + " 1,240", Body(), {1000, 100});
    EXPECT_EQ(icon.glyphs[0].font.font->Name(), "MaterialDesignIcons");
    EXPECT_NE(icon.glyphs[0].glyph, 0u);
}

TEST_F(UiTest, ScalingAnimationReusesTheRestingGlyphs) {
    auto t = Object::Create("Amount", myCanvas)->AddComponent<Text>();
    t->Rect().SetSize({400, 100});
    t->SetText("x15 rewards");
    DrawList list;
    t->Populate(list, {});
    size_t glyphs = GlyphAtlas::GlyphCount();
    Rect rest = Extent(list);
    for (float k : {1.2f, 1.13f, 1.07f, 1.01f}) {
        t->GetObject().SetLocalScale(Vec3(k));
        list.Clear();
        t->Populate(list, {});
        EXPECT_EQ(GlyphAtlas::GlyphCount(), glyphs) << k;
    }
    // Stretched quads still grow with the scale.
    t->GetObject().SetLocalScale(Vec3(1.2f));
    list.Clear();
    t->Populate(list, {});
    EXPECT_GT(Extent(list).width, rest.width * 1.15f);
}
