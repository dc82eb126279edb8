#pragma once
// The stand-in issue tracker: folders of lists, lists of tasks with a status and a description,
// custom fields, tags, links and attachments, reached through the same requests as the real task
// API (version 2), answered with the same JSON shapes. Errors answer an "ECODE" member and a 4xx
// status. It accepts any token: it stands in for a service reached with the developers' own.

#include "engine/io/Json.h"

#include <string>
#include <string_view>
#include <vector>

namespace backend {

class Database;

class Tracker {
public:
    /// Tasks per page of a task listing, as the real service pages them.
    static constexpr int PAGE_SIZE = 100;

    struct Part {
        std::string name, data, filename, contentType;
    };
    struct Request {
        std::string method;
        std::string path; // below the API root, e.g. "list/901/task?archived=false&page=0"
        std::string body;
        std::vector<Part> form;
    };
    struct Response {
        int status = 200;
        std::string body;
    };

    explicit Tracker(Database& db) : myDb(db) {}
    static void CreateSchema(Database& db);

    Response Handle(const Request& request);

    /// Makes the list in the folder when it is missing (the settings name the lists of each book).
    void EnsureList(std::string_view folder, std::string_view id, std::string_view name);

    // What the operator's console and tests look at.
    struct TaskRow {
        std::string id, list, name, status, description;
    };
    std::vector<TaskRow> Tasks(std::string_view list);
    struct AttachmentRow {
        std::string task, filename, contentType;
        std::string bytes;
    };
    std::vector<AttachmentRow> Attachments(std::string_view task);

private:
    Response Error(int status, std::string_view code, std::string_view message);
    Database& myDb;
};

} // namespace backend
