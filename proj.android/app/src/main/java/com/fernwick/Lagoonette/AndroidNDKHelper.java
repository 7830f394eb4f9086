// The Java end of the game's message bridge. The native side calls RecieveCppMessage
// with one JSON object {"calling_method_name": NAME, "calling_method_params": {...}};
// it is parsed here and handed to the pluggable receiver (the activity that shows ads
// and saves photos). Messages back to the native side go through sendMessage, which
// writes the same shape and calls the native entry on the engine's thread.
//
// Threads: RecieveCppMessage runs on the engine's thread; on Android the receiver posts
// to the UI thread for anything that touches views. The native side must be called on
// the engine's thread only: on Android, setEngineThread is given the GL view's queue
// (queueEvent), so sendMessage may be called from any thread.
//
// Plain Java (no Android classes), so the same class runs under a desktop JVM in tests.
package com.fernwick.Lagoonette;

import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.Executor;

public final class AndroidNDKHelper {
    /** What the Java side does with a message from the native side. */
    public interface Receiver {
        /**
         * @param name   the message name
         * @param params the parameters: a Map of String to values (String, Long, Double,
         *               Boolean, null, List, Map), or null when the message has none
         */
        void onMessage(String name, Map<String, Object> params);
    }

    private static volatile Receiver receiver;
    private static volatile Executor engineThread = Runnable::run;

    private AndroidNDKHelper() {}

    public static void setReceiver(Receiver newReceiver) {
        receiver = newReceiver;
    }

    /** Where calls into the native side run (the engine's thread). */
    public static void setEngineThread(Executor executor) {
        engineThread = executor == null ? Runnable::run : executor;
    }

    /** Called by the native side with one message. Anything unreadable is dropped. */
    public static void RecieveCppMessage(String json) {
        Object parsed;
        try {
            parsed = new Reader(json == null ? "" : json).document();
        } catch (IllegalArgumentException unreadable) {
            System.err.println("AndroidNDKHelper: unreadable message from native: " + unreadable.getMessage());
            return;
        }
        if (!(parsed instanceof Map)) return;
        Map<?, ?> message = (Map<?, ?>) parsed;
        Object name = message.get("calling_method_name");
        if (!(name instanceof String)) return;
        Object params = message.get("calling_method_params");
        @SuppressWarnings("unchecked")
        Map<String, Object> parameters = params instanceof Map ? (Map<String, Object>) params : null;
        Receiver current = receiver;
        if (current != null) current.onMessage((String) name, parameters);
    }

    /** Sends NAME with optional parameters (values: String, Number, Boolean, null, List, Map). */
    public static void sendMessage(String name, Map<String, ?> params) {
        if (name == null || name.isEmpty()) return;
        StringBuilder out = new StringBuilder();
        out.append("{\"calling_method_name\":");
        writeString(out, name);
        if (params != null) {
            out.append(",\"calling_method_params\":");
            writeValue(out, params);
        }
        out.append('}');
        sendMessageText(out.toString());
    }

    /** Hands an already written message text to the native side, on the engine's thread. */
    public static void sendMessageText(String json) {
        engineThread.execute(() -> CPPNativeCallHandler(json));
    }

    private static native void CPPNativeCallHandler(String json);

    // --- writing ----------------------------------------------------------------------------

    private static void writeValue(StringBuilder out, Object value) {
        if (value == null) {
            out.append("null");
        } else if (value instanceof String) {
            writeString(out, (String) value);
        } else if (value instanceof Boolean || value instanceof Integer || value instanceof Long) {
            out.append(value);
        } else if (value instanceof Number) {
            double number = ((Number) value).doubleValue();
            out.append(Double.isFinite(number) ? Double.toString(number) : "null");
        } else if (value instanceof Map) {
            out.append('{');
            boolean first = true;
            for (Map.Entry<?, ?> entry : ((Map<?, ?>) value).entrySet()) {
                if (!first) out.append(',');
                first = false;
                writeString(out, String.valueOf(entry.getKey()));
                out.append(':');
                writeValue(out, entry.getValue());
            }
            out.append('}');
        } else if (value instanceof List) {
            out.append('[');
            boolean first = true;
            for (Object item : (List<?>) value) {
                if (!first) out.append(',');
                first = false;
                writeValue(out, item);
            }
            out.append(']');
        } else {
            writeString(out, value.toString());
        }
    }

    // Non-ASCII text is written as it is: the native entry reads the Java string whole.
    private static void writeString(StringBuilder out, String text) {
        out.append('"');
        for (int i = 0; i < text.length(); i++) {
            char ch = text.charAt(i);
            switch (ch) {
                case '"': out.append("\\\""); break;
                case '\\': out.append("\\\\"); break;
                case '\n': out.append("\\n"); break;
                case '\r': out.append("\\r"); break;
                case '\t': out.append("\\t"); break;
                default:
                    if (ch < 0x20) out.append(String.format("\\u%04x", (int) ch));
                    else out.append(ch);
            }
        }
        out.append('"');
    }

    // --- reading: a small strict JSON reader for what the native side writes -------------

    private static final class Reader {
        private static final int MAXIMUM_NESTING = 64;
        private final String text;
        private int at = 0;

        Reader(String text) {
            this.text = text;
        }

        Object document() {
            Object value = value(0);
            blanks();
            if (at != text.length()) throw error("text after the value");
            return value;
        }

        private IllegalArgumentException error(String what) {
            return new IllegalArgumentException(what + " at " + at);
        }

        private void blanks() {
            while (at < text.length() && " \t\r\n".indexOf(text.charAt(at)) >= 0) at++;
        }

        private Object value(int depth) {
            if (depth > MAXIMUM_NESTING) throw error("nested too deep");
            blanks();
            if (at >= text.length()) throw error("end of text");
            char ch = text.charAt(at);
            if (ch == '{') return object(depth);
            if (ch == '[') return array(depth);
            if (ch == '"') return string();
            if (text.startsWith("true", at)) { at += 4; return Boolean.TRUE; }
            if (text.startsWith("false", at)) { at += 5; return Boolean.FALSE; }
            if (text.startsWith("null", at)) { at += 4; return null; }
            return number();
        }

        private Map<String, Object> object(int depth) {
            Map<String, Object> members = new LinkedHashMap<>();
            at++;
            blanks();
            if (at < text.length() && text.charAt(at) == '}') { at++; return members; }
            while (true) {
                blanks();
                if (at >= text.length() || text.charAt(at) != '"') throw error("a member name expected");
                String key = string();
                blanks();
                if (at >= text.length() || text.charAt(at) != ':') throw error("':' expected");
                at++;
                members.put(key, value(depth + 1));
                blanks();
                if (at < text.length() && text.charAt(at) == ',') { at++; continue; }
                if (at < text.length() && text.charAt(at) == '}') { at++; return members; }
                throw error("',' or '}' expected");
            }
        }

        private List<Object> array(int depth) {
            List<Object> items = new ArrayList<>();
            at++;
            blanks();
            if (at < text.length() && text.charAt(at) == ']') { at++; return items; }
            while (true) {
                items.add(value(depth + 1));
                blanks();
                if (at < text.length() && text.charAt(at) == ',') { at++; continue; }
                if (at < text.length() && text.charAt(at) == ']') { at++; return items; }
                throw error("',' or ']' expected");
            }
        }

        private String string() {
            StringBuilder out = new StringBuilder();
            at++;
            while (true) {
                if (at >= text.length()) throw error("unterminated string");
                char ch = text.charAt(at++);
                if (ch == '"') return out.toString();
                if (ch < 0x20) throw error("control character in a string");
                if (ch != '\\') { out.append(ch); continue; }
                if (at >= text.length()) throw error("unterminated escape");
                char escape = text.charAt(at++);
                switch (escape) {
                    case '"': out.append('"'); break;
                    case '\\': out.append('\\'); break;
                    case '/': out.append('/'); break;
                    case 'b': out.append('\b'); break;
                    case 'f': out.append('\f'); break;
                    case 'n': out.append('\n'); break;
                    case 'r': out.append('\r'); break;
                    case 't': out.append('\t'); break;
                    case 'u':
                        if (at + 4 > text.length()) throw error("short \\u escape");
                        try {
                            out.append((char) Integer.parseInt(text.substring(at, at + 4), 16));
                        } catch (NumberFormatException bad) {
                            throw error("bad \\u escape");
                        }
                        at += 4;
                        break;
                    default:
                        throw error("unknown escape");
                }
            }
        }

        private Object number() {
            int start = at;
            while (at < text.length() && "+-0123456789.eE".indexOf(text.charAt(at)) >= 0) at++;
            String digits = text.substring(start, at);
            if (digits.isEmpty()) throw error("a value expected");
            try {
                if (digits.matches("-?\\d+")) return Long.parseLong(digits);
                return Double.parseDouble(digits);
            } catch (NumberFormatException bad) {
                throw error("bad number");
            }
        }
    }
}
