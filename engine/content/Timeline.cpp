/*
 * Plays the key-frame tracks of a parsed scene file on a node tree, as an action. Starting a range
 * or holding a frame sets the play head and notes the request; startWithTarget() finds each
 * track's node, loads pictures and shows a request made earlier. From then on step() moves the
 * head, and applyTrack() finds the key segment, eases the value and writes it to the node. The
 * parsed data is shared and read-only; the play head, callbacks and per-track state belong to one
 * timeline.
 */
#include "engine/content/Timeline.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/base/Log.h"
#include "engine/content/Texture.h"
#include "engine/scene/ButtonWidget.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

bool isDiscrete(TrackProperty property) {
    return property == TrackProperty::Visible || property == TrackProperty::Picture;
}

// Key segment of `frame`: -1 before the first key, i while keys[i].frame <= frame <
// keys[i + 1].frame, the last index from the last key on.
int segmentAt(const TimelineTrack& track, double frame) {
    // The keys must be sorted by frame. With keys at 0, 10 and 20, frame 10 gives 1, frame 25
    // gives 2 and frame -1 gives -1. Of several keys on one frame the last wins.
    auto after = std::upper_bound(track.keys.begin(), track.keys.end(), frame,
                                  [](double f, const TimelineKey& key) { return f < key.frame; });
    return int(after - track.keys.begin()) - 1;
}

// True when `segment` is a tween between two different values.
bool tweens(const TimelineTrack& track, int segment) {
    if (isDiscrete(track.property) || segment < 0 || segment + 1 >= int(track.keys.size())) return false;
    const TimelineKey& from = track.keys[size_t(segment)];
    // Equal neighbours count as a hold, so applyTrack() writes them once on entering the segment
    // and not at every step.
    return !from.instant && !(from.value == track.keys[size_t(segment) + 1].value);
}

std::string_view emptyName() { return {}; }

}  // namespace

int TimelineData::animationIndex(std::string_view name) const {
    for (size_t i = 0; i < animations.size(); ++i)
        if (animations[i].name == name) return int(i);
    return -1;
}

Timeline* Timeline::create(std::shared_ptr<const TimelineData> data) {
    return makeAutoreleased<Timeline>(std::move(data));
}

Timeline::Timeline(std::shared_ptr<const TimelineData> data) : data_(std::move(data)) {
    // data_ is not null from here on, so the other methods use it unchecked. tracks_ and
    // animationEndCallbacks_ run parallel to the data's tracks and animations and are indexed
    // alike.
    if (!data_) data_ = std::make_shared<TimelineData>();
    tracks_.resize(data_->tracks.size());
    animationEndCallbacks_.resize(data_->animations.size());
    end_ = data_->duration;
}

Timeline::~Timeline() = default;

int Timeline::duration() const { return data_->duration; }
float Timeline::fps() const { return data_->fps; }
const std::string& Timeline::file() const { return data_->file; }
bool Timeline::hasAnimation(std::string_view name) const { return data_->animationIndex(name) >= 0; }

std::string_view Timeline::animationName() const {
    return animation_ < 0 ? emptyName() : std::string_view(data_->animations[size_t(animation_)].name);
}

int Timeline::resolvedTrackCount() const {
    return int(std::count_if(tracks_.begin(), tracks_.end(), [](const TrackState& t) { return bool(t.node); }));
}

void Timeline::setLastFrameCallback(std::function<void()> callback) { lastFrameCallback_ = std::move(callback); }

bool Timeline::setAnimationEndCallback(std::string_view name, std::function<void()> callback) {
    int index = data_->animationIndex(name);
    if (index < 0) return false;
    animationEndCallbacks_[size_t(index)] = std::move(callback);
    return true;
}

void Timeline::clearCallbacks() {
    lastFrameCallback_ = nullptr;
    // The slots are emptied, not removed, because their positions match the animations.
    for (auto& callback : animationEndCallbacks_) callback = nullptr;
}

// --- starting and holding -----------------------------------------------------------

void Timeline::play(std::string_view name, bool loop) {
    // An unknown name changes nothing: a range already playing goes on.
    int index = data_->animationIndex(name);
    if (index < 0) {
        // Once per file and name: a looping script may ask every pass.
        static std::set<std::string, std::less<>> reported;
        std::string key = data_->file + '\n' + std::string(name);
        if (reported.insert(key).second)
            logWarning("scene file %s: no animation named '%.*s'", data_->file.c_str(), int(name.size()), name.data());
        return;
    }
    traceEvent("anim").str("file", data_->file).str("name", name).boolean("loop", loop);
    const TimelineAnimation& animation = data_->animations[size_t(index)];
    beginRange(animation.start, animation.end, loop, index);
}

void Timeline::gotoFrameAndPlay(int start, bool loop) { gotoFrameAndPlay(start, data_->duration, loop); }

// An end before the start becomes a still range: (50, 20) holds frame 50. The -1 means no named
// animation, so only the last-frame callback hears its end.
void Timeline::gotoFrameAndPlay(int start, int end, bool loop) { beginRange(start, std::max(start, end), loop, -1); }

void Timeline::beginRange(int start, int end, bool loop, int animation) {
    // The new number tells a step() that is waiting on a callback that the range has changed under
    // it.
    ++generation_;
    start_ = start;
    end_ = end;
    loop_ = loop;
    animation_ = animation;
    ticks_ = start * kTicksPerFrame;
    playing_ = true;
    request_ = Request::Range;
    // Must come before applyActive(), which writes only the tracks marked here. Without a target
    // nothing is written yet; startWithTarget() does it because request_ says Range.
    markActiveTracks();
    if (target_) applyActive(currentFrame());
}

// Leaves start_, end_, loop_ and the active marks of an earlier range alone, so resume() goes on
// from this frame within that range.
void Timeline::gotoFrameAndPause(int frame) {
    ++generation_;
    playing_ = false;
    ticks_ = frame * kTicksPerFrame;
    request_ = Request::Frame;
    if (target_) writeSpanningTracks();
}

void Timeline::pause() { playing_ = false; }

void Timeline::resume() {
    if (request_ == Request::None) {
        // Nothing chosen yet: the whole file, once.
        beginRange(0, data_->duration, false, -1);
        return;
    }
    playing_ = true;
}

void Timeline::markActiveTracks() {
    for (size_t i = 0; i < tracks_.size(); ++i) {
        const TimelineTrack& track = data_->tracks[i];
        auto firstInRange = std::lower_bound(track.keys.begin(), track.keys.end(), start_,
                                             [](const TimelineKey& key, int f) { return key.frame < f; });
        bool keyInRange = firstInRange != track.keys.end() && firstInRange->frame <= end_;
        // A tween may cross the whole range without a key in it: with differing keys at 0 and 40,
        // the range 10 to 20 still needs the track. With a single key at 0 the track is inactive,
        // and its node keeps whatever it has.
        tracks_[i].active = keyInRange || tweens(track, segmentAt(track, start_));
        // Makes the next applyTrack() write even if the segment is the one shown last.
        if (tracks_[i].active) tracks_[i].segment = kUnapplied;
    }
}

void Timeline::writeSpanningTracks() {
    for (size_t i = 0; i < tracks_.size(); ++i) {
        const TimelineTrack& track = data_->tracks[i];
        double frame = currentFrame();
        // A track is written only between its first and last key: with keys from 10 to 30, frame 5
        // leaves the node alone and frame 30 writes the last key.
        if (!track.keys.empty() && track.keys.front().frame <= frame && frame <= track.keys.back().frame) applyTrack(i, frame, true);
    }
}

// --- the action side ------------------------------------------------------------------

void Timeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    for (size_t i = 0; i < tracks_.size(); ++i) {
        TrackState& state = tracks_[i];
        state.node = target ? target->findDescendant(data_->tracks[i].node) : nullptr;
        state.sprite = dynamic_cast<Sprite*>(state.node.get());
        state.button = dynamic_cast<ButtonWidget*>(state.node.get());
        state.segment = kUnapplied;
    }
    // Must precede the first write: applyTrack() skips a sprite's picture track while its pictures
    // are empty.
    loadPictures();
    // What was asked before the timeline had a root shows now.
    if (request_ == Request::Range) applyActive(currentFrame());
    else if (request_ == Request::Frame) writeSpanningTracks();
}

void Timeline::loadPictures() {
    for (size_t i = 0; i < tracks_.size(); ++i) {
        const TimelineTrack& track = data_->tracks[i];
        TrackState& state = tracks_[i];
        // Filled once per start, with one entry per key, so that a segment number also indexes the
        // pictures. stop() empties the list.
        if (track.property != TrackProperty::Picture || !state.sprite || !state.pictures.empty()) continue;
        state.pictures.reserve(track.keys.size());
        for (const TimelineKey& key : track.keys) {
            KeyPicture picture;
            if (SpriteFrame* frame = SpriteFrameCache::instance().spriteFrameByName(key.picture)) {
                picture.frame = frame;
                picture.texture = frame->texture();
            } else {
                picture.texture = TextureCache::instance().addImage(key.picture);  // placeholder when missing
            }
            state.pictures.push_back(std::move(picture));
        }
    }
}

void Timeline::stop() {
    for (TrackState& state : tracks_) {
        state.node = nullptr;
        state.sprite = nullptr;
        state.button = nullptr;
        state.pictures.clear();
    }
    Action::stop();
}

void Timeline::step() {
    if (!playing_ || !target_) return;
    // The head counts in ticks, so the file's rate sets the speed: 60 fps moves it twice as far
    // per step as 30 fps.
    ticks_ += double(data_->fps);  // one step of 1/30 s
    const double endTicks = end_ * kTicksPerFrame;
    if (ticks_ < endTicks) {
        applyActive(currentFrame());
        return;
    }
    // The range's last frame is shown (its keys hold), then the pass ends.
    double overshoot = ticks_ - endTicks;
    ticks_ = endTicks;
    applyActive(end_);
    // If a callback starts or holds something else, the number differs and this step must leave
    // the new play head alone.
    unsigned generation = generation_;
    endOfPass();
    if (generation != generation_ || !target_) return;  // a callback played something else
    if (!loop_ || end_ == start_) {
        // A still range looping into itself is held: one pass.
        playing_ = false;
        return;
    }
    // The surplus carries into the next pass, so loops keep time. In frames, for the range 10 to
    // 20: a head at 23 shows 20, then 13; fmod covers a step longer than the range. The length is
    // not zero here, since a still range returned above.
    ticks_ = start_ * kTicksPerFrame + std::fmod(overshoot, (end_ - start_) * kTicksPerFrame);
    applyActive(currentFrame());
}

void Timeline::endOfPass() {
    // Both callbacks hear the pass that ended, even when the first plays something else.
    int finished = animation_;
    if (lastFrameCallback_) {
        std::function<void()> callback = lastFrameCallback_;  // it may replace itself
        callback();
    }
    if (finished < 0) return;
    // Looked up after the first callback has run, so a clearCallbacks() made there silences this
    // one too.
    if (const auto& stored = animationEndCallbacks_[size_t(finished)]) {
        std::function<void()> callback = stored;
        callback();
    }
}

void Timeline::applyActive(double frame) {
    for (size_t i = 0; i < tracks_.size(); ++i)
        if (tracks_[i].active) applyTrack(i, frame, false);
}

void Timeline::applyTrack(size_t index, double frame, bool force) {
    TrackState& state = tracks_[index];
    Node* node = state.node.get();
    if (!node) return;
    const TimelineTrack& track = data_->tracks[index];
    if (track.keys.empty()) return;  // the loader never makes one; hand-made data might
    int segment = segmentAt(track, frame);
    bool tweening = tweens(track, segment);
    // A held value is written once per segment; a tween is written each time, and `force` writes
    // regardless.
    if (!force && segment == state.segment && !tweening) return;
    state.segment = segment;

    // Before the first key, the first key's value is used.
    const TimelineKey& from = track.keys[size_t(std::max(segment, 0))];
    Vec2 value = from.value;
    if (tweening) {
        const TimelineKey& to = track.keys[size_t(segment) + 1];
        // From value 0 at frame 10 to 100 at frame 20, frame 15 gives t = 0.5, and an eased 0.5
        // gives 50. The divisor is above zero because segmentAt() picks the last key of a shared
        // frame.
        float t = float((frame - from.frame) / double(to.frame - from.frame));
        float eased = easeValue(from.ease, t);
        value = from.value + (to.value - from.value) * eased;
    }
    switch (track.property) {
        case TrackProperty::Position: node->setPosition(value); break;
        case TrackProperty::Scale: node->setScale(value.x, value.y); break;
        case TrackProperty::Rotation: node->setRotation(value.x); break;
        case TrackProperty::Opacity:
            // Clamped before the cast, which would otherwise wrap: 270 becomes 255, not 14.
            node->setOpacity(uint8_t(std::clamp(std::lround(value.x), 0L, 255L)));
            break;
        case TrackProperty::Visible: node->setVisible(value.x != 0); break;
        case TrackProperty::Picture: {
            if (state.button) {
                state.button->setNormalPicture(from.picture);
                break;
            }
            if (!state.sprite || state.pictures.empty()) break;
            const KeyPicture& picture = state.pictures[size_t(std::max(segment, 0))];
            if (picture.frame) state.sprite->setSpriteFrame(picture.frame.get(), from.picture);
            else state.sprite->setTexture(picture.texture.get(), from.picture);
            break;
        }
    }
}

// --- timed-script steps -----------------------------------------------------------------

namespace {

// An action of zero length that does its work once, when update() reaches 1. The weak handle does
// not keep the timeline alive; if it is gone by then, the step does nothing. done_ guards against
// repeated updates, and startWithTarget() resets it so a repeated script runs the work again.
class TimelineStep : public FiniteAction {
public:
    TimelineStep(Timeline* timeline, std::function<void(Timeline*)> work)
        : FiniteAction(0), timeline_(timeline), work_(std::move(work)) {}
    void update(float t) override {
        if (t < 1 || done_) return;
        done_ = true;
        if (Timeline* timeline = timeline_.get()) work_(timeline);
    }
    void startWithTarget(Node* target) override {
        FiniteAction::startWithTarget(target);
        done_ = false;
    }

private:
    WeakHandle<Timeline> timeline_;
    std::function<void(Timeline*)> work_;
    bool done_ = false;
};

}  // namespace

FiniteAction* playTimeline(Timeline* timeline, std::string_view name, bool loop) {
    // The name is copied because the step runs later, when the caller's view may no longer be
    // valid.
    return makeAutoreleased<TimelineStep>(timeline, [name = std::string(name), loop](Timeline* t) { t->play(name, loop); });
}

FiniteAction* pauseTimelineAt(Timeline* timeline, int frame) {
    return makeAutoreleased<TimelineStep>(timeline, [frame](Timeline* t) { t->gotoFrameAndPause(frame); });
}

}  // namespace engine
