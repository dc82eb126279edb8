#pragma once
// halvarmoor-drive in a child process, talked to through two pipes: one JSON command a line in,
// one answer a line out. The kill tests end it with SIGKILL wherever it happens to be.

#include "engine/io/Json.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class DriveProcess {
public:
    /// With `errors`, the driver's standard error (its log) goes to that file.
    DriveProcess(std::string program, std::vector<std::string> args, std::string errors = "") {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) throw std::runtime_error("pipe");
        myPid = ::fork();
        if (myPid == 0) {
            ::dup2(in[0], STDIN_FILENO);
            ::dup2(out[1], STDOUT_FILENO);
            if (!errors.empty()) {
                int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
                if (fd >= 0) ::dup2(fd, STDERR_FILENO);
            }
            for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
            std::vector<char*> argv;
            argv.push_back(program.data());
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        myIn = in[1];
        myOut = out[0];
    }
    ~DriveProcess() {
        CloseInput();
        if (myOut >= 0) ::close(myOut);
        if (myPid > 0 && !myReaped) Kill();
    }
    DriveProcess(const DriveProcess&) = delete;
    DriveProcess& operator=(const DriveProcess&) = delete;

    /// False once the driver has gone (SIGPIPE must be ignored for that).
    bool Send(std::string_view line) {
        std::string text = std::string(line) + "\n";
        return ::write(myIn, text.data(), text.size()) == ssize_t(text.size());
    }
    /// The next line of standard output, or nullopt at its end. Gives up after a minute.
    std::optional<std::string> ReadLine() {
        while (true) {
            if (auto nl = myBuffer.find('\n'); nl != std::string::npos) {
                std::string line = myBuffer.substr(0, nl);
                myBuffer.erase(0, nl + 1);
                return line;
            }
            pollfd p{myOut, POLLIN, 0};
            if (::poll(&p, 1, 60000) <= 0) return std::nullopt;
            char chunk[4096];
            ssize_t n = ::read(myOut, chunk, sizeof chunk);
            if (n <= 0) return std::nullopt;
            myBuffer.append(chunk, size_t(n));
        }
    }
    Json Ask(std::string_view command) {
        auto line = Send(command) ? ReadLine() : std::nullopt;
        if (!line) return Json{{"ok", false}, {"error", "no answer"}};
        auto json = io::ParseJson(*line);
        EXPECT_TRUE(json && json->is_object()) << "not a JSON object: " << *line;
        return json ? *json : Json{};
    }
    Json Do(const Json& command) { return Ask(command.dump()); }
    void CloseInput() {
        if (myIn >= 0) ::close(myIn);
        myIn = -1;
    }
    int Wait() {
        int status = 0;
        ::waitpid(myPid, &status, 0);
        myReaped = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    /// SIGKILL, as the phone's system ends an app: no hook runs, nothing is flushed.
    void Kill() {
        if (myReaped) return;
        ::kill(myPid, SIGKILL);
        Wait();
    }

private:
    pid_t myPid = -1;
    int myIn = -1, myOut = -1;
    bool myReaped = false;
    std::string myBuffer;
};
