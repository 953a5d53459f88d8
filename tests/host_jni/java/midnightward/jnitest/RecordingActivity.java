package midnightward.jnitest;

import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;

/** Stands in for the phone's activity: records every call of the game, one line each. */
public final class RecordingActivity {
    private static final List<String> calls = new ArrayList<>();
    private static String lastCallThread = "";
    private static int chanceTimeFrequency;
    private static boolean connected;
    private static boolean reviewRequestShown;

    private RecordingActivity() {}

    private static synchronized void record(String name, Object... args) {
        StringBuilder line = new StringBuilder(name);
        for (Object arg : args) line.append('\t').append(arg);
        calls.add(line.toString());
        lastCallThread = Thread.currentThread().getName();
    }

    /** The calls since the last take, in Java's own UTF-8: name and arguments split by tabs. */
    public static synchronized byte[] takeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all.getBytes(StandardCharsets.UTF_8);
    }

    public static synchronized String getLastCallThread() {
        return lastCallThread;
    }

    public static synchronized void setAnswers(int frequency, boolean isConnected,
                                               boolean reviewShown) {
        chanceTimeFrequency = frequency;
        connected = isConnected;
        reviewRequestShown = reviewShown;
    }

    public static void setWindowSize(float width, float height) { record("setWindowSize", width, height); }
    public static void onSceneEnter(int scene) { record("onSceneEnter", scene); }
    public static void rankingShowLeaderBoard(int board) { record("rankingShowLeaderBoard", board); }
    public static void rankingReportScore(long score, int board) { record("rankingReportScore", score, board); }
    public static void launchWebView(String page) { record("launchWebView", page); }
    public static void reportFlurryWithEvent(String event) { record("reportFlurryWithEvent", event); }
    public static void launchTwitterWithImage(String text, String image) { record("launchTwitterWithImage", text, image); }
    public static void oauthLaunchTwitterWithImage(String text, String image) { record("oauthLaunchTwitterWithImage", text, image); }
    public static void reportFlurryWithGameCount(int count) { record("reportFlurryWithGameCount", count); }
    public static void showOptionalAd(int count) { record("showOptionalAd", count); }
    public static void showOptionalAdRank() { record("showOptionalAdRank"); }
    public static void showReviewPopup() { record("showReviewPopup"); }
    public static void showWallAd() { record("showWallAd"); }

    public static synchronized int getChanceTimeFrequency() {
        record("getChanceTimeFrequency");
        return chanceTimeFrequency;
    }

    public static synchronized boolean getIsConnected() {
        record("getIsConnected");
        return connected;
    }

    public static void launchTwitter(int number, long value, String text) { record("launchTwitter", number, value, text); }
    public static void launchTwitterWithMessage(String text) { record("launchTwitterWithMessage", text); }
    public static void oauthLaunchTwitterWithMessage(String text) { record("oauthLaunchTwitterWithMessage", text); }
    public static void cancelFelloLocalNotification(String tag) { record("cancelFelloLocalNotification", tag); }
    public static void showPopAdInterstitialWithTag(String tag) { record("showPopAdInterstitialWithTag", tag); }
    public static void addWebView(String page) { record("addWebView", page); }
    public static void closeWebView() { record("closeWebView"); }
    public static void showExitAd() { record("showExitAd"); }
    public static void showIndicator() { record("showIndicator"); }
    public static void hideIndicator() { record("hideIndicator"); }
    public static void showFelloLocalNotification(String text, int number, String tag) { record("showFelloLocalNotification", text, number, tag); }
    public static void showHintAlert(String text, int number) { record("showHintAlert", text, number); }

    public static synchronized boolean showPopAdReviewRequestWithTag(String tag) {
        record("showPopAdReviewRequestWithTag", tag);
        return reviewRequestShown;
    }

    public static native float windowSizeX();
    public static native float windowSizeY();

    /** Asks the game for its window size as the phone's Java code does. */
    public static float[] askWindowSize() {
        return new float[] {windowSizeX(), windowSizeY()};
    }
}
