/*
 * Builds tracker requests, sends them and judges the answers. The task methods lay out a JSON body
 * and an address, then go through Get, Post, Put or Form, which all end in Send; Send picks the
 * in-process backend or HTTP by the address prefix. The base address and the token are shared by
 * every request, so Connect must run before requests that need a real tracker. Transfer errors are
 * turned into false or empty text, while CreateTask also throws on an answer it cannot read.
 */
#include "online/tracker/ClickupSingleton.h"

#include "backend/Client.h"
#include "engine/core/Log.h"
#include "engine/io/Http.h"
#include "online/standins/OnlineConfig.h"

namespace {

std::string ourProjectURL = ClickupSingleton::STAND_IN;
std::string ourAuthKey;

/// Sends one request: to the stand-in when the address names it, else over HTTP(S).
Task<io::HttpResponse> Send(io::HttpRequest request) {
    std::string_view prefix = ClickupSingleton::STAND_IN;
    if (!request.url.starts_with(prefix)) co_return co_await io::Http::Send(std::move(request));
    io::HttpResponse response;
    backend::Client* client = OnlineConfig::Client();
    if (!client) {
        response.error = "no backend";
        co_return response;
    }
    backend::Tracker::Request r{request.method, request.url.substr(prefix.size()), request.body, {}};
    for (auto& p : request.form) r.form.push_back({p.name, p.data, p.filename, p.contentType});
    // A throwing backend is reported through the error field, so callers handle it like a failed
    // HTTP transfer.
    try {
        backend::Tracker::Response answer = co_await client->TrackerRequest(std::move(r));
        response.status = answer.status;
        response.body = std::move(answer.body);
    } catch (const std::exception& e) {
        response.error = e.what();
    }
    co_return response;
}

io::HttpRequest Request(std::string method, std::string url, std::string body, bool json) {
    io::HttpRequest r;
    r.method = std::move(method);
    r.url = std::move(url);
    r.body = std::move(body);
    // Form passes false, because its body is made of form parts and a JSON content type would
    // mislabel it.
    if (json) r.headers.emplace_back("Content-Type", "application/json");
    r.headers.emplace_back("Authorization", ourAuthKey);
    return r;
}

/// Whether the answer is the tracker's error: a top-level "ECODE" member. Looking for the letters
/// anywhere in the body would take a task stored with "decode" in its name or description for a
/// refusal, so a filed bug would read as lost and a chapter's status task would be made twice.
bool IsTrackerError(const std::string& body) {
    auto j = io::ParseJson(body);
    return j && j->is_object() && j->contains("ECODE");
}

/// Whether the answer failed: the tracker's error, or a status outside 2xx. The status is read too,
/// because a gateway or server failure answers without the error-code field, and a bug report or a
/// chapter's status would otherwise be taken as stored when nothing was.
bool Failed(const io::HttpResponse& r) { return IsTrackerError(r.body) || r.status < 200 || r.status >= 300; }

/// The shared outcome of Post, Put and Form.
bool Outcome(const io::HttpResponse& r, const char* method) {
    // The HTTP client names no header with the empty name, so nothing follows the words.
    if (!r.error.empty() || r.status == 0) {
        Log::Info("ClickupSingleton", method, "Network error has occured: ");
        return false;
    }
    if (Failed(r)) {
        Log::Info("ClickupSingleton", method, "Error {}", r.body);
        return false;
    }
    if (!r.body.empty()) Log::Info("ClickupSingleton", method, "Clickup Returned: {}", r.body);
    return true;
}

// dump() supplies the surrounding quotes and escapes quotes, backslashes and line breaks, which
// lets the hand-laid bodies take any typed text.
std::string Quoted(std::string_view text) { return Json(std::string(text)).dump(); }

// Integers and booleans are written bare and text is quoted, so 3 gives 3 but the text "3" gives
// "3" with its quotes. With clean set, text also loses its semicolons: "a;b" becomes "ab".
std::string FieldJson(const ClickupSingleton::FieldValue& v, bool clean) {
    if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
    if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    const std::string& s = std::get<std::string>(v);
    return Quoted(clean ? ClickupSingleton::CleanString(s) : s);
}

// The unquoted counterpart of FieldJson, used for the log line in UpdateTaskCustomField.
std::string FieldText(const ClickupSingleton::FieldValue& v) {
    if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
    if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    return std::get<std::string>(v);
}

} // namespace

void ClickupSingleton::Connect(std::string url, std::string key) {
    if (url.empty()) url = STAND_IN;
    // Address appends the first segment directly to the base, so "host/api" has to be kept as
    // "host/api/".
    if (!url.ends_with("/")) url += "/";
    ourProjectURL = std::move(url);
    ourAuthKey = std::move(key);
}

const std::string& ClickupSingleton::ProjectURL() { return ourProjectURL; }

// Each segment is escaped on its own, so a slash inside an id cannot add a path level. The query
// is appended as given, and the caller must encode it. {"list", "7", "task"} with "archived=false"
// gives the base followed by "list/7/task?archived=false".
std::string ClickupSingleton::Address(std::initializer_list<std::string_view> segments, std::string_view query) {
    std::string out = ourProjectURL;
    bool first = true;
    for (std::string_view s : segments) {
        if (!first) out += "/";
        out += io::Http::EscapeSegment(s);
        first = false;
    }
    if (!query.empty()) out += "?" + std::string(query);
    return out;
}

// Drops every semicolon and keeps all other bytes. Working byte by byte does not split UTF-8 text,
// since a semicolon's byte never occurs inside a multi-byte character.
std::string ClickupSingleton::CleanString(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ';') out += c;
    return out;
}

// Empty parts are left out instead of being sent as empty strings; with nothing to send the body
// is "{}". A name of "Door; stuck" alone gives {"name": "Door stuck"}. The status is escaped but
// keeps its semicolons, unlike the name, description and field texts.
std::string ClickupSingleton::CreateTaskBody(const std::string& name, const std::string& status,
                                             const std::string& description,
                                             const std::optional<Fields>& customFields) {
    std::vector<std::string> members;
    if (!name.empty()) members.push_back("\"name\": " + Quoted(CleanString(name)));
    if (!description.empty()) members.push_back("\"description\": " + Quoted(CleanString(description)));
    if (customFields && !customFields->empty()) {
        std::string array = "[";
        for (size_t i = 0; i < customFields->size(); ++i) {
            const auto& [key, value] = (*customFields)[i];
            // The std::string is needed here: the separator and the text after it are both
            // character pointers, which cannot be added. Two fields come out as [{"id":
            // "a","value": 3},{"id": "b","value": true}].
            array += (i ? "," : "") + std::string("{\"id\": ") + Quoted(CleanString(key)) +
                     ",\"value\": " + FieldJson(value, true) + "}";
        }
        members.push_back("\"custom_fields\": " + array + "]");
    }
    if (!status.empty()) members.push_back("\"status\": " + Quoted(status));
    std::string body = "{";
    for (size_t i = 0; i < members.size(); ++i) body += (i ? "," : "") + members[i];
    return body + "}";
}

// Only a transfer failure gives an empty string. A refused request is logged and its body is still
// returned, so callers must check the content, as GetTasks does for "tasks" and "ECODE".
Task<std::string> ClickupSingleton::Get(std::string url) {
    io::HttpResponse r = co_await Send(Request("GET", std::move(url), "", true));
    if (!r.error.empty() || r.status == 0) {
        Log::Write(LogLevel::Log, "[ClickupSingleton] [Get] Network error has occured: ");
        co_return std::string();
    }
    if (Failed(r)) Log::Error("ClickupSingleton", "Get", "{}", r.body);
    if (!r.body.empty()) Log::Info("ClickupSingleton", "Get", "Clickup returned: {}", r.body);
    co_return r.body;
}

Task<std::pair<bool, std::string>> ClickupSingleton::Post(std::string url, std::string body) {
    io::HttpResponse r = co_await Send(Request("POST", std::move(url), std::move(body), true));
    bool ok = Outcome(r, "Post");
    // The condition groups as (ok || no transfer error). A refusal therefore returns false
    // together with the tracker's body, which CreateTask can still parse, while a transfer error
    // returns false and empty text.
    co_return std::pair<bool, std::string>{ok, ok || r.error.empty() ? r.body : std::string()};
}

// An exception ends as false here, whereas Post and Form let one through to their caller.
Task<bool> ClickupSingleton::Put(std::string url, std::string body) {
    try {
        io::HttpResponse r = co_await Send(Request("PUT", std::move(url), std::move(body), true));
        co_return Outcome(r, "Put");
    } catch (const std::exception& e) {
        Log::Info("ClickupSingleton", "Put", "{}", e.what());
        co_return false;
    }
}

Task<bool> ClickupSingleton::Form(std::string url, std::string fileName, std::string data) {
    io::HttpRequest r = Request("POST", std::move(url), "", false);
    static const std::string PNG_SIGNATURE("\x89PNG\r\n\x1a\n", 8);
    // Has to be worked out before data is moved into the form part below. The type follows the
    // first eight bytes, not fileName, which is sent only as the value of the "filename" field.
    bool png = data.size() >= 8 && data.compare(0, 8, PNG_SIGNATURE) == 0;
    r.form.push_back({"filename", fileName, "", "", ""});
    r.form.push_back({"attachment", std::move(data), png ? "attachment.png" : "attachment.dat",
                      png ? "image/png" : "application/octet-stream", ""});
    io::HttpResponse answer = co_await Send(std::move(r));
    co_return Outcome(answer, "Form");
}

// The task is created first because the attachment's address needs the id from the answer. The
// returned flag speaks for the task alone: a failed upload does not change it.
Task<std::pair<bool, Json>> ClickupSingleton::CreateTask(std::string list, std::string name, std::string status,
                                                         std::string description, std::optional<Fields> customfields,
                                                         std::optional<std::string> attachment) {
    std::string body = CreateTaskBody(name, status, description, customfields);
    Log::Info("ClickupSingleton", "CreateTask", "{}", body);
    auto [ok, text] = co_await Post(Address({"list", list, "task"}), body);
    auto parsed = io::ParseJson(text);
    // After a transfer error the text is empty, so that case throws too. A refusal whose body is a
    // JSON object does not throw and comes back as false with that object.
    if (!parsed || !parsed->is_object()) throw std::runtime_error("the tracker's answer is not an object: " + text);
    Json answer = std::move(*parsed);
    if (ok && answer.contains("id") && answer["id"].is_string())
        co_await AddAttachment(answer["id"].get<std::string>(), "screenshot.png", std::move(attachment));
    co_return std::pair<bool, Json>{ok, answer};
}

// Status and description share one request, and each custom field takes its own. A failure does
// not stop the remaining requests; it only makes the final answer false. The description is sent
// only along with a status, so an empty status without fields sends nothing and answers true.
Task<bool> ClickupSingleton::UpdateTask(std::string id, std::string status, std::string description,
                                        std::optional<Fields> fields) {
    bool success = true;
    if (!status.empty())
        if (!co_await UpdateTaskCommon(id, status, "", description)) success = false;
    if (fields)
        for (auto& [key, value] : *fields)
            if (!co_await UpdateTaskCustomField(id, key, value)) success = false;
    co_return success;
}

// The status comes before the name in the parameters. UpdateTask passes an empty name, which
// leaves the member out of the body.
Task<bool> ClickupSingleton::UpdateTaskCommon(std::string id, std::string status, std::string name,
                                              std::string description) {
    std::vector<std::string> members;
    if (!name.empty()) members.push_back("\"name\": " + Quoted(CleanString(name)));
    if (!description.empty()) members.push_back("\"description\": " + Quoted(CleanString(description)));
    if (!status.empty()) members.push_back("\"status\": " + Quoted(status));
    std::string body = "{";
    for (size_t i = 0; i < members.size(); ++i) body += (i ? "," : "") + members[i];
    body += "}";
    co_return co_await Put(Address({"task", id}), body);
}

Task<bool> ClickupSingleton::UpdateTaskCustomField(std::string taskId, std::string fieldId, FieldValue fieldValue) {
    // Text values keep their semicolons here, unlike the custom fields of CreateTaskBody.
    std::string body = "{ \"value\": " + FieldJson(fieldValue, false) + " }";
    auto [ok, text] = co_await Post(Address({"task", taskId, "field", fieldId}), body);
    if (ok) Log::Write(LogLevel::Log, "id: " + fieldId + " set to " + FieldText(fieldValue));
    else Log::Write(LogLevel::Log, "id: " + fieldId + " failed to set properly");
    co_return ok;
}

// The tag travels in the address, so the body is empty; AddDependency works the same way with the
// second task's id.
Task<bool> ClickupSingleton::AddTag(std::string taskId, std::string tagName) {
    auto [ok, text] = co_await Post(Address({"task", taskId, "tag", tagName}), "");
    co_return ok;
}

Task<bool> ClickupSingleton::AddDependency(std::string taskId1, std::string taskId2) {
    auto [ok, text] = co_await Post(Address({"task", taskId1, "link", taskId2}), "");
    co_return ok;
}

Task<bool> ClickupSingleton::AddAttachment(std::string taskId, std::string fileName, std::optional<std::string> data) {
    // CreateTask relies on this check: it calls here without knowing whether there is an image,
    // and nullopt ends the call before a request is made.
    if (fileName.empty() || !data) co_return false;
    co_return co_await Form(Address({"task", taskId, "attachment"}), fileName, std::move(*data));
}

// Reads pages from 0 until one is short. When a page fails, the tasks gathered so far are still
// returned, so a caller that must know the list is complete has to pass `failed` and keep it alive
// until the task ends.
Task<Json> ClickupSingleton::GetTasks(std::string list, bool* failed) {
    Json result = Json::array();
    if (failed) *failed = false;
    for (int page = 0;; ++page) {
        std::string body = co_await Get(Address({"list", list, "task"}, "archived=false&page=" + std::to_string(page)));
        auto j = io::ParseJson(body);
        if (!j || !j->is_object() || !j->contains("tasks") || !(*j)["tasks"].is_array() || j->contains("ECODE")) {
            Log::Write(LogLevel::Log, "Get tasks from clickup failed.");
            if (failed) *failed = true;
            break;
        }
        const Json& tasks = (*j)["tasks"];
        for (auto& t : tasks)
            if (t.is_object()) result.push_back(t);
        // Counts the raw entries, including any non-objects skipped above. 250 tasks take three
        // requests (100, 100, 50); exactly 200 also take three, the last one returning an empty
        // page.
        if (tasks.size() != size_t(PAGE_SIZE)) break;
    }
    co_return result;
}

// Hands back the raw text, empty after a transfer failure; HalvarmoorDeployment::GetLists parses
// it and throws if it holds no lists.
Task<std::string> ClickupSingleton::GetLists(std::string folder) {
    co_return co_await Get(Address({"folder", folder, "list"}, "archived=false"));
}
