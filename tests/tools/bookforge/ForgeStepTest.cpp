// The forge as the build runs it: the program over a folder of scripts, failing the build step with
// each mistake as file:line: message.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct StepResult {
    int status = -1;
    std::string output; // stdout and stderr
};

StepResult RunForge(const fs::path& scripts, const fs::path& out) {
    std::string command = std::string("'") + HV_BOOKFORGE_PROGRAM + "' '" + scripts.string() + "' '" + out.string() +
                          "' '" + HV_DATA_DIR + "' 2>&1";
    StepResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) result.output.append(buffer.data(), n);
    int raw = ::pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

TEST(ForgeStepTest, AScriptNamingAMissingAssetFailsTheStepWithItsFileAndLine) {
    const fs::path root = fs::temp_directory_path() / ("forge-step-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "scripts");
    const fs::path script = root / "scripts" / "SR0009BK0000-CH0000.book";
    const std::string head = "book SR0009 BK0000 CH0000\nscene SN0000\nstage MoorlandRoad\nmusic Greyfen\n"
                             "loadtext On the road.\ncast Ann \"Ann Lee\" Female\n";
    struct Case {
        std::string body;
        std::string expected; // after "<script>:"
    };
    const Case cases[] = {
        // The asset's path where its address belongs: the node that hands the prop over is named.
        {"Ann holds Props/PropUmbrella/PropUmbrella\nAnn: Hi.\nend chapter\n",
         "8: SN0000: The asset Props/PropUmbrella/PropUmbrella cannot be found"},
        {"spawn Ghost01 at Centre\nAnn: Hi.\nend chapter\n", "7: SN0000: The asset Ghost01 cannot be found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        std::ofstream(script) << head << c.body;
        StepResult step = RunForge(root / "scripts", root / "out");
        EXPECT_EQ(step.status, 1);
        EXPECT_NE(step.output.find(script.string() + ":" + c.expected), std::string::npos) << step.output;
        EXPECT_FALSE(fs::exists(root / "out" / "SR0009")) << "nothing is written for a book with a mistake";
    }

    // The same book holding a prop the catalogue knows passes.
    std::ofstream(script) << head << "Ann holds PropUmbrella\nAnn: Hi.\nend chapter\n";
    StepResult step = RunForge(root / "scripts", root / "out");
    EXPECT_EQ(step.status, 0) << step.output;
    EXPECT_TRUE(fs::exists(root / "out" / "SR0009" / "BK0000" / "CH0000" / "SN0000" / "Subplot.json"));
    fs::remove_all(root);
}

} // namespace
