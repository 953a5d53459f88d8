/*
 * Runs one Java VM inside the test process, calls static Java methods in it and reads back the
 * calls that the recording activity noted. The first get() creates the VM and later ones share it.
 * What the VM prints goes through a hook into a buffer that takeOutput empties. The helpers all go
 * through callStatic, which returns a thrown exception as text, empty for none. They use the
 * JNIEnv of the thread that created the VM, so they must run on that thread.
 */
#include "tests/host_jni/TestJvm.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "host/jni/JavaException.h"

namespace jni_test {

namespace {

// The VM can print from threads of its own, so the hook and takeOutput share this lock.
std::mutex outputMutex;
std::string output;

jint JNICALL captureOutput(FILE*, const char* format, va_list args) {
    char text[2048];
    // Text beyond 2047 bytes is cut off, while the return value is still the full length, as with
    // vfprintf.
    const int length = std::vsnprintf(text, sizeof text, format, args);
    std::lock_guard lock(outputMutex);
    output += text;
    return length;
}

// Keeps empty fields, an empty last argument included.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const std::size_t at = text.find(separator, start);
        // For the last field at is npos, and substr then takes everything up to the end. "a,,",
        // for example, splits into "a", "" and "".
        parts.push_back(text.substr(start, at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

}  // namespace

TestJvm& TestJvm::get() {
    // HotSpot cannot create a second VM in the same process, so one instance serves every test.
    static TestJvm jvm;
    return jvm;
}

TestJvm::TestJvm() {
    std::string classPath = std::string("-Djava.class.path=") + MW_JNI_TEST_CLASSES;
    // The options hold bare pointers, so classPath must live until the VM exists. -Xcheck:jni
    // makes the VM print warnings about JNI misuse, and the vfprintf entry sends them to
    // captureOutput.
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("-Xmx64m"), nullptr},
        {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
        {const_cast<char*>("-XX:-UsePerfData"), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&captureOutput)},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = static_cast<jint>(std::size(options));
    args.options = options;
    // An unknown option makes the creation fail instead of being silently skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    void* env = nullptr;
    const jint created = JNI_CreateJavaVM(&vm_, &env, &args);
    if (created != JNI_OK) {
        std::fprintf(stderr, "JNI_CreateJavaVM failed: %d\n", created);
        std::abort();
    }
    env_ = static_cast<JNIEnv*>(env);
}

std::string TestJvm::takeOutput() {
    std::lock_guard lock(outputMutex);
    std::string taken;
    taken.swap(output);
    return taken;
}

std::string TestJvm::callStatic(const char* className, const char* method, const char* signature,
                                const jvalue* args, jvalue* result) {
    jclass type = env_->FindClass(className);
    if (!type) {
        // A failed lookup leaves a Java exception pending, which has to be taken before most other
        // JNI calls are allowed.
        ADD_FAILURE() << "no class " << className << ": " << host::takePendingException(env_);
        return "missing class";
    }
    jmethodID id = env_->GetStaticMethodID(type, method, signature);
    if (!id) {
        ADD_FAILURE() << "no method " << method << signature << ": "
                      << host::takePendingException(env_);
        env_->DeleteLocalRef(type);
        return "missing method";
    }
    const std::string sig(signature);
    const char returns = sig[sig.find(')') + 1];
    jvalue answer{};
    switch (returns) {
        case 'V':
            env_->CallStaticVoidMethodA(type, id, args);
            break;
        case 'I':
            answer.i = env_->CallStaticIntMethodA(type, id, args);
            break;
        default:
            answer.l = env_->CallStaticObjectMethodA(type, id, args);
            break;
    }
    std::string thrown = host::takePendingException(env_);
    // This native code does not return to Java, which would free local references, so they are
    // deleted by hand. An object in result is such a reference too, and the caller has to delete
    // it.
    env_->DeleteLocalRef(type);
    if (result)
        *result = answer;
    return thrown;
}

int TestJvm::callStaticInt(const char* className, const char* method) {
    jvalue result{};
    EXPECT_EQ(callStatic(className, method, "()I", nullptr, &result), "");
    return result.i;
}

std::string TestJvm::callStaticString(const char* className, const char* method) {
    jvalue result{};
    EXPECT_EQ(callStatic(className, method, "()Ljava/lang/String;", nullptr, &result), "");
    auto text = static_cast<jstring>(result.l);
    // A null Java string becomes an empty one.
    if (!text)
        return {};
    const char* chars = env_->GetStringUTFChars(text, nullptr);
    std::string value = chars ? chars : "";
    if (chars)
        env_->ReleaseStringUTFChars(text, chars);
    env_->DeleteLocalRef(text);
    return value;
}

std::vector<RecordedCall> TestJvm::takeRecordedCalls() {
    jvalue result{};
    // Bytes carry the text as it stands, without the modified UTF-8 that GetStringUTFChars would
    // give.
    EXPECT_EQ(callStatic(kRecordingActivity, "takeCalls", "()[B", nullptr, &result), "");
    auto bytes = static_cast<jbyteArray>(result.l);
    if (!bytes)
        return {};
    std::string utf8(static_cast<std::size_t>(env_->GetArrayLength(bytes)), '\0');
    env_->GetByteArrayRegion(bytes, 0, static_cast<jsize>(utf8.size()),
                             reinterpret_cast<jbyte*>(utf8.data()));
    env_->DeleteLocalRef(bytes);
    std::vector<RecordedCall> calls;
    // split would turn empty text into one call without a name.
    if (utf8.empty())
        return calls;
    for (const std::string& line : split(utf8, '\n')) {
        std::vector<std::string> fields = split(line, '\t');
        // Each line is a name followed by its arguments, separated by tabs. split returns at least
        // one field, so front() is valid, and a lone name gives an empty argument list.
        RecordedCall call{fields.front(), {fields.begin() + 1, fields.end()}};
        calls.push_back(std::move(call));
    }
    return calls;
}

}  // namespace jni_test
