#pragma once
// The camera rig that shows the player's character close up while it is dressed or edited: a finger
// drag spins the character (it coasts and slows after release), each customization category has its
// own height, zoom and vertical lens offset, which follow the resizable panel and the safe area, and
// the whole rig can move to a new place at once or over 0.3 s.

#include "character/human/HumanAsset.h"
#include "customization/ECustomizationCategory.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"

#include <array>
#include <memory>
#include <vector>

class FloatAsset;
class UIPointerListener;
namespace gfx {
class Camera;
}

class HumanPreviewCamera : public Component {
public:
    struct CameraCategorySettings {
        ECustomizationCategory category = ECustomizationCategory::None;
        float cameraHeight = 0;
        Vec2 zoomRange{0}; // depth at panel size 0 and at 0.55
        Vec2 offsetRange{0};
    };
    static constexpr float SPIN_SCALAR = 6000;
    static constexpr float SPIN_DRAG = 10;
    static constexpr float MOVE_TIME = 0.3f;
    static constexpr float PANEL_LIMIT = 0.55f;
    static constexpr float REFERENCE_WIDTH = 1080, REFERENCE_HEIGHT = 1920;
    /// How much of a taller band the framed figure grows into, as a power of the band's growth.
    static constexpr float FIT_SHARE = 0.5f;

    Ref<UIPointerListener> myPreviewEventListener;
    std::shared_ptr<FloatAsset> myResizeValue;
    std::shared_ptr<FloatAsset> mySafeAreaTopOffset;
    Ref<gfx::Camera> myCamera;
    Ref<Object> myCameraTransform;
    std::vector<CameraCategorySettings> myCameraData;
    float myHorizontalLensShift = 0;
    Ref<Object> myCameraRigRoot;
    Ref<Object> myCameraZoomRig;
    ECustomizationCategory myCategory = ECustomizationCategory::Owned;
    CameraCategorySettings settings;
    std::shared_ptr<HumanAsset> myHuman;
    /// The categories are framed for the 1080 x 1920 canvas; on a screen of another shape the figure
    /// keeps to the band between the HUD and the sheet, whose edges this holds (canvas units from the
    /// top and from the bottom). Zero leaves the framing as authored.
    Vec2 myFrameBand{0};

    static void Describe(Type<HumanPreviewCamera>& type);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void MoveRig(Vec3 position, Quat rotation, bool animate);
    void FocusCamera(ECustomizationCategory category, bool animate);
    void StartMoveRigCor(bool start, Vec3 position, Quat rotation);
    void OnPreviewPointerDown();
    void OnPreviewPointerUp();
    void OnHumanChanged(const Ref<Human>& human);

    /// The depth and lens shift on a canvas `canvasHeight` tall (1080 wide) for what `depth` and
    /// `shift` frame on the 1920-tall reference: the figure keeps to the band's centre and grows into
    /// FIT_SHARE of its extra height. Answers (depth, shift).
    static Vec2 FitToCanvas(float depth, float shift, Vec2 band, float canvasHeight);

    float SpinVelocity() const { return mySpinVelocity; }
    bool IsMovingRig() const { return myIsInMoveRigCor; }

private:
    Routine MoveRigCor(Vec3 position, Quat rotation);

    Ref<Object> myHumanTransform;
    bool myIsTouching = false;
    Vec2 MySingleTouchPositionLastFrame{0};
    std::array<Vec2, 2> myDualTouchPositionsLastFrame{};
    float mySpinVelocity = 0;
    bool myIsInMoveRigCor = false;
    RoutineHandle myMoveRigCor;
    int myHumanListener = -1;
};
