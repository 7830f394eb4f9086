// The grid wave: the height field over its lattice, the perspective it is seen in,
// the children's geometry cut into tiles that ride the wave, and the wave action.
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/scene/GridWave.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/NodesTest.h"

using namespace engine;

namespace {

constexpr float kTwoPi = 6.28318530718f;

// A 200 x 100 sprite with its bottom-left corner at (300, 200).
Sprite* title(GridWave* grid) {
    Sprite* sprite = Sprite::createWithTexture(flatTexture(200, 100));
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(300, 200);
    grid->addChild(sprite);
    return sprite;
}

}  // namespace

class GridWaves : public EngineTest {};

TEST_F(GridWaves, HeightAtLatticePointsFollowsTheWave) {
    GridWave* grid = GridWave::create();
    grid->setWave({40, 40}, 2, 6);
    struct Case {
        float phase;
        Vec2 point;  // lattice points: multiples of 24 x 16
    };
    const Case cases[] = {
        {0, {0, 0}}, {0, {240, 160}}, {0.125f, {0, 0}}, {0.3f, {480, 320}}, {0.9f, {960, 640}}, {0.5f, {24, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        grid->setPhase(c.phase);
        const float expected = 6 * std::sin(kTwoPi * 2 * c.phase + (c.point.x + c.point.y) * 0.01f);
        EXPECT_NEAR(grid->heightAt(c.point), expected, 1e-4);
    }
}

TEST_F(GridWaves, BetweenLatticePointsTheHeightIsBilinear) {
    GridWave* grid = GridWave::create();
    grid->setWave({40, 40}, 1, 10);
    grid->setPhase(0.2f);
    const float a = grid->heightAt({24, 16}), b = grid->heightAt({48, 16});
    const float c = grid->heightAt({24, 32}), d = grid->heightAt({48, 32});
    EXPECT_NEAR(grid->heightAt({36, 16}), (a + b) / 2, 1e-4);
    EXPECT_NEAR(grid->heightAt({36, 24}), (a + b + c + d) / 4, 1e-4);
    // Beyond the grid the edge holds.
    EXPECT_NEAR(grid->heightAt({-50, 0}), grid->heightAt({0, 0}), 1e-4);
    // A smaller grid node: the same 40 x 40 tiles over 480 x 320, lattice at 12 x 8.
    grid->setContentSize({480, 320});
    EXPECT_NEAR(grid->heightAt({12, 8}), 10 * std::sin(kTwoPi * 0.2f + 0.2f), 1e-4);
}

TEST_F(GridWaves, PerspectiveLiftsPointsAwayFromTheCentre) {
    GridWave* grid = GridWave::create();
    const Vec2 centre{480, 320};
    EXPECT_EQ(grid->project(centre, 6), centre);
    EXPECT_EQ(grid->project({100, 100}, 0), Vec2(100, 100));
    const Vec2 raised = grid->project({880, 320}, 6), lowered = grid->project({880, 320}, -6);
    EXPECT_GT(raised.x, 880);
    EXPECT_LT(lowered.x, 880);
    EXPECT_NEAR(raised.y, 320, 1e-4);
    // A 60 degree view of 640 units: the eye is 320 / tan(30 degrees) away.
    const float eye = 320 / std::tan(kTwoPi / 12);
    EXPECT_NEAR(raised.x, 480 + 400 * eye / (eye - 6), 1e-2);
}

TEST_F(GridWaves, WithoutAWaveChildrenDrawAsUsual) {
    GridWave* grid = GridWave::create();
    title(grid);
    DrawList list = collectTree(grid);
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.vertices.size(), 4u);
    grid->setWave({40, 40}, 2, 0);
    EXPECT_EQ(collectTree(grid).vertices.size(), 4u);
}

TEST_F(GridWaves, WavingCutsChildrenIntoTilesThatRideTheField) {
    GridWave* grid = GridWave::create();
    Sprite* sprite = title(grid);
    sprite->setGlobalZOrder(3);
    grid->setWave({40, 40}, 2, 6);
    grid->setPhase(0.25f);
    DrawList list = collectTree(grid);
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].globalZ, 3);
    EXPECT_EQ(list.commands[0].texture, sprite->texture());
    // Far finer than one quad: a tile is 24 x 16 units, the sprite 200 x 100.
    EXPECT_GT(list.commands[0].indexCount, 6u * 50u);
    EXPECT_EQ(list.commands[0].indexCount % 3, 0u);
    for (uint32_t i = 0; i < list.commands[0].indexCount; ++i) ASSERT_LT(list.indices[i], list.vertices.size());

    // Every vertex is a point of the sprite seen where the wave lifts it; the
    // sprite's corners keep their texture corners.
    int corners = 0;
    for (const DrawVertex& v : list.vertices) {
        // The renderer drops a whole frame over a coordinate a hair outside 0..1.
        ASSERT_TRUE(v.u >= 0 && v.u <= 1 && v.v >= 0 && v.v <= 1) << v.u << " " << v.v;
        const Vec2 flat{300 + v.u * 200, 200 + (1 - v.v) * 100};
        const Vec2 seen = grid->project(flat, grid->heightAt(flat));
        ASSERT_NEAR(v.x, seen.x, 1e-2);
        ASSERT_NEAR(v.y, seen.y, 1e-2);
        if ((v.u == 0 || v.u == 1) && (v.v == 0 || v.v == 1)) ++corners;
    }
    EXPECT_GE(corners, 4);
}

TEST_F(GridWaves, OnlyTheGridsOwnSubtreeIsReshaped) {
    Node* root = Node::create();
    Sprite* before = Sprite::createWithTexture(flatTexture(10, 10));
    GridWave* grid = GridWave::create();
    Sprite* after = Sprite::createWithTexture(flatTexture(10, 10));
    root->addChild(before, 0);
    root->addChild(grid, 1);
    root->addChild(after, 2);
    title(grid);
    grid->setWave({10, 10}, 1, 8);
    grid->setPhase(0.1f);
    DrawList list = collectTree(root);
    ASSERT_EQ(list.commands.size(), 3u);
    EXPECT_EQ(list.commands[0].indexCount, 6u);
    EXPECT_GT(list.commands[1].indexCount, 6u);
    EXPECT_EQ(list.commands[2].indexCount, 6u);
    EXPECT_EQ(list.commands[2].firstIndex, list.commands[1].firstIndex + list.commands[1].indexCount);
}

TEST_F(GridWaves, OneCycleOfTheActionRunsThePhaseFromZeroToOne) {
    Scene* scene = runEmptyScene();
    GridWave* grid = GridWave::create();
    scene->addChild(grid);
    grid->runAction(repeatForever(waves3D(3.0f, {40, 40}, 2, 6.0f)));
    steps(45);
    EXPECT_EQ(grid->gridSize(), (GridSize{40, 40}));
    EXPECT_EQ(grid->waves(), 2);
    EXPECT_FLOAT_EQ(grid->amplitude(), 6);
    EXPECT_NEAR(grid->phase(), 0.5, 1e-4);
    const float middle = grid->heightAt({300, 300});
    steps(90);
    EXPECT_NEAR(grid->heightAt({300, 300}), middle, 1e-3);  // a whole cycle later: the same
    EXPECT_EQ(grid->numberOfRunningActions(), 1);
}
