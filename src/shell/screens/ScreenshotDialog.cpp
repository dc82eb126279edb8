/*
 * Shows a photo in a dialog sized to the photo's shape and lets the player save or share it. Build
 * lays out the template once per instance with provisional sizes; Show instantiates it and opens
 * it, and MenuBegin then receives the photo and fits picture, mount and sheet to it. The save and
 * share handlers work from the photo kept in myScreenshot and do nothing without one. MenuEnd
 * releases the photo and destroys the object, so each Show makes a new dialog.
 */
#include "shell/screens/ScreenshotDialog.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/Gallery.h"
#include "engine/device/ShareSheet.h"
#include "engine/io/Folders.h"
#include "engine/io/Png.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Builder.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/layout/RectTransform.h"
#include "menus/ScreenShots.h"
#include "menus/Theme.h"
#include "online/services/OnlineAnalytics.h"
#include "shell/screens/ScreenParts.h"

#include <algorithm>
#include <chrono>
#include <ctime>


namespace {

std::tm LocalNow() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

} // namespace

// ================================================================================ dialog

std::string ScreenshotDialog::FileName(const std::tm& local) {
    // Hours 0 and 12 both give 12, and 15 gives 3. With day 5, tm_mon 2, tm_year 124 and the time
    // 15:07:09 the name is "05_03_24_03_07_09.png"; tm_mon counts from zero and tm_year from 1900.
    int hour = local.tm_hour % 12;
    if (hour == 0) hour = 12;
    return fmt::format("{:02}_{:02}_{:02}_{:02}_{:02}_{:02}.png", local.tm_mday, local.tm_mon + 1, local.tm_year % 100,
                       hour, local.tm_min, local.tm_sec);
}

Vec2 ScreenshotDialog::Insets(int width, int height) {
    // A photo of 1080 by 1920 gets insets of 64 and about 113.8. Taking both off a mount of the
    // same proportions leaves a picture of those proportions too. A width of zero falls back to
    // equal insets instead of dividing by it.
    return {INSET, width > 0 ? INSET * float(height) / float(width) : INSET};
}

void ScreenshotDialog::Awake() {
    // The handlers hold a reference that they test on each click, so a click after the dialog is
    // gone does nothing. The close button is bound in Build instead.
    auto self = Self<ScreenshotDialog>();
    if (mySaveButton)
        mySaveButton->onClick.Add([self] {
            if (self) self->OnSaveButton();
        });
    if (myShareButton)
        myShareButton->onClick.Add([self] {
            if (self) self->OnShareButton();
        });
}

void ScreenshotDialog::MenuBegin(const std::any& data, OnClose onClose) {
    Menu::MenuBegin(data, std::move(onClose));
    GetObject().SetActive(true);
    // The pointer form of any_cast yields null for another type rather than throwing. The type
    // must match exactly: a shared_ptr to a const image would be refused.
    const auto* photo = std::any_cast<std::shared_ptr<gfx::Image>>(&data);
    if (!photo || !*photo || (*photo)->Empty()) {
        Log::Write(LogLevel::Error, "[ScreenshotDialog] [MenuBegin] no valid photo was given");
        // The dialog stays open without a picture here; as myScreenshot is still null, saving and
        // sharing return at once.
        return;
    }
    myScreenshot = *photo;
    myTexture = gfx::Texture::FromImage(*myScreenshot, false);
    if (myScreenshotImage) myScreenshotImage->SetTexture(myTexture);
    if (myScreenshotRectTransform) {
        Vec2 inset = Insets(myScreenshot->width, myScreenshot->height);
        myScreenshotRectTransform->SetOffsetMin({inset.x, inset.y});
        myScreenshotRectTransform->SetOffsetMax({-inset.x, -inset.y});
        // Insets in proportion to the photo make the mount the photo's own shape: it is as wide as the
        // sheet allows and as tall as the screen has room for, and the sheet closes round it.
        auto* frame = myScreenshotRectTransform->ParentRect();
        // This relies on the nesting made in Build: picture inside mount inside sheet.
        auto* sheet = frame ? frame->ParentRect() : nullptr;
        if (frame && sheet) {
            float aspect = float(myScreenshot->height) / float(std::max(1, myScreenshot->width));
            float screen = 1920;
            if (auto canvas = GetComponent<ui::Canvas>()) screen = canvas->RootSize().y;
            // Everything in the sheet's height besides the mount: padding above and below, the
            // button row and the gap over it. Build subtracts the same terms, so a change to one
            // belongs in the other.
            float chrome = 2 * PADDING + theme::BUTTON_HEIGHT + theme::GAP_LARGE;
            // The sheet is centred, so the room the close control needs above it is taken off
            // twice.
            float tallest = screen - 2 * (CLOSE_SIZE + theme::GAP) - chrome - 2 * theme::MARGIN;
            // The height limit is turned into a width through the aspect. If `tallest` were 1200
            // and the aspect 1.5, the mount could be at most 800 wide, however wide the sheet is.
            float width = std::min(theme::DIALOG_WIDTH - 2 * PADDING, tallest / aspect);
            frame->SetSizeWithCurrentAnchors(0, width);
            frame->SetSizeWithCurrentAnchors(1, width * aspect);
            // Only the sheet's height follows the photo; its width stays as Build set it.
            sheet->SetSizeWithCurrentAnchors(1, width * aspect + chrome);
        }
    }
}

void ScreenshotDialog::OnSaveButton() {
    if (!myScreenshot) return;
    auto png = io::Png::Encode(myScreenshot->width, myScreenshot->height, myScreenshot->rgba, false);
    if (!png) return;
    device::Gallery::SavePng(ALBUM, FileName(LocalNow()),
                             std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(png->data()), png->size()));
    if (auto analytics = OnlineAnalytics::Instance()) analytics->LogEvent("photobooth_save");
}

void ScreenshotDialog::OnShareButton() {
    if (!myScreenshot) return;
    // The share request takes files by path, so the picture is written to the temporary folder
    // first. If that fails, the share sheet is not opened.
    std::string path = io::Folders::Profile() + "/Cache/Temp/" + FileName(LocalNow());
    if (!CaptureScreenshot::WritePng(*myScreenshot, path)) {
        Log::Error("ScreenshotDialog", "OnShareButton", "the picture could not be written to {}", path);
        return;
    }
    device::ShareRequest request;
    request.files = {path};
    device::ShareSheet::Share(
        std::move(request), [self = Self<ScreenshotDialog>()](device::ShareOutcome outcome, const std::string& target) {
            if (self) self->OnShareResult(outcome, target);
        });
}

void ScreenshotDialog::OnShareResult(device::ShareOutcome outcome, const std::string& target) {
    auto analytics = OnlineAnalytics::Instance();
    if (!analytics) return;
    AnalyticsParameters parameters{{"result", AnalyticsValue(std::string(device::ShareSheet::OutcomeName(outcome)))},
                                   {"target", AnalyticsValue(target)}};
    analytics->LogEvent(OnlineAnalytics::Events::PhotoboothShare, &parameters);
}

void ScreenshotDialog::MenuEnd() {
    Menu::MenuEnd();
    myScreenshot.reset();
    myTexture.reset();
    // Unlike a settings page, which is only hidden, this instance is not opened a second time.
    Object::Destroy(ObjectRef());
}

Ref<ScreenshotDialog> ScreenshotDialog::Show(std::shared_ptr<gfx::Image> photo, eOpenContext context, OnClose onClose) {
    auto manager = MenuManager::Instance();
    Ref<Object> made = Templates::Instantiate("ScreenshotDialog", manager ? manager->ObjectRef() : Ref<Object>());
    Ref<ScreenshotDialog> dialog = made ? made->GetComponent<ScreenshotDialog>() : Ref<ScreenshotDialog>();
    // The photo travels as the shared_ptr<gfx::Image> that MenuBegin casts back to. If the
    // template could not be made, nothing is opened and the result is an empty reference.
    if (dialog) dialog->Open(context, std::move(photo), std::move(onClose));
    return dialog;
}

void ScreenshotDialog::Build(Object& root) {
    using namespace theme;
    root.SetLayer(layers::UI);
    root.AddComponent<ui::Canvas>()->SetSortingOrder(1000);
    root.AddComponent<ui::CanvasScaler>()->Apply();
    auto dialog = root.AddComponent<ScreenshotDialog>();
    ui::Builder r(root.SelfRef(), Look());
    r.Scrim();
    // The height of 1500 is provisional; MenuBegin replaces it as soon as a photo is known.
    ui::Builder sheet = r.Box(SheetBox(), "Sheet").Anchor("MiddleCenter").Size(DIALOG_WIDTH, 1500);
    // The photo lies on a linen mount whose margins are its insets; the sheet is sized to the mount
    // and the buttons in the opening, so no band is left between them.
    ui::BoxStyle mount = Fill(LINEN, RADIUS_CARD);
    mount.edgeWidth = HAIRLINE_WIDTH;
    mount.edgeColor = SEAM;
    ui::Builder frame = sheet.Box(mount, "Photo").Anchor("UpperCenter").Position(0, -PADDING);
    frame.Size(DIALOG_WIDTH - 2 * PADDING, 1500 - 2 * PADDING - BUTTON_HEIGHT - GAP_LARGE);
    ui::Builder photo = frame.Node("Picture").Stretch(INSET, INSET, INSET, INSET);
    auto raw = photo.Get().AddComponent<ui::RawImage>();
    raw->SetCornerRadius(RADIUS_CELL);
    // The close control stands on the scrim above the sheet's corner, clear of the photo.
    ui::Builder close = screens::IconButton(sheet, "close", "Close", CLOSE_SIZE, VELLUM);
    // Raised by its own size and a gap, the control sits wholly above the sheet; MenuBegin
    // reserves exactly this much.
    close.Anchor("UpperRight").Position(0, CLOSE_SIZE + GAP);
    close.Component<ui::Button>()->onClick.Bind(Ref<Menu>(dialog), &Menu::Close);
    ui::Builder row = sheet.Node("Buttons")
                          .Anchor("LowerCenter")
                          .Position(0, PADDING)
                          .Size(DIALOG_WIDTH - 2 * PADDING, BUTTON_HEIGHT);
    row.Row(GAP_MEDIUM, ui::Anchor::MiddleCenter).ControlChildren(false, false);
    float half = (DIALOG_WIDTH - 2 * PADDING - GAP_MEDIUM) / 2;
    ui::Builder save = row.Button(QuietButton(true), "").Name("OnSaveButton").Size(half, BUTTON_HEIGHT);
    screens::Label(save, ButtonLabel(INK), "SavePhoto").Stretch();
    ui::Builder share = row.Button(PrimaryButton(), "").Name("OnShareButton").Size(half, BUTTON_HEIGHT);
    screens::Label(share, ButtonLabel(INK), "SharePhoto").Stretch();
    dialog->myScreenshotRectTransform = photo.Component<ui::RectTransform>();
    dialog->myScreenshotImage = raw;
    dialog->myCloseButton = close.Component<ui::Button>();
    dialog->mySaveButton = save.Component<ui::Button>();
    dialog->myShareButton = share.Component<ui::Button>();
    // Done last so that every child created above is moved to the interface layer as well.
    root.SetLayerRecursively(layers::UI);
}
