package midnightward.jnitest;

/** The hint-reward side of the host; its answer is a static native method. */
public final class HintReward {
    private HintReward() {}

    public static native void hintNormCompleted(int done);

    public static void answerFromHostThread(int done) throws Throwable {
        AnswerThread.run("hint-reward", () -> hintNormCompleted(done));
    }
}
