/*
 * Maps an action's linear progress to eased progress. easeValue() turns an Ease value into a
 * family of curves and one of three ways, then calls that family's function through a table, so
 * the order of the enum, the table and Way must agree. The curves are pure functions of their
 * arguments; back and elastic leave the range 0 to 1 on the way. easeFromName() supplies the Ease
 * value for a textual name.
 */
#include <cmath>
#include <iterator>
#include <map>

#include "engine/actions/Action.h"

namespace engine {
namespace {

// Makes the back curves pass their end by about a tenth: the in curve dips to roughly -0.1 near t
// = 0.42.
constexpr float kBackOvershoot = 1.70158f;

// Four arcs of one parabola, each shifted in time and raised so that neighbours meet at 1. For t =
// 0.5 the second arc applies: t becomes about -0.045, and the result is 0.0156 + 0.75 = 0.7656.
float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) { t -= 1.5f / 2.75f; return 7.5625f * t * t + 0.75f; }
    if (t < 2.5f / 2.75f) { t -= 2.25f / 2.75f; return 7.5625f * t * t + 0.9375f; }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float bounceIn(float t) { return 1 - bounceOut(1 - t); }

// Each family of curves, its three ways: speeding up, slowing down, both.
enum class Way { In, Out, InOut };

// The unnamed last parameter is the period, taken only so that every family fits the Curve
// signature.
float sine(Way way, float t, float) {
    if (way == Way::In) return 1 - std::cos(t * kPi / 2);
    if (way == Way::Out) return std::sin(t * kPi / 2);
    return -0.5f * (std::cos(kPi * t) - 1);
}

float quad(Way way, float t, float) {
    if (way == Way::In) return t * t;
    if (way == Way::Out) return -t * (t - 2);
    // Doubling t gives each half its own range of 0 to 1. For t = 0.75 it becomes 1.5, then 0.5,
    // and the result is 0.875.
    t *= 2;
    if (t < 1) return 0.5f * t * t;
    t -= 1;
    return -0.5f * (t * (t - 2) - 1);
}

float cubic(Way way, float t, float) {
    if (way == Way::In) return t * t * t;
    if (way == Way::Out) {
        t -= 1;
        return t * t * t + 1;
    }
    t *= 2;
    if (t < 1) return 0.5f * t * t * t;
    // Runs from -1 to 0 over the second half, so t = 0.75 gives 0.5 * (-0.125 + 2) = 0.9375.
    t -= 2;
    return 0.5f * (t * t * t + 2);
}

float expo(Way way, float t, float) {
    // The power is still 2^-10, about 0.001, at the start, so the exact end is returned by hand;
    // the other ways do the same where they would miss 0 or 1.
    if (way == Way::In) return t == 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
    if (way == Way::Out) return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    if (t == 0 || t == 1) return t;
    t *= 2;
    if (t < 1) return 0.5f * std::pow(2.0f, 10 * (t - 1));
    return 0.5f * (2 - std::pow(2.0f, -10 * (t - 1)));
}

// Overshoots a little before settling (in: pulls back first).
float back(Way way, float t, float) {
    if (way == Way::In) {
        float s = kBackOvershoot;
        return t * t * ((s + 1) * t - s);
    }
    if (way == Way::Out) {
        float s = kBackOvershoot;
        t -= 1;
        return t * t * ((s + 1) * t + s) + 1;
    }
    // Each half of the curve is drawn at half height, so the overshoot is enlarged to stay
    // visible.
    float s = kBackOvershoot * 1.525f;
    t *= 2;
    if (t < 1) return 0.5f * t * t * ((s + 1) * t - s);
    t -= 2;
    return 0.5f * (t * t * ((s + 1) * t + s) + 2);
}

float bounce(Way way, float t, float) {
    if (way == Way::In) return bounceIn(t);
    if (way == Way::Out) return bounceOut(t);
    return t < 0.5f ? 0.5f * bounceIn(2 * t) : 0.5f * bounceOut(2 * t - 1) + 0.5f;
}

// A spring: `period` is the length of one swing, in units of the whole ease.
float elastic(Way way, float t, float period) {
    // The decaying power never reaches zero, so both ends are returned exactly.
    if (t == 0 || t == 1) return t;
    // A quarter swing of phase puts the sine at -1 where the power is 1, which makes the in curve
    // arrive at 1 and the out curve leave from 0. The period is a divisor below and must not be
    // zero.
    float s = period / 4;
    if (way == Way::In) {
        t -= 1;
        return -std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / period);
    }
    if (way == Way::Out) return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
    // Now runs from -1 to 1; the halves meet at 0, where both give 0.5.
    t = 2 * t - 1;
    if (t < 0) return -0.5f * std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / period);
    return 0.5f * std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
}

// The families in the order of Ease, which lists them after Linear, each as In, Out, InOut.
using Curve = float (*)(Way way, float t, float period);
constexpr Curve kFamilies[] = {sine, quad, cubic, expo, back, bounce, elastic};
constexpr int kWays = 3;
// Checks sample positions at compile time, since a family added or moved on one side only would
// silently select wrong curves.
static_assert(int(Ease::SineIn) == 1 && int(Ease::QuadIn) == 4 && int(Ease::BackInOut) == 15 &&
                  int(Ease::ElasticInOut) == 1 + kWays * int(std::size(kFamilies)) - 1,
              "Ease lists each family of kFamilies as In, Out, InOut, in this order");

}  // namespace

float easeValue(Ease ease, float t, float period) {
    const int curve = int(ease) - 1;  // Linear is the one before the families
    // Linear becomes -1 and returns t unchanged, as does a value past the table.
    if (curve < 0 || curve >= kWays * int(std::size(kFamilies))) return t;
    // CubicOut is 8, so curve is 7: 7 / 3 picks family 2, cubic, and 7 % 3 picks way 1, Out.
    return kFamilies[curve / kWays](Way(curve % kWays), t, period);
}

bool easeFromName(const std::string& name, Ease& out) {
    static const std::map<std::string, Ease> names = {
        {"linear", Ease::Linear},         {"sineIn", Ease::SineIn},
        {"sineOut", Ease::SineOut},       {"sineInOut", Ease::SineInOut},
        {"quadIn", Ease::QuadIn},         {"quadOut", Ease::QuadOut},
        {"quadInOut", Ease::QuadInOut},   {"cubicIn", Ease::CubicIn},
        {"cubicOut", Ease::CubicOut},     {"cubicInOut", Ease::CubicInOut},
        {"expoIn", Ease::ExpoIn},         {"expoOut", Ease::ExpoOut},
        {"expoInOut", Ease::ExpoInOut},   {"backIn", Ease::BackIn},
        {"backOut", Ease::BackOut},       {"backInOut", Ease::BackInOut},
        {"bounceIn", Ease::BounceIn},     {"bounceOut", Ease::BounceOut},
        {"bounceInOut", Ease::BounceInOut}, {"elasticIn", Ease::ElasticIn},
        {"elasticOut", Ease::ElasticOut}, {"elasticInOut", Ease::ElasticInOut},
    };
    // The match is exact, case included, and an unknown name leaves `out` untouched.
    auto it = names.find(name);
    if (it == names.end()) return false;
    out = it->second;
    return true;
}

}  // namespace engine
