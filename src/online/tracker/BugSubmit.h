#pragma once
// The in-game bug report: a tester picks the book and types a summary; the report becomes a task in
// that book's bug list with the screenshot attached and the position in the story in its description.
// The overlay form (a screen) gathers the scene, the current node and the screenshot and calls Submit.

#include "engine/core/Task.h"

#include <string>
#include <vector>

class BugSubmit {
public:
    /// The folder whose lists are the per-book bug lists: the run's setting.
    static std::string Books();

    /// "None" first, then the bug lists' names in the tracker's order.
    static Task<std::vector<std::string>> GetBooks();
    static Task<std::string> BookNameToListId(std::string bookName);
    /// Answers whether the tracker took the task; false when the book has no list.
    static Task<bool> SubmitBug(std::string bookName, std::string chapter, std::string title, std::string description,
                                std::string attachment);
    /// What the overlay does when it starts: connects the tracker client (nothing else does, and
    /// without it every request carries an empty token), then answers the dropdown's options.
    static Task<std::vector<std::string>> StartOverlay();
    /// The overlay's submit once it has hidden itself: waits for a frame drawn without it, captures
    /// the screen as PNG and files the report with the position in the story.
    static Task<bool> SubmitFromGame(std::string bookName, std::string summary, std::string chapter, std::string scene,
                                     std::string node);
    /// The task's description: chapter, scene and node, each on its own line.
    static std::string Description(const std::string& chapter, const std::string& scene, const std::string& node);
};
