/*
 * Turns a parsed chapter script into scene folders of JSON: the set, the cast, the texts and the
 * story graph. Forge first loads the game's asset list, then takes each scene in turn, collects
 * its mistakes and keeps the finished texts in memory; files are written only when the whole
 * chapter added no error. SceneBuilder walks the statements recursively, making graph nodes and
 * linking them from the exits of what came before. A Director travels along as shared state, saved
 * and restored at forks so that each path is staged from its own blocking.
 */
#include "ChapterForge.h"
#include "CastLooks.h"
#include "Direction.h"
#include "DirectionScript.h"
#include "Mechanics.h"
#include "MechanicsCheck.h"
#include "SetMarks.h"

#include "engine/core/Curve.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Folders.h"
#include "engine/io/Json.h"
#include "engine/io/Path.h"
#include "foundation/archives/HumanConfig.h"
#include "foundation/assets/AssetLoader.h"
#include "foundation/json/JSONLoader.h"
#include "foundation/scenes/SceneInfo.h"
#include "foundation/scenes/SubsetConfig.h"
#include "storygraph/flow/NodeComponent.h"
#include "storygraph/subplot/SubplotGraph.h"
#include "storygraph/subplot/SubplotLoader.h"
#include "storygraph/subplot/SubplotNodes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <thread>

namespace bookforge {

namespace {

using Flow::eConnectionDir;
using Kind = Statement::Kind;

/// The script reader has checked the number; anything else adds nothing.
float Number(const std::string& text) {
    // from_chars leaves v alone when the text does not start with a number, and stops at the first
    // character that does not belong to one, so an empty text gives 0 and "1.5x" gives 1.5.
    float v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// The index order is fixed: 0 male, 1 female, 2 nonbinary. Other code relies on slot 0 as the main
// text, both for a dialog's own text and for the check of the loading line.
Json VariantsJson(const Variants& v) { return Json{{"Male", v[0]}, {"Female", v[1]}, {"Nonbinary", v[2]}}; }

/// An out port of a node that the next node links from.
struct Exit {
    Ref<Flow::Node> node;
    // Position in the list of out ports given to Node, counted from 0 and apart from the "in"
    // port. For a choice or a "when" it equals the branch's index.
    int port = 0;
};

/// Exits that the story reaches with the same blocking. Branches that leave the cast as they found
/// it join again; a branch that leaves someone elsewhere (an entrance, an exit, a move) goes on along
/// nodes of its own, so that the scene after the join stages what that branch left on the set.
struct Thread {
    // Empty while the scene has no node yet; once there is one, Join drops a thread that has no
    // exits.
    std::vector<Exit> exits;
    // The blocking at these exits, put back into the director before the next statement is staged
    // for this thread.
    Director::State state;
};
using Threads = std::vector<Thread>;

Json Vec(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
// The scalar part w goes last in the array. Keep this order in step with Vec's x, y, z, as the
// staging fields are written through these two helpers.
Json Rot(Quat q) { return Json::array({q.x, q.y, q.z, q.w}); }

/// What the staging statements place things by: the set's marks and scenery, the catalogue, and the
/// chapter's own files (a folder beside its script), with those the scene uses collected for shipping.
struct StageFacts {
    std::vector<SetMark> marks;
    SetScenery scenery;
    // Borrowed from Forge, which keeps the catalogue alive longer than the builder. Null turns the
    // asset checks off.
    const AssetCatalogue* assets = nullptr;
    std::string filesFolder;
    // Also borrowed, and shared by the chapter's scenes, so a file shown in several scenes is
    // listed once. Null means that nothing is collected.
    std::set<std::string>* shipped = nullptr;
};

/// Where a streamed picture and model stand above their mark: a picture at eye level, facing the way
/// the mark faces, and a model at table height.
constexpr const char* BLACK_OVERLAY = "OverlayBlack";
constexpr float PICTURE_HEIGHT = 1.45f;
constexpr float MODEL_HEIGHT = 0.9f;

/// Builds one scene's graph, its texts and what the checks need to name lines.
class SceneBuilder {
public:
    // The book, the scene and the error list are held by reference and must outlive the builder.
    // The log hook below captures this, so a builder has to stay at its address until its
    // destructor removes the hook.
    SceneBuilder(const BookScript& book, const SceneScript& scene, Ref<SubplotGraph> graph, Director director,
                 std::vector<std::string>& errors)
        : myBook(book), myScene(scene), myGraph(std::move(graph)), myDirector(std::move(director)), myErrors(errors) {
        // Engine warnings and errors logged while the builder lives become chapter errors at the
        // line being emitted. Since Forge writes nothing once an error was added, even a warning
        // stops the chapter from being written.
        myHook = Log::AddHook([this](LogLevel level, std::string_view text, std::string_view) {
            if (level == LogLevel::Error || level == LogLevel::Warning) Error(myLine, std::string(text));
        });
    }
    ~SceneBuilder() { Log::RemoveHook(myHook); }

    // Emission starts with one thread that has no exits and the director's opening blocking. A
    // thread still open at the end is a path that neither "next" nor "end" closed; an empty scene
    // ends up here too, because its first thread comes back untouched.
    void Build() {
        myLine = myScene.line;
        Threads open = Emit(myScene.statements, {{{}, myDirector.Save()}}, 0);
        if (!open.empty())
            Error(myScene.statements.empty() ? myScene.line : myScene.statements.back().line,
                  "the scene does not end: finish every path with \"next SN....\" or \"end chapter\"");
    }

    // Takes the line as an argument because the checks that Forge runs after Build speak of nodes
    // made long before; myLine would then point at the last statement emitted.
    void Error(int line, const std::string& message) {
        myErrors.push_back(myBook.file + ":" + std::to_string(line) + ": " + myScene.id + ": " + message);
    }
    int LineOf(const Ref<Flow::Node>& node) const {
        // A node that the builder did not record falls back to the scene's own line, so a message
        // still has a place to point to.
        auto it = myLines.find(node.Get());
        return it == myLines.end() ? myScene.line : it->second;
    }
    const Json& Texts() const { return myTexts; }
    // Call this before Build: without it the mark list is empty, so every named mark is reported
    // as missing, and the asset checks are skipped.
    void SetStage(StageFacts facts) { myStage = std::move(facts); }

private:
    StageFacts myStage;
    const BookScript& myBook;
    const SceneScript& myScene;
    Ref<SubplotGraph> myGraph;
    Director myDirector;
    // Overwritten by each call of Node, so a duration that depends on it must be read after the
    // node is made and before the next one.
    float myMove = 0;
    std::vector<std::string>& myErrors;
    int myHook = 0;
    // Line of the statement in hand, for the log hook and for helpers that are given no statement,
    // such as Add, Mark and CheckAsset.
    int myLine = 0;
    // Counts the scene's nodes over all prefixes, which keeps node names unique, and with them the
    // text keys built from those names.
    int myCount = 0;
    // Keyed by the bare node address, so it is good only while the graph lives; Forge asks for
    // lines before it destroys the graph's holder.
    std::map<const Flow::Node*, int> myLines;
    Json myTexts = Json::object();
    /// Where the branches of the statement just emitted ended, each with its blocking.
    std::optional<Threads> myBranchEnds;

    /// A node of that kind with the given ports, linked from every open exit, staged for its beat.
    /// How long the beat's camera move wants to run (0 without one) is left in myMove.
    template <typename K>
    Ref<Flow::Node> Node(const std::string& prefix, int line, int row, const std::vector<Exit>& from,
                         const std::vector<std::string>& outPorts, Beat beat = {}) {
        // The number belongs to the node and not to the script line. A line reached with two
        // different blockings is emitted twice, perhaps as Line4 and Line9, and each copy gets its
        // own text key.
        std::string name = prefix + std::to_string(++myCount);
        auto node = Object::Create(name, myGraph->ObjectRef())->AddComponent<K>();
        node->myGraph = myGraph;
        node->pos = {float(myCount * 320), float(row * 220)};
        // Must be read before AddNode below: the first node is the one that finds the graph still
        // empty.
        node->isStartNode = myGraph->GetNodes().empty();
        node->CreatePort("in", eConnectionDir::FLOW_IN);
        for (auto& label : outPorts) node->CreatePort(label, eConnectionDir::FLOW_OUT);
        myGraph->AddNode(node);
        myLines[node.Get()] = line;
        // Several exits can lead into one node, which is how joined branches meet again. The links
        // need the "in" port, so this comes after the ports are created.
        for (auto& exit : from)
            if (exit.node) myGraph->AddLink(exit.node, exit.port, node, 0);
        // Only the start node carries the scene's music, so it is asked for once however the story
        // branches afterwards.
        if (node->isStartNode && !myScene.music.empty())
            Add(node, "SubplotAudioNodeComponent",
                {{"myChannelType", "MUSIC"}, {"myClipName", "Music/" + myScene.music}, {"myFadeTime", 0.5}});
        // The whole cast performs on every node: a performance hides its character when its node is
        // left, and the next node's shows it again in the same frame.
        for (Json& component : myDirector.Stage(beat, myMove)) {
            // Copied out before the component is moved into Add, which needs both.
            std::string type = component["Type"];
            Add(node, type, std::move(component));
        }
        return node;
    }

    // Takes the fields by value because it writes the type into them; the loader picks the
    // component class from that entry. An unknown type is reported and emission goes on, so later
    // mistakes still show up in the same run.
    void Add(const Ref<Flow::Node>& node, const std::string& type, Json fields) {
        fields["Type"] = type;
        if (!SubplotLoader::CreateComponent(*node, fields)) Error(myLine, "no component " + type);
    }

    // Waits on port 0. With byItself the node goes on when the time is up; the other form is
    // paired with something else that leads on, a click for a line or the options of a choice.
    void Timer(const Ref<Flow::Node>& node, float seconds, bool byItself) {
        Add(node, "SubplotWaitForTimeNodeComponent",
            {{"myPortIndex", 0}, {"duration", seconds}, {"myTimeType", byItself ? "Normal" : "NoTrigger"}});
    }

    void Text(int line, const std::string& key, const Variants& variants) {
        // A repeated key is reported but still stored, the later text replacing the earlier one;
        // the error keeps the result from being written.
        if (myTexts.contains(key)) Error(line, "the text key " + key + " is used twice");
        myTexts[key] = VariantsJson(variants);
    }

    /// Emits a block once for each way of reaching it; answers the ways that the statement after it
    /// links from.
    Threads Emit(const std::vector<Statement>& block, Threads open, int row) {
        // Every open thread passes through every statement of the block, and the results are
        // joined after each one. Two threads with different blocking therefore yield two nodes per
        // statement until their blocking matches again.
        for (const Statement& s : block) {
            myLine = s.line;
            // Threads run out only after "next" or "end" on every path. A line written after "next
            // SN02", for instance, finds open empty and is reported; the rest of the block is then
            // skipped, as it could not be linked from anything.
            if (!myGraph->GetNodes().empty() && open.empty()) {
                Error(s.line, "nothing comes here: the story has left the scene before this line");
                return {};
            }
            Threads next;
            for (Thread& thread : open) {
                // The director still holds the blocking left by the previous thread or branch.
                // Without this the second copy of a statement would be staged from the first
                // copy's positions.
                myDirector.Restore(thread.state);
                // Cleared so that the test below sees only what this statement leaves, not the
                // ends of an earlier fork.
                myBranchEnds.reset();
                std::vector<Exit> exits = EmitStatement(s, std::move(thread.exits), row);
                // A fork has several ends with a blocking of their own each, so it hands over
                // whole threads. Any other statement has one set of exits, which takes the
                // director's blocking as it stands now.
                if (myBranchEnds) next.insert(next.end(), myBranchEnds->begin(), myBranchEnds->end());
                else next.push_back({std::move(exits), myDirector.Save()});
            }
            open = Join(std::move(next));
        }
        return open;
    }

    /// Ways with the same blocking become one; ways that have left the scene are dropped (before the
    /// first node, the settings and directions at the top of a scene leave no exit yet).
    Threads Join(Threads ways) const {
        Threads joined;
        for (Thread& way : ways) {
            // Here "next" and "end" take effect: they return no exits, and their way disappears.
            // The second condition keeps the opening thread alive while only settings and
            // directions have been read.
            if (way.exits.empty() && !myGraph->GetNodes().empty()) continue;
            // The first way with a given blocking collects the exits of the later ones. Three ways
            // with blockings A, B, A become two threads: the first with the exits of ways one and
            // three, the second with those of way two.
            auto same = std::find_if(joined.begin(), joined.end(),
                                     [&](const Thread& t) { return Director::SameBlocking(t.state, way.state); });
            if (same == joined.end()) joined.push_back(std::move(way));
            else same->exits.insert(same->exits.end(), way.exits.begin(), way.exits.end());
        }
        return joined;
    }

    // Returns the exits that the next statement links from. An empty result means either that the
    // path has ended or that the statement forked, in which case its ends are in myBranchEnds;
    // Emit tells the two apart by that field.
    std::vector<Exit> EmitStatement(const Statement& s, std::vector<Exit> open, int row) {
        switch (s.kind) {
        case Kind::Say: {
            // These two styles are staged as narration even when the statement names a speaker.
            Beat beat{s.style == "Narration" || s.style == "Machine" ? Beat::Kind::Narration : Beat::Kind::Line, &s};
            // Node also sets myMove for this beat, so the timer below must follow it. With no
            // seconds and a move of 3.2 the timer runs 3.2 without leading on and a click
            // component is added; with 1.5 seconds the line goes on by itself after 1.5, whatever
            // the move.
            auto node = Node<SubplotShotNode>("Line", s.line, row, open, {"out"}, beat);
            // A line that waits for its tap still runs its camera move to the end.
            Timer(node, s.seconds > 0 ? s.seconds : std::max(myMove, 2.f), s.seconds > 0);
            if (s.seconds <= 0) Add(node, "SubplotWaitForClickNodeComponent", {{"myPortIndex", 0}});
            Add(node, "SubplotDialogNodeComponent",
                {{"myText", s.text[0]},
                 {"myTypeSpeed", 1},
                 {"myStartTime", 0},
                 {"myEndTime", 1},
                 {"mySpeakerId", s.speaker.empty() ? "None" : s.speaker},
                 {"mySubjectId", s.personal ? (s.subject.empty() ? "Player" : s.subject) : "None"},
                 {"myBackground", s.style}});
            // The node's name is the text key, so the entry in the text file matches its node by
            // construction.
            Text(s.line, node->Name(), s.text);
            return {{node, 0}};
        }
        case Kind::Choice: {
            std::vector<std::string> ports;
            // Port names count from 1 while port numbers count from 0: "option1" is port 0.
            // OptionData receives the same name, which ties an option's record to its way out.
            for (size_t k = 0; k < s.branches.size(); ++k) ports.push_back("option" + std::to_string(k + 1));
            auto node = Node<SubplotDecisionNode>("Choice", s.line, row, open, ports, {Beat::Kind::Choice});
            Timer(node, 2, false);
            Json options = Json::array();
            for (size_t k = 0; k < s.branches.size(); ++k) {
                const Branch& b = s.branches[k];
                options.push_back(OptionData(b, ports[k]));
                Text(b.line, node->Name() + "_Option" + std::to_string(k + 1), b.label);
            }
            Add(node, "SubplotDecisionNodeComponent",
                {{"myDecisionHandler", {{"Type", "DecisionHandler"}, {"myOptionData", options}}}});
            return Branches(s, node, row);
        }
        // There is a port for each written case and none for other values, so a value without a
        // case finds no way on. CheckCases reports the ones that this chapter can set.
        case Kind::When: {
            std::vector<std::string> ports;
            for (auto& b : s.branches) ports.push_back(b.value);
            auto node = Node<SubplotEmptyNode>("When", s.line, row, open, ports);
            for (size_t k = 0; k < s.branches.size(); ++k)
                Add(node, "SubplotCompareValueNodeComponent",
                    {{"myKey", s.key}, {"myValue", s.branches[k].value}, {"myPortIndex", int(k)}});
            return Branches(s, node, row);
        }
        case Kind::Set: {
            auto node = Node<SubplotEmptyNode>("Set", s.line, row, open, {"out"});
            Add(node, "SubplotStoreValueNodeComponent", {{"myKey", s.key}, {"myValue", s.value}});
            Timer(node, 0, true);
            return {{node, 0}};
        }
        case Kind::Add: {
            auto node = Node<SubplotEmptyNode>("Add", s.line, row, open, {"out"});
            Add(node, "SubplotNumberOperatorNodeComponent",
                {{"myKey", s.key}, {"myValue", ""}, {"myOperator", "ADD"}, {"myFactor", Number(s.value)}});
            Timer(node, 0, true);
            return {{node, 0}};
        }
        case Kind::Wait: {
            auto node = Node<SubplotEmptyNode>("Wait", s.line, row, open, {"out"});
            Timer(node, s.seconds, true);
            return {{node, 0}};
        }
        case Kind::Next: {
            // The node has an "out" port, but no exit is returned for it, so nothing in this scene
            // is linked after it. Whether the named scene exists is checked in Forge, on the
            // finished graph.
            auto node = Node<SubplotEndSceneNode>("Next", s.line, row, open, {"out"});
            Add(node, "SubplotLoadSceneNodeComponent", {{"mySceneToLoad", s.value}});
            return {};
        }
        case Kind::Direct: {
            // A direction makes no node: it changes the director, and the next node shows the
            // effect. Returning the exits unchanged lets that node link straight from what came
            // before.
            if (std::string error = myDirector.Direct(s); !error.empty()) Error(s.line, error);
            return open;
        }
        case Kind::Act: {
            // A faulty action is reported but still gets its node, so the statements after it keep
            // something to link from and are checked in the same run.
            if (std::string error = myDirector.CheckAction(s); !error.empty()) Error(s.line, error);
            auto node = Node<SubplotEmptyNode>("Act", s.line, row, open, {"out"}, {Beat::Kind::Action, &s});
            const Acting* acting = FindActing(s.acting);
            // An unknown action counts as unpaired. The hold is the longer of the camera move and
            // the minimum: a paired action with a move of 3 holds 3.5, and with a move of 4 it
            // holds 4.
            bool paired = acting && acting->kind == Acting::Kind::Paired;
            Timer(node, std::max(myMove, paired ? 3.5f : 2.5f), true);
            return {{node, 0}};
        }
        case Kind::End: {
            // No out ports, as the story stops here. Any value other than "story" opens the
            // chapter's menu.
            auto node = Node<SubplotEmptyNode>("End", s.line, row, open, {});
            Add(node, "SubplotOpenMenuNodeComponent",
                {{"myMenu", s.value == "story" ? "StoryEndMenu" : "ChapterEndMenu"}});
            return {};
        }
        default: return EmitMechanic(s, std::move(open), row);
        }
        return {};
    }

    std::vector<Exit> Branches(const Statement& s, const Ref<Flow::Node>& node, int row) {
        Threads ends;
        // Each branch starts from the blocking at the fork.
        const Director::State fork = myDirector.Save();
        // The branch index serves as port number and as row offset, so option 3 of a choice on row
        // 1 leaves by port 2 and is laid out on row 3.
        for (size_t k = 0; k < s.branches.size(); ++k) {
            Threads from{{{{node, int(k)}}, fork}};
            // A copy, because a clothing option puts a statement in front. It has to live until
            // Emit returns, since beats are given the address of the statement they stage.
            std::vector<Statement> body = s.branches[k].body;
            // A clothing option buys its pieces; the player then wears them.
            if (const OptionKind& o = s.branches[k].option; o.type == "CLOTHING") {
                // Built as if the author had written a "dress" line for the player, so
                // EmitMechanic applies the same slot rules as for a written one. It carries the
                // option's line number for error messages.
                Statement dress;
                dress.kind = Kind::Dress;
                dress.line = s.branches[k].line;
                dress.words = {"Player"};
                for (auto& [slot, item] : o.pieces) dress.settings.push_back({slot, item});
                body.insert(body.begin(), std::move(dress));
            }
            // An empty branch returns its own port as the exit, so the statement after the fork is
            // linked directly from the option.
            Threads out = body.empty() ? from : Emit(body, from, row + int(k));
            ends.insert(ends.end(), out.begin(), out.end());
        }
        // Set after the loop on purpose: the nested Emit calls above use the same field and would
        // clear or replace an earlier value.
        myBranchEnds = std::move(ends);
        return {};
    }

    // ---------------------------------------------------------------- story mechanics

    /// A decision option's record: what it costs or shows in its values (see Mechanics.h).
    static Json OptionData(const Branch& b, const std::string& port) {
        // The meaning of the value slots depends on the option's type. Clothing puts each piece at
        // its place in the order list, so shoes go to value3 and glasses to extra1; a mood option
        // uses value1 for the mood and value2 for its cost. Other types leave the slots empty
        // apart from the style rating, which fills the first two.
        const OptionKind& o = b.option;
        std::string values[6]; // value1 ... value5, extra1
        if (o.type == "CLOTHING") {
            static const char* order[6] = {"top", "bottom", "shoes", "onepiece", "hat", "glasses"};
            for (auto& [slot, item] : o.pieces)
                for (int i = 0; i < 6; ++i)
                    if (slot == order[i]) values[i] = item;
        } else if (o.type == "MOOD") {
            values[0] = o.mood;
            values[1] = std::to_string(o.cost);
        } else if (o.type == "STYLERATING") {
            values[0] = o.style;
            values[1] = o.outfit;
        }
        return {{"Type", "DecisionHandler+OptionData"},
                {"type", o.type},
                {"portName", port},
                {"value1", values[0]},
                {"value2", values[1]},
                {"value3", values[2]},
                {"value4", values[3]},
                {"value5", values[4]},
                {"key", b.key},
                {"keyValue", b.keyValue},
                {"storedKey", o.storedKey},
                {"storedValue", o.storedValue},
                {"extra1", values[5]}};
    }

    /// A test's ways out: each port goes on with the branch written for its way, or straight on.
    std::vector<Exit> Ways(const Statement& s, const Ref<Flow::Node>& node, int row,
                           const std::vector<std::pair<std::string, int>>& wayPorts) {
        // Unlike Branches, this walks the ports of the test and not the branches the author wrote.
        // A way that nobody wrote, or whose body is empty, still gives its port as an exit, so a
        // test with only a "then" goes straight on when it fails.
        Threads ends;
        int k = 0;
        // As for a choice, each way starts from the blocking at the test.
        const Director::State fork = myDirector.Save();
        for (auto& [way, port] : wayPorts) {
            Threads from{{{{node, port}}, fork}};
            for (auto& b : s.branches)
                if (b.value == way && !b.body.empty()) from = Emit(b.body, std::move(from), row + k);
            ends.insert(ends.end(), from.begin(), from.end());
            ++k;
        }
        myBranchEnds = std::move(ends);
        return {};
    }

    /// A node that changes something and then goes on by itself, once its change is done.
    Ref<Flow::Node> Step(const std::string& prefix, const Statement& s, int row, const std::vector<Exit>& open,
                         const std::string& type, Json fields) {
        // The change is added before the zero timer that leads on. The row and the open exits are
        // passed through unchanged, and callers return port 0 of this node as the single exit.
        auto node = Node<SubplotEmptyNode>(prefix, s.line, row, open, {"out"});
        Add(node, type, std::move(fields));
        Timer(node, 0, true);
        return node;
    }

    std::vector<Exit> EmitMechanic(const Statement& s, std::vector<Exit> open, int row) {
        // Gives the first setting of that name, or an empty text when the line does not name it;
        // the cases below read empty as "not written".
        auto setting = [&](const std::string& name) -> std::string {
            for (auto& x : s.settings)
                if (x.name == name) return x.value;
            return "";
        };
        switch (s.kind) {
        case Kind::If: {
            // Only a single test of three words (variable, operator, value) can be negated. For
            // "!=" the two ways swap ports instead of the test being inverted, so "then" leaves by
            // port 1.
            bool negated = s.words.size() == 3 && s.words[1] == "!=";
            // the "then" lines follow the port of a test that holds
            const std::vector<std::pair<std::string, int>> ways = {{"then", negated ? 1 : 0},
                                                                   {"else", negated ? 0 : 1}};
            auto node = Node<SubplotEmptyNode>("If", s.line, row, open, {"true", "false"});
            if (s.value == "number") {
                // One compare per outcome: exactly one of less, equal and greater holds for a number.
                static const std::map<std::string, std::array<int, 3>> ports = {
                    // port for LESS, EQUAL, GREATER: 0 true, 1 false
                    {"<", {0, 1, 1}},  {">", {1, 1, 0}}, {"<=", {0, 0, 1}},
                    {">=", {1, 0, 0}}, {"=", {1, 0, 1}}, {"!=", {1, 0, 1}}};
                // An operator outside the table makes at() throw, so a new operator needs its row
                // first. For "<=" less and equal leave by port 0 and greater by port 1. The row of
                // "!=" equals that of "=" because the ways were swapped above: a smaller number
                // leaves by port 1, which is then the "then" way.
                const auto& p = ports.at(s.words[1]);
                const char* ops[3] = {"LESS", "EQUAL", "GREATER"};
                for (int i = 0; i < 3; ++i)
                    Add(node, "SubplotCompareNumberNodeComponent",
                        {{"myKey", s.words[0]},
                         {"myValue", Number(s.words[2])},
                         {"myOperator", ops[i]},
                         {"myPortIndex", p[i]}});
                // A variable that holds no number fails the test instead of holding the story.
                Add(node, "SubplotWaitForTimeNodeComponent",
                    {{"myPortIndex", 1}, {"duration", 0.05}, {"myTimeType", "Normal"}});
            } else {
                Json keys = Json::array(), values = Json::array();
                // Conditions come in groups of three words, of which the operator in the middle is
                // not read here. Six words give two keys and two values at matching positions; the
                // bound skips a group that is not complete.
                for (size_t k = 0; k + 2 < s.words.size(); k += 3) {
                    keys.push_back(s.words[k]);
                    values.push_back(s.words[k + 2]);
                }
                Add(node, "SubplotAllTrueNodeComponent", {{"myKeys", keys}, {"myValues", values}});
            }
            return Ways(s, node, row, ways);
        }
        case Kind::Number: {
            // As with the comparisons, an operator missing from this table makes at() throw. The
            // number itself goes into myFactor, and myValue stays empty, as for an "add" line.
            static const std::map<std::string, std::string> ops = {
                {"=", "SET"}, {"+", "ADD"}, {"-", "SUBTRACT"}, {"*", "MULTIPLY"}, {"/", "DIVIDE"}};
            return {{Step("Number", s, row, open, "SubplotNumberOperatorNodeComponent",
                          {{"myKey", s.key},
                           {"myValue", ""},
                           {"myOperator", ops.at(s.words[0])},
                           {"myFactor", Number(s.value)}}),
                     0}};
        }
        case Kind::Log: return {{Step("Log", s, row, open, "SubplotLogNodeComponent", {{"text", s.value}}), 0}};
        case Kind::Dress: {
            // Only named slots get a field. A line with just a top writes the top and takes the
            // one piece off; a line with just shoes writes the shoes and nothing else.
            Json fields{{"myHumanId", s.words[0]}};
            // Slots the line does not name keep what the character wears.
            for (const Slot& slot : ClothingSlots())
                if (std::string item = setting(slot.name); !item.empty()) fields[slot.field] = item;
            // A top or a bottom is worn instead of a one piece, as the closet dresses.
            if ((!setting("top").empty() || !setting("bottom").empty()) && setting("onepiece").empty())
                fields["myOnePieceId"] = "OnePieceNone";
            return {{Step("Dress", s, row, open, "SubplotOutfitNodeComponent", fields), 0}};
        }
        case Kind::Makeup: {
            // One row per kind of makeup: the word in the script, the component's fields for item,
            // colour and strength, and the two stems that get "NoChange" appended. A null strength
            // marks a kind that has none.
            struct Part {
                const char *name, *item, *color, *strength, *itemSlot, *colorSlot;
            };
            static const Part parts[] = {
                {"eyelashes", "myEyelashesId", "myEyelashColorId", nullptr, "Eyelashes", "EyelashColor"},
                {"blush", "myBlushId", "myBlushColor", "myBlushStrength", "Blush", "BlushColor"},
                {"eyeshadow", "myEyeshadowId", "myEyeshadowColor", "myEyeshadowStrength", "Eyeshadow",
                 "EyeshadowColor"},
                {"eyeliner", "myEyelinerId", "myEyelinerColor", "myEyelinerStrength", "Eyeliner", "EyelinerColor"},
                {"lipstick", "myLipstickId", "myLipstickColor", "myLipstickStrength", "Lipstick", "LipstickColor"},
            };
            Json fields{{"myHumanId", s.words[0]}};
            for (const Part& part : parts) {
                std::string value = setting(part.name);
                // A kind the line does not name keeps what the character wears: its no-change address.
                std::string item = std::string(part.itemSlot) + "NoChange",
                            color = std::string(part.colorSlot) + "NoChange";
                if (!value.empty()) {
                    // The setting reads item/colour/strength. For "Blush02/Rose/0.5" a is 7 and b
                    // is 12, which gives "Blush02", then the four characters "Rose", then 0.5.
                    // Eyelashes have no strength, so there the second slash is absent and the
                    // colour runs to the end.
                    size_t a = value.find('/'), b = value.find('/', a + 1);
                    item = value.substr(0, a);
                    color = value.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
                    if (part.strength) fields[part.strength] = Number(value.substr(b + 1));
                }
                // Written for every kind, named or not: a kind that the line leaves out carries
                // its no-change values, and its strength field is not set.
                fields[part.item] = item;
                fields[part.color] = color;
            }
            return {{Step("Makeup", s, row, open, "SubplotMakeupNodeComponent", fields), 0}};
        }
        case Kind::CopyLook:
            return {{Step("CopyLook", s, row, open, "SubplotCopyLookNodeComponent",
                          {{"mySrcHumanId", s.words[0]}, {"myDstHumanId", s.words[1]}}),
                     0}};
        case Kind::CopyName:
            return {{Step("CopyName", s, row, open, "SubplotCopyNameNodeComponent",
                          {{"mySrcHumanId", s.words[0]}, {"myDstHumanId", s.words[1]}}),
                     0}};
        case Kind::Give: {
            Json fields = Json::object();
            // Unlike a "dress" line, this writes all five fields, with an empty text for a slot
            // that is not named.
            for (const char* slot : {"top", "bottom", "shoes", "onepiece", "hat"}) {
                std::string field = std::string(slot) == "onepiece" ? "OnePiece" : std::string(slot);
                // Builds the field name from the slot: "top" becomes mySelectedTop. The one piece
                // needs its own spelling first, because raising the first letter alone would miss
                // the capital in mySelectedOnePiece.
                field[0] = char(std::toupper(field[0]));
                fields["mySelected" + field] = setting(slot);
            }
            return {{Step("Give", s, row, open, "SubplotGiveClothingNodeComponent", fields), 0}};
        }
        case Kind::Style: {
            // Port 0 is the pass and port 1 the fail; the pairs given to Ways must keep the order
            // of the port names here.
            auto node = Node<SubplotStyleNode>("Style", s.line, row, open, {"style_success", "style_fail"});
            Add(node, "SubplotStyleNodeComponent",
                {{"myHumanId", s.words[0]}, {"myStyle", s.words[1]}, {"myRating", std::stoi(s.value)}});
            return Ways(s, node, row, {{"pass", 0}, {"fail", 1}});
        }
        case Kind::Closet: {
            auto node = Node<SubplotClosetNode>("Closet", s.line, row, open, {"continue", "cancel"});
            Add(node, "SubplotClosetNodeComponent", {{"myRating", std::stoi(s.value)}, {"myStyle", s.words[0]}});
            return Ways(s, node, row, {{"continue", 0}, {"cancel", 1}});
        }
        case Kind::Wears: {
            auto node = Node<SubplotEmptyNode>("Wears", s.line, row, open, {"yes", "no"});
            std::string which = s.words[0];
            // The component is given the clothing type in capitals, so "top" is sent as "TOP".
            for (char& c : which) c = char(std::toupper(c));
            Add(node, "SubplotClothingAttributeNodeComponent",
                {{"myClothingType", which},
                 {"myAttribute", s.words[1]},
                 {"myTargetValue", s.words[2]},
                 {"myPortIndex", 0},
                 {"myFailPortIndex", 1}});
            return Ways(s, node, row, {{"yes", 0}, {"no", 1}});
        }
        case Kind::Body: {
            auto node = Node<SubplotEmptyNode>("Body", s.line, row, open, {"male", "female"});
            Add(node, "SubplotBodyTypeNodeComponent", {{"myHumanId", s.words[0]}});
            return Ways(s, node, row, {{"male", 0}, {"female", 1}});
        }
        case Kind::Variant:
            return {{Step("Variant", s, row, open, "SubplotSetVariantNodeComponent",
                          {{"myVariant", s.words[0]}, {"myState", s.words[1]}}),
                     0}};
        case Kind::Overlay:
        case Kind::Widget:
        case Kind::Scenery:
        case Kind::Spawn:
        case Kind::Picture:
        case Kind::Model: return EmitStaging(s, std::move(open), row);
        case Kind::Customize: {
            // Without words this is the plain form with no target. Otherwise the first word is the
            // target and all later ones are template ids, which may be none.
            if (s.words.empty()) {
                auto node = Node<SubplotIbsNode>("Customize", s.line, row, open, {"out"});
                Add(node, "SubplotIbsNodeComponent", Json::object());
                return {{node, 0}};
            }
            auto node = Node<SubplotIlsNode>("Customize", s.line, row, open, {"out"});
            Add(node, "SubplotIlsNodeComponent",
                {{"myTargetLoverId", s.words[0]},
                 {"myTemplateIds", std::vector<std::string>(s.words.begin() + 1, s.words.end())},
                 {"myShuffleTemplates", s.value == "shuffled"}});
            return {{node, 0}};
        }
        default: return {};
        }
    }

    // ---------------------------------------------------------------- staging

    const SetMark* Mark(const std::string& name) {
        // An author can leave out the "Mark_" prefix: "Door" finds a mark called "Door" or
        // "Mark_Door", whichever comes first in the set. The pointer returned points into myStage,
        // so it holds as long as the stage facts are not replaced.
        for (const SetMark& m : myStage.marks)
            if (m.name == name || m.name == "Mark_" + name) return &m;
        // The message lists the marks the way an author writes them, without the five characters
        // of the prefix. The caller gets null and goes on with a fallback place.
        std::string list;
        for (const SetMark& m : myStage.marks)
            list += (list.empty() ? "" : ", ") + (m.name.starts_with("Mark_") ? m.name.substr(5) : m.name);
        Error(myLine, "the set has no mark " + name + (list.empty() ? "" : " (it has " + list + ")"));
        return nullptr;
    }

    /// A chapter file that the scene shows: it must lie in the chapter's folder, and ships with it.
    bool ChapterFile(const std::string& name) {
        if (!io::Path::IsFile(myStage.filesFolder + "/" + name)) {
            Error(myLine, "the chapter has no file " + name + " (put it in " +
                              std::string(io::Path::FileName(myStage.filesFolder)) + "/ beside the script)");
            return false;
        }
        // Only noted here. Forge copies the files after all scenes have passed, so a chapter with
        // errors ships none of them.
        if (myStage.shipped) myStage.shipped->insert(name);
        return true;
    }

    void CheckAsset(const std::string& address, const std::string& type, const std::string& what) {
        if (!myStage.assets) return;
        if (std::string e = myStage.assets->Check(address, type, what); !e.empty()) Error(myLine, e);
    }

    std::vector<Exit> EmitStaging(const Statement& s, std::vector<Exit> open, int row) {
        switch (s.kind) {
        case Kind::Overlay: {
            // The overlay lasts for its node: "over" flashes up and back, "in" rises and "out" falls.
            // White is the overlay's own colour; black is the catalogue's plain black picture.
            const std::string picture = s.words[0] == "black" ? BLACK_OVERLAY : s.words[0];
            // White is no catalogue address, so it is left out of the check; black has already
            // been replaced by a real picture's address.
            if (picture != "white") CheckAsset(picture, "Sprite", "picture");
            float peak = Number(s.value);
            Curve curve = s.words[1] == "in"    ? Curve::Linear(0, 0, 1, peak)
                          : s.words[1] == "out" ? Curve::Linear(0, peak, 1, 0)
                                                : Curve();
            // The curve starts out empty for "over". With a peak of 0.8 it runs from 0 up to 0.8
            // at time 0.2 and back to 0 at time 1; zero tangents make it flat at each key.
            if (s.words[1] == "over") {
                curve.AddKey({0, 0, 0, 0});
                curve.AddKey({0.2f, peak, 0, 0});
                curve.AddKey({1, 0, 0, 0});
            }
            // Each key is written as four numbers in this order: time, value, in tangent, out
            // tangent.
            Json keys = Json::array();
            for (const Keyframe& k : curve.Keys()) keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
            auto node = Node<SubplotEmptyNode>("Overlay", s.line, row, open, {"out"});
            Add(node, "SubplotOverlayNodeComponent",
                {{"myCurve", keys}, {"myOverlayId", picture == "white" ? "" : picture}});
            Timer(node, s.seconds, true);
            return {{node, 0}};
        }
        case Kind::Widget: {
            CheckAsset(s.words[0], "TemplateAsset", "widget");
            auto node = Node<SubplotEmptyNode>("Widget", s.line, row, open, {"out"}, {Beat::Kind::Show, &s});
            Add(node, "SubplotUIWidgetNodeComponent",
                {{"myPrefabId", s.words[0]}, {"myParameters", std::vector<std::string>{"", "", ""}}});
            Timer(node, s.seconds, true);
            return {{node, 0}};
        }
        case Kind::Scenery: {
            // Without a mark the piece stays where it stands in the set.
            const SetMark* mark = s.words[1].empty() ? nullptr : Mark(s.words[1]);
            // The state is looked up only once its variant is known, so a misspelt variant gives
            // one message and not two. Only the first setting of the line is read.
            auto piece = myStage.scenery.find(s.words[0]);
            if (piece == myStage.scenery.end()) {
                std::string list;
                for (auto& [tag, variants] : myStage.scenery) list += (list.empty() ? "" : ", ") + tag;
                Error(s.line, "the set has no scenery tagged " + s.words[0] + (list.empty() ? "" : " (" + list + ")"));
            } else if (!s.settings.empty()) {
                const Setting& v = s.settings[0];
                auto variant = piece->second.variants.find(v.name);
                if (variant == piece->second.variants.end())
                    Error(s.line, "the scenery " + s.words[0] + " has no variant " + v.name);
                else if (std::find(variant->second.begin(), variant->second.end(), v.value) == variant->second.end())
                    Error(s.line, "the variant " + v.name + " has no state " + v.value);
            }
            // The place is taken from the mark, else from the piece's own position in the set,
            // else from the origin. The origin is reached only after an error was reported, and
            // serves to keep the node complete while the rest of the scene is checked.
            bool known = piece != myStage.scenery.end();
            Json fields{{"myTag", s.words[0]},
                        {"myPosition", Vec(mark    ? mark->position
                                           : known ? piece->second.position
                                                   : Vec3(0))},
                        {"myRotation", Rot(mark    ? mark->rotation
                                           : known ? piece->second.rotation
                                                   : Quat(1, 0, 0, 0))},
                        {"myVariant", s.settings.empty() ? "" : s.settings[0].name},
                        {"myState", s.settings.empty() ? "" : s.settings[0].value}};
            return {{Step("Scenery", s, row, open, "SubplotSceneryNodeComponent", fields), 0}};
        }
        case Kind::Spawn: {
            CheckAsset(s.words[0], "TemplateAsset", "object");
            // A spawned object has no place of its own in the set, so the mark is required here. A
            // missing one is reported, and the origin stands in while building goes on.
            const SetMark* mark = Mark(s.words[1]);
            Json fields{{"myObjectId", s.words[0]},
                        {"myPosition", Vec(mark ? mark->position : Vec3(0))},
                        {"myRotation", Rot(mark ? mark->rotation : Quat(1, 0, 0, 0))}};
            return {{Step("Spawn", s, row, open, "SubplotObjectNodeComponent", fields), 0}};
        }
        case Kind::Picture:
        case Kind::Model: {
            bool model = s.kind == Kind::Model;
            // The words are the file, the mark and an optional texture. A missing file is reported
            // inside ChapterFile, and building goes on so that the mark and the texture are
            // checked too.
            ChapterFile(s.words[0]);
            // Cuts the last extension: "Vase.glb" becomes "Vase". A name without a dot stays
            // whole, because substr then receives npos as its length.
            auto stem = [](const std::string& name) { return name.substr(0, name.rfind('.')); };
            if (!s.words[2].empty()) ChapterFile(s.words[2]);
            // A model without a texture named wears the picture of its own name, when the chapter has one.
            else if (model && io::Path::IsFile(myStage.filesFolder + "/" + stem(s.words[0]) + ".png"))
                ChapterFile(stem(s.words[0]) + ".png");
            const SetMark* mark = Mark(s.words[1]);
            Vec3 at = mark ? mark->position : Vec3(0);
            // The lift is added to the mark's own height: on a mark at y 0.1 a picture hangs at
            // 1.55 and a model stands at 1.0.
            at.y += model ? MODEL_HEIGHT : PICTURE_HEIGHT;
            Quat turn = mark ? mark->rotation : Quat(1, 0, 0, 0);
            // A picture reads from its -Z side: turned half round, it reads the way the mark faces.
            if (!model) turn = turn * math::AngleAxis(180.f, Vec3(0, 1, 0));
            // A model is named without its extension, a picture with it.
            Json fields{{"myAssetName", model ? stem(s.words[0]) : s.words[0]},
                        {"myPosition", Vec(at)},
                        {"myRotation", Rot(turn)},
                        {"myScale", Number(s.value)}};
            if (model) fields["myImageName"] = stem(s.words[2].empty() ? s.words[0] : s.words[2]);
            return {{Step(model ? "Model" : "Picture", s, row, open,
                          model ? "SubplotStreamedMeshNodeComponent" : "SubplotStreamedImageNodeComponent", fields),
                     0}};
        }
        default: return open;
        }
    }
};

bool WriteIfChanged(const std::string& path, const std::string& text, int& changed, std::string& error) {
    // Compares the whole content first, so a file that would come out the same is neither
    // rewritten nor counted. The count goes up only after a write has succeeded; on failure the
    // reason is in error.
    if (auto old = io::Path::ReadFile(path); old && *old == text) return true;
    std::string folder(io::Path::Parent(path));
    if (!io::Path::IsFolder(folder) && !io::Path::MakeFolders(folder, &error)) return false;
    if (!io::AtomicFile::Write(path, text, &error)) return false;
    ++changed;
    return true;
}

bool HasFile(const std::string& base, std::initializer_list<const char*> extensions) {
    // The base comes without an extension and each extension brings its own dot. The first file
    // found is enough.
    for (const char* e : extensions)
        if (io::Path::IsFile(base + e)) return true;
    return false;
}

/// The values that the script's "set" lines give each variable.
void CollectSets(const std::vector<Statement>& block, std::map<std::string, std::set<std::string>>& out) {
    // Follows branches to any depth and adds to what is already in the map, so one map can gather
    // a whole chapter. Only "set" lines count; results of number operations are not collected.
    for (auto& s : block) {
        if (s.kind == Kind::Set) out[s.key].insert(s.value);
        for (auto& b : s.branches) CollectSets(b.body, out);
    }
}

/// A "when" holds the story wherever its variable has a value that no case names: every value that
/// this chapter sets must have its case. Variables that only earlier chapters set are not known here.
void CheckCases(const BookScript& book, const SceneScript& scene, const std::vector<Statement>& block,
                const std::map<std::string, std::set<std::string>>& sets, std::vector<std::string>& errors) {
    // The order of scenes plays no part: a value set anywhere in the chapter needs a case in every
    // "when" on that variable. If one scene sets mood to calm and another to angry, a "when mood"
    // with only a calm case gets the message that mood can be angry.
    for (auto& s : block) {
        if (s.kind == Kind::When)
            if (auto it = sets.find(s.key); it != sets.end())
                for (auto& value : it->second) {
                    bool named = false;
                    for (auto& b : s.branches) named = named || b.value == value;
                    if (!named)
                        errors.push_back(book.file + ":" + std::to_string(s.line) + ": " + scene.id + ": " + s.key +
                                         " can be " + value + ", which no case names");
                }
        for (auto& b : s.branches) CheckCases(book, scene, b.body, sets, errors);
    }
}

/// The story graph's check asks the game's own asset loader whether an address exists, so the loader
/// reads the asset catalogue of the data folder first (items are the forge's own catalogue's). Empty,
/// or the reason it could not.
std::string ReadGameAssetList(const std::string& data) {
    std::string error;
    // The data folder has to be set before the loader starts. It is a setting of the process and
    // stays in place after this call.
    if (!io::Folders::SetData(data, &error)) return error;
    Task<> read = AssetLoader::LoadAssetList();
    // The catalogues are read on workers; frames bring the reads back.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The task finishes only if frames are run, so waiting without Engine::Frame would just use up
    // the 60 seconds. The short sleep between frames leaves the workers time to read.
    while (!read.IsDone() && std::chrono::steady_clock::now() < until) {
        Engine::Frame(1.0 / 30);
        if (!read.IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!read.IsDone()) return "the asset catalogue of " + data + " cannot be read";
    try {
        // Finishing is not the same as succeeding: a failed read throws here, and its message
        // becomes the reason returned.
        read.Result();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

} // namespace

bool ChapterForge::Forge(const BookScript& book, const std::string& outRoot, std::vector<std::string>& errors) {
    myChanged = 0;
    // The caller's list may already hold errors, so success is judged by whether this call added
    // to it and not by whether it is empty.
    const size_t before = errors.size();
    if (std::string e = ReadGameAssetList(myData); !e.empty()) {
        errors.push_back(book.file + ":1: " + e);
        return false;
    }
    // Gathered over all scenes before the first check, because a "when" may depend on a value set
    // in a later scene.
    std::map<std::string, std::set<std::string>> sets;
    for (auto& scene : book.scenes) CollectSets(scene.statements, sets);
    for (auto& scene : book.scenes) CheckCases(book, scene, scene.statements, sets, errors);
    // Filled before the scenes are built, so that a "next" can name a scene written further down.
    // It is used again at the end to find scene folders that have left the script.
    std::set<std::string> sceneIds;
    for (auto& scene : book.scenes) sceneIds.insert(scene.id);
    // Texts wait here until every scene has been checked, so a mistake in the last scene leaves
    // the first one's files on disk as they were.
    struct Files {
        std::string folder;
        std::vector<std::pair<std::string, std::string>> files; // name in the scene folder, text
    };
    std::vector<Files> out;
    // Filled when a set is first used. Later scenes on the same set reuse its marks, and an error
    // in reading them is reported once.
    std::map<std::string, std::vector<SetMark>> marks; // by set
    const CastLooks looks(myData);
    // Lives outside the scene loop because a character's look is carried from its first cast line
    // into later scenes.
    std::map<std::string, std::vector<LookSetting>> firstLooks;
    const ItemCatalogue items(myData);
    const AssetCatalogue assets(myData);
    std::set<std::string> shipped; // the chapter's own files that its scenes show

    for (const SceneScript& scene : book.scenes) {
        auto where = [&](int line) { return book.file + ":" + std::to_string(line) + ": " + scene.id + ": "; };
        Files files;
        files.folder = outRoot + "/" + book.series + "/" + book.book + "/" + book.chapter + "/" + scene.id;

        // ---- the set configuration ----
        SubsetConfig subset;
        // A value that the record does not accept throws. It is turned into an error at the
        // scene's line, so the remaining checks still run.
        try {
            JSONLoader::SerializeJSONToFields(Json{{"SetName", scene.set},
                                                   {"TimeOfDay", scene.time},
                                                   {"Weather", scene.weather},
                                                   {"PlayerOutfit", scene.outfit}},
                                              &subset);
        } catch (const std::exception& e) {
            errors.push_back(where(scene.line) + e.what());
        }
        // The love interests come with the scene, as the book keeps them; they start in what the
        // scene names and keep the rest.
        for (const Lover& lover : scene.lovers) {
            // Starts as an outfit in which nothing changes; the pieces below then replace single
            // slots. The last arm of the chain takes any name not listed before it, so a new kind
            // of piece needs its own arm.
            auto outfit = std::make_shared<SubsetConfig::SceneOutfit>(SubsetConfig::SceneOutfit::NoChange(lover.id));
            for (const Setting& piece : lover.outfit) {
                std::string* slot = piece.name == "top"        ? &outfit->Top
                                    : piece.name == "bottom"   ? &outfit->Bottom
                                    : piece.name == "onepiece" ? &outfit->OnePiece
                                    : piece.name == "shoes"    ? &outfit->Shoes
                                    : piece.name == "glasses"  ? &outfit->Glasses
                                                               : &outfit->Hat;
                *slot = piece.value;
            }
            subset.LoverSceneOutfit.push_back(outfit);
        }
        CheckMechanics(book, scene, items, ReadSetVariants(myData, scene.set), errors);
        if (scene.set.empty()) errors.push_back(where(scene.line) + "no \"stage\": the scene needs a set");
        else if (!io::Path::IsFolder(myData + "/Sets/" + scene.set))
            errors.push_back(where(scene.line) + "there is no set " + scene.set);
        if (!scene.loading.empty()) {
            subset.LoadingScreen = scene.loading;
            if (!HasFile(myData + "/LoadingScreens/" + scene.loading, {".png"}))
                errors.push_back(where(scene.line) + "there is no loading picture " + scene.loading);
        }
        if (scene.music.empty()) errors.push_back(where(scene.line) + "no \"music\" for the scene");
        else if (!HasFile(myData + "/Music/" + scene.music, {".ogg", ".wav"}))
            errors.push_back(where(scene.line) + "there is no music " + scene.music);
        Json subsetJson = Json::object();
        JSONLoader::SerializeFieldsToJSON(&subset, subsetJson);
        files.files.emplace_back("Subset.json", io::DumpJson(subsetJson, 4));

        // ---- the characters ----
        std::set<std::string> speakers{"Player"};
        // Inserting fails for an id already present, so this catches a lover listed twice and one
        // called "Player". "None" is refused because dialog components use it for a line without a
        // speaker.
        for (const Lover& lover : scene.lovers)
            if (!speakers.insert(lover.id).second || lover.id == "None")
                errors.push_back(where(lover.line) + lover.id + " cannot be a love interest");
        Json humans = Json::array();
        for (const CastMember& member : scene.cast) {
            if (!speakers.insert(member.id).second) errors.push_back(where(member.line) + member.id + " is cast twice");
            if (member.id == "Player" || member.id == "None")
                errors.push_back(where(member.line) + member.id + " cannot be cast");
            HumanConfig config;
            Json fields{{"Id", member.id}, {"Name", member.name}, {"Pronoun", member.pronoun}};
            if (!member.bodyShape.empty()) {
                fields["BodyShape"] = member.bodyShape;
                if (!HasFile(myData + "/characters/" + member.bodyShape, {".glb"}))
                    errors.push_back(where(member.line) + "there is no body " + member.bodyShape);
            }
            // A look is written once, under the character's first cast line of the chapter.
            CastMember dressed = member;
            // Only a character's first cast line is remembered. A later line without a look
            // borrows that one; a later line with its own look uses it for its scene alone and
            // does not replace the remembered one.
            if (member.look.empty() && firstLooks.contains(member.id)) dressed.look = firstLooks[member.id];
            else if (!firstLooks.contains(member.id)) firstLooks[member.id] = member.look;
            for (auto& [line, message] : looks.Apply(dressed, fields)) errors.push_back(where(line) + message);
            try {
                JSONLoader::SerializeJSONToFields(fields, &config);
            } catch (const std::exception& e) {
                errors.push_back(where(member.line) + e.what());
            }
            // The record is written back from the typed config and not from the loose fields
            // above, so the file has the form that HumanConfig itself produces.
            Json one = Json::object();
            JSONLoader::SerializeFieldsToJSON(&config, one);
            humans.push_back(std::move(one));
        }
        files.files.emplace_back("Subhuman.json", io::DumpJson(Json{{"Humans", humans}}, 4));

        // ---- who stands where: the player on the set's first mark, the cast on the next ones ----
        std::vector<Performer> cast;
        std::vector<SetBox> obstacles;
        // Stays true for a scene without a usable set, where ReadSetObstacles is not called.
        bool roofed = true;
        if (!scene.set.empty() && io::Path::IsFolder(myData + "/Sets/" + scene.set)) {
            auto known = marks.find(scene.set);
            if (known == marks.end()) {
                std::string error;
                known = marks.emplace(scene.set, ReadSetMarks(myData, scene.set, error)).first;
                if (!error.empty()) errors.push_back(where(scene.line) + error);
            }
            std::vector<std::string> ids{"Player"};
            // The order of ids decides the marks: the player first, then the cast that is on
            // stage, then the love interests. With two cast members on stage and one lover, the
            // lover gets the fourth mark. Changing this order moves characters in every scene.
            for (const CastMember& member : scene.cast)
                if (member.onStage) ids.push_back(member.id);
            for (const Lover& lover : scene.lovers) ids.push_back(lover.id);
            // A set without marks is left out of this message. When there are too few, the loop
            // below fills the marks there are and the remaining characters get no place.
            if (!known->second.empty() && ids.size() > known->second.size())
                errors.push_back(where(scene.line) + "the set " + scene.set + " has marks for " +
                                 std::to_string(known->second.size()) + " characters, not " +
                                 std::to_string(ids.size()));
            for (size_t k = 0; k < ids.size() && k < known->second.size(); ++k) {
                // The player and the love interests look as the player chose: direct for a typical height.
                float eyes = 1.66f;
                for (const CastMember& member : scene.cast)
                    if (member.id == ids[k]) {
                        // The body is chosen in steps: the default, then the cast line's shape,
                        // then a "body" word in the remembered look, which wins over both. Eye
                        // height is measured on the result.
                        std::string body = member.bodyShape.empty() ? "FemaleBody01" : member.bodyShape;
                        for (const LookSetting& l : firstLooks[member.id])
                            if (l.word == "body") body = l.value;
                        eyes = EyeHeight(myData, body);
                    }
                cast.push_back({ids[k], known->second[k], eyes});
            }
            obstacles = ReadSetObstacles(myData, scene.set, known->second, &roofed);
        }

        // ---- the story graph ----
        CurrentScene::Set(SceneInfo(book.series, book.book, book.chapter, scene.id, SceneInfo::FileLocation::LOCAL));
        // Owns the graph's component, so destroying it further down ends the graph. Nothing may
        // use the nodes after that.
        auto holder = Object::Create("Subplot");
        auto graph = SubplotLoader::CreateGraph(*holder);
        Director director(myData, cast, marks[scene.set]);
        // Has to happen before the director is moved into the builder on the next line.
        director.SetObstacles(std::move(obstacles), roofed);
        SceneBuilder builder(book, scene, graph, std::move(director), errors);
        builder.SetStage({marks[scene.set], ReadSetScenery(myData, scene.set), &assets,
                          myFiles + "/" + book.series + book.book + "-" + book.chapter, &shipped});
        // The checks that follow need the finished graph, and they report through the builder
        // because it knows the script line of each node.
        builder.Build();
        for (auto& node : graph->GetNodes())
            for (auto& c : node->GetNodeComponents()) {
                Flow::NodeComponent* dialog = c.Get();
                // typeid gives the component's actual class only when applied to an object;
                // applied to the pointer it would give the pointer's type.
                Flow::NodeComponent& component = *dialog;
                const TypeInfo* type = Types::Find(typeid(component));
                if (!type || type->name != "SubplotDialogNodeComponent") continue;
                Json fields = Json::object();
                JSONLoader::SerializeFieldsToJSON(dialog, fields);
                std::string speaker = fields.value("mySpeakerId", "None");
                if (speaker != "None" && !speakers.contains(speaker))
                    builder.Error(builder.LineOf(node), speaker + " speaks but is not in the scene's cast");
            }
        // A message that belongs to no node is placed at the scene's line.
        for (auto& message : graph->ErrorCheck())
            builder.Error(message.node ? builder.LineOf(message.node) : scene.line, message.message);
        for (auto& node : graph->GetNodes())
            for (auto& c : node->GetNodeComponents()) {
                Json fields = Json::object();
                JSONLoader::SerializeFieldsToJSON(c.Get(), fields);
                if (fields.value("Type", "") != "SubplotLoadSceneNodeComponent") continue;
                std::string next = fields.value("mySceneToLoad", "");
                // Jumps can only lead to scenes of this chapter, earlier or later ones alike.
                if (!sceneIds.contains(next))
                    builder.Error(builder.LineOf(node), "there is no scene " + next + " in this chapter");
            }
        // Every text key of the graph has its entry, and no entry is left over.
        Json entries = builder.Texts();
        // Texts are tested for all three variants, so a line that is filled for one pronoun but
        // empty for another is named with both the pronoun and the key.
        for (auto& [key, variants] : entries.items()) {
            (void)key;
            for (auto& [pronoun, text] : variants.items())
                if (text.get<std::string>().empty())
                    builder.Error(scene.line, "the " + pronoun + " text of " + key + " is empty");
        }
        if (scene.loadText[0].empty())
            errors.push_back(where(scene.line) + "no \"loadtext\": the loading line of the scene");
        Json texts{{"name", "Subtext"}, {"entries", Json::object()}};
        // The loading line shares the table with the node texts. Its key cannot meet theirs, which
        // consist of a node prefix and a number.
        texts["entries"]["SubsetLoadText"] = VariantsJson(scene.loadText);
        for (auto& [key, variants] : entries.items()) texts["entries"][key] = variants;
        files.files.emplace_back("EN/Subtext.json", io::DumpJson(texts, 4));
        files.files.emplace_back("Subplot.json", io::DumpJson(SubplotLoader::ToJson(graph.Get()), 4));
        // Comes after the last use of the graph, the writing of Subplot.json just above.
        Object::Destroy(holder, DestroyMode::Immediate);
        CurrentScene::Clear();
        out.push_back(std::move(files));
    }
    // Compares with the count taken at the start, so errors from the case check, the scene checks
    // and the log hook all stop the writing here.
    if (errors.size() != before) return false;
    for (auto& scene : out)
        for (auto& [name, text] : scene.files) {
            // A failed write ends the run at once. Files written before it stay, and the next run
            // passes over them because their content already matches.
            std::string error;
            if (!WriteIfChanged(scene.folder + "/" + name, text, myChanged, error)) {
                errors.push_back(scene.folder + "/" + name + ": " + error);
                return false;
            }
        }
    // The chapter's own files go beside its scenes, and into its archive with them.
    std::string chapter = outRoot + "/" + book.series + "/" + book.book + "/" + book.chapter;
    // The script's side folder joins series, book and chapter in one name: series AB, book 1,
    // chapter 02 gives AB1-02. The output uses nested folders instead.
    const std::string files = myFiles + "/" + book.series + book.book + "-" + book.chapter;
    for (const std::string& name : shipped) {
        std::string error;
        // An unreadable file and a failed write share one message line; which of the two it was
        // shows in its ending.
        auto bytes = io::Path::ReadFile(files + "/" + name);
        if (!bytes || !WriteIfChanged(chapter + "/" + name, *bytes, myChanged, error)) {
            errors.push_back(files + "/" + name + ": " + (bytes ? error : "cannot be read"));
            return false;
        }
    }
    // A scene taken out of the script leaves the chapter too.
    for (const std::string& name : io::Path::List(chapter))
        if (name.starts_with("SN") && !sceneIds.contains(name) && io::Path::DeleteTree(chapter, name)) ++myChanged;
    return true;
}

} // namespace bookforge
