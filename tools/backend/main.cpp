// halvarmoor-backend: the operator's console for the stand-in backend. It makes and seeds a missing
// backend as the game does, and works while games run (their listeners hear of the change).

#include "backend/Backend.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Follows the XDG convention, with an empty XDG_DATA_HOME counting as unset. With HOME=/home/op
// and no XDG variable the result is /home/op/.local/share/halvarmoor-backend. Without HOME as
// well, it is relative to the working directory.
std::string DefaultBackendFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    fs::path base = xdg && *xdg ? fs::path(xdg) : fs::path(home ? home : ".") / ".local" / "share";
    return (base / "halvarmoor-backend").string();
}

// Finds the data folder from the running executable through Linux's /proc, so it does not depend
// on the working directory. The error code overload keeps a failed read from throwing, and the
// fallback is then a plain relative "data".
std::string DefaultDataFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // build/bin/halvarmoor-backend -> build/data
    return ec ? std::string("data") : (exe.parent_path().parent_path() / "data").string();
}

} // namespace

// The exit status is part of the interface: 0 for success, 1 when the document or user asked for
// does not exist, and 2 when the work failed. Errors go to standard error, so standard output
// carries only results. Command line mistakes end with CLI11's own status.
int main(int argc, char** argv) {
    CLI::App app{"The operator's console of the stand-in backend."};
    // The defaults must be in place before parsing, because CLI11 writes to these variables only
    // when the option is given.
    std::string folder = DefaultBackendFolder();
    std::string data = DefaultDataFolder();
    app.add_option("--backend", folder, "the backend folder (made and seeded when missing)");
    app.add_option("--data", data, "the game's data folder, which holds the seed");
    // Exactly one subcommand is accepted, so exactly one branch of the chain below runs.
    app.require_subcommand(1);

    // CLI11 keeps references to these strings and fills them while parsing, so they must live
    // until then. Several subcommands can share path because only one of them is parsed in a run.
    std::string path, json, storagePath, file, key, value, title, body;
    auto* get = app.add_subcommand("get", "print a document as JSON (exit status 1 when there is none)");
    get->add_option("PATH", path)->required();
    auto* list = app.add_subcommand("list", "print a collection's document ids, one a line");
    list->add_option("PATH", path)->required();
    auto* put = app.add_subcommand("put", "merge fields into a document (JSON, or - for standard input)");
    put->add_option("PATH", path)->required();
    put->add_option("JSON", json)->required();
    auto* del = app.add_subcommand("delete", "delete a document");
    del->add_option("PATH", path)->required();
    auto* upload = app.add_subcommand("upload", "store a file");
    upload->add_option("STORAGE_PATH", storagePath)->required();
    upload->add_option("FILE", file)->required();
    auto* config = app.add_subcommand("config", "set a remote configuration value");
    config->add_option("KEY", key)->required();
    config->add_option("VALUE", value)->required();
    auto* push = app.add_subcommand("push", "send a message to every device");
    push->add_option("TITLE", title)->required();
    push->add_option("BODY", body)->required();

    std::string uid;
    auto* token = app.add_subcommand("custom-token",
                                     "print a one-time token that signs a device in as the user (good for an hour)");
    token->add_option("UID", uid)->required();

    std::string trackerList;
    auto* tasks = app.add_subcommand("tasks", "print the stand-in issue tracker's tasks of a list as JSON");
    tasks->add_option("LIST", trackerList)->required();

    // The macro returns from main on a parse error and also for --help, so neither of them opens
    // or seeds a backend.
    CLI11_PARSE(app, argc, argv);

    std::string error;
    // The seed is taken from the backend folder inside the data folder. A null result means
    // failure, with the reason in error.
    auto backend = backend::Backend::Open(folder, (fs::path(data) / "backend").string(), &error);
    if (!backend) {
        std::cerr << error << "\n";
        return 2;
    }
    try {
        // A subcommand converts to true when it was the one given on the command line.
        if (*get) {
            auto doc = backend->Docs().Get(path);
            // Prints nothing, so a script can tell an absent document from an empty one by the
            // status alone.
            if (!doc) return 1;
            std::cout << io::DumpJson(*doc, 4) << "\n";
        } else if (*list) {
            for (auto& d : backend->Docs().List(path)) std::cout << d.id << "\n";
        } else if (*put) {
            // Reads standard input to its end, the empty braces being the end-of-stream iterator.
            // This lets a long document be piped in without shell quoting.
            if (json == "-") json.assign(std::istreambuf_iterator<char>(std::cin), {});
            std::string why;
            auto fields = io::ParseJson(json, &why);
            // Valid JSON that is not an object, such as [1], is refused too, since a merge needs
            // named fields. The parser's reason is added to the message only when there is one.
            if (!fields || !fields->is_object()) {
                std::cerr << "The fields must be a JSON object" << (why.empty() ? "" : ": " + why) << ".\n";
                return 2;
            }
            backend->Docs().Merge(path, *fields);
        } else if (*del) {
            backend->Docs().Delete(path);
        } else if (*upload) {
            if (!backend->Storage().PutFile(storagePath, file)) {
                std::cerr << "The file " << file << " could not be stored at " << storagePath << ".\n";
                return 2;
            }
        } else if (*config) {
            backend->Config().Set(key, value);
        } else if (*push) {
            backend->Push().Send(title, body);
        } else if (*token) {
            // The user is checked first, so that a mistyped id gives a message and status 1 and no
            // token is issued.
            if (!backend->Users().Exists(uid)) {
                std::cerr << "There is no user " << uid << ".\n";
                return 1;
            }
            std::cout << backend->Users().IssueCustomToken(uid) << "\n";
        } else if (*tasks) {
            // Starts as an array, so a list without tasks prints as an empty array and not as
            // null.
            Json out = Json::array();
            for (auto& t : backend->Issues().Tasks(trackerList)) {
                Json files = Json::array();
                // Only the size of an attachment is printed, which keeps binary content out of the
                // JSON.
                for (auto& a : backend->Issues().Attachments(t.id))
                    files.push_back(
                        Json{{"filename", a.filename}, {"contentType", a.contentType}, {"bytes", a.bytes.size()}});
                out.push_back(Json{{"id", t.id},
                                   {"name", t.name},
                                   {"status", t.status},
                                   {"description", t.description},
                                   {"attachments", files}});
            }
            std::cout << io::DumpJson(out, 4) << "\n";
        }
    } catch (const std::exception& e) {
        // Any standard exception thrown by the chosen subcommand ends here as one line and status
        // 2. Opening the backend happens before the try and reports through its error string.
        std::cerr << e.what() << "\n";
        return 2;
    }
    return 0;
}
