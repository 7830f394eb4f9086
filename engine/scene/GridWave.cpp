#include "engine/scene/GridWave.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/platform/WindowMetrics.h"

namespace engine {

namespace {

// The camera sees the grid's height within a 60 degree vertical field of view.
const float kHalfFieldTangent = std::tan(30.0f * kPi / 180.0f);
// A triangle is cut into at most this many pieces along an edge (64^2 per triangle).
constexpr int kMostPiecesPerEdge = 64;
constexpr int kLargestGrid = 200;

// Marks where the grid's subtree starts (lowest z) and ends (highest z) in the draw
// list, so the grid can reshape exactly its own children's geometry.
class WaveMarker : public Node {
public:
    explicit WaveMarker(bool end) : end_(end) {}
    const char* className() const override { return "GridWaveMarker"; }
    // The marker draws nothing itself. Its own world transform is what endCapture uses to go
    // between design space and the grid's node space.
    void draw(DrawList& list, const Affine& world, uint8_t) override {
        auto* grid = dynamic_cast<GridWave*>(parent());
        if (!grid) return;
        if (end_) grid->endCapture(list, world);
        else grid->beginCapture(list);
    }

private:
    bool end_;
};

uint8_t mix(uint8_t a, uint8_t b, uint8_t c, float wa, float wb, float wc) {
    // Adding 0.5 makes the cast round to nearest: 10 and 21 at half weight each give 15.5, stored
    // as 16. The clamp keeps rounding errors in the weights from leaving the byte range.
    return static_cast<uint8_t>(std::clamp(a * wa + b * wb + c * wc + 0.5f, 0.0f, 255.0f));
}

// The small triangles over the points addRidingPoints put from `first` on (a mesh
// index): rows of pieces, pieces - 1, ... upright ones with the upside-down ones
// between them.
void addPieceIndices(DrawList& list, uint32_t first, int pieces) {
    // Row i starts after the rows before it: sum of (pieces + 1 - r) for r < i.
    auto index = [&](int i, int j) { return first + uint32_t(i * (pieces + 1) - i * (i - 1) / 2 + j); };
    for (int i = 0; i < pieces; ++i) {
        for (int j = 0; j < pieces - i; ++j) {
            for (uint32_t at : {index(i, j), index(i + 1, j), index(i, j + 1)}) list.indices.push_back(at);
            if (j < pieces - i - 1) {
                for (uint32_t at : {index(i + 1, j), index(i + 1, j + 1), index(i, j + 1)}) list.indices.push_back(at);
            }
        }
    }
}

}  // namespace

GridWave* GridWave::create() { return createNode<GridWave>(); }

bool GridWave::init() {
    setContentSize(Size(kDesignWidth, kDesignHeight));
    // A child is bent if it draws between the two markers, hence the extreme local z values.
    addChild(createNode<WaveMarker>(false), INT_MIN);
    addChild(createNode<WaveMarker>(true), INT_MAX);
    return true;
}

void GridWave::setContentSize(Size size) {
    Node::setContentSize(size);
    latticeDirty_ = true;
}

void GridWave::setWave(GridSize grid, int waves, float amplitude) {
    grid.columns = std::clamp(grid.columns, 1, kLargestGrid);
    grid.rows = std::clamp(grid.rows, 1, kLargestGrid);
    if (grid == grid_ && waves == waves_ && amplitude == amplitude_) return;
    grid_ = grid;
    // With 0 waves and a non-zero amplitude the surface is still bent, but the phase no longer
    // moves it.
    waves_ = std::max(0, waves);
    amplitude_ = amplitude;
    latticeDirty_ = true;
}

void GridWave::setPhase(float phase) {
    if (phase == phase_) return;
    phase_ = phase;
    latticeDirty_ = true;
}

void GridWave::rebuildLattice() const {
    const Size size = contentSize();
    const int columns = grid_.columns, rows = grid_.rows;
    // A row of n tiles has n + 1 corners. Points are stored row by row: with 10 columns, point (3,
    // 2) is at 2 * 11 + 3 = 25.
    lattice_.resize(size_t(columns + 1) * size_t(rows + 1));
    const float cellWidth = size.width / columns, cellHeight = size.height / rows;
    // Two waves at phase 0.25 give a turn of pi. Because waves_ is a whole number, phase 1 adds
    // full turns and matches phase 0.
    const float turn = 2 * kPi * float(waves_) * phase_;
    for (int j = 0; j <= rows; ++j) {
        for (int i = 0; i <= columns; ++i) {
            const float x = i * cellWidth, y = j * cellHeight;
            lattice_[size_t(j) * size_t(columns + 1) + size_t(i)] = amplitude_ * std::sin(turn + (x + y) * 0.01f);
        }
    }
    latticeDirty_ = false;
}

float GridWave::heightAt(Vec2 point) const {
    const Size size = contentSize();
    // A flat grid needs no lattice, and an empty size would be divided by below.
    if (amplitude_ == 0 || size.width <= 0 || size.height <= 0) return 0;
    if (latticeDirty_) rebuildLattice();
    const int columns = grid_.columns, rows = grid_.rows;
    // Position in tiles: x = 25 on a width of 100 with 10 columns gives 2.5, halfway across tile
    // 2. Points outside the grid take the height of the nearest edge.
    const float fx = std::clamp(point.x / size.width * columns, 0.0f, float(columns));
    const float fy = std::clamp(point.y / size.height * rows, 0.0f, float(rows));
    // On the far edge fx equals columns; taking the last tile with tx = 1 keeps i + 1 inside the
    // lattice.
    const int i = std::min(int(fx), columns - 1), j = std::min(int(fy), rows - 1);
    const float tx = fx - i, ty = fy - j;
    auto at = [&](int x, int y) { return lattice_[size_t(y) * size_t(columns + 1) + size_t(x)]; };
    const float bottom = at(i, j) + (at(i + 1, j) - at(i, j)) * tx;
    const float top = at(i, j + 1) + (at(i + 1, j + 1) - at(i, j + 1)) * tx;
    return bottom + (top - bottom) * ty;
}

Vec2 GridWave::project(Vec2 point, float height) const {
    const Size size = contentSize();
    if (size.height <= 0) return point;
    // Distance at which the grid's height exactly fills the field of view: a height of 640 gives
    // about 554.
    const float eye = size.height * 0.5f / kHalfFieldTangent;
    // Nothing may come as close as the eye itself.
    const float lifted = std::min(height, eye * 0.9f);
    const Vec2 centre{size.width * 0.5f, size.height * 0.5f};
    // Similar triangles: with the eye at 554, a point lifted by 54 moves away from the centre by
    // 554 / 500, about 1.11 times. Negative heights draw it inward.
    return centre + (point - centre) * (eye / (eye - lifted));
}

void GridWave::beginCapture(const DrawList& list) {
    // The buffers already hold what was drawn before the grid; these sizes mark the part that must
    // stay untouched.
    startVertex_ = list.vertices.size();
    startIndex_ = list.indices.size();
    startCommand_ = list.commands.size();
    capturing_ = true;
}

// The points of a triangle (its corners `corner` in world space, `node` the same in
// node space) at barycentric steps of 1/pieces, row by row, each moved to where the
// wave shows it.
void GridWave::addRidingPoints(DrawList& list, std::array<const DrawVertex*, 3> corner, std::array<Vec2, 3> node,
                               int pieces, const Affine& world) const {
    const DrawVertex &a = *corner[0], &b = *corner[1], &c = *corner[2];
    const Vec2 na = node[0], nb = node[1], nc = node[2];
    for (int i = 0; i <= pieces; ++i) {
        for (int j = 0; j <= pieces - i; ++j) {
            const float wb = float(i) / pieces, wc = float(j) / pieces, wa = 1 - wb - wc;
            const Vec2 point = na * wa + nb * wb + nc * wc;
            const Vec2 seen = world.apply(project(point, heightAt(point)));
            // The renderer refuses texture coordinates outside 0..1, even by a
            // rounding error.
            const float u = std::clamp(a.u * wa + b.u * wb + c.u * wc, 0.0f, 1.0f);
            const float v = std::clamp(a.v * wa + b.v * wb + c.v * wc, 0.0f, 1.0f);
            list.vertices.push_back({seen.x, seen.y, u, v, mix(a.r, b.r, c.r, wa, wb, wc),
                                     mix(a.g, b.g, c.g, wa, wb, wc), mix(a.b, b.b, c.b, wa, wb, wc),
                                     mix(a.a, b.a, c.a, wa, wb, wc)});
        }
    }
}

void GridWave::endCapture(DrawList& list, const Affine& world) {
    if (!capturing_) return;
    capturing_ = false;
    const Size size = contentSize();
    if (!isWaving() || size.width <= 0 || size.height <= 0) return;
    if (list.commands.size() <= startCommand_) return;

    // Take the subtree's geometry out of the list, then put it back cut into small
    // triangles whose corners ride the wave.
    capturedVertices_.assign(list.vertices.begin() + std::ptrdiff_t(startVertex_), list.vertices.end());
    capturedIndices_.assign(list.indices.begin() + std::ptrdiff_t(startIndex_), list.indices.end());
    capturedCommands_.assign(list.commands.begin() + std::ptrdiff_t(startCommand_), list.commands.end());
    list.vertices.resize(startVertex_);
    list.indices.resize(startIndex_);
    list.commands.resize(startCommand_);

    const Affine toNode = world.inverse();
    const float tile = std::min(size.width / grid_.columns, size.height / grid_.rows);
    const float savedGlobalZ = list.currentGlobalZ;
    const size_t vertexCount = capturedVertices_.size();

    for (const DrawCommand& command : capturedCommands_) {
        list.currentGlobalZ = command.globalZ;
        list.beginMesh(command.texture, command.blend);
        const size_t first = command.firstIndex - startIndex_;
        const size_t last = std::min(first + command.indexCount, capturedIndices_.size());
        for (size_t k = first; k + 3 <= last; k += 3) {
            // Indices are absolute in the list; the copy starts at startVertex_.
            auto local = [&](uint32_t index) { return index >= startVertex_ ? index - startVertex_ : vertexCount; };
            const size_t ia = local(capturedIndices_[k]), ib = local(capturedIndices_[k + 1]),
                         ic = local(capturedIndices_[k + 2]);
            if (ia >= vertexCount || ib >= vertexCount || ic >= vertexCount) continue;
            const DrawVertex &a = capturedVertices_[ia], &b = capturedVertices_[ib], &c = capturedVertices_[ic];
            const Vec2 na = toNode.apply({a.x, a.y}), nb = toNode.apply({b.x, b.y}), nc = toNode.apply({c.x, c.y});
            const float longest = std::max({na.distance(nb), nb.distance(nc), nc.distance(na)});
            const int pieces = std::clamp(int(std::ceil(longest / tile)), 1, kMostPiecesPerEdge);

            const uint32_t firstPoint = static_cast<uint32_t>(list.vertices.size());
            addRidingPoints(list, {&a, &b, &c}, {na, nb, nc}, pieces, world);
            addPieceIndices(list, firstPoint, pieces);
        }
        list.endMesh();
    }
    list.currentGlobalZ = savedGlobalZ;
}

namespace {

// Maps the action's progress straight to the phase. It does not flatten the grid afterwards;
// stopWave does that.
class WaveAction : public FiniteAction {
public:
    WaveAction(int steps, GridSize grid, int waves, float amplitude)
        : FiniteAction(steps), grid_(grid), waves_(waves), amplitude_(amplitude) {}
    void startWithTarget(Node* target) override {
        FiniteAction::startWithTarget(target);
        // A target of another type leaves node_ null, and update then does nothing while the time
        // still runs.
        node_ = dynamic_cast<GridWave*>(target);
        if (node_) node_->setWave(grid_, waves_, amplitude_);
    }
    void update(float t) override {
        // node_ is set nowhere but at the start, so target_ is tested too and a null there also
        // stops the update.
        if (target_ && node_) node_->setPhase(t);
    }

private:
    GridWave* node_ = nullptr;  // the target, not owned
    GridSize grid_;
    int waves_;
    float amplitude_;
};

}  // namespace

FiniteAction* waves3D(float seconds, GridSize grid, int waves, float amplitude) {
    return makeAutoreleased<WaveAction>(secondsToSteps(seconds), grid, waves, amplitude);
}

}  // namespace engine
