#pragma once
// The components that move the scene's main camera from a node: the generic one holds a shot and
// re-applies it each frame with a field of view over the node's time; the story cuts put the camera
// on a perspective or orthographic shot when the node begins; the story move carries it along a curve
// through stored points over the node's time.

#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "storygraph/flow/NodeComponent.h"

#include <optional>
#include <vector>

namespace gfx {
class Camera;
}
class WaitForTimeNodeComponent;

class CameraNodeComponent : public Flow::DefaultComponents {
public:
    static constexpr float DEFAULT_FOV = 50;

    /// Shake added on top of the shot; it dies away by itself.
    Vec3 camPosOffset{0};
    Quat camRotOffset{1, 0, 0, 0};
    Vec3 camPos{0};
    Quat camRot{0, 0, 0, 0};
    Ref<Object> myCamObj;
    Ref<gfx::Camera> myCamera;
    float myFOV = DEFAULT_FOV;
    float myNearClip = 0.01f;
    Ref<WaitForTimeNodeComponent> myTimeComp;
    /// Field of view over the node's normalised time; none keeps myFOV.
    std::optional<Curve> myFOVCurve = Curve::Linear(0, DEFAULT_FOV, 1, DEFAULT_FOV);

    static void Describe(Type<CameraNodeComponent>& type);
    void Awake() override { componentName = "Camera"; }

    void BeginComponent(Flow::Graph& graph) override;
    void UpdateComponent() override { UpdateInterpolation(); }

    /// Takes the main camera's object and the camera on it when none is set.
    void CheckCamera();
    /// The first active camera below the camera object.
    Ref<gfx::Camera> GetCamera() const;
    Vec3 GetCameraPos() const { return camPos; }
    Quat GetCameraRot() const { return camRot; }
    virtual void SetCameraPos(Vec3 position, Quat rotation);
    void SetPosToCamera();
    /// Authors snap the editor's view onto a shot; the game has no such view.
    virtual void SnapTo() {}
    /// Authors take the editor's view as the shot; the game has no such view.
    virtual void SetPosToScene(bool force) {}
    /// The view that authors look through: none while the game plays, else the main camera.
    static Ref<gfx::Camera> GetSceneCamera();
    /// The lens for the node's present time, while the component has focus.
    void SetCameraProperties();
    void AddNoise(Vec3 position, Quat rotation);
    void ClearNoise();
    /// Re-applies the shot (and the field of view from the curve) while the node's timer runs.
    virtual void UpdateInterpolation();

protected:
    /// The shot plus its shake, on the camera object.
    void PlaceCamera();
};

/// A cut to a perspective shot, held until another component moves the camera.
class SubplotCameraNodeComponent : public CameraNodeComponent {
public:
    void OnPreLoad() override;
    void BeginComponent(Flow::Graph& graph) override;
};

/// A cut to an orthographic shot whose size is myFOV.
class SubplotCameraOrthoNodeComponent : public CameraNodeComponent {
public:
    void Awake() override { componentName = "Camera Ortho"; }
    void OnPreLoad() override;
    void BeginComponent(Flow::Graph& graph) override;
};

/// A camera move along a Bézier curve through its points over the node's time.
class SubplotCameraInterpNodeComponent : public CameraNodeComponent {
public:
    struct Point {
        Vec3 pos{0};
        Quat rot{0, 0, 0, 0};
        bool edit = false;
        static void Describe(Type<Point>& type);
    };

    std::vector<Point> myPoints;
    float myCurrentTime = 0;
    // Authoring: how many points and how far from its subject a preset move takes.
    int myPointCount = 3;
    float myRadius = 2;

    static void Describe(Type<SubplotCameraInterpNodeComponent>& type);
    void Awake() override { componentName = "Camera Interp"; }
    void BeginComponent(Flow::Graph& graph) override;
    void UpdateComponent() override;
    void UpdateInterpolation() override;
    /// Also appends the pose as a new point.
    void SetCameraPos(Vec3 position, Quat rotation) override;
    /// The curve's pose at t in 0..1 (de Casteljau over the points).
    Point Evaluate(float t) const;

    /// Puts the node's time on a point (index over the last index) and the camera where the curve is then.
    void SetTime(int index);
    /// An arc of 2k + 1 points (k = half of `points`, halves to even) 10 degrees apart, all looking at
    /// the subject `radius` in front of the authors' view and each `radius` away from it.
    void PresetCurve(int points, float radius);
    float CamToObj() const { return myRadius; }
};
