/*
 * Checks the simulated device conditions, a static table of named texts that can be set by name
 * and value or from one "name=value" text. Typed getters read the same texts back as enums,
 * numbers and flags, and a change is announced to subscribers. A refused text must leave the
 * former value standing and give a reason.
 */
#include "engine/device/Conditions.h"
#include "engine/core/Errors.h"

#include <gtest/gtest.h>

using namespace device;

namespace {

class ConditionsTest : public ::testing::Test {
protected:
    // The conditions are shared by the whole process, so they are reset on both sides of a test to
    // keep one test's settings out of the next.
    void SetUp() override { Conditions::Reset(); }
    void TearDown() override { Conditions::Reset(); }
};

} // namespace

TEST_F(ConditionsTest, DefaultsAreThoseOfAFreshAndroidPhoneOnline) {
    EXPECT_TRUE(Conditions::IsNetworkOn());
    EXPECT_EQ(Conditions::Platform(), DevicePlatform::Android);
    EXPECT_GT(Conditions::MemoryMB(), 0) << "the machine's memory";
    EXPECT_EQ(Conditions::SignIn(), SignInMode::Ask);
    EXPECT_EQ(Conditions::Ad(), AdMode::Ask);
    EXPECT_EQ(Conditions::Purchase(), PurchaseMode::Ask);
    EXPECT_EQ(Conditions::FailText(), "");
    EXPECT_FALSE(Conditions::Fails("Users/abc"));
    EXPECT_EQ(Conditions::Names(),
              (std::vector<std::string>{"network", "platform", "memory", "signin", "ad", "purchase", "fail"}));
    // Asking for an unknown name throws, whereas assigning to one through SetFromText just returns
    // false with an error text.
    EXPECT_THROW(Conditions::Get("wifi"), ArgumentError);
}

TEST_F(ConditionsTest, AssignmentsFromTheCommandLine) {
    struct Case {
        const char* text;
        bool ok;
        // Null where the text names no known condition, since there is then nothing to read back.
        const char* name;
        // Null stands for the memory figure read just after Reset, which differs between machines
        // and cannot be written in the table.
        const char* value; // what Get answers afterwards
    };
    const Case cases[] = {
        {"network=off", true, "network", "off"},   {"platform=ios", true, "platform", "ios"},
        {"memory=1024", true, "memory", "1024"},   {"signin=as:Ana Lee", true, "signin", "as:Ana Lee"},
        {"ad=none", true, "ad", "none"},           {"purchase=cancel", true, "purchase", "cancel"},
        {"fail=Books/", true, "fail", "Books/"},   {"fail=", true, "fail", ""},
        {"network=maybe", false, "network", "on"}, {"platform=Android", false, "platform", "android"},
        {"memory=12MB", false, "memory", nullptr}, {"memory=0", false, "memory", nullptr},
        {"memory=-5", false, "memory", nullptr},   {"signin=as:", false, "signin", "ask"},
        {"wifi=on", false, nullptr, nullptr},      {"network", false, nullptr, nullptr},
        {"=on", false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        Conditions::Reset();
        std::string machineMemory = Conditions::Get("memory");
        std::string error;
        EXPECT_EQ(Conditions::SetFromText(c.text, &error), c.ok) << c.text;
        // The error text must be filled exactly when the assignment is refused.
        EXPECT_EQ(error.empty(), c.ok) << c.text << ": " << error;
        // Refused rows check the default: "network=maybe" leaves "on", and "memory=12MB" leaves
        // the machine's own figure.
        if (c.name) EXPECT_EQ(Conditions::Get(c.name), c.value ? c.value : machineMemory) << c.text;
    }
}

TEST_F(ConditionsTest, TypedGettersReadTheTexts) {
    Conditions::Set("network", "off");
    Conditions::Set("platform", "linux");
    Conditions::Set("memory", "1980");
    Conditions::Set("signin", "as:ana");
    Conditions::Set("ad", "watch");
    Conditions::Set("purchase", "fail");
    Conditions::Set("fail", "Chapters");
    EXPECT_FALSE(Conditions::IsNetworkOn());
    EXPECT_EQ(Conditions::Platform(), DevicePlatform::Linux);
    EXPECT_EQ(Conditions::MemoryMB(), 1980);
    EXPECT_EQ(Conditions::SignIn(), SignInMode::As);
    EXPECT_EQ(Conditions::SignInName(), "ana");
    EXPECT_EQ(Conditions::Ad(), AdMode::Watch);
    EXPECT_EQ(Conditions::Purchase(), PurchaseMode::Fail);
    // The fail text is found in the middle of the path, so it need not be a prefix.
    EXPECT_TRUE(Conditions::Fails("Series/SR0001/Books/BK0000/Chapters/1.zip"));
    EXPECT_FALSE(Conditions::Fails("Users/abc"));
}

TEST_F(ConditionsTest, ChangesAreAnnouncedOnlyWhenTheValueChanges) {
    std::vector<std::string> heard;
    auto sub = Conditions::Changed().Subscribe([&](std::string name, std::string value) {
        heard.push_back(name + "=" + value);
        // A listener may read the condition back through Get, so the value has to be stored before
        // the announcement goes out.
        EXPECT_EQ(Conditions::Get(name), value) << "the new value is in place when listeners hear of it";
    });
    Conditions::Set("network", "off");
    Conditions::Set("network", "off");
    // Not a valid value, so nothing is stored and nothing announced. Of the five assignments the
    // repeated "off" and this one stay silent, which leaves three entries.
    Conditions::Set("network", "sideways");
    Conditions::SetFromText("network=on");
    Conditions::Set("ad", "fail");
    EXPECT_EQ(heard, (std::vector<std::string>{"network=off", "network=on", "ad=fail"}));
}
