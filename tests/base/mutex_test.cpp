// Mutex: one unit that lock takes and unlock gives back; failures of the
// platform calls are logged, and a failed lock or unlock stops the process.

#include "base/assert.h"
#include "base/mutex.h"

#include "base/log.h"
#include "core/consolebuf.h"
#include "fatalrecord.h"

#include <doctest/doctest.h>

#include <string>

namespace {

class StringConsole : public console_outbuf {
public:
    StringConsole() : console_outbuf(platform::standardOutput) {}
    ~StringConsole() override { setPutArea(pbase, epptr); }
    long writeConsole(const char* bytes, size_t count) override {
        received.append(bytes, count);
        return long(count);
    }
    std::string received;
};

// The debug log into a string, and fatal stops recorded instead of made.
class Capture {
public:
    Capture() : state(debugLog().state()) {
        previous = debugLog().rdbuf(&console);
        previousHook = platform::setFatalHook(recordFatal);
        previousAssertHook = setAssertHook(recordFatal);
        lastFatal.clear();
    }
    ~Capture() {
        platform::setFatalHook(previousHook);
        setAssertHook(previousAssertHook);
        debugLog().rdbuf(previous);
        debugLog().clear(state);
    }
    StringConsole console;

private:
    unsigned state;
    streambuf* previous;
    platform::FatalHook previousHook;
    AssertHook previousAssertHook;
};

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

TEST_CASE("tryLock takes a free mutex and refuses a held one at once") {
    Mutex mutex;
    CHECK(mutex.tryLock());
    CHECK_FALSE(mutex.tryLock());
    mutex.unlock();
    mutex.lock();
    CHECK_FALSE(mutex.tryLock());
    mutex.unlock();
    CHECK(mutex.tryLock());
    mutex.unlock();
}

TEST_CASE("MutexLock holds the mutex for its scope") {
    Mutex mutex;
    {
        MutexLock lock(mutex);
        CHECK_FALSE(mutex.tryLock());
    }
    CHECK(mutex.tryLock());
    mutex.unlock();
}

TEST_CASE("failures of a mutex without semaphore are logged; lock and unlock are fatal") {
    Capture capture;
    Mutex broken(platform::SemaphoreHandle(0));

    CHECK_FALSE(broken.tryLock());
    CHECK(startsWith(capture.console.received, "Mutex::tryLock WaitForSingleObject: "));
    CHECK(capture.console.received.back() == '\n');
    CHECK(lastFatal.empty());

    capture.console.received.clear();
    broken.lock();
    CHECK(startsWith(capture.console.received, "Mutex::lock WaitForSingleObject: "));
    CHECK(lastFatal.find("ASSERT 0 failed in void Mutex::lock() at base/mutex:") != std::string::npos);

    capture.console.received.clear();
    lastFatal.clear();
    broken.unlock();
    CHECK(startsWith(capture.console.received, "Mutex::unlock ReleaseSemaphore: "));
    CHECK(lastFatal.find("ASSERT 0 failed in void Mutex::unlock() at base/mutex:") != std::string::npos);
}

TEST_CASE("the logged failure carries the platform error as code:text") {
    Capture capture;
    Mutex broken(platform::SemaphoreHandle(0));
    CHECK_FALSE(broken.tryLock());
    std::string line = capture.console.received;
    std::string prefix = "Mutex::tryLock WaitForSingleObject: ";
    REQUIRE(startsWith(line, prefix));
    std::string error = line.substr(prefix.size());
    size_t colon = error.find(':');
    REQUIRE(colon != std::string::npos);
    CHECK(colon > 0);
    CHECK(error.find_first_not_of("0123456789") == colon);
}
