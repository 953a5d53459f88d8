package midnightward.jnitest;

/** An activity that offers few of the host's methods, one with another signature, two that throw. */
public final class PartialActivity {
    private static int wallAdsShown;

    private PartialActivity() {}

    public static void onSceneEnter(String scene) {}

    public static synchronized void showWallAd() { ++wallAdsShown; }

    public static synchronized int getWallAdsShown() { return wallAdsShown; }

    public static boolean getIsConnected() { return true; }

    public static void showReviewPopup() { throw new IllegalStateException("no review today"); }

    public static int getChanceTimeFrequency() { throw new IllegalStateException("no answer"); }
}
