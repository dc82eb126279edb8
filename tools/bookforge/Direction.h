#pragma once
// Directs a scene as the forge writes it: where the cast stands and whom each one faces, what each one
// plays on every beat, and where the camera is. Left to itself it opens a scene on a wide shot that
// moves in, gives each line a close or medium shot of its speaker taken from the listener's side,
// puts narration on a wide shot, cuts now and then to a listener's reaction and shows the player's
// face on a choice. The script's direction statements override it: explicit shots and camera moves,
// acting, paired clips, props, moving between marks, light, music and sound.
//
// Shots are computed from the set's marks and the eye height of each character's body, so that a
// face sits in the upper third of a tall screen, clear of the text bubble at the foot, at any phone
// shape from 9:16 to 9:19.5.

#include "Script.h"
#include "SetMarks.h"

#include "engine/core/Math.h"
#include "engine/io/Json.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bookforge {

/// A character of the scene: the mark it starts on and how high its eyes are.
struct Performer {
    std::string id;
    SetMark mark;
    float eyes = 1.66f;
};

/// The eyes' height above the feet for a body of <dataFolder>/characters; a typical height when the
/// body cannot be read.
float EyeHeight(const std::string& dataFolder, const std::string& body);

/// What a node of the scene shows.
struct Beat {
    /// A Show lays a picture over the middle of the screen (a widget): its shot keeps faces above it.
    enum class Kind { Line, Narration, Choice, Action, Step, Show };
    Kind kind = Kind::Step;
    const Statement* statement = nullptr; // the line or action; none for a choice or a step
};

/// A camera placement: world position, rotation (looking along its +Z) and vertical field of view.
struct CameraPose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    float fov = 50;
};

class Director {
public:
    /// `marks` are all the set's marks, by name, for the cast to move between.
    Director(std::string dataFolder, std::vector<Performer> cast, std::vector<SetMark> marks);

    /// The set's furniture and walls, which the camera keeps out of and does not look through.
    /// Every shot looks into the set, which is open towards the audience; an open set (no roof) keeps
    /// closer still to the way its sky and background face.
    void SetObstacles(std::vector<SetBox> boxes, bool roofed) {
        myObstacles = std::move(boxes);
        myViewCone = roofed ? ROOFED_VIEW_CONE : OPEN_VIEW_CONE;
    }
    static constexpr float ROOFED_VIEW_CONE = 75;
    static constexpr float OPEN_VIEW_CONE = 30;

    /// Takes a direction statement for the beats that follow; an error message when it cannot.
    std::string Direct(const Statement& s);

    /// Checks an action statement; an error message when it cannot be played.
    std::string CheckAction(const Statement& s) const;

    /// The node components that stage the beat: the cast, the camera and what the directions ask
    /// for. `seconds` gets how long the beat's camera move wants, 0 without one.
    std::vector<Json> Stage(const Beat& beat, float& seconds);

    /// What the direction statements ask of the next beat.
    struct Pending {
        std::vector<std::string> shot, move;
        std::string light, music, sound, soundChannel;
        std::vector<std::pair<std::string, std::string>> props; // id, prop or "" to empty the hands
        bool operator==(const Pending&) const = default;
    };
    /// The direction's state at a branch, so that each branch starts from the same place, and at the
    /// end of each branch, so that the story after a join goes on from what that branch left.
    struct Position {
        Vec3 at{0};
        Vec3 facing{0, 0, -1};
        bool onstage = true;
        bool sitting = false;
        bool still = false; // a figure that holds its pose and turns to nobody, such as a mannequin
    };
    struct State {
        std::map<std::string, Position> cast;
        std::string lastSpeaker, lastListener;
        std::string lastSubject, priorSubject; // whom the last two shots were on
        int run = 0;                           // lines since the last wide or reaction shot
        int narrations = 0;                    // for varying the wide shots
        bool wideLast = true;
        bool reactNext = false;
        Pending pending;
    };
    State Save() const { return myState; }
    void Restore(const State& s) { myState = s; }
    /// Whether the story can go on from both states on the same nodes: everyone stands where they
    /// stood, on or off the set, sitting or still alike, and the same direction waits for the next beat.
    static bool SameBlocking(const State& a, const State& b);

    /// The camera placement that a shot of the pose's kind computes now (for checks and tools).
    CameraPose CloseOn(const std::string& id, const std::string& partner, bool medium) const;
    CameraPose Wide(float yawDegrees) const;

private:
    struct Framing {
        Vec3 eye{0};      // the point that the framing holds
        Vec3 from{0};     // horizontal direction from that point towards the camera
        float height = 1; // metres visible from top to bottom at the point
        float fov = 30;
        float eyeFromTop = 0.3f; // where the point sits, as a fraction of the screen from the top
        float lift = 0;          // camera height above the point
    };

    std::string myData;
    std::vector<Performer> myCast;
    std::vector<SetMark> myMarks;
    std::vector<SetBox> myObstacles;
    float myViewCone = ROOFED_VIEW_CONE; // how far from the audience's side a camera may stand, in degrees
    State myState;
    int myBeats = 0;

    const Performer* Find(const std::string& id) const;
    bool Onstage(const std::string& id) const;
    Vec3 Eye(const std::string& id) const;
    /// Whom the line's speaker says it to.
    std::string Addressee(const Statement& s) const;
    void Face(const std::string& id, const std::string& target);

    /// `faceShows`, when given, learns whether some angle sees the face; without one the shot looks on
    /// from the audience's side.
    Framing CloseFraming(const std::string& id, const std::string& partner, bool medium,
                         bool* faceShows = nullptr) const;
    /// Whether a close shot can see the face of `id`, who is turned to `partner`.
    bool FaceShows(const std::string& id, const std::string& partner) const;
    Framing WideFraming(float yawDegrees) const;
    /// Whether everyone on the set shows, head and shoulders, across the narrowest screen.
    bool AllInFrame(const Framing& f) const;
    std::optional<Framing> ExplicitFraming(const std::vector<std::string>& shot) const;
    CameraPose Frame(const Framing& f) const;
    /// Whether anyone but `subject` (and `allowed`) stands between the camera and the point.
    bool Blocked(Vec3 camera, Vec3 eye, const std::string& subject, const std::string& allowed = "") const;

    Json Camera(const Framing& f, const std::vector<std::string>& move, float& seconds) const;
    Json Human(const std::string& id, const std::string& clip, const std::string& idle, bool loop, int order) const;
};

} // namespace bookforge
