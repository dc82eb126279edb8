// halvarmoor-drive as a program: commands in on standard input, exactly one JSON answer a line out.

#include "DriveProcess.h"
#include "engine/io/Png.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

class DriveProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        myFolder = fs::temp_directory_path() / fs::path("hv-drive-" + std::to_string(::getpid()));
        fs::remove_all(myFolder);
        fs::create_directories(myFolder);
    }
    void TearDown() override { fs::remove_all(myFolder); }
    std::vector<std::string> Args(std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"--profile", (myFolder / "profile").string(), "--data", HV_DATA_FOLDER};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    fs::path myFolder;
};

} // namespace

TEST_F(DriveProcessTest, EveryCommandGetsOneAnswerAndEndOfInputQuits) {
    DriveProcess drive(HV_DRIVE_PROGRAM, Args({"--size", "270x480", "--set", "network=off"}));
    struct Case {
        const char* command;
        bool ok;
        const char* has; // a key of the answer, or a piece of the error
    };
    const std::string shot = (myFolder / "a.png").string();
    const std::string shotCommand = R"({"do":"shot","file":")" + shot + R"("})";
    const Case cases[] = {
        {R"({"do":"step","seconds":1.5})", true, "frames"},
        {R"({"do":"step","seconds":0.2,"draw":true})", true, "time"},
        {R"({"do":"stats"})", true, "update_ms"},
        {R"({"do":"tap","x":135,"y":240})", true, "ok"},
        {R"({"do":"drag","from":[10,10],"to":[100,200],"seconds":0.3})", true, "ok"},
        {R"({"do":"type","text":"Ana"})", true, "ok"},
        {R"({"do":"key","name":"Backspace"})", true, "ok"},
        {R"({"do":"key","name":"NoSuchKey"})", false, "NoSuchKey"},
        {shotCommand.c_str(), true, "width"},
        {R"({"do":"set","name":"network","value":"on"})", true, "value"},
        {R"({"do":"set","name":"network","value":"sometimes"})", false, "network"},
        {R"({"do":"set","name":"weather","value":"rain"})", false, "weather"},
        {R"({"do":"away","seconds":3600})", true, "ok"},
        {R"({"do":"prefs"})", true, "prefs"},
        {R"({"do":"log"})", true, "lines"},
        {R"({"do":"events"})", true, "events"},
        {R"({"do":"step"})", false, "seconds"},
        {R"({"do":"step","seconds":-1})", false, "seconds"},
        {R"({"do":"tap","x":"left","y":3})", false, "x"},
        {R"({"do":"fly"})", false, "fly"},
        {R"({"go":"step"})", false, "do"},
        {R"([1,2])", false, "object"},
        {R"(not json)", false, "JSON"},
    };
    for (const Case& c : cases) {
        Json answer = drive.Ask(c.command);
        ASSERT_EQ(answer.value("ok", !c.ok), c.ok) << c.command << " -> " << answer.dump();
        if (c.ok) {
            EXPECT_TRUE(answer.contains(c.has)) << c.command << " -> " << answer.dump();
        } else {
            EXPECT_NE(answer.value("error", "").find(c.has), std::string::npos) << c.command << " -> " << answer.dump();
        }
    }

    // The shot is the screen at its size, as a PNG.
    std::ifstream file(shot, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    auto image = io::Png::Decode(bytes.str());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 270);
    EXPECT_EQ(image->height, 480);

    drive.CloseInput();
    EXPECT_FALSE(drive.ReadLine()) << "nothing may follow the answers";
    EXPECT_EQ(drive.Wait(), 0);
    EXPECT_TRUE(fs::exists(myFolder / "profile" / "prefs.db"));
}

TEST_F(DriveProcessTest, StepsMoveGameTimeAndStatsCoverTheLastStep) {
    DriveProcess drive(HV_DRIVE_PROGRAM, Args());
    Json first = drive.Ask(R"({"do":"step","seconds":2})");
    EXPECT_EQ(first["frames"], 60);
    EXPECT_NEAR(first["time"].get<double>(), 2.0, 1e-3);
    Json away = drive.Ask(R"({"do":"away","seconds":86400})");
    EXPECT_TRUE(away["ok"].get<bool>());
    Json second = drive.Ask(R"({"do":"step","seconds":0.1,"draw":true})");
    EXPECT_EQ(second["frames"], 3);
    EXPECT_NEAR(second["time"].get<double>(), 2.1, 1e-3) << "away moves the wall clock, not game time";
    Json stats = drive.Ask(R"({"do":"stats"})");
    for (const char* key : {"update_ms", "draw_ms"}) {
        ASSERT_TRUE(stats[key].is_object()) << stats.dump();
        EXPECT_LE(stats[key]["p50"].get<double>(), stats[key]["p99"].get<double>());
        EXPECT_LE(stats[key]["p99"].get<double>(), stats[key]["max"].get<double>());
    }
    EXPECT_GT(stats["draw_ms"]["max"].get<double>(), 0.0) << "the step drew";
    for (const char* key : {"triangles", "draw_calls", "objects", "textures"})
        EXPECT_TRUE(stats[key].is_number_unsigned()) << key;

    Json quit = drive.Ask(R"({"do":"quit"})");
    EXPECT_TRUE(quit["ok"].get<bool>());
    drive.Send(R"({"do":"step","seconds":1})"); // after quit nothing is read or answered
    EXPECT_FALSE(drive.ReadLine());
    EXPECT_EQ(drive.Wait(), 0);
}

TEST_F(DriveProcessTest, AFailedStartSaysWhyOnStandardErrorAndAnswersNothing) {
    const std::vector<std::vector<std::string>> starts = {
        {"--data", (myFolder / "missing").string()},
        {"--set", "network=sometimes"},
        {"--size", "wide"},
    };
    for (const auto& more : starts) {
        DriveProcess drive(HV_DRIVE_PROGRAM, Args(more));
        drive.CloseInput();
        EXPECT_FALSE(drive.ReadLine()) << more[0];
        EXPECT_NE(drive.Wait(), 0) << more[0];
    }
}

TEST_F(DriveProcessTest, ASecondGameOnTheSameProfileIsRefused) {
    DriveProcess first(HV_DRIVE_PROGRAM, Args());
    ASSERT_TRUE(first.Ask(R"({"do":"step","seconds":0.1})")["ok"].get<bool>());
    DriveProcess second(HV_DRIVE_PROGRAM, Args());
    second.CloseInput();
    EXPECT_FALSE(second.ReadLine());
    EXPECT_EQ(second.Wait(), 1);
    first.CloseInput();
    EXPECT_EQ(first.Wait(), 0);
}
