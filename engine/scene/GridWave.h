// A grid node: its children are drawn as a mesh of small tiles that a 3D wave lifts
// toward and away from the viewer, seen in perspective, so a title ripples like a flag
// in water. The wave is a field over the grid's lattice (columns x rows tiles over the
// node's content size, the whole design area by default):
//
//     z(x, y) = amplitude * sin(2 pi * waves * phase + (x + y) / 100)   (x, y node space)
//
// and a point at height z is seen from a camera (vertical field of view 60 degrees)
// looking at the grid's centre. Phase 0 and phase 1 look the same, so a repeated
// wave action runs seamlessly. Without a wave (or at amplitude 0) children draw as
// usual.
//
// The grid owns its children like any node, plus two children of its own (at the
// lowest and highest local z) that mark where its subtree's drawing starts and ends.
#pragma once

#include <array>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Node.h"

namespace engine {

struct GridSize {
    int columns = 1, rows = 1;
    constexpr bool operator==(const GridSize&) const = default;
};

class GridWave : public Node {
public:
    static GridWave* create();
    GridWave() = default;

    const char* className() const override { return "GridWave"; }
    bool init() override;
    // The lattice spans the content size (the design area unless set).
    void setContentSize(Size size) override;

    // The wave shape; columns and rows are clamped to 1..200, waves to 0 or more.
    void setWave(GridSize grid, int waves, float amplitude);
    // Where in the wave's cycle (0..1) the grid is now.
    void setPhase(float phase);
    void stopWave() { setWave(grid_, waves_, 0); }
    GridSize gridSize() const { return grid_; }
    int waves() const { return waves_; }
    float amplitude() const { return amplitude_; }
    float phase() const { return phase_; }
    bool isWaving() const { return amplitude_ != 0; }

    // Height of the wave at a point of the grid's node space (bilinear between the
    // lattice points, as the tiles show it).
    float heightAt(Vec2 point) const;
    // Where a point of node space at height `height` is seen, in node space.
    Vec2 project(Vec2 point, float height) const;

    // Called by the marker children during drawing.
    void beginCapture(const DrawList& list);
    void endCapture(DrawList& list, const Affine& world);

private:
    void rebuildLattice() const;
    void addRidingPoints(DrawList& list, std::array<const DrawVertex*, 3> corner, std::array<Vec2, 3> node, int pieces,
                         const Affine& world) const;

    GridSize grid_{1, 1};
    int waves_ = 0;
    float amplitude_ = 0;
    float phase_ = 0;
    mutable std::vector<float> lattice_;  // heights at (columns+1) x (rows+1) points
    mutable bool latticeDirty_ = true;
    size_t startVertex_ = 0, startIndex_ = 0, startCommand_ = 0;
    bool capturing_ = false;
    // Scratch copies of the subtree's geometry, reused from frame to frame.
    std::vector<DrawVertex> capturedVertices_;
    std::vector<uint32_t> capturedIndices_;
    std::vector<DrawCommand> capturedCommands_;
};

// Runs one wave cycle on a GridWave over `seconds` (phase 0 to 1), with that grid,
// number of waves and amplitude (design units toward the viewer). Wrap it in
// repeatForever for an endless ripple. On another node it only waits.
FiniteAction* waves3D(float seconds, GridSize grid, int waves, float amplitude);

}  // namespace engine
