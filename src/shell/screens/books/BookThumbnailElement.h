#pragma once
// The cover tile of one book, in the library rows and the search pages: the cover art with the
// title laid over it as the book's record describes, a tidied caption below, and a tap that opens
// the book page.

#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>

class Book;
namespace ui {
class Button;
class Image;
class Text;
} // namespace ui

class BookThumbnailElement : public Component {
public:
    /// The cover's size on the tile, and the size that a book's title size and position are authored for.
    static constexpr float COVER_DIM_W = 322, COVER_DIM_H = 540;
    static constexpr float COVER_DIM_REF_W = 280, COVER_DIM_REF_H = 470;
    /// A tile is the cover and its caption.
    static constexpr float CAPTION_HEIGHT = 64;
    static constexpr float TILE_HEIGHT = COVER_DIM_H + CAPTION_HEIGHT + 12;

    Ref<ui::Image> myCoverImage;
    /// Drawn under the art until the cover arrives: a sky in the book's own colours.
    Ref<ui::Image> myCoverBackdrop;
    Ref<ui::Text> myCoverText;
    Ref<ui::Text> myTitleText;
    Ref<ui::Button> myButton;

    void Init(std::shared_ptr<Book> book);
    /// Sizes the tile to a cover of this width (its height keeps the cover's shape); a tall screen
    /// gives the library larger covers.
    void SetCoverWidth(float width);
    float CoverWidth() const { return myCoverWidth; }
    float CoverHeight() const { return myCoverWidth * COVER_DIM_H / COVER_DIM_W; }
    /// The height of a tile whose cover is this wide.
    static float TileHeight(float coverWidth) { return coverWidth * COVER_DIM_H / COVER_DIM_W + CAPTION_HEIGHT + 12; }
    void OnCoverArtReady(const std::string& bookId);
    void OnButton();
    const std::shared_ptr<Book>& GetBook() const { return myBook; }

    static std::string TitleCapitalize(std::string text);
    /// Every run of white space, line feeds included, as one space.
    static std::string OneLine(const std::string& text);
    /// ⌊540 ÷ 470 × size⌋.
    static int CoverFontSize(int authoredSize);
    /// The sky of a cover that has not arrived (bottom, top): a pair of the theme's colours picked by the book's id.
    static std::pair<Color, Color> CoverSky(const std::string& id);
    /// Whether a book's font names one of the fonts the game ships.
    static bool IsShippedFont(const std::string& name);

    /// Builds a tile under `parent`; registered as the template "UI/BookThumbnail".
    /// Lays a book's title over a cover of the given size the way its record describes: font, size,
    /// colour, shadow, outline, alignment and position (sizes scale from the authored cover).
    static void StyleCoverText(ui::Text& text, const Book& book, float coverWidth, float coverHeight);

    static void Build(Object& root);

private:
    std::shared_ptr<Book> myBook;
    bool myButtonBound = false;
    float myCoverWidth = COVER_DIM_W;
};
