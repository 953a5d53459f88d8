package midnightward.jnitest;

/** Runs a host answer on a thread of the host's own and rethrows what it threw. */
final class AnswerThread {
    private AnswerThread() {}

    static void run(String name, Runnable answer) throws Throwable {
        Throwable[] thrown = new Throwable[1];
        Thread thread = new Thread(() -> {
            try {
                answer.run();
            } catch (Throwable t) {
                thrown[0] = t;
            }
        }, name);
        thread.start();
        thread.join();
        if (thrown[0] != null) throw thrown[0];
    }
}
