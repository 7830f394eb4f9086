/*
 * Turns a float or double into its shortest round-trip text, with the body chosen at build time.
 * std::to_chars does it outside Emscripten; there, a template searches for the digits with
 * snprintf and strtod, then keeps the shorter of two layouts. The overloads stay separate because
 * 0.1f needs fewer digits as a float than as the double it widens to.
 */
#include "engine/base/ShortestNumber.h"

#include <charconv>

#ifdef __EMSCRIPTEN__
#include <cstdio>
#include <cstdlib>
#endif

namespace engine {

#ifndef __EMSCRIPTEN__

std::string shortestNumber(double value) {
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string shortestNumber(float value) {
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

#else

// The browser's C++ library has no floating-point to_chars: the same text from the
// fewest significant digits that read back exactly.
namespace {

template <typename Number>
std::string shortest(Number value, int mostDigits) {
    if (value != value) return "nan";
    char text[48];
    int digits = 1;
    // Tries one digit more each time: 960 fails as "1e+03" and passes as "9.6e+02". The last count
    // is not tested, since it is enough for the type.
    for (; digits < mostDigits; ++digits) {
        std::snprintf(text, sizeof text, "%.*e", digits - 1, double(value));
        if (Number(std::strtod(text, nullptr)) == value) break;
    }
    std::snprintf(text, sizeof text, "%.*e", digits - 1, double(value));
    std::string scientific = text;
    // Split "-d.ddde+XX" into sign, digits and exponent.
    std::string sign = scientific[0] == '-' ? "-" : "";
    std::string body = scientific.substr(sign.size());
    size_t e = body.find('e');
    int exponent = std::atoi(body.c_str() + e + 1);
    std::string figures;
    for (size_t i = 0; i < e; ++i)
        if (body[i] != '.') figures += body[i];
    while (figures.size() > 1 && figures.back() == '0') figures.pop_back();
    int count = int(figures.size());
    // Scientific as to_chars writes it: no trailing zeros, at least two exponent digits.
    char exponentText[8];
    std::snprintf(exponentText, sizeof exponentText, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    std::string sci = sign + figures.substr(0, 1) + (count > 1 ? "." + figures.substr(1) : "") + exponentText;
    std::string fixed = sign;
    // Whole number: 960 has figures "96" and exponent 2, so one zero is added.
    if (exponent >= count - 1) {
        fixed += figures + std::string(size_t(exponent - count + 1), '0');
    } else if (exponent >= 0) {
        fixed += figures.substr(0, size_t(exponent + 1)) + "." + figures.substr(size_t(exponent + 1));
    } else {
        // 0.4 has exponent -1 and needs no zeros after the point; 1e-05 needs four.
        fixed += "0." + std::string(size_t(-exponent - 1), '0') + figures;
    }
    // A tie goes to fixed: 10000 stays, while 100000 becomes "1e+05".
    return fixed.size() <= sci.size() ? fixed : sci;
}

}  // namespace

std::string shortestNumber(double value) { return shortest(value, 17); }
std::string shortestNumber(float value) { return shortest(value, 9); }

#endif

}  // namespace engine
