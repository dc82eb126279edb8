/*
 * Turns an in-game report into a task in the tracker folder that Books() names. SubmitFromGame
 * captures the screen and passes it to SubmitBug, which looks up the book's list by name and
 * creates the task there. StartOverlay has to run first, since it sets the address and token that
 * the other requests use. The lists are fetched again for each lookup, so no copy is kept here.
 */
#include "online/tracker/BugSubmit.h"

#include "engine/core/Log.h"
#include "engine/io/Png.h"
#include "engine/render/Graphics.h"

#include "online/tracker/ClickupSingleton.h"
#include "online/tracker/HalvarmoorDeployment.h"

std::string BugSubmit::Books() { return HalvarmoorDeployment::Books(); }

Task<std::vector<std::string>> BugSubmit::GetBooks() {
    std::vector<HalvarmoorDeployment::ListData> lists = co_await HalvarmoorDeployment::GetLists(Books());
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
    // The dropdown's "None" ends here as well, unless a list bears that name, and no task is sent.
    if (list.empty()) co_return false;
    std::optional<std::string> screenshot;
    // A missing image has to travel as nullopt: an empty string that is present would still be
    // uploaded as a file.
    if (!attachment.empty()) screenshot = std::move(attachment);
    auto [ok, answer] =
        co_await ClickupSingleton::CreateTask(list, title, chapter, description, std::nullopt, std::move(screenshot));
    co_return ok;
}

Task<std::vector<std::string>> BugSubmit::StartOverlay() {
    try {
        co_await HalvarmoorDeployment::Connect();
    } catch (const std::exception& e) {
        Log::Error("BugSubmit", "StartOverlay", "the deployment lists could not be read: {}", e.what());
    }
    // Tried even after a failed Connect, which sets the client's address and token before it reads
    // the deployment folder; a fault in that folder need not empty the dropdown.
    try {
        co_return co_await GetBooks();
    } catch (const std::exception& e) {
        Log::Error("BugSubmit", "StartOverlay", "the bug lists could not be read: {}", e.what());
    }
    co_return std::vector<std::string>{"None"};
}

Task<bool> BugSubmit::SubmitFromGame(std::string bookName, std::string summary, std::string chapter, std::string scene,
                                     std::string node) {
    co_await Delay(0.01);
    co_await NextFrame(); // a frame drawn without the overlay
    // Stays empty when graphics are not started or the capture or encoding yields nothing; the
    // report is then filed without an image.
    std::string png;
    if (gfx::Graphics::IsStarted()) {
        gfx::Image shot = gfx::Graphics::ReadScreen();
        if (!shot.Empty())
            if (auto encoded = io::Png::Encode(shot.width, shot.height, shot.rgba)) png = std::move(*encoded);
    }
    co_return co_await SubmitBug(bookName, chapter, summary, Description(chapter, scene, node), png);
}

std::string BugSubmit::Description(const std::string& chapter, const std::string& scene, const std::string& node) {
    return chapter + "\n" + scene + "\n" + node + "\n";
}
