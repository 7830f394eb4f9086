/*
 * Delivers messages to a static Java method over JNI and converts text between UTF-8 and Java's
 * UTF-16. A send gets the thread's JNI environment, looks up class and method, builds the Java
 * string and makes the call; a failure at any stage drops the message and clears the pending Java
 * exception, so the next JNI call starts without one. The two converters are static and keep no
 * state.
 */
#include "engine/platform/JniJavaChannel.h"

#include <utility>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Releases one JNI local reference when it goes out of scope.
template <class Reference>
class LocalRef {
public:
    // The environment must belong to the current thread, as JNI local references are valid only
    // there. Without this release they would pile up until control returns to Java, which a
    // long-running native loop may not do for a long time.
    LocalRef(JNIEnv* environment, Reference reference) : environment_(environment), reference_(reference) {}
    ~LocalRef() {
        if (reference_) environment_->DeleteLocalRef(reference_);
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    Reference get() const { return reference_; }
    explicit operator bool() const { return reference_ != nullptr; }

private:
    JNIEnv* environment_;
    Reference reference_;
};

// True (and the exception cleared) when Java has one pending.
bool clearException(JNIEnv* environment) {
    // With an exception pending, most JNI calls are not allowed, so this runs after each call that
    // may throw.
    if (!environment->ExceptionCheck()) return false;
    environment->ExceptionClear();
    return true;
}

// Writes one code point as one to four bytes: U+20AC becomes e2 82 ac. It does not check for
// surrogates; toUtf8 replaces unpaired ones before calling.
void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xc0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xe0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    }
}

constexpr char32_t kReplacement = 0xfffd;

}  // namespace

// Nothing is looked up yet, so a wrong class or method name shows only when a message is sent.
JniJavaChannel::JniJavaChannel(JavaVM* machine, std::string className, std::string methodName)
    : machine_(machine), className_(std::move(className)), methodName_(std::move(methodName)) {}

// Asked for on every send because a JNIEnv belongs to one thread. Once a thread has been attached,
// GetEnv succeeds for it.
JNIEnv* JniJavaChannel::environment() const {
    if (!machine_) return nullptr;
    void* environment = nullptr;
    if (machine_->GetEnv(&environment, JNI_VERSION_1_6) == JNI_OK) return static_cast<JNIEnv*>(environment);
    // The engine's thread is attached by the Java side that runs it; this is a guard.
    JNIEnv* attached = nullptr;
    if (machine_->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK) return nullptr;
    return attached;
}

void JniJavaChannel::send(const std::string& json) {
    JNIEnv* env = environment();
    if (!env) {
        logWarning("jni: no Java environment on this thread; message dropped");
        return;
    }
    LocalRef<jclass> helper(env, env->FindClass(className_.c_str()));
    if (!helper || clearException(env)) {
        // When the reference is null the test above stops before its own clearException, so the
        // exception from the failed lookup is cleared here.
        clearException(env);
        return;  // no such class: dropped
    }
    jmethodID method = env->GetStaticMethodID(helper.get(), methodName_.c_str(), kMethodSignature);
    if (!method || clearException(env)) {
        clearException(env);
        return;  // no such method: dropped
    }
    // UTF-16, not the JVM's modified UTF-8, so any text arrives as it is.
    std::u16string wide = toUtf16(json);
    // The length counts UTF-16 units, not bytes, so zero characters inside the text survive.
    LocalRef<jstring> text(env, env->NewString(reinterpret_cast<const jchar*>(wide.data()), jsize(wide.size())));
    if (!text) {
        clearException(env);
        logWarning("jni: the message could not be made a Java string; dropped");
        return;
    }
    env->CallStaticVoidMethod(helper.get(), method, text.get());
    // The exception is cleared rather than passed on, so a failing Java method does not disturb
    // the game.
    if (clearException(env)) logWarning("jni: the Java side threw while taking a message");
}

std::string JniJavaChannel::toUtf8(JNIEnv* env, jstring text) {
    if (!text) return {};
    jsize length = env->GetStringLength(text);
    const jchar* units = env->GetStringChars(text, nullptr);
    // Null means the JVM could not supply the characters; there is nothing to release in that
    // case.
    if (!units) {
        clearException(env);
        return {};
    }
    std::string out;
    out.reserve(size_t(length));
    for (jsize i = 0; i < length; ++i) {
        char32_t unit = units[i];
        // A high surrogate counts only with a low one right after it: d83d de00 gives 0x10000 +
        // (0x3d << 10) + 0x200 = U+1F600. The extra ++i then skips the second half.
        if (unit >= 0xd800 && unit <= 0xdbff && i + 1 < length && units[i + 1] >= 0xdc00 && units[i + 1] <= 0xdfff) {
            appendUtf8(out, 0x10000 + ((unit - 0xd800) << 10) + (char32_t(units[i + 1]) - 0xdc00));
            ++i;
        } else if (unit >= 0xd800 && unit <= 0xdfff) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    // Every path after a successful GetStringChars must reach this line, or the characters stay
    // held by the JVM.
    env->ReleaseStringChars(text, units);
    return out;
}

std::u16string JniJavaChannel::toUtf16(const std::string& text) {
    std::u16string out;
    // Enough for any input: no sequence yields more units than it has bytes, four bytes giving
    // two.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        // Length 0 marks bytes 0x80 to 0xc1, which cannot start a character: they are continuation
        // bytes, or would start an overlong two-byte form.
        size_t length = lead < 0x80 ? 1 : lead >= 0xf0 && lead <= 0xf4 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 ? 2 : 0;
        char32_t code = kReplacement;
        if (length == 1) {
            code = lead;
        } else if (length > 1 && i + length <= text.size()) {
            // Keeps the payload bits of the lead byte: five for length 2 (mask 0x1f), four for 3
            // (0x0f), three for 4 (0x07).
            code = lead & (0xff >> (length + 1));
            for (size_t k = 1; k < length; ++k) {
                unsigned char next = static_cast<unsigned char>(text[i + k]);
                if ((next & 0xc0) != 0x80) {
                    code = kReplacement;
                    // Only the bytes before the bad one are consumed, so decoding resumes at it:
                    // e2 41 gives U+FFFD and then, if more text follows, "A" is still read.
                    length = k;
                    break;
                }
                code = code << 6 | (next & 0x3f);
            }
            // Two-byte forms need no test, since leads c0 and c1 are already refused. The sequence
            // e0 80 80 would decode to 0 and is caught here; f4 90 80 80 gives 0x110000 and fails
            // the range check below.
            bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
            if (overlong || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff) code = kReplacement;
        }
        // Without this a byte of length 0 would never be passed and the loop would not end.
        if (length == 0) length = 1;
        if (code >= 0x10000) {
            // Splits a code point into a surrogate pair: U+1F600 less 0x10000 is 0xf600, giving
            // d83d and de00.
            out += static_cast<char16_t>(0xd800 + ((code - 0x10000) >> 10));
            out += static_cast<char16_t>(0xdc00 + ((code - 0x10000) & 0x3ff));
        } else {
            out += static_cast<char16_t>(code);
        }
        i += length;
    }
    return out;
}

}  // namespace engine
