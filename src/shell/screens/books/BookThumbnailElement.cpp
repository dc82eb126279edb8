/*
 * Fills and lays out the tile of one book, and opens the book page on a tap. Build makes the
 * tile's objects once and stores the references that the other methods work through, and Init then
 * gives the tile a book. The cover art arrives through a callback, and until then the backdrop's
 * gradient and the title stand in for it. SetCoverWidth and Init both pass through StyleCoverText,
 * so the title keeps its proportions whichever of the two runs last.
 */
#include "shell/screens/books/BookThumbnailElement.h"

#include "books/Book.h"
#include "engine/ui/Builder.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "foundation/utils/Utils.h"
#include "menus/Menu.h"
#include "menus/Theme.h"
#include "shell/app/GameManager.h"
#include "shell/screens/ScreenParts.h"

#include <array>
#include <cctype>
#include <cmath>
#include <functional>

namespace {

// Names are compared exactly, capitals included, so "inter" or an empty name does not match and
// the text keeps the font it has.
constexpr std::array<std::string_view, 6> SHIPPED_FONTS = {"Inter",      "Inter-Medium", "Inter-SemiBold",
                                                           "Inter-Bold", "EBGaramond",   "EBGaramond-Italic"};

} // namespace

// The hash of the id modulo the five pairs picks the sky, so a book keeps the same one on every
// tile while the game runs. Different books may share a pair.
std::pair<Color, Color> BookThumbnailElement::CoverSky(const std::string& id) {
    static const std::array<std::pair<Color, Color>, 5> skies = {{{theme::MOSS, theme::NIGHT},
                                                                  {theme::ROMANTIC_BOTTOM, theme::ROMANTIC_TOP},
                                                                  {theme::TIER_3, theme::NIGHT},
                                                                  {theme::EDGE, theme::PINE},
                                                                  {theme::GILT_BOTTOM, theme::ROWAN}}};
    return skies[std::hash<std::string>{}(id) % skies.size()];
}

// Works byte by byte: a letter is raised at the start or after white space, and lowered elsewhere.
// "THE OLD-WORLD inn" becomes "The Old-world Inn", since a hyphen does not start a word.
std::string BookThumbnailElement::TitleCapitalize(std::string text) {
    if (text.empty()) return text;
    bool start = true;
    for (char& c : text) {
        auto u = static_cast<unsigned char>(c);
        c = char(start ? std::toupper(u) : std::tolower(u));
        start = std::isspace(u) != 0;
    }
    return text;
}

// A run is written as one space when the next visible character comes, or after the loop if the
// text ends in white space. Nothing is trimmed: " a\n\nb " keeps one space at each end and becomes
// " a b ".
std::string BookThumbnailElement::OneLine(const std::string& text) {
    std::string out;
    bool space = false;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            space = true;
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += c;
    }
    if (space) out += ' ';
    return out;
}

// A size of 40 gives 540 / 470 × 40 = 45.96, rounded down to 45.
int BookThumbnailElement::CoverFontSize(int authoredSize) {
    return int(std::floor(double(COVER_DIM_H) / double(COVER_DIM_REF_H) * double(authoredSize)));
}

bool BookThumbnailElement::IsShippedFont(const std::string& name) {
    for (auto shipped : SHIPPED_FONTS)
        if (name == shipped) return true;
    return false;
}

// May run again on the same tile with another book. A null book is stored too, but the tile's
// looks stay as they were.
void BookThumbnailElement::Init(std::shared_ptr<Book> book) {
    myBook = std::move(book);
    if (!myBook) return;
    // The click handler is added once per tile; a second one would open the book page twice for a
    // tap. OnButton reads myBook at the time of the tap, so the one handler also serves later
    // books.
    if (myButton && !myButtonBound) {
        myButtonBound = true;
        myButton->onClick.Add([self = Self<BookThumbnailElement>()] {
            if (self) self->OnButton();
        });
    }
    if (myButton) myButton->GetObject().SetName(myBook->id);
    std::string caption = OneLine(myBook->title);
    if (myCoverText) {
        myCoverText->SetText(myBook->title);
        StyleCoverText(*myCoverText, *myBook, CoverWidth(), CoverHeight());
    }
    if (myCoverBackdrop) {
        auto [bottom, top] = CoverSky(myBook->id);
        myCoverBackdrop->SetGradient(ui::Image::GradientDir::Vertical, bottom, top);
    }
    // The art may come when the tile is gone or already shows another book. The check of self
    // covers the first case, the id check in OnCoverArtReady the second.
    myBook->LoadCoverArt([self = Self<BookThumbnailElement>()](const std::string& id) {
        if (self) self->OnCoverArtReady(id);
    });
    // The caption is one line in tidied capitals, while the cover text above keeps the title's own
    // line feeds and letters.
    if (myTitleText) myTitleText->SetText(TitleCapitalize(caption));
}

void BookThumbnailElement::SetCoverWidth(float width) {
    if (width <= 0 || width == myCoverWidth) return;
    myCoverWidth = width;
    // All insets grow with the cover: at a width of 483 the scale is 1.5, the height 810, and the
    // title's box 417 by 690. The caption alone keeps its fixed height.
    const float height = CoverHeight(), scale = width / COVER_DIM_W;
    ui::Builder(ObjectRef(), theme::Look()).Size(width, TileHeight(width));
    if (myButton) ui::Builder(myButton->ObjectRef(), theme::Look()).Size(width, height);
    if (myCoverText) {
        ui::Builder(myCoverText->ObjectRef(), theme::Look()).Size(width - 44 * scale, height - 80 * scale);
        // The default position is set before StyleCoverText, which replaces it when the book's
        // record has a position of its own. The other order would lose the record's position.
        myCoverText->GetObject().GetComponent<ui::RectTransform>()->SetAnchoredPosition({0, -40 * scale});
        if (myBook) StyleCoverText(*myCoverText, *myBook, width, height);
    }
    if (myTitleText) ui::Builder(myTitleText->ObjectRef(), theme::Look()).Size(width, CAPTION_HEIGHT);
}

void BookThumbnailElement::StyleCoverText(ui::Text& text, const Book& book, float coverWidth, float coverHeight) {
    // A book's record may only pick among the fonts the game ships; any other name keeps the tile's.
    if (IsShippedFont(book.font)) text.SetFont(book.font);
    // The size is rounded down twice, first for the base cover and then for the actual one: an
    // authored 40 gives 45, and on a cover 810 high 67.5, so 67. A size of zero or less leaves the
    // text's size alone.
    float size = float(CoverFontSize(book.font_size)) * coverHeight / COVER_DIM_H;
    if (size > 0) text.SetFontSize(std::floor(size));
    if (book.line_height > 0) text.SetLineSpacing(book.line_height);
    text.SetColor(Utils::ToColor(book.title_color_RGBa));
    ui::Text::Effect shadow = text.Shadow();
    shadow.enabled = book.title_has_shadow;
    text.SetShadow(shadow);
    ui::Text::Effect outline = text.Outline();
    outline.enabled = book.title_has_outline;
    text.SetOutline(outline);
    std::string align = book.horiz_align.empty() ? "Center" : book.horiz_align;
    // An alignment that makes no known anchor name leaves the text's alignment unchanged; an empty
    // one counts as "Center".
    if (auto anchor = ui::AnchorByName("Upper" + align)) text.SetAlignment(*anchor);
    // Both coordinates are needed, as fractions of the cover, with the vertical one counted
    // downwards: 0.1 and 0.2 on a 322 by 540 cover give (32.2, -108).
    if (book.horiz_pos && book.vert_pos)
        text.GetObject().GetComponent<ui::RectTransform>()->SetAnchoredPosition(
            {*book.horiz_pos * coverWidth, -*book.vert_pos * coverHeight});
}

void BookThumbnailElement::OnCoverArtReady(const std::string& bookId) {
    if (!myBook || myBook->id != bookId || !myCoverImage) return;
    ui::SpritePtr art = myBook->GetCoverArt();
    myCoverImage->SetSprite(art);
    // Without art the image stays hidden, so the backdrop shows instead of an empty picture.
    myCoverImage->GetObject().SetActive(bool(art));
}

void BookThumbnailElement::OnButton() {
    if (auto manager = Menu::MenuManager::Instance()) manager->Open("BookSummaryMenu", GameManager::Context(), myBook);
}

void BookThumbnailElement::Build(Object& root) {
    using namespace theme;
    auto tile = root.AddComponent<BookThumbnailElement>();
    ui::Builder r(root.SelfRef(), Look());
    // The height is 540 for the cover, 64 for the caption and 12 for the gap. The gap comes from
    // anchoring the button at the top and the caption at the bottom.
    r.Size(COVER_DIM_W, TILE_HEIGHT).Prefer(COVER_DIM_W, TILE_HEIGHT);
    ui::Builder button =
        r.Button(QuietButton(false), "").Name("OnButton").Anchor("UpperCenter").Size(COVER_DIM_W, COVER_DIM_H);
    button.Component<ui::Image>()->SetColor(Color(0, 0, 0, 0));
    ui::BoxStyle cover = Vertical(PINE, NIGHT, RADIUS_COVER);
    cover.shadow = ShadowCover();
    ui::Builder backdrop = button.Box(cover, "Cover").Stretch();
    ui::Builder art = backdrop.Image(nullptr, "Art").Stretch();
    art.Component<ui::Image>()->SetPreserveAspect(false);
    art.Component<ui::Image>()->SetCornerRadius(RADIUS_COVER);
    // Inactive until OnCoverArtReady has a picture to show.
    art.Active(false);
    ui::Builder spine = backdrop.Box(Fill(Color(0, 0, 0, 0.18f), RADIUS_SPINE), "Spine");
    screens::Band(spine, "StretchLeft", 10).Position(8, 0);
    ui::TextStyle title = Cover(VELLUM);
    ui::Builder coverText = backdrop.Text(title, "")
                                .Name("CoverText")
                                .Anchor("UpperCenter")
                                .Position(0, -40)
                                .Size(COVER_DIM_W - 44, COVER_DIM_H - 80);
    ui::TextStyle caption = Caption(MIST);
    caption.alignment = ui::Anchor::UpperLeft;
    caption.wrap = true;
    ui::Builder captionText =
        r.Text(caption, "").Name("Caption").Anchor("LowerLeft").Position(0, 0).Size(COVER_DIM_W, CAPTION_HEIGHT);
    captionText.Component<ui::Text>()->SetTruncate(true);
    tile->myButton = button.Component<ui::Button>();
    tile->myCoverBackdrop = backdrop.Component<ui::Image>();
    tile->myCoverImage = art.Component<ui::Image>();
    tile->myCoverText = coverText.Component<ui::Text>();
    tile->myTitleText = captionText.Component<ui::Text>();
}
