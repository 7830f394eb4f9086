// A scene file's timeline: key frames per node and property, and named animations as
// frame ranges. `TimelineData` is what the file says, parsed once and shared by every
// timeline made from that file; a `Timeline` is one play head over it, an action run on
// a root node (`root->runAction(timeline)`), so it steps, pauses and stops with that node
// like every other action. The action manager owns a running timeline; game members that
// point at one do not. Several timelines of one file may run on the same root at once.
//
// Which tracks a timeline writes (so that timelines sharing a root do not fight):
//  - playing a range writes only the tracks that change inside it (a key in the range,
//    or a tween the range starts in); the rest of the tree is left to others;
//  - a track is written when its key segment changes, and on every step while it tweens
//    between two different values; holding still writes nothing;
//  - going to a frame and pausing writes every track whose keys span that frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/StepRate.h"

namespace engine {

class ButtonWidget;
class Node;
class Sprite;
class SpriteFrame;
class Texture;

enum class TrackProperty : uint8_t { Position, Scale, Rotation, Opacity, Visible, Picture };

struct TimelineKey {
    int frame = 0;
    // position and scale: (x, y); rotation (degrees) and opacity (0..255): x; visible: x != 0.
    Vec2 value;
    std::string picture;  // picture keys only
    Ease ease = Ease::Linear;
    bool instant = false;  // hold this value until the next key
};

struct TimelineTrack {
    std::string node;  // first node of that name under the root, depth first
    TrackProperty property = TrackProperty::Position;
    std::vector<TimelineKey> keys;  // sorted by frame, one key per frame; never empty from a file
};

struct TimelineAnimation {
    std::string name;
    int start = 0, end = 0;  // inclusive frame range, start <= end
};

struct TimelineData {
    std::string file;  // the scene file as the game named it (trace, log lines)
    float fps = 60;    // frames per second of the file; the stage steps at 30
    int duration = 0;  // last frame
    std::vector<TimelineAnimation> animations;
    std::vector<TimelineTrack> tracks;

    // Index into `animations`, or -1.
    int animationIndex(std::string_view name) const;
};

class Timeline : public Action {
public:
    // Never nullptr; `data` nullptr gives an empty timeline (nothing to play).
    static Timeline* create(std::shared_ptr<const TimelineData> data);
    explicit Timeline(std::shared_ptr<const TimelineData> data);
    ~Timeline() override;

    // Plays the named animation once or looping; traced as `anim`. An unknown name is
    // logged once per file and name, and changes nothing.
    void play(std::string_view name, bool loop);
    // Shows `frame` and stays there.
    void gotoFrameAndPause(int frame);
    // Plays from `start` to the last frame of the file, or to `end` (inclusive).
    void gotoFrameAndPlay(int start, bool loop);
    void gotoFrameAndPlay(int start, int end, bool loop);
    // Holds the play head where it is / lets it go on within the current range.
    void pause();
    void resume();
    bool isPlaying() const { return playing_; }
    bool isLooping() const { return loop_; }

    // The play head, in frames of the file (fractional between steps at other rates).
    double currentFrame() const { return ticks_ / kTicksPerFrame; }
    int startFrame() const { return start_; }
    int endFrame() const { return end_; }
    int duration() const;
    float fps() const;
    bool hasAnimation(std::string_view name) const;
    // The animation started last by `play` ("" after a frame range was played).
    std::string_view animationName() const;
    const std::string& file() const;
    const TimelineData* data() const { return data_.get(); }

    // Called each time the playing range reaches its last frame (every pass when
    // looping), before the play head wraps. The callback may play something else.
    void setLastFrameCallback(std::function<void()> callback);
    // Called each time a pass of the named animation (started by `play`) ends. False
    // when the file has no such animation.
    bool setAnimationEndCallback(std::string_view name, std::function<void()> callback);
    void clearCallbacks();

    // Tracks whose node was found under the current root (tests, diagnostics).
    int resolvedTrackCount() const;

    // --- the action side ----------------------------------------------------------
    void startWithTarget(Node* target) override;
    void step() override;
    // A timeline never ends by itself: it stays with its node until stopped.
    bool isDone() const override { return false; }
    void stop() override;

private:
    // A picture key's texture, loaded when the timeline first runs so that showing it
    // later is a pointer swap (no file lookup, no cache search while playing).
    struct KeyPicture {
        RefPtr<Texture> texture;
        RefPtr<SpriteFrame> frame;
    };
    struct TrackState {
        RefPtr<Node> node;                // resolved at attach; retained so a removed node is safe
        Sprite* sprite = nullptr;         // the same node when it shows pictures
        ButtonWidget* button = nullptr;   // the same node when it is a button
        std::vector<KeyPicture> pictures;  // per key, picture tracks only
        int segment = kUnapplied;         // key segment last written
        bool active = false;              // changes inside the playing range
    };
    static constexpr int kUnapplied = -2;
    enum class Request : uint8_t { None, Range, Frame };

    void beginRange(int start, int end, bool loop, int animation);
    void markActiveTracks();
    void writeSpanningTracks();
    // Writes the active tracks at `frame` by the rules at the top of this file.
    void applyActive(double frame);
    void applyTrack(size_t index, double frame, bool force);
    void endOfPass();
    void loadPictures();

    std::shared_ptr<const TimelineData> data_;
    std::vector<TrackState> tracks_;  // one per data track, sized once
    std::vector<std::function<void()>> animationEndCallbacks_;  // one per animation
    std::function<void()> lastFrameCallback_;
    // The play head in steps-per-second parts of a frame (1/30): a step adds the file's
    // fps, so whole-number rates land exactly on their frames however long it runs.
    static constexpr double kTicksPerFrame = kStepsPerSecond;
    double ticks_ = 0;
    int start_ = 0, end_ = 0;
    int animation_ = -1;
    bool playing_ = false;
    bool loop_ = false;
    Request request_ = Request::None;  // what to show when (re)attached
    unsigned generation_ = 0;          // bumped by every play / goto (callbacks may re-play)
};

// A timed-script step: plays the animation when a sequence reaches it. Holds the
// timeline weakly; a timeline gone by then is skipped.
FiniteAction* playTimeline(Timeline* timeline, std::string_view name, bool loop);
// A timed-script step: shows `frame` of the timeline and pauses it there.
FiniteAction* pauseTimelineAt(Timeline* timeline, int frame);

}  // namespace engine
