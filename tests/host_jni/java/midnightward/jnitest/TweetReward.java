package midnightward.jnitest;

/** The share side of the host; its answer is a native method of an instance. */
public final class TweetReward {
    public native void tweetCompleted(int result);

    public static void answerFromHostThread(int result) throws Throwable {
        TweetReward reward = new TweetReward();
        AnswerThread.run("tweet-reward", () -> reward.tweetCompleted(result));
    }
}
