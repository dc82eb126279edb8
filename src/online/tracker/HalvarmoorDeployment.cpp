/*
 * Maps a book to its tracker list and a chapter to a task in that list, and moves the task's
 * status to a given stage. Connect passes the settings to ClickupSingleton and then fills the
 * shared list cache through Configure. GetListId and GetTaskId read that cache, so one of the two
 * must have run before them; UpdateChapterStatus refreshes it itself.
 */
#include "online/tracker/HalvarmoorDeployment.h"

#include "backend/Client.h"
#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "online/OnlineSettings.h"
#include "online/standins/OnlineConfig.h"
#include "online/tracker/ClickupSingleton.h"

#include <stdexcept>

std::string HalvarmoorDeployment::ProjectURL() { return OnlineSettings::Get().trackerUrl; }
std::string HalvarmoorDeployment::AuthKey() { return OnlineSettings::Get().trackerToken; }
std::string HalvarmoorDeployment::Deployment() { return OnlineSettings::Get().deploymentFolder; }
std::string HalvarmoorDeployment::Books() { return OnlineSettings::Get().bugFolder; }

Task<> HalvarmoorDeployment::Connect() {
    ClickupSingleton::Connect(ProjectURL(), AuthKey());
    // An empty address makes the client use the in-process tracker, whose lists are ensured here.
    // This has to precede Configure, which would otherwise read the folder without them.
    if (ProjectURL().empty())
        if (backend::Client* c = OnlineConfig::Client())
            for (const auto& l : OnlineSettings::Get().trackerLists) {
                if (!l.bugList.empty())
                    co_await c->EnsureTrackerList(Books(), l.bugList, l.name.empty() ? l.book : l.name);
                if (!l.deploymentList.empty()) co_await c->EnsureTrackerList(Deployment(), l.deploymentList, l.book);
            }
    co_await Configure();
}

// The cache is assigned only once GetLists has finished, so a throwing refresh leaves the earlier
// lists in place.
Task<> HalvarmoorDeployment::Configure() { myClickLists = co_await GetLists(Deployment()); }

Task<std::vector<HalvarmoorDeployment::ListData>> HalvarmoorDeployment::GetLists(std::string folder) {
    std::vector<ListData> result;
    std::string text = co_await ClickupSingleton::GetLists(folder);
    auto j = io::ParseJson(text);
    // Empty text from a failed transfer ends here too, so a returned empty vector means that the
    // folder really holds no lists.
    if (!j || !j->is_object() || !j->contains("lists") || !(*j)["lists"].is_array())
        throw std::runtime_error("the tracker answered no lists for folder " + folder);
    for (auto& l : (*j)["lists"]) {
        if (!l.is_object()) throw std::runtime_error("a list of folder " + folder + " is not an object");
        // The list's name in the tracker serves as bookid; GetListId and the bug report match
        // against it.
        result.push_back({l.value("name", ""), l.value("id", "")});
    }
    co_return result;
}

std::string HalvarmoorDeployment::GetListId(const DeploymentSceneInfo& info) {
    for (auto& l : myClickLists)
        if (l.bookid == info.series + info.book) return l.clickupid;
    return "";
}

// Empty text can mean no list, no task of that name or a listing that failed; callers cannot tell
// which.
Task<std::string> HalvarmoorDeployment::GetTaskId(DeploymentSceneInfo info) {
    std::string list = GetListId(info);
    if (list.empty()) co_return std::string();
    Json tasks = co_await ClickupSingleton::GetTasks(list);
    for (auto& t : tasks)
        if (t.value("name", "") == info.chapter) co_return t.value("id", "");
    co_return std::string();
}

Task<> HalvarmoorDeployment::UpdateChapterStatus(DeploymentSceneInfo info, std::string stage) {
    co_await Configure();
    std::string list = GetListId(info);
    if (list.empty()) co_return;
    bool failed = false;
    Json tasks = co_await ClickupSingleton::GetTasks(list, &failed);
    // A failed listing is not "no task": creating one then would make a duplicate.
    if (failed) co_return;
    std::string taskId;
    for (auto& t : tasks)
        if (t.value("name", "") == info.chapter) {
            // The loop runs on, so with several tasks of the same name the last one is updated.
            taskId = t.value("id", "");
            Log::Write(LogLevel::Log, "[HalvarmoorDeployment] [UpdateChapterStatus] Found Chapter Id: " + taskId);
        }
    if (taskId.empty()) {
        co_await ClickupSingleton::CreateTask(list, info.chapter, stage, "", std::nullopt, std::nullopt);
        Log::Write(LogLevel::Log, "[HalvarmoorDeployment] [UpdateChapterStatus] Chapter id not found");
    } else {
        co_await ClickupSingleton::UpdateTask(taskId, stage, "", std::nullopt);
    }
}
