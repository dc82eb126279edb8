/*
 * Turns a line of script text, or the manner in parentheses, into fields of a Statement by
 * splitting it on whitespace and matching words against fixed tables. A statement that opens with
 * a head word is tried first, then one of the form "<Id> <verb>", whose verb is looked up among
 * the acting verbs before the staging verbs. Matching is case-sensitive and looks at wording
 * alone: whether a character, mark or piece of music exists is not checked here. Problems come
 * back as a usage text in `error`, which is written only on failure, so callers should pass it in
 * empty.
 */
#include "DirectionScript.h"

#include <charconv>
#include <cmath>
#include <regex>
#include <sstream>
#include <vector>

namespace bookforge {

namespace {

// Maps a script verb to its clip and kind. The kind decides the grammar that ReadDirection accepts
// after the verb, and several verbs may share one clip. Rows without a kind take the default of
// Acting.
const std::vector<Acting>& ActingTable() {
    using K = Acting::Kind;
    static const std::vector<Acting> table = {
        {"laughs", "StandingLaugh01"},
        {"laughing", "StandingLaugh01"},
        {"sad", "StandingSad01"},
        {"sighs", "StandingSad01"},
        {"angry", "StandingAngry01"},
        {"shouts", "StandingAngry01"},
        {"shocked", "StandingShocked01"},
        {"gasps", "StandingShocked01"},
        {"ponders", "StandingThink01"},
        {"wondering", "StandingThink01"},
        {"shrugs", "StandingShrug01"},
        {"waves", "StandingWave01"},
        {"points", "StandingPoint01"},
        {"listens", "StandingListen01"},
        {"walks", "StandingWalk01", K::Loop},
        {"poses", "StandingModelPose02", K::Loop},
        {"preens", "StandingModelPose04", K::Loop},
        {"hugs", "PairedHug01", K::Paired},
        {"dances", "PairedDance01", K::Paired},
        {"shakes", "PairedHandshake01", K::Paired},
        {"sits", "SittingIdle01", K::Sit},
    };
    return table;
}

// The whole string must match, so an empty word, a leading digit or attached punctuation, as in
// "Ann,", is refused.
bool IsId(const std::string& s) {
    static const std::regex pattern("[A-Za-z][A-Za-z0-9_]*");
    return std::regex_match(s, pattern);
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

/// A statement that starts with its own word: the words it takes after it.
struct HeadStatement {
    const char* word;
    // Bounds on the number of words after the head word. They are tested before `check` runs, and
    // the checks rely on that when they read w[0] unguarded.
    size_t least, most;
    const char* usage;
    bool (*check)(const std::vector<std::string>& words);
};

bool ShotWords(const std::vector<std::string>& w) {
    if (w[0] == "wide") return w.size() == 1;
    if (w[0] == "close" || w[0] == "medium") return w.size() == 2;
    // Two different names are required, so "shot two Ann Ann" gets the usage text.
    if (w[0] == "two" || w[0] == "over") return w.size() == 3 && w[1] != w[2];
    return false;
}

bool MoveWords(const std::vector<std::string>& w) {
    // Accepts "2", "1.5" and "1.5s" but not ".5" or "2.", since digits must stand on both sides of
    // the point. The word is stored as written, with its "s".
    static const std::regex seconds(R"([0-9]+(\.[0-9]+)?s?)");
    bool way = w[0] == "in" || w[0] == "out" || w[0] == "left" || w[0] == "right" || w[0] == "up";
    return way && (w.size() == 1 || std::regex_match(w[1], seconds));
}

bool TimeWords(const std::vector<std::string>& w) {
    for (const char* t : {"Dawn", "Sunrise", "Noon", "Sunset", "Dusk", "Night", "Romantic", "Horror"})
        if (w[0] == t) return true;
    return false;
}

bool AnyWords(const std::vector<std::string>&) { return true; }

const std::vector<HeadStatement>& HeadTable() {
    static const std::vector<HeadStatement> table = {
        {"shot", 1, 3, "write: shot wide | shot close <Id> | shot medium <Id> | shot two <A> <B> | shot over <A> <B>",
         ShotWords},
        {"move", 1, 2, "write: move in|out|left|right|up [seconds]", MoveWords},
        {"light", 1, 1, "write: light Dawn|Sunrise|Noon|Sunset|Dusk|Night|Romantic|Horror", TimeWords},
        {"music", 1, 1, "write: music <piece>", AnyWords},
        {"sound", 1, 1, "write: sound <effect>", AnyWords},
    };
    return table;
}

} // namespace

// The pointer leads into a static table, so it stays valid and must not be freed. Null means that
// the verb is no acting verb.
const Acting* FindActing(const std::string& verb) {
    for (const Acting& a : ActingTable())
        if (verb == a.verb) return &a;
    return nullptr;
}

// False means the text is not a direction. True means it was recognised, even if malformed, so
// `error` must be looked at as well before the statement is used.
bool ReadDirection(const std::string& text, Statement& s, std::string& error) {
    std::vector<std::string> w = Words(text);
    if (w.empty()) return false;
    // Head words win over character names: a character called "light" could not be directed,
    // because its name would be taken for the statement.
    for (const HeadStatement& h : HeadTable()) {
        if (w[0] != h.word) continue;
        s.kind = Statement::Kind::Direct;
        s.key = h.word;
        s.words.assign(w.begin() + 1, w.end());
        if (s.words.size() < h.least || s.words.size() > h.most || !h.check(s.words)) error = h.usage;
        return true;
    }
    // "<Id> <verb> ...": what a character does.
    if (w.size() < 2 || !IsId(w[0])) return false;
    s.speaker = w[0];
    const std::string& verb = w[1];
    std::vector<std::string> rest(w.begin() + 2, w.end());
    if (const Acting* a = FindActing(verb)) {
        if (a->kind == Acting::Kind::Paired) {
            // "hugs B", "dances with B", "shakes hands with B"
            if (verb == "shakes" && !rest.empty() && rest[0] == "hands") rest.erase(rest.begin());
            // The filler words go in order: "shakes hands with Ben" loses "hands", then "with",
            // and leaves {Ben}. "hugs with Ben" keeps both words and fails the count below.
            if (verb != "hugs" && !rest.empty() && rest[0] == "with") rest.erase(rest.begin());
            s.kind = Statement::Kind::Act;
            s.acting = verb;
            s.words = rest;
            if (rest.size() != 1 || !IsId(rest[0]) || rest[0] == s.speaker)
                error = "write: A hugs B, A dances with B, A shakes hands with B";
            return true;
        }
        // Sitting becomes a Direct statement, unlike the other acting verbs, which become Act.
        if (a->kind == Acting::Kind::Sit) {
            s.kind = Statement::Kind::Direct;
            s.key = "sits";
            if (!rest.empty()) error = "write: " + s.speaker + " sits";
            return true;
        }
        s.kind = Statement::Kind::Act;
        s.acting = verb;
        if (!rest.empty()) error = "write the action alone, as: " + s.speaker + " " + verb;
        return true;
    }
    struct ActorStatement {
        const char* verb;
        size_t least, most;
        const char* usage;
    };
    static const ActorStatement actor[] = {
        {"holds", 1, 1, "write: <Id> holds <prop>"},    {"drops", 0, 0, "write: <Id> drops"},
        {"stands", 0, 1, "write: <Id> stands [still]"}, {"goes", 2, 2, "write: <Id> goes to <mark>"},
        {"leaves", 0, 0, "write: <Id> leaves"},         {"enters", 0, 2, "write: <Id> enters [at <mark>]"},
        {"at", 1, 1, "write: <Id> at <mark>"},
    };
    for (const ActorStatement& a : actor) {
        if (verb != a.verb) continue;
        s.kind = Statement::Kind::Direct;
        s.key = a.verb;
        s.words = rest;
        bool ok = rest.size() >= a.least && rest.size() <= a.most;
        if (ok && (s.key == "goes" || (s.key == "enters" && !rest.empty()))) {
            // The preposition is checked and then dropped, so "Ann goes to Door" keeps only
            // {Door}. A bare "enters" skips this and leaves the words empty.
            ok = rest.size() == 2 && rest[0] == (s.key == "goes" ? "to" : "at");
            if (ok) s.words = {rest[1]};
        }
        if (s.key == "stands" && !rest.empty()) ok = rest[0] == "still";
        // "goes to Door" and "at Door" end up with the same key and words, while "enters" gets its
        // own key back on the next line.
        if (s.key == "goes" || s.key == "enters") s.key = "at";
        if (verb == std::string("enters")) s.key = "enters";
        if (!ok) error = a.usage;
        return true;
    }
    return false;
}

// One call sets just one of style, addressee or acting, or else `error`.
void ReadManner(const std::string& raw, Statement& s, std::string& error) {
    std::vector<std::string> w = Words(raw);
    if (w.empty()) {
        error = "an empty manner in the parentheses";
    } else if (w.size() == 1 && (w[0] == "thinks" || w[0] == "machine")) {
        s.style = w[0] == "thinks" ? "Think" : "Machine";
    } else if (w.size() == 2 && w[0] == "to" && IsId(w[1])) {
        // Only the form of the name is checked, not that such a character is present.
        s.addressee = w[1];
    } else if (w.size() == 1 && FindActing(w[0]) && FindActing(w[0])->kind == Acting::Kind::Once) {
        s.acting = w[0];
    } else {
        error = "\"" + raw + "\" is not a manner: write thinks, machine, to <Id>, or an acting word such as laughs";
    }
}

} // namespace bookforge
