/*
 * Builds each log message or event as a one-line JSON object and passes it to an observer, a trace
 * file or both; log messages can also go to stderr. An event opens its object on construction,
 * gains fields through chained calls, and is closed and written by its destructor. The sinks,
 * clock and output flags sit in one state shared by the whole process. The stderr flags do not
 * affect the trace, so a message kept off stderr is still recorded there.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cmath>
#include <cstdio>
#include <memory>
#include <unordered_set>

#include "engine/base/ShortestNumber.h"

namespace engine {
namespace {

struct TraceState {
    std::FILE* file = nullptr;
    std::function<double()> clock;
    std::function<void(const std::string&)> observer;
    // Wins over `verbose`: while set, neither log function prints to stderr.
    bool quiet = false;
    bool verbose = false;
    std::unordered_set<std::string> warned;  // the warnings stderr has had
};

// Built on first call, so code running during static initialisation can already log.
TraceState& state() {
    static TraceState s;
    return s;
}

}  // namespace

namespace {

// Length of the well-formed UTF-8 sequence at the start of `text`, 0 when it is not
// one (a stray continuation byte, a cut sequence, an overlong form, a surrogate, or
// past U+10FFFF).
size_t utf8SequenceLength(std::string_view text) {
    // Without the cast, a signed char would make bytes from 0x80 up negative and break the range
    // tests below.
    const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    size_t length;
    unsigned char low = 0x80, high = 0xbf;  // allowed range of the second byte
    if (lead < 0x80) return 1;
    // 0xc0 and 0xc1 are left out because they could only begin overlong forms of ASCII.
    if (lead >= 0xc2 && lead <= 0xdf) length = 2;
    else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0) low = 0xa0;        // overlong
        else if (lead == 0xed) high = 0x9f;  // surrogates
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0) low = 0x90;        // overlong
        else if (lead == 0xf4) high = 0x8f;  // past U+10FFFF
    } else {
        return 0;
    }
    // Must come before the reads below, which would otherwise run past a sequence cut off by the
    // end of the text.
    if (text.size() < length) return 0;
    // For example, ED A0 80 (a surrogate) stops here because A0 is above 9F, while E2 82 AC passes
    // and gives 3.
    if (byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xbf) return 0;
    return length;
}

}  // namespace

// Trace lines and dumps are JSON, whatever text the game hands them (a message from
// the Java side may hold any bytes): each byte that is not part of well-formed UTF-8
// becomes U+FFFD, so every line stays valid JSON.
void appendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (size_t i = 0; i < text.size();) {
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        if (ch >= 0x80) {
            size_t length = utf8SequenceLength(text.substr(i));
            if (length == 0) {
                out += "\\ufffd";
                // Skips one byte only, so valid text after a broken sequence survives: E2 82 41
                // gives two replacements, then "A".
                ++i;
            } else {
                out.append(text.data() + i, length);
                i += length;
            }
            continue;
        }
        switch (ch) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (ch < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", ch);
                    out += buf;
                } else {
                    out += static_cast<char>(ch);
                }
        }
        ++i;
    }
    out += '"';
}

std::string formatNumber(double value) {
    // JSON has no spelling for NaN or infinity.
    if (!std::isfinite(value)) return "0";
    if (value == 0) return "0";  // also for -0
    // Shortest text that reads back as the same double ("960", "0.4").
    return shortestNumber(value);
}

namespace {

std::string formatted(const char* format, va_list args) {
    char small[512];
    va_list copy;
    // The first vsnprintf uses up `args`, so a second pass needs its own copy.
    va_copy(copy, args);
    int needed = std::vsnprintf(small, sizeof small, format, args);
    std::string text;
    // `needed` excludes the terminating NUL: 511 characters fit the buffer, 512 take the second
    // pass. A formatting error (negative) leaves the text empty.
    if (needed >= 0 && static_cast<size_t>(needed) < sizeof small) {
        text.assign(small, static_cast<size_t>(needed));
    } else if (needed >= 0) {
        text.resize(static_cast<size_t>(needed) + 1);
        std::vsnprintf(text.data(), text.size(), format, copy);
        text.resize(static_cast<size_t>(needed));
    }
    va_end(copy);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

}  // namespace

void logLine(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatted(format, args);
    va_end(args);
    if (state().verbose && !state().quiet) std::fprintf(stderr, "%s\n", text.c_str());
    // The temporary event dies at the end of this statement, and that is what writes the line.
    traceEvent("log").str("text", text);
}

void logWarning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatted(format, args);
    va_end(args);
    // Repeats are matched on the formatted text, so a changed number makes a new warning. Quiet or
    // verbose runs skip the insert and so do not mark a warning as told.
    TraceState& s = state();
    // A warning a run repeats (a failing write tried every step) is told once.
    if (!s.quiet && (s.verbose || s.warned.insert(text).second)) std::fprintf(stderr, "%s\n", text.c_str());
    traceEvent("log").str("text", text);
}

// Decided once, here: with neither file nor observer, the field calls and the destructor do
// nothing.
TraceEvent::TraceEvent(std::string_view kind) : active_(state().file != nullptr || state().observer) {
    if (!active_) return;
    line_.reserve(96);
    line_ = "{\"t\": ";
    // Rounds to milliseconds: 1.23456 becomes 1235 / 1000, written as 1.235.
    line_ += formatNumber(std::round(Trace::now() * 1000.0) / 1000.0);
    line_ += ", \"ev\": ";
    appendJsonString(line_, kind);
}

TraceEvent::~TraceEvent() {
    if (!active_) return;
    line_ += '}';
    Trace::writeLine(line_);
}

// The leading comma is always right because the constructor has already written two fields.
// Callers check `active_` first.
void TraceEvent::key(std::string_view name) {
    line_ += ", ";
    appendJsonString(line_, name);
    line_ += ": ";
}

TraceEvent& TraceEvent::str(std::string_view name, std::string_view value) {
    if (active_) { key(name); appendJsonString(line_, value); }
    return *this;
}

TraceEvent& TraceEvent::num(std::string_view name, double value) {
    if (active_) { key(name); line_ += formatNumber(value); }
    return *this;
}

// Kept apart from num() so that large values do not lose digits by passing through a double.
TraceEvent& TraceEvent::integer(std::string_view name, long long value) {
    if (active_) { key(name); line_ += std::to_string(value); }
    return *this;
}

TraceEvent& TraceEvent::boolean(std::string_view name, bool value) {
    if (active_) { key(name); line_ += value ? "true" : "false"; }
    return *this;
}

// Closes the previous file first, so a failed open leaves no trace file at all. Without `append`,
// existing contents are discarded.
bool Trace::open(const std::string& path, bool append) {
    close();
    state().file = std::fopen(path.c_str(), append ? "a" : "w");
    return state().file != nullptr;
}

void Trace::close() {
    if (state().file) std::fclose(state().file);
    state().file = nullptr;
}

bool Trace::isOpen() { return state().file != nullptr; }
void Trace::setClock(std::function<double()> clock) { state().clock = std::move(clock); }
// Times read 0 until a clock is set.
double Trace::now() { return state().clock ? state().clock() : 0.0; }
void Trace::setQuiet(bool quiet) { state().quiet = quiet; }
bool Trace::quiet() { return state().quiet; }
void Trace::setVerbose(bool verbose) { state().verbose = verbose; }
bool Trace::verbose() { return state().verbose; }

void Trace::setLineObserver(std::function<void(const std::string&)> observer) {
    state().observer = std::move(observer);
}

// The observer gets the line without its newline, before the file does; if it traces something
// itself, it re-enters here. Flushing each line keeps finished lines if the process later crashes.
void Trace::writeLine(const std::string& line) {
    if (state().observer) state().observer(line);
    if (!state().file) return;
    std::fputs(line.c_str(), state().file);
    std::fputc('\n', state().file);
    std::fflush(state().file);
}

}  // namespace engine
