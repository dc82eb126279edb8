/*
 * Turns the statements of a scene into story graph nodes: who stands where, whom they face, what
 * they perform and how the camera sees them. Direct records a direction in the shared state:
 * people move at once, while shot, camera move, light, sound and props wait for a later beat.
 * Stage turns the cast, picks clips and a Framing, writes the nodes and remembers who spoke and
 * was shown. Frame converts a Framing to a camera pose and Blocked tests it. Statements must
 * arrive in script order, because each beat reads what earlier ones left.
 */
#include "Direction.h"
#include "DirectionScript.h"

#include "engine/animation/GltfModel.h"
#include "engine/io/Path.h"

#include <algorithm>
#include <cmath>

namespace bookforge {

namespace {

constexpr Vec3 UP{0, 1, 0};
/// The side of the set that the audience sees it from: every shot stays on this side of the action.
constexpr Vec3 AUDIENCE{0, 0, -1};
/// The narrowest screen the shots are framed for (1080x2340), width over height.
constexpr float NARROWEST = 1080.f / 2340.f;
/// How far a character turns from whom it faces towards the audience, so that the face reads.
constexpr float CHEAT_DEGREES = 25;
// Measured from the audience direction: 0 looks straight out of the set, 90 is a profile, so 100
// lets a face turn just past profile.
constexpr float MOST_AWAY_DEGREES = 100;
/// How far a shot of a speaker swings from the line to the listener towards the audience.
constexpr float SWING_DEGREES = 38;
/// The camera keeps this far in front of the sets' open side and below their ceilings.
constexpr float FRONT_LIMIT = -2.7f;
// Blocked rejects a camera above this height, while Frame lowers one to it, so a pose that comes
// from Frame never fails that test.
constexpr float CAMERA_CEILING = 2.6f;
/// How far behind the feet the sitting clips put the hips, onto a seat 0.46 m high.
constexpr float SEAT_REACH = 0.44f;
/// Where the eyes sit on a shot under a picture in the middle of the screen, from the top.
constexpr float SHOW_EYES_FROM_TOP = 0.17f;
/// Half the width of the shoulders, which a wide shot keeps on screen.
constexpr float SHOULDER_HALF = 0.28f;
// How near the line of sight may pass to the vertical axis of another's body, and below, of their
// head, before it counts as hidden.
constexpr float BODY_RADIUS = 0.24f;
constexpr float HEAD_RADIUS = 0.16f;

constexpr const char* IDLE_CLIPS[] = {"StandingIdle01", "StandingIdle02"};
constexpr const char* TALK_CLIP = "StandingTalk01";
constexpr const char* LISTEN_CLIP = "StandingListen01";
constexpr const char* THINK_CLIP = "StandingThink01";
constexpr const char* SIT_IDLE_CLIP = "SittingIdle01";
constexpr const char* SIT_TALK_CLIP = "SittingTalk01";
constexpr const char* STILL_CLIP = "StandingModelPose05";

// The input needs a horizontal part, since a vertical vector has nothing left to normalize; Face
// checks the length before it calls this.
Vec3 Flat(Vec3 v) {
    v.y = 0;
    return math::Normalize(v);
}

// A positive angle turns +z towards +x, which is the sign that Toward relies on.
Vec3 Yaw(Vec3 v, float degrees) { return math::AngleAxis(degrees, UP) * v; }

/// u turned towards `to` about the vertical by at most `degrees`.
Vec3 Toward(Vec3 u, Vec3 to, float degrees) {
    // Both vectors are expected to be level and of unit length. The clamp keeps a dot product that
    // rounding pushed past 1 from making acos return NaN.
    float angle = glm::degrees(std::acos(std::clamp(glm::dot(u, to), -1.f, 1.f)));
    if (angle < 1e-3f) return u;
    float sign = glm::cross(u, to).y >= 0 ? 1.f : -1.f;
    // The smaller angle wins, so the result stops at `to` and never swings past it: with 90
    // degrees between them and a limit of 38 it turns 38, with 20 between them it turns 20.
    return Yaw(u, sign * std::min(degrees, angle));
}

/// The shortest distance between segment ab and the vertical segment from c0 up to c1.
float SegmentToColumn(Vec3 a, Vec3 b, Vec3 c0, Vec3 c1) {
    // Walks 25 points along ab. For each, the nearest point of the column is at the same height,
    // clamped to the column's ends, so the result is exact per point and approximate between
    // points.
    float best = 1e9f;
    for (int i = 0; i <= 24; ++i) {
        Vec3 p = a + (b - a) * (float(i) / 24);
        Vec3 q{c0.x, std::clamp(p.y, c0.y, c1.y), c0.z};
        best = std::min(best, glm::length(p - q));
    }
    return best;
}

// Samples 33 points against the box grown by `grow` on each side. With a growth of 0.1 even a flat
// box is 0.2 m thick, more than the 0.1 m step of a 3.2 m line, so a line straight through it is
// noticed.
bool SegmentHitsBox(Vec3 a, Vec3 b, const SetBox& box, float grow) {
    for (int i = 0; i <= 32; ++i) {
        Vec3 p = a + (b - a) * (float(i) / 32);
        if (glm::all(glm::greaterThan(p, box.min - grow)) && glm::all(glm::lessThan(p, box.max + grow))) return true;
    }
    return false;
}

Json Vec(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
Json Rot(Quat q) { return Json::array({q.x, q.y, q.z, q.w}); }

} // namespace

// Measures a body's eye height from its model once and remembers it. The memory is keyed by the
// body alone, so one run is expected to work with one data folder.
float EyeHeight(const std::string& dataFolder, const std::string& body) {
    static std::map<std::string, float> known;
    if (auto it = known.find(body); it != known.end()) return it->second;
    float eyes = 1.66f;
    try {
        anim::GltfModel model = anim::LoadGltf(dataFolder + "/characters/" + body + ".glb");
        int head = model.FindNode("ORG-Head");
        if (head >= 0) {
            Vec3 at{0};
            // Carries the joint's origin up to the root, applying scale, rotation and then
            // position of each node on the way. Another order would put the head somewhere else on
            // any rig with turned or scaled parents.
            for (int n = head; n >= 0; n = model.nodes[size_t(n)].parent) {
                const anim::GltfNode& node = model.nodes[size_t(n)];
                at = node.position + node.rotation * (node.scale * at);
            }
            // The head joint sits at the top of the neck; the eyes are a hand's width above it.
            eyes = at.y + 0.095f;
        }
    } catch (const std::exception&) {}
    // The default of 1.66 is remembered too, so a model that fails to load or has no such joint is
    // tried once and not again for every scene.
    return known[body] = eyes;
}

Director::Director(std::string dataFolder, std::vector<Performer> cast, std::vector<SetMark> marks)
    : myData(std::move(dataFolder)), myCast(std::move(cast)), myMarks(std::move(marks)) {
    // Everyone gets an entry here, on stage or not; the later cast.at(id) calls throw for an id
    // without one. A mark's own +z is the way it faces.
    for (const Performer& p : myCast) myState.cast[p.id] = {p.mark.position, Flat(p.mark.rotation * Vec3(0, 0, 1))};
    // The opening blocking: the player and the first of the cast face each other, the rest face the
    // player.
    if (myCast.size() > 1) {
        Face(myCast[0].id, myCast[1].id);
        for (size_t k = 1; k < myCast.size(); ++k) Face(myCast[k].id, myCast[0].id);
    }
}

const Performer* Director::Find(const std::string& id) const {
    for (const Performer& p : myCast)
        if (p.id == id) return &p;
    return nullptr;
}

// An unknown or empty id counts as offstage, so callers can pass a last speaker or listener that
// was never set.
bool Director::Onstage(const std::string& id) const {
    auto it = myState.cast.find(id);
    return it != myState.cast.end() && it->second.onstage;
}

// Sitting lowers the eyes by 0.45 m, for example from 1.66 to 1.21 above the mark. The id must be
// in the cast.
Vec3 Director::Eye(const std::string& id) const {
    const Performer* p = Find(id);
    const Position& at = myState.cast.at(id);
    float eyes = p ? p->eyes : 1.66f;
    if (at.sitting) eyes -= 0.45f;
    return at.at + Vec3(0, eyes, 0);
}

void Director::Face(const std::string& id, const std::string& target) {
    auto self = myState.cast.find(id);
    auto other = myState.cast.find(target);
    // A character holding a still pose keeps the facing it has, as does one told to face itself or
    // someone without an entry.
    if (self == myState.cast.end() || other == myState.cast.end() || id == target || self->second.still) return;
    Vec3 to = other->second.at - self->second.at;
    to.y = 0;
    // Two people on the same spot give no direction to turn to, and normalizing a zero vector
    // would spoil the facing.
    if (glm::length(to) < 1e-3f) return;
    Vec3 facing = Toward(Flat(to), AUDIENCE, CHEAT_DEGREES);
    // Someone further upstage is answered over the shoulder, not with the back to the audience.
    float away = glm::degrees(std::acos(std::clamp(glm::dot(facing, AUDIENCE), -1.f, 1.f)));
    // Someone looking straight upstage is 180 degrees from the audience; the first turn leaves
    // 155, and this one takes off the 55 beyond the limit, ending at 100.
    if (away > MOST_AWAY_DEGREES) facing = Toward(facing, AUDIENCE, away - MOST_AWAY_DEGREES);
    self->second.facing = facing;
}

// A named addressee is returned as it is, even if offstage. Otherwise the choice goes to the last
// speaker, the last listener, the player and then cast order. The result is empty when nobody else
// is on stage.
std::string Director::Addressee(const Statement& s) const {
    if (!s.addressee.empty()) return s.addressee;
    auto usable = [&](const std::string& id) { return !id.empty() && id != s.speaker && Onstage(id); };
    if (usable(myState.lastSpeaker)) return myState.lastSpeaker;
    if (usable(myState.lastListener)) return myState.lastListener;
    if (usable("Player")) return "Player";
    for (const Performer& p : myCast)
        if (usable(p.id)) return p.id;
    return "";
}

// Compares who is on stage, the poses, the places to within 5 cm and the pending directions.
// Facings and the memory of who spoke last are not compared. Equal sizes plus every id of a found
// in b mean both hold the same people.
bool Director::SameBlocking(const State& a, const State& b) {
    if (a.cast.size() != b.cast.size() || !(a.pending == b.pending)) return false;
    for (const auto& [id, p] : a.cast) {
        auto q = b.cast.find(id);
        if (q == b.cast.end() || p.onstage != q->second.onstage || p.sitting != q->second.sitting ||
            p.still != q->second.still || glm::length(p.at - q->second.at) > 0.05f)
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- directions

std::string Director::Direct(const Statement& s) {
    // Returns an empty string on success and otherwise the message for the author. Directions
    // about people change the state at once, so the order of statements matters; the others wait
    // in pending, where a later shot, move, light, music or sound replaces an earlier one.
    auto cast = [&](const std::string& id) { return Find(id) != nullptr; };
    const std::string& who = s.speaker;
    // A direction without a speaker, such as a light or a shot, passes this test because it
    // concerns nobody in particular.
    if (!who.empty() && !cast(who)) return who + " is not in the scene's cast";
    if (s.key == "shot") {
        // The first word is the kind of shot, so the names start at index 1.
        for (size_t k = 1; k < s.words.size(); ++k)
            if (!cast(s.words[k])) return s.words[k] + " is not in the scene's cast";
        myState.pending.shot = s.words;
    } else if (s.key == "move") {
        myState.pending.move = s.words;
    } else if (s.key == "light") {
        myState.pending.light = s.words[0];
    } else if (s.key == "music") {
        if (!io::Path::IsFile(myData + "/Music/" + s.words[0] + ".ogg") &&
            !io::Path::IsFile(myData + "/Music/" + s.words[0] + ".wav"))
            return "there is no music " + s.words[0];
        myState.pending.music = s.words[0];
    } else if (s.key == "sound") {
        // Effects are one-shots; the ambient loops play on their own channel.
        std::string found, channel;
        // Ambient loops are looked up first, and the search through the effect groups skips once
        // something is found. A name present in both therefore plays as ambience, and among the
        // groups the first listed wins.
        if (io::Path::IsFile(myData + "/Ambient/" + s.words[0] + ".ogg")) {
            found = "Ambient/" + s.words[0];
            channel = "AMBIENT";
        }
        for (const std::string& group : io::Path::List(myData + "/SFX"))
            if (found.empty() && io::Path::IsFile(myData + "/SFX/" + group + "/" + s.words[0] + ".ogg")) {
                found = "SFX/" + group + "/" + s.words[0];
                channel = "SFX";
            }
        if (found.empty()) return "there is no sound " + s.words[0];
        myState.pending.sound = found;
        myState.pending.soundChannel = channel;
    } else if (s.key == "holds" || s.key == "drops") {
        // Dropping is queued as an empty prop id, so both directions share one path to the prop
        // node.
        std::string prop = s.key == "holds" ? s.words[0] : "";
        if (!prop.empty()) {
            // The quotes are part of the search, so Cup does not match an entry named CupBlue. A
            // catalogue that cannot be read is reported like a missing prop.
            auto text = io::Path::ReadFile(myData + "/AssetList.json");
            if (!text || text->find("\"" + prop + "\"") == std::string::npos)
                return "the catalogue has no prop " + prop;
        }
        // Props are a list, unlike the other pending directions, because several people may take
        // something up before the same beat.
        myState.pending.props.emplace_back(who, prop);
    } else if (s.key == "at" || s.key == "enters") {
        auto& at = myState.cast.at(who);
        // Naming a mark for someone also brings them on stage. Without a mark they appear where
        // they last stood.
        at.onstage = true;
        if (!s.words.empty()) {
            const SetMark* mark = nullptr;
            // Marks may be written short: Door finds both Door and Mark_Door.
            for (const SetMark& m : myMarks)
                if (m.name == s.words[0] || m.name == "Mark_" + s.words[0]) mark = &m;
            if (!mark) return "the set has no mark " + s.words[0];
            // People offstage keep their old position in the state but do not occupy a mark.
            for (auto& [id, other] : myState.cast)
                if (id != who && other.onstage && glm::length(other.at - mark->position) < 0.3f)
                    return id + " already stands on " + mark->name;
            at.at = mark->position;
            // This facing lasts until a beat calls Face for them.
            at.facing = Flat(mark->rotation * Vec3(0, 0, 1));
        }
    } else if (s.key == "leaves") {
        // The entry stays, so someone who enters again without a mark comes back to the same
        // place.
        myState.cast.at(who).onstage = false;
    } else if (s.key == "sits" || s.key == "stands") {
        myState.cast.at(who).sitting = s.key == "sits";
        // Any extra word after stands asks for the still pose. A plain stands or a sits ends it,
        // and then Face can turn the person again.
        myState.cast.at(who).still = s.key == "stands" && !s.words.empty();
    }
    return "";
}

// Follows the contract of Direct, empty for no error, but changes nothing.
std::string Director::CheckAction(const Statement& s) const {
    if (!Find(s.speaker)) return s.speaker + " is not in the scene's cast";
    for (const std::string& other : s.words)
        if (!Find(other)) return other + " is not in the scene's cast";
    return "";
}

// ---------------------------------------------------------------- framing

bool Director::Blocked(Vec3 camera, Vec3 eye, const std::string& subject, const std::string& allowed) const {
    // Smaller z is nearer the audience, so this rejects a camera beyond the open side or above the
    // ceiling before any person is looked at.
    if (camera.z < FRONT_LIMIT || camera.y > CAMERA_CEILING) return true;
    for (const auto& [id, at] : myState.cast) {
        if (id == subject || !at.onstage) continue;
        Vec3 base = at.at;
        Vec3 head = Eye(id) + Vec3(0, 0.04f, 0);
        // Tested before the exemption below, so even the one whose shoulder may be in the picture
        // must be 0.45 m clear of the camera.
        if (glm::length(Vec3(camera.x - base.x, 0, camera.z - base.z)) < 0.45f) return true;
        if (id == allowed) continue;
        // The body up to the shoulders, and the head above it: a shoulder at the edge of the frame
        // is an over-the-shoulder shot, a head in front of the face is not.
        if (SegmentToColumn(camera, eye, base + Vec3(0, 0.3f, 0), head - Vec3(0, 0.22f, 0)) < BODY_RADIUS) return true;
        if (SegmentToColumn(camera, eye, head - Vec3(0, 0.12f, 0), head + Vec3(0, 0.12f, 0)) < HEAD_RADIUS) return true;
        // Nor a head just behind the face, where the two would read as one.
        Vec3 toEye = eye - camera, toHead = head - camera;
        // A head counts as behind when it is further from the camera than the eyes. From 2 m the
        // limit is atan(0.32 / 2), about 9 degrees to either side.
        float beyond = glm::length(toHead) - glm::length(toEye);
        float apart = std::acos(std::clamp(glm::dot(math::Normalize(toEye), math::Normalize(toHead)), -1.f, 1.f));
        if (beyond > 0 && apart < std::atan(0.32f / glm::length(toEye))) return true;
    }
    // The line stops 8 percent short of the eyes, 16 cm at a distance of 2 m, so furniture that
    // the subject leans on or sits in does not count as in the way.
    for (const SetBox& box : myObstacles)
        if (SegmentHitsBox(camera, eye - (eye - camera) * 0.08f, box, 0.1f)) return true;
    return false;
}

// Searches for a view of one person's face: up to eleven angles at two distances, returning the
// first that is free. The partner sets the starting side and may be empty. faceShows may be null;
// it turns false when the search failed and the result is a fallback.
Director::Framing Director::CloseFraming(const std::string& id, const std::string& partner, bool medium,
                                         bool* faceShows) const {
    if (faceShows) *faceShows = true;
    Framing f;
    f.eye = Eye(id);
    // The height is the metres of scene the picture spans at the eyes, and the lens then decides
    // how far back the camera stands.
    f.height = medium ? 1.5f : 0.95f;
    f.fov = medium ? 32.f : 26.f;
    f.eyeFromTop = medium ? 0.33f : 0.36f;
    f.lift = medium ? 0.08f : 0.03f;
    // Under an open sky the camera looks down a little, so that the top of the frame stays on the set's
    // backdrop.
    if (myViewCone < ROOFED_VIEW_CONE) f.lift += medium ? 0.25f : 0.15f;
    // With no partner on stage the camera starts from the way the subject faces instead.
    const Position& self = myState.cast.at(id);
    Vec3 toPartner = partner.empty() || partner == id || !Onstage(partner)
                         ? self.facing
                         : Flat(myState.cast.at(partner).at - self.at);
    // Points from the subject to the camera. A partner directly to the side is 90 degrees from the
    // audience, so the first camera tried stands 52 degrees from it.
    Vec3 base = Toward(toPartner, AUDIENCE, SWING_DEGREES);
    // The first angle, from the listener's side, that sees the face with nobody and nothing in the
    // way; the face must turn towards the camera, not away.
    for (float swing : {0.f, 12.f, -12.f, 24.f, -24.f, 36.f, -36.f, 50.f, -50.f, 65.f, -65.f}) {
        Framing tried = f;
        tried.from = Yaw(base, swing);
        // The camera must be within 55 degrees of where the face points, or the shot would show an
        // ear or the back of the head.
        if (glm::dot(tried.from, self.facing) < std::cos(glm::radians(55.f))) continue;
        // The small slack lets through a direction exactly on the edge of the view cone, which
        // rounding could otherwise reject.
        if (glm::dot(tried.from, AUDIENCE) < std::cos(glm::radians(myViewCone)) - 1e-4f) continue;
        // The lens is unchanged, so a smaller height moves the camera closer, possibly in front of
        // whatever blocked the first distance.
        for (float pull : {1.f, 0.85f}) {
            Framing near = tried;
            near.height *= pull;
            CameraPose pose = Frame(near);
            if (!Blocked(pose.position, near.eye, id)) return near;
        }
    }
    // Nothing passed. The shot still needs a camera, so the starting direction is used, held
    // inside the view cone but not tested for obstacles.
    if (faceShows) *faceShows = false;
    f.from = Toward(AUDIENCE, base, myViewCone);
    return f;
}

// Runs the close search for its verdict alone and drops the framing, so Stage can decide on a
// reaction shot before it commits to one.
bool Director::FaceShows(const std::string& id, const std::string& partner) const {
    bool shows = false;
    CloseFraming(id, partner, false, &shows);
    return shows;
}

// Frames everyone on stage from the audience's side, turned by the given yaw.
Director::Framing Director::WideFraming(float yawDegrees) const {
    Framing f;
    f.from = Yaw(AUDIENCE, yawDegrees);
    // The level axis across the picture. Its sign does not matter, because the people are measured
    // by their lowest and highest value along it.
    Vec3 right = glm::cross(UP, f.from);
    float lo = 1e9f, hi = -1e9f, eyes = 0, depth = 0;
    int count = 0;
    for (const auto& [id, at] : myState.cast) {
        if (!at.onstage) continue;
        float r = glm::dot(at.at, right);
        lo = std::min(lo, r);
        hi = std::max(hi, r);
        eyes += Eye(id).y;
        depth += glm::dot(at.at, f.from);
        ++count;
    }
    // An empty stage has no middle to average, and dividing by the count would fail, so a fixed
    // view of the set is used.
    if (count == 0) {
        f.eye = Vec3(0, 1.6f, 2);
        f.height = 3;
    } else {
        // Puts the centre back together from its three parts: the middle across the picture, the
        // mean depth towards the camera and the mean eye height.
        f.eye = right * ((lo + hi) / 2) + f.from * (depth / float(count)) + Vec3(0, eyes / float(count), 0);
        // Width becomes height through the narrowest screen: people 1.5 m apart need 2.5 m with
        // the margin, and 2.5 / 0.4615 is about 5.4 m. The lower bound keeps one person alone from
        // filling a wide shot.
        f.height = std::max((hi - lo + 1.0f) / NARROWEST, 2.6f);
    }
    f.fov = 40;
    f.eyeFromTop = 0.32f;
    f.lift = 0.25f;
    // Those nearer the camera than the middle spread wider on screen than the middle's width allows.
    for (int k = 0; k < 10 && !AllInFrame(f); ++k) f.height *= 1.1f;
    // Ten steps widen the picture about 2.6 times at most; if someone is still outside then, that
    // widest framing is used.
    return f;
}

bool Director::AllInFrame(const Framing& f) const {
    const CameraPose pose = Frame(f);
    // Brings points into the camera's own space, where z runs ahead of it.
    const Quat back = glm::inverse(pose.rotation);
    const float t = std::tan(glm::radians(pose.fov) / 2);
    const Vec3 right = glm::cross(UP, f.from);
    for (const auto& [id, at] : myState.cast) {
        if (!at.onstage) continue;
        for (float side : {-SHOULDER_HALF, SHOULDER_HALF}) {
            Vec3 local = back * (Eye(id) + right * side - pose.position);
            // Anyone less than 10 cm ahead of the camera or behind it fails. The 0.94 leaves 3
            // percent of the screen's width free at each edge; height is not tested.
            if (local.z <= 0.1f || std::abs(local.x / (local.z * t * NARROWEST)) > 0.94f) return false;
        }
    }
    return true;
}

// Turns a shot direction into a framing. No value means that no shot was asked for or that a named
// person is offstage, and Stage then chooses by its own rules.
std::optional<Director::Framing> Director::ExplicitFraming(const std::vector<std::string>& shot) const {
    if (shot.empty()) return std::nullopt;
    const std::string& kind = shot[0];
    if (kind == "wide") return WideFraming(myState.narrations % 2 ? 10.f : -10.f);
    if (!Onstage(shot[1])) return std::nullopt;
    if (kind == "close" || kind == "medium") {
        // The other side of the last exchange: if the subject spoke last, whoever was spoken to,
        // otherwise the last speaker.
        std::string partner = myState.lastSpeaker == shot[1] ? myState.lastListener : myState.lastSpeaker;
        return CloseFraming(shot[1], partner, kind == "medium");
    }
    if (!Onstage(shot[2])) return std::nullopt;
    const Vec3 a = Eye(shot[1]), b = Eye(shot[2]);
    Framing f;
    if (kind == "two") {
        Vec3 across = Flat(b - a);
        // Perpendicular to the line between the two, so both appear side by side. The flip below
        // takes the audience's side whichever person was named first.
        f.from = glm::cross(across, UP);
        if (glm::dot(f.from, AUDIENCE) < 0) f.from = -f.from;
        f.from = Toward(AUDIENCE, f.from, myViewCone);
        f.eye = (a + b) * 0.5f;
        // The room for two people 1 m apart is 1.9 m across, which needs a height of about 4.1 m
        // on the narrowest screen.
        f.height = std::max((glm::length(b - a) + 0.9f) / NARROWEST, 1.5f);
        f.fov = 32;
        f.eyeFromTop = 0.29f;
        f.lift = 0.1f;
        return f;
    }
    // Over the first one's shoulder onto the second: the camera stands behind and beside the first.
    f.eye = b;
    // With this lens the camera stands about 2.05 m from the second person's eyes, so roughly 1 m
    // behind the first when the two are 1 m apart.
    f.height = 1.1f;
    f.fov = 30;
    f.eyeFromTop = 0.3f;
    f.lift = 0.05f;
    Vec3 back = Flat(a - b);
    for (float swing : {14.f, -14.f, 22.f, -22.f, 32.f, -32.f}) {
        f.from = Toward(back, AUDIENCE, std::abs(swing));
        // A negative swing goes to the side away from the audience, by the same angle.
        if (swing < 0) f.from = Yaw(back, glm::cross(back, AUDIENCE).y >= 0 ? swing : -swing);
        f.from = Toward(AUDIENCE, f.from, myViewCone);
        // The first person is passed as allowed, since their shoulder belongs in the picture. If
        // all six angles are blocked, the last one tried stays.
        if (!Blocked(Frame(f).position, b, shot[2], shot[1])) break;
    }
    return f;
}

// The one place where a framing becomes a camera. The direction f.from must be level and of unit
// length, pointing from the subject to the camera.
CameraPose Director::Frame(const Framing& f) const {
    const float half = glm::radians(f.fov) / 2;
    // Half the height over the tangent of half the lens: a close shot of 0.95 m at 26 degrees
    // gives 0.475 / 0.231, about 2.06 m.
    float distance = (f.height / 2) / std::tan(half);
    CameraPose pose;
    pose.fov = f.fov;
    pose.position = f.eye + f.from * distance + Vec3(0, f.lift, 0);
    // The sets are open towards the audience a little way past the default camera: a shot that would
    // stand further back widens its lens instead.
    if (pose.position.z < FRONT_LIMIT && f.from.z < -1e-3f) {
        distance = std::max(0.5f, (f.eye.z - FRONT_LIMIT) / -f.from.z);
        pose.position = f.eye + f.from * distance + Vec3(0, f.lift, 0);
        // The lens is opened to keep the same height in view: a 2.6 m picture at 40 degrees wants
        // 3.57 m, but with the eyes at z = 0 it gets 2.7 m and a lens of about 51 degrees.
        pose.fov = glm::degrees(2 * std::atan((f.height / 2) / distance));
    }
    pose.position.y = std::min(pose.position.y, CAMERA_CEILING);
    const float fovHalf = glm::radians(pose.fov) / 2;
    // Taken after the ceiling has been applied, so a lowered camera still aims correctly. The
    // angle is negative when the camera is above the eyes.
    float toEye = std::atan2(f.eye.y - pose.position.y, distance);
    // The angle by which the eyes must sit above the middle of the screen. With eyeFromTop 0.36
    // and a lens of 26 degrees it is atan(0.28 * 0.231), about 3.7 degrees, and the camera tilts
    // down by that much more.
    float above = std::atan((1 - 2 * f.eyeFromTop) * std::tan(fovHalf));
    float pitch = toEye - above;
    Vec3 forward = -f.from * std::cos(pitch) + UP * std::sin(pitch);
    pose.rotation = math::LookRotation(forward);
    return pose;
}

CameraPose Director::CloseOn(const std::string& id, const std::string& partner, bool medium) const {
    return Frame(CloseFraming(id, partner, medium));
}

CameraPose Director::Wide(float yawDegrees) const { return Frame(WideFraming(yawDegrees)); }

// ---------------------------------------------------------------- staging

Json Director::Camera(const Framing& f, const std::vector<std::string>& move, float& seconds) const {
    // Writes a fixed camera, or a two-point move if one is given. `seconds` is set for a move
    // alone, so the caller must give it a value first.
    CameraPose pose = Frame(f);
    if (move.empty()) {
        return {{"Type", "SubplotCameraNodeComponent"},
                {"camPos", Vec(pose.position)},
                {"camRot", Rot(pose.rotation)},
                {"myFOV", pose.fov}};
    }
    Framing start = f, end = f;
    const std::string& way = move[0];
    // Most moves alter the start and land on the framing that was chosen; out does the reverse,
    // starting there and ending wider. A left move starts 20 degrees round and swings back.
    if (way == "in") start.height *= 1.5f, start.lift += 0.15f;
    else if (way == "out") end.height *= 1.6f, end.lift += 0.2f;
    else if (way == "left") start.from = Yaw(f.from, 20);
    else if (way == "right") start.from = Yaw(f.from, -20);
    else if (way == "up") start.lift -= 0.55f;
    else if (way == "drift") start.height *= 1.08f, start.from = Yaw(f.from, 4);
    // Without a duration a move takes 3 seconds. std::stof throws on a word that is not a number.
    seconds = move.size() > 1 ? std::stof(move[1]) : 3.f;
    CameraPose a = Frame(start), b = Frame(end);
    // Both ends share one lens so that the move is a move, not a zoom.
    float fov = std::max(a.fov, b.fov);
    // Frame may have opened one end's lens at the front limit. Running both again with the wider
    // lens keeps their heights and moves a camera closer where its own lens was narrower.
    start.fov = end.fov = fov;
    a = Frame(start);
    b = Frame(end);
    Json points = Json::array();
    for (const CameraPose& p : {a, b})
        points.push_back(
            {{"Type", "SubplotCameraInterpNodeComponent+Point"}, {"pos", Vec(p.position)}, {"rot", Rot(p.rotation)}});
    return {{"Type", "SubplotCameraInterpNodeComponent"},
            {"camPos", Vec(a.position)},
            {"camRot", Rot(a.rotation)},
            {"myFOV", fov},
            {"myPoints", points}};
}

Json Director::Human(const std::string& id, const std::string& clip, const std::string& idle, bool loop,
                     int order) const {
    const Position& at = myState.cast.at(id);
    // Rotation and feet both come from the current facing, so Stage has to finish turning people
    // before it calls this. A sitter at z = 2 who faces the audience gets feet at z = 1.56.
    Quat q = math::LookRotation(at.facing);
    // A sitter's mark holds the seat: the sitting clips drop the hips behind the feet onto it.
    Vec3 feet = at.sitting ? at.at + at.facing * SEAT_REACH : at.at;
    return {{"Type", "SubplotHumanNodeComponent"},
            {"mySelectedHumanId", id},
            {"myAnimAddress", clip},
            {"myIdleAddress", idle},
            {"myPosition", Vec(feet)},
            {"myRotation", Rot(q)},
            {"myAnimEnd", loop ? "LOOP" : "BLEND"},
            {"myBlendInTime", 0.25f},
            {"myIdlePose", at.sitting ? "SITTING" : "STANDING"},
            // Listeners breathe and shift out of step with each other.
            {"myPlaybackOffset", 0.37f * float(order)}};
}

// Plays one beat in a fixed order: people turn, performances are written, the camera is placed
// from those facings, the memory of the exchange moves on, and the pending directions are written
// out. `seconds` returns the length of a camera move, or 0.
std::vector<Json> Director::Stage(const Beat& beat, float& seconds) {
    seconds = 0;
    std::vector<Json> out;
    const Statement* s = beat.statement;
    // Counts beats of every kind, so only the very first call can be the opening.
    const bool opening = myBeats++ == 0;
    using K = Beat::Kind;

    // ---- who is at the centre of the beat, and whom they face ----
    std::string focus, partner, paired;
    const Acting* acting = s && !s->acting.empty() ? FindActing(s->acting) : nullptr;
    // A line by someone offstage leaves the focus empty, and the camera then falls through to a
    // wide shot.
    if (beat.kind == K::Line && Onstage(s->speaker)) {
        focus = s->speaker;
        partner = Addressee(*s);
        // A thought is addressed to nobody, so nobody turns for it.
        if (s->style != "Think") {
            Face(focus, partner);
            for (auto& [id, at] : myState.cast)
                if (id != focus && at.onstage) Face(id, focus);
        }
    } else if (beat.kind == K::Action && Onstage(s->speaker)) {
        focus = s->speaker;
        partner = s->words.empty() ? Addressee(*s) : s->words[0];
        if (acting && acting->kind == Acting::Kind::Paired) paired = partner;
        Face(focus, partner);
        for (auto& [id, at] : myState.cast)
            if (id != focus && at.onstage && id != paired) Face(id, focus);
        if (!paired.empty()) Face(paired, focus);
    } else if (beat.kind == K::Choice) {
        focus = "Player";
    }

    // ---- the performances ----
    int order = 0;
    for (const Performer& p : myCast) {
        const Position& at = myState.cast.at(p.id);
        // The partner of a paired performance gets no node of their own, because the node written
        // for the focus carries both.
        if (!at.onstage || p.id == paired) continue;
        if (!paired.empty() && p.id == focus) {
            Quat q = math::LookRotation(at.facing);
            out.push_back({{"Type", "SubplotPairedAnimNodeComponent"},
                           {"myHuman_A",
                            {{"Type", "SubplotPairedAnimNodeComponent+PairData"},
                             {"id", focus},
                             {"animAddress", std::string(acting->clip) + "A"}}},
                           {"myHuman_B",
                            {{"Type", "SubplotPairedAnimNodeComponent+PairData"},
                             {"id", paired},
                             {"animAddress", std::string(acting->clip) + "B"}}},
                           {"myIdleAddress", IDLE_CLIPS[0]},
                           {"myPosition_A", Vec(at.at)},
                           {"myRotation_A", Rot(q)},
                           {"myAnimEnd", "HOLD"},
                           {"myBlendInTime", 0.25f}});
            continue;
        }
        // The order counts the people written so far, so neighbours in the cast take different
        // idle clips.
        std::string idle = at.sitting ? SIT_IDLE_CLIP : IDLE_CLIPS[order % 2];
        std::string clip = idle;
        bool loop = true;
        // Comes first, so a still pose wins even when that person is the one speaking.
        if (at.still) {
            clip = idle = STILL_CLIP;
        } else if (p.id == focus && beat.kind == K::Line) {
            std::string talk = at.sitting ? SIT_TALK_CLIP : TALK_CLIP;
            if (s->style == "Think") clip = at.sitting ? idle : THINK_CLIP;
            else if (acting) clip = acting->clip, idle = talk, loop = false;
            else clip = talk;
        } else if (p.id == focus && beat.kind == K::Action && acting) {
            // A looping action repeats; others play once and leave the idle chosen above.
            clip = acting->clip;
            loop = acting->kind == Acting::Kind::Loop;
        } else if (!focus.empty() && !at.sitting && beat.kind != K::Choice) {
            // The rest listen while someone is at the centre. Sitters keep their sitting idle,
            // since this clip is for standing.
            clip = LISTEN_CLIP;
        } else if (beat.kind == K::Choice && p.id == "Player") {
            clip = THINK_CLIP;
        }
        out.push_back(Human(p.id, clip, idle, loop, order++));
    }

    // ---- the camera ----
    std::optional<Framing> framing;
    // A copy, so the default moves added below do not end up among the pending directions.
    std::vector<std::string> move = myState.pending.move;
    // A step gets no camera and keeps the pending shot and move for the next beat that has one.
    if (beat.kind != K::Step) {
        // A shot asked for in the script comes before all the rules below.
        framing = ExplicitFraming(myState.pending.shot);
        bool react = false;
        if (!framing) {
            if (opening) {
                framing = WideFraming(-8);
                if (move.empty()) move = {"in", "3"};
            } else if (beat.kind == K::Line && s->style == "Think" && !focus.empty()) {
                std::string other = myState.lastSpeaker == focus ? myState.lastListener : myState.lastSpeaker;
                framing = CloseFraming(focus, other, false);
            } else if (beat.kind == K::Line && !focus.empty()) {
                // Now and then in a long exchange the camera stays on the one who listens.
                // Not onto someone the last two shots were on already, nor onto someone turned away.
                bool seen = partner == myState.lastSubject && partner == myState.priorSubject;
                // run counts shots since the last wide or reaction shot. After an opening it goes
                // 0, 1, 2, 3, so the fourth line may show the listener. If that is refused, the
                // next chance comes at 7.
                react = !partner.empty() && myState.run % 4 == 3 && !seen && FaceShows(partner, focus);
                // A new speaker, or a line after a wide shot, gets the medium size first; someone
                // who goes on speaking is shown close.
                bool medium = myState.wideLast || myState.lastSpeaker != focus;
                framing = react ? CloseFraming(partner, focus, false) : CloseFraming(focus, partner, medium);
            } else if (beat.kind == K::Narration && myState.reactNext && Onstage(myState.lastListener) &&
                       FaceShows(myState.lastListener, myState.lastSpeaker)) {
                // Narration after a line that surprises or asks shows the listener taking it in.
                react = true;
                framing = CloseFraming(myState.lastListener, myState.lastSpeaker, false);
            } else if (beat.kind == K::Choice && Onstage("Player")) {
                // After the player's own line, from the side of whom they spoke to.
                const std::string& partner =
                    myState.lastSpeaker == "Player" ? myState.lastListener : myState.lastSpeaker;
                framing = CloseFraming("Player", partner, false);
                // Keeps the angle and lens of the close shot but shows more of the player, with
                // the eyes higher on the screen.
                framing->height = 1.3f;
                framing->eyeFromTop = 0.3f;
            } else if (beat.kind == K::Show) {
                // Whoever the story was on, from the waist up with the face high: the picture
                // covers the chest, never the face.
                std::string who = Onstage(myState.lastSubject) ? myState.lastSubject : "Player";
                if (Onstage(who)) {
                    std::string other = myState.lastSpeaker == who ? myState.lastListener : myState.lastSpeaker;
                    framing = CloseFraming(who, other, true);
                    // Makes this person the last subject below, so several pictures in a row stay
                    // on the same face.
                    focus = who;
                } else {
                    framing = WideFraming(-10);
                }
                framing->eyeFromTop = SHOW_EYES_FROM_TOP;
            } else if (beat.kind == K::Action && !focus.empty()) {
                if (!paired.empty()) framing = ExplicitFraming({"two", focus, paired});
                else framing = CloseFraming(focus, partner, true);
            } else {
                // Narration, and beats with nobody to look at, take a wide shot that changes sides
                // as the count of narrations goes up.
                framing = WideFraming(myState.narrations % 2 ? 10.f : -10.f);
                if (move.empty()) move = {"drift", "5"};
            }
        }
        out.push_back(Camera(*framing, move, seconds));
        // Must come before the next line, which overwrites the value it saves.
        myState.priorSubject = myState.lastSubject;
        myState.lastSubject = react ? partner : focus;
        // A shot and its move serve one camera; left in place they would repeat on every following
        // beat.
        myState.pending.shot.clear();
        myState.pending.move.clear();
        bool wide = beat.kind == K::Narration || opening;
        myState.wideLast = wide;
        if (beat.kind == K::Narration) ++myState.narrations;
        myState.run = wide || react ? 0 : myState.run + 1;
    }
    // Done after the camera, which compares this speaker with the previous one. Thoughts do not
    // count as part of the exchange.
    if (beat.kind == K::Line && !focus.empty() && s->style != "Think") {
        myState.reactNext = s->text[0].ends_with("!") || s->text[0].ends_with("?");
        myState.lastListener = partner;
        myState.lastSpeaker = focus;
    } else if (beat.kind != K::Step) {
        // Any other beat ends the wait for a reaction, but a step between the line and the
        // narration does not.
        myState.reactNext = false;
    }

    // ---- what the directions asked for ----
    {
        // Written for steps as well, so a light or sound does not have to wait for a beat with a
        // camera.
        if (!myState.pending.light.empty())
            out.push_back({{"Type", "SubplotSetLightingNodeComponent"}, {"myTime", myState.pending.light}});
        if (!myState.pending.music.empty())
            out.push_back({{"Type", "SubplotAudioNodeComponent"},
                           {"myChannelType", "MUSIC"},
                           {"myClipName", "Music/" + myState.pending.music},
                           {"myFadeTime", 1.5f}});
        if (!myState.pending.sound.empty())
            out.push_back({{"Type", "SubplotAudioNodeComponent"},
                           {"myChannelType", myState.pending.soundChannel},
                           {"myClipName", myState.pending.sound},
                           {"myFadeTime", 0.2f}});
        for (auto& [id, prop] : myState.pending.props)
            out.push_back({{"Type", "SubplotPropNodeComponent"},
                           {"myHumanId", id},
                           {"myRightHandPropId", prop},
                           {"myLeftHandPropId", ""}});
        // Cleared once written, so each direction goes out with one beat and does not sound or
        // change again on the next.
        myState.pending.light.clear();
        myState.pending.music.clear();
        myState.pending.sound.clear();
        myState.pending.props.clear();
    }
    return out;
}

} // namespace bookforge
