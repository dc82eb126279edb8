/*
 * Checks how blend shapes of a mesh are grouped, stored in a library and written back to a face.
 * The fixture hangs a three-shape face under the player, and each test selects it by human and
 * renderer name. Weights are then read from the renderer itself, so the tests see what reaches the
 * mesh and not just the component's list.
 */
#include "StagingFixture.h"

#include "engine/render/SkinnedMeshRenderer.h"
#include "sceneplayer/staging/SubplotBlendShapeNodeComponent.h"

#include <algorithm>

namespace {

using Shapes = SubplotBlendShapeNodeComponent;

class BlendShapeTest : public StagingTest {
protected:
    Ref<gfx::SkinnedMeshRenderer> myFace;

    void SetUp() override {
        StagingTest::SetUp();
        auto mesh = std::make_shared<gfx::Mesh>("Face");
        // Three bare vertices are enough: each shape's list of three offsets matches them, and
        // nothing here is drawn. The order of the names fixes the indices: Smile_L 0, Smile_R 1,
        // Frown 2.
        mesh->positions.resize(3);
        for (const char* name : {"Face.Smile_L", "Face.Smile_R", "Face.Frown"})
            mesh->blendShapes.push_back({name, std::vector<Vec3>(3), {}, {}});
        // The tests find this renderer by the object's name, "Head", under "Player".
        auto head = Object::Create("Head", mySubhuman->GetPlayer()->ObjectRef());
        myFace = head->AddComponent<gfx::SkinnedMeshRenderer>();
        myFace->SetSharedMesh(mesh);
    }
};

} // namespace

TEST_F(BlendShapeTest, LeftAndRightShapesFormAGroupAndAStoredShapeSetsTheirWeights) {
    EXPECT_TRUE(Shapes::IsGrouped("Face.Smile_L"));
    EXPECT_FALSE(Shapes::IsGrouped("Face.Frown"));
    // The key drops the part up to the dot and, for a grouped shape, the side suffix, so both
    // smile halves come out as "Smile".
    EXPECT_EQ(Shapes::MakeKey("Face.Smile_L", true), "Smile");
    EXPECT_EQ(Shapes::MakeKey("Face.Frown", false), "Frown");

    auto c = myFirst->GetObject().AddComponent<Shapes>();
    c->SetByName("Player", "Head");
    ASSERT_EQ(c->myShapes.size(), 3u);
    EXPECT_EQ(c->myShapes[0].name, "Face.Frown"); // ungrouped first: its group label is empty
    EXPECT_EQ(c->myShapes[1].groupLabel, "Smile");
    EXPECT_EQ(c->myShapes[1].label, "L");
    EXPECT_EQ(c->myShapes[1].group, c->myShapes[2].group);

    auto library = c->GetNodeDataForMesh();
    // The last two numbers of a record are weight and mesh index: 80 at 0, 60 at 1, and 50 at 9,
    // which a mesh of three shapes does not have.
    library->dict["grin"] = {Shapes::SerializeObject({"Face.Smile_L", 0, "Smile", "L", 80, 0}),
                             Shapes::SerializeObject({"Face.Smile_R", 0, "Smile", "R", 60, 1}),
                             Shapes::SerializeObject({"Face.Gone", -1, "", "Gone", 50, 9})};
    c->mySelectedHumanId = "Player";
    c->myRendererName = "Head";
    c->myStoredShape = "grin";
    c->BeginComponent(*myGraph);
    EXPECT_EQ(myFace->GetBlendShapeWeight(0), 80.f);
    EXPECT_EQ(myFace->GetBlendShapeWeight(1), 60.f);
    EXPECT_EQ(myFace->GetBlendShapeWeight(2), 0.f); // the shape at index 9 is past the mesh's
    EXPECT_TRUE(c->myGroupValues[0]);               // the two smile halves differ

    c->myStoredShape = "absent";
    // A weight of 10 differs from the stored 80 and from a reset to 0, so either would show.
    myFace->SetBlendShapeWeight(0, 10);
    c->BeginComponent(*myGraph);
    EXPECT_TRUE(c->myShapes.empty());
    EXPECT_EQ(myFace->GetBlendShapeWeight(0), 10.f); // nothing changed
}

TEST_F(BlendShapeTest, ForceUpdateStartsTheFaceAfreshAndRemovingTheNodeClearsIt) {
    auto c = myFirst->GetObject().AddComponent<Shapes>();
    c->SetByName("Player", "Head");
    // Sorts a copy, since the component keeps its own order with Frown first.
    std::vector<Shapes::shapeData> byIndex = c->myShapes;
    std::sort(byIndex.begin(), byIndex.end(), &Shapes::SortByIndex);
    EXPECT_EQ(byIndex[0].name, "Face.Smile_L");
    EXPECT_EQ(byIndex[2].name, "Face.Frown");

    // The stored shape lists one of the mesh's three shapes, so a count of three after ForceUpdate
    // shows that the list was filled from the mesh again.
    c->GetNodeDataForMesh()->dict["grin"] = {Shapes::SerializeObject({"Face.Smile_L", 0, "Smile", "L", 80, 0})};
    c->myStoredShape = "grin";
    c->LoadLibraryShape("grin");
    c->SetShapes(*myFace);
    ASSERT_EQ(myFace->GetBlendShapeWeight(0), 80.f);
    c->ForceUpdate();
    EXPECT_EQ(c->myStoredShape, "grin"); // the library still has it
    EXPECT_EQ(c->myShapes.size(), 3u);
    EXPECT_EQ(myFace->GetBlendShapeWeight(0), 0.f);
    // A stored name that the library lacks is cleared by ForceUpdate, unlike "grin" above.
    c->myStoredShape = "lost";
    c->ForceUpdate();
    EXPECT_EQ(c->myStoredShape, "");

    // All weights start above zero, Frown's included, so the zeros below can only come from
    // deleting the node.
    for (int i = 0; i < 3; ++i) myFace->SetBlendShapeWeight(i, 30);
    myGraph->DeleteNode(myFirst);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(myFace->GetBlendShapeWeight(i), 0.f) << i;
}
