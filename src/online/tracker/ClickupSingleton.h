#pragma once
// The client of the developers' issue tracker (its task API, version 2): tasks with custom fields,
// tags, links and attachments, paged task lists and a folder's lists. Bodies are hand-laid compact
// JSON. A request fails on a transfer failure, a non-2xx status or an answer whose top level holds
// "ECODE"; creating a task throws when the answer is not a JSON object. Ids in an address are percent-encoded. With no
// address set, requests reach the in-process stand-in tracker. The token goes only into the "Authorization" header,
// never a log.

#include "engine/core/Task.h"
#include "engine/io/Json.h"

#include <string>
#include <utility>
#include <variant>
#include <vector>

class ClickupSingleton {
public:
    /// A custom-field value: a 32-bit integer, a boolean, or anything else as its text.
    using FieldValue = std::variant<int, bool, std::string>;
    using Fields = std::vector<std::pair<std::string, FieldValue>>;
    static constexpr int PAGE_SIZE = 100;
    /// The address prefix that names the in-process stand-in.
    static constexpr const char* STAND_IN = "stand-in:/api/v2/";

    static void Connect(std::string url, std::string key);
    static const std::string& ProjectURL();

    static Task<std::pair<bool, Json>> CreateTask(std::string list, std::string name, std::string status,
                                                  std::string description, std::optional<Fields> customfields,
                                                  std::optional<std::string> attachment);
    static Task<bool> UpdateTask(std::string id, std::string status, std::string description,
                                 std::optional<Fields> fields);
    static Task<bool> UpdateTaskCommon(std::string id, std::string status, std::string name, std::string description);
    static Task<bool> UpdateTaskCustomField(std::string taskId, std::string fieldId, FieldValue fieldValue);
    static Task<bool> AddTag(std::string taskId, std::string tagName);
    static Task<bool> AddDependency(std::string taskId1, std::string taskId2);
    static Task<bool> AddAttachment(std::string taskId, std::string fileName, std::optional<std::string> data);
    /// Every task of the list; `failed` (when given) tells whether a page could not be had.
    static Task<Json> GetTasks(std::string list, bool* failed = nullptr);
    static Task<std::string> GetLists(std::string folder);

    static std::string CreateTaskBody(const std::string& name, const std::string& status,
                                      const std::string& description, const std::optional<Fields>& customFields);
    static std::string CleanString(std::string_view text);

    static Task<std::string> Get(std::string url);
    static Task<std::pair<bool, std::string>> Post(std::string url, std::string body);
    static Task<bool> Put(std::string url, std::string body);
    static Task<bool> Form(std::string url, std::string fileName, std::string data);

    /// The address of a path of escaped segments below the base, e.g. Address({"list", id, "task"}).
    static std::string Address(std::initializer_list<std::string_view> segments, std::string_view query = "");
};
