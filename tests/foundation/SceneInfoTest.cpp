/*
 * Checks how SceneInfo turns its series, book, chapter and scene identifiers into paths, text and
 * numbers, and how SceneInfoObject edits the SceneInfo it holds. An identifier that could climb
 * out of the folder gives an empty path instead of an exception, so callers have to test for
 * empty.
 */
#include "foundation/scenes/SceneInfo.h"

#include "FoundationFixture.h"

#include <gtest/gtest.h>

TEST(SceneInfoTest, IdentifiersPathsAndNumbers) {
    // One empty identifier, here the scene, is enough to leave initialized false.
    SceneInfo partial("SR0001", "BK0002", "CH0003", "", SceneInfo::FileLocation::CACHED);
    EXPECT_FALSE(partial.initialized);
    SceneInfo s("SR0001", "BK0002", "CH0003", "SN0004", SceneInfo::FileLocation::CACHED);
    EXPECT_TRUE(s.initialized);
    auto [chapter, scene] = s.GetChapterScenePath(false);
    EXPECT_EQ(chapter, "/SR0001/BK0002/CH0003");
    EXPECT_EQ(scene, "/SN0004");
    EXPECT_EQ(s.ToString(), "SR0001/BK0002/CH0003/SN0004");
    s.Clear();
    // Clear empties all four parts, and the three separators between them remain.
    EXPECT_EQ(s.ToString(), "///");
    EXPECT_EQ(s.location, SceneInfo::FileLocation::NONE);
    EXPECT_EQ(SceneInfo::IdToNumber("CH0000"), 0);
    EXPECT_EQ(SceneInfo::IdToNumber("SN0012"), 12);
    // Two digits are refused, not read as 12; the answer is -1 because 0 is a valid number, as
    // CH0000 shows.
    EXPECT_EQ(SceneInfo::IdToNumber("CH12"), -1);
    EXPECT_EQ(SceneInfo::MakeId("SN", 3), "SN0003");
}

TEST(SceneInfoTest, IdentifiersThatWouldLeaveTheCacheGiveNoPath) {
    SceneInfo hostile("SR0001", "..", "CH0000", "SN0000", SceneInfo::FileLocation::CACHED);
    EXPECT_EQ(hostile.GetChapterPath(false), "");
    SceneInfo slash("SR0001", "BK0000", "CH0000", "SN/../x", SceneInfo::FileLocation::CACHED);
    EXPECT_EQ(slash.GetScenePath(false), "");
    // The bad part is the scene, yet the chapter half of the pair comes back empty too.
    EXPECT_EQ(slash.GetChapterScenePath(false).first, "");
}

TEST_F(FoundationTest, SceneInfoObjectNamesAScene) {
    auto object = Object::Create("Scene name");
    auto info = object->AddComponent<SceneInfoObject>();
    info->sceneInfo = SceneInfo("SR0001", "BK0001", "CH0001", "SN0001", SceneInfo::FileLocation::CACHED);
    info->SetChapter("CH0002");
    info->SetScene("SN0003");
    EXPECT_EQ(info->Chapter(), "CH0002");
    EXPECT_EQ(info->sceneInfo.ToString(), "SR0001/BK0001/CH0002/SN0003");

    info->Set("SR0009", "BK0008", "CH0007", "SN0006");
    EXPECT_EQ(info->Series() + info->Book() + info->Chapter() + info->Scene(), "SR0009BK0008CH0007SN0006");
    EXPECT_EQ(info->sceneInfo.location, SceneInfo::FileLocation::CACHED) << "the location is not the name's";
    EXPECT_TRUE(info->sceneInfo.initialized);
    Object::Destroy(object, DestroyMode::Immediate);
}
