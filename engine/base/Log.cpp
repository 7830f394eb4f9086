#include "engine/base/Log.h"

#include <charconv>

#include <cstdarg>
#include <cmath>
#include <cstdio>
#include <memory>

namespace engine {
namespace {

struct TraceState {
    std::FILE* file = nullptr;
    std::function<double()> clock;
    bool quiet = false;
};

TraceState& state() {
    static TraceState s;
    return s;
}

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (unsigned char ch : text) {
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
    }
    out += '"';
}

std::string formatNumber(double value) {
    if (!std::isfinite(value)) return "0";
    if (value == 0) return "0";  // also for -0
    char buf[32];
    // Shortest text that reads back as the same double ("960", "0.4").
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

void logLine(const char* format, ...) {
    char small[512];
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int needed = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string text;
    if (needed >= 0 && static_cast<size_t>(needed) < sizeof small) {
        text.assign(small, static_cast<size_t>(needed));
    } else if (needed >= 0) {
        text.resize(static_cast<size_t>(needed) + 1);
        std::vsnprintf(text.data(), text.size(), format, copy);
        text.resize(static_cast<size_t>(needed));
    }
    va_end(copy);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    if (!state().quiet) std::fprintf(stderr, "%s\n", text.c_str());
    traceEvent("log").str("text", text);
}

TraceEvent::TraceEvent(std::string_view kind) : active_(state().file != nullptr) {
    if (!active_) return;
    line_.reserve(96);
    line_ = "{\"t\": ";
    line_ += formatNumber(std::round(Trace::now() * 1000.0) / 1000.0);
    line_ += ", \"ev\": ";
    appendJsonString(line_, kind);
}

TraceEvent::~TraceEvent() {
    if (!active_) return;
    line_ += '}';
    Trace::writeLine(line_);
}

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

TraceEvent& TraceEvent::integer(std::string_view name, long long value) {
    if (active_) { key(name); line_ += std::to_string(value); }
    return *this;
}

TraceEvent& TraceEvent::boolean(std::string_view name, bool value) {
    if (active_) { key(name); line_ += value ? "true" : "false"; }
    return *this;
}

bool Trace::open(const std::string& path) {
    close();
    state().file = std::fopen(path.c_str(), "w");
    return state().file != nullptr;
}

void Trace::close() {
    if (state().file) std::fclose(state().file);
    state().file = nullptr;
}

bool Trace::isOpen() { return state().file != nullptr; }
void Trace::setClock(std::function<double()> clock) { state().clock = std::move(clock); }
double Trace::now() { return state().clock ? state().clock() : 0.0; }
void Trace::setQuiet(bool quiet) { state().quiet = quiet; }
bool Trace::quiet() { return state().quiet; }

void Trace::writeLine(const std::string& line) {
    if (!state().file) return;
    std::fputs(line.c_str(), state().file);
    std::fputc('\n', state().file);
    std::fflush(state().file);
}

}  // namespace engine
