/*
 * Turns a tester's report into a task of the issue tracker: the chosen book is looked up in the
 * deployment lists, and the list id found there decides where the task goes.
 */
#include "online/BugSubmit.h"

#include "online/ClickupSingleton.h"
#include "online/HalvarmoorDeployment.h"

std::string BugSubmit::Books() { return HalvarmoorDeployment::Books(); }

Task<std::vector<std::string>> BugSubmit::GetBooks() {
    std::vector<HalvarmoorDeployment::ListData> lists = co_await HalvarmoorDeployment::GetLists(Books());
    // "None" goes in first, so the result holds at least one entry even when no lists come back.
    std::vector<std::string> names{"None"};
    for (auto& l : lists) names.push_back(l.bookid);
    co_return names;
}

Task<std::string> BugSubmit::BookNameToListId(std::string bookName) {
    std::vector<HalvarmoorDeployment::ListData> lists = co_await HalvarmoorDeployment::GetLists(Books());
    for (auto& l : lists)
        if (l.bookid == bookName) co_return l.clickupid;
    co_return std::string();
}

Task<bool> BugSubmit::SubmitBug(std::string bookName, std::string chapter, std::string title, std::string description,
                                std::string attachment) {
    std::string list = co_await BookNameToListId(bookName);
    // A book that matches no list comes back as an empty id, and the report ends here without a
    // task being created.
    if (list.empty()) co_return false;
    auto [ok, answer] =
        co_await ClickupSingleton::CreateTask(list, title, chapter, description, std::nullopt, attachment);
    co_return ok;
}

std::string BugSubmit::Description(const std::string& chapter, const std::string& scene, const std::string& node) {
    return chapter + "\n" + scene + "\n" + node + "\n";
}
