// The real JNI boundary under a desktop JVM: every message of the bridge's table sent
// both ways through AndroidNDKHelper and the exported native entry, with non-ASCII text
// (also outside the Basic Multilingual Plane), garbage, and a missing class or method.
// Usage: java -Xcheck:jni -cp CLASSES BridgeJniTest /path/to/liblagoonette_jni_test.so
import com.fernwick.Lagoonette.AndroidNDKHelper;

import java.nio.file.Files;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

public final class BridgeJniTest {
    // --- test-only natives (tests/bridge/jni/TestNatives.cpp) ---
    static native void setUp(String dataDir, int windowHeight);
    static native void tearDown();
    static native void step(int count);
    static native void register(String group, String name);
    static native String takeCalls();
    static native String lastText();
    static native void send(String name, String[] keyValues);
    static native int settingInt(String key, int fallback);
    static native boolean settingBool(String key);
    static native void useChannel(String className, String methodName);

    private static final List<String> received = new ArrayList<>();
    private static int failures = 0;
    private static int checks = 0;

    private static void check(String what, Object expected, Object actual) {
        checks++;
        boolean same = expected == null ? actual == null : expected.equals(actual);
        if (!same) {
            failures++;
            System.out.println("FAILED " + what + ": expected <" + expected + "> got <" + actual + ">");
        }
    }

    private static Map<String, Object> params(Object... keyValues) {
        Map<String, Object> map = new LinkedHashMap<>();
        for (int i = 0; i + 1 < keyValues.length; i += 2) map.put((String) keyValues[i], keyValues[i + 1]);
        return map;
    }

    private static String takeReceived() {
        String all = String.join("\n", received);
        received.clear();
        return all;
    }

    public static void main(String[] arguments) throws Exception {
        System.load(arguments[0]);
        AndroidNDKHelper.setReceiver((name, parameters) -> received.add(name + " " + parameters));
        setUp(Files.createTempDirectory("lagoonette-jni").toString(), 1000);

        toJava();
        fromJava();
        bannerHeight();
        garbage();
        missingClassOrMethod();

        tearDown();
        if (failures > 0) {
            System.out.println("jni bridge: " + failures + " of " + checks + " checks failed");
            System.exit(1);
        }
        System.out.println("jni bridge: all " + checks + " checks passed");
    }

    // Native -> Java: the six messages of the table, text that is not ASCII, an empty name.
    private static void toJava() {
        String[] loadAdMob = {"bundleid", "loadADMob"};
        send("showAd", null);
        send("hideAd", null);
        send("loadAdMobBanner", loadAdMob);
        send("requestAdMobInterstitial", loadAdMob);
        send("loadAdMobInterstitial", loadAdMob);
        send("savePhoto", null);
        check("the table, native to Java",
              "showAd null\nhideAd null\nloadAdMobBanner {bundleid=loadADMob}\n"
                  + "requestAdMobInterstitial {bundleid=loadADMob}\nloadAdMobInterstitial {bundleid=loadADMob}\n"
                  + "savePhoto null",
              takeReceived());
        String text = "Prinzessin \u00f1 \ud83d\udc2c \"quoted\" \\ back";
        send("say", new String[] {"text", text});
        check("non-ASCII text reaches Java whole", "say {text=" + text + "}", takeReceived());
        send("", new String[] {"bundleid", "loadADMob"});
        check("an empty name sends nothing", "", takeReceived());
    }

    // Java -> native: the three messages, deferred callbacks, groups, parameter conversions.
    private static void fromJava() {
        register("AdSelectors", "returnFromAD");
        AndroidNDKHelper.sendMessage("returnFromAD", null);
        check("a callback waits for the next update", "", takeCalls());
        step(1);
        check("returnFromAD", "{\"calling_method_name\":\"returnFromAD\"}\n", takeCalls());

        register("AdSelectors", "onCloseReturn");
        AndroidNDKHelper.sendMessage("returnFromAD", null);
        step(1);
        check("onCloseReturn replaced returnFromAD in its group", "", takeCalls());
        AndroidNDKHelper.sendMessage("onCloseReturn", params("n", 42, "t", true, "f", false, "r", 0.5));
        step(1);
        check("numbers and bools arrive as strings",
              "{\"calling_method_name\":\"onCloseReturn\",\"calling_method_params\":{\"n\":\"42\",\"t\":\"1\",\"f\":\"0\",\"r\":\"0.5\"}}\n",
              takeCalls());

        String text = "\u00f1 \u4e2d \ud83d\udc2c";
        AndroidNDKHelper.sendMessage("onCloseReturn", params("text", text));
        step(1);
        takeCalls();
        check("non-ASCII text, also outside the BMP, reaches the native side whole", text, lastText());

        AndroidNDKHelper.sendMessageText("{\"calling_method_name\":\"onCloseReturn\",\"calling_method_params\":{\"text\":\"a\ud800b\"}}");
        step(1);
        takeCalls();
        check("an unpaired surrogate becomes U+FFFD", "a\ufffdb", lastText());
    }

    // "returnFromBanner" {"bundleid": "100"} on a 1000-pixel-high window.
    private static void bannerHeight() {
        register("bannerSel", "returnFromBanner");
        received.clear();
        AndroidNDKHelper.sendMessage("returnFromBanner", params("bundleid", "100"));
        check("adData is stored at once", 100, settingInt("adData", -1));
        check("scaleY is set", true, settingBool("scaleY"));
        check("hideAd goes back to Java", "hideAd null", takeReceived());
        step(2);
        check("the banner callback is not run", "", takeCalls());
    }

    // Garbage from Java: nothing happens (the error line goes to stderr).
    private static void garbage() {
        String[] texts = {"{not json", "", "[1,2]", "\"onCloseReturn\"", "{\"calling_method_name\":", "x".repeat(100000),
                          "[".repeat(5000)};
        for (String text : texts) AndroidNDKHelper.sendMessageText(text);
        step(1);
        check("garbage runs no callback", "", takeCalls());
        check("garbage sends nothing", "", takeReceived());
        check("garbage stores nothing", 100, settingInt("adData", -1));
    }

    // A missing class or method drops the message and leaves no Java exception behind.
    private static void missingClassOrMethod() {
        useChannel("com/fernwick/Lagoonette/NoSuchHelper", "RecieveCppMessage");
        send("showAd", null);
        useChannel("com/fernwick/Lagoonette/AndroidNDKHelper", "NoSuchMethod");
        send("showAd", null);
        check("nothing arrives through a missing class or method", "", takeReceived());
        useChannel("com/fernwick/Lagoonette/AndroidNDKHelper", "RecieveCppMessage");
        send("showAd", null);
        check("the real channel works again", "showAd null", takeReceived());
    }
}
