/*
 * Turns linear progress t, meant to run from 0 to 1, into eased progress, and turns curve names
 * into the Ease values that select a curve. easeFromName does the lookup and easeValue evaluates
 * the curve, handing the bounce cases to bounceOut, which bounceIn mirrors. Apart from the
 * constant name table nothing is kept between calls, so a value depends only on its arguments. The
 * back and elastic curves leave the 0 to 1 range on the way, so callers must accept such values.
 */
#include <cmath>
#include <map>

#include "engine/actions/Action.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBackOvershoot = 1.70158f;

float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) { t -= 1.5f / 2.75f; return 7.5625f * t * t + 0.75f; }
    if (t < 2.5f / 2.75f) { t -= 2.25f / 2.75f; return 7.5625f * t * t + 0.9375f; }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float bounceIn(float t) { return 1 - bounceOut(1 - t); }

}  // namespace

float easeValue(Ease ease, float t, float period) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::SineIn: return 1 - std::cos(t * kPi / 2);
        case Ease::SineOut: return std::sin(t * kPi / 2);
        case Ease::SineInOut: return -0.5f * (std::cos(kPi * t) - 1);
        case Ease::QuadIn: return t * t;
        case Ease::QuadOut: return -t * (t - 2);
        case Ease::QuadInOut:
            t *= 2;
            if (t < 1) return 0.5f * t * t;
            t -= 1;
            return -0.5f * (t * (t - 2) - 1);
        case Ease::CubicIn: return t * t * t;
        case Ease::CubicOut: t -= 1; return t * t * t + 1;
        case Ease::CubicInOut:
            t *= 2;
            if (t < 1) return 0.5f * t * t * t;
            t -= 2;
            return 0.5f * (t * t * t + 2);
        // The power alone gives 2^-10, about 0.001, at t = 0, so the start is returned exactly.
        case Ease::ExpoIn: return t == 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
        case Ease::ExpoOut: return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::ExpoInOut:
            if (t == 0 || t == 1) return t;
            t *= 2;
            if (t < 1) return 0.5f * std::pow(2.0f, 10 * (t - 1));
            return 0.5f * (2 - std::pow(2.0f, -10 * (t - 1)));
        case Ease::BackIn: {
            float s = kBackOvershoot;
            return t * t * ((s + 1) * t - s);
        }
        case Ease::BackOut: {
            float s = kBackOvershoot;
            t -= 1;
            return t * t * ((s + 1) * t + s) + 1;
        }
        case Ease::BackInOut: {
            // The larger overshoot makes up for the halving below: the dip stays near 10%, as in
            // BackIn.
            float s = kBackOvershoot * 1.525f;
            t *= 2;
            if (t < 1) return 0.5f * t * t * ((s + 1) * t - s);
            t -= 2;
            return 0.5f * (t * t * ((s + 1) * t + s) + 2);
        }
        case Ease::BounceIn: return bounceIn(t);
        case Ease::BounceOut: return bounceOut(t);
        case Ease::BounceInOut:
            return t < 0.5f ? 0.5f * bounceIn(2 * t) : 0.5f * bounceOut(2 * t - 1) + 0.5f;
        case Ease::ElasticIn: {
            if (t == 0 || t == 1) return t;
            // The quarter-period shift puts the sine at -1 when the lowered t is 0, so the curve
            // arrives at 1. period is a divisor and must not be 0.
            float s = period / 4;
            t -= 1;
            return -std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / period);
        }
        case Ease::ElasticOut: {
            if (t == 0 || t == 1) return t;
            float s = period / 4;
            return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
        }
        case Ease::ElasticInOut: {
            if (t == 0 || t == 1) return t;
            float s = period / 4;
            t = 2 * t - 1;
            // The halves meet at 0.5: at t = 0 the sine is -1, which gives 1 - 0.5 below.
            if (t < 0) return -0.5f * std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / period);
            return 0.5f * std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
        }
    }
    return t;
}

// Matches the exact, case-sensitive name; an unknown one returns false and leaves out untouched.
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
    auto it = names.find(name);
    if (it == names.end()) return false;
    out = it->second;
    return true;
}

}  // namespace engine
