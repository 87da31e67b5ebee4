#pragma once
// The stream buffer under the log streams: collects up to 255 bytes and
// writes them to a standard handle of the process with one call. Only a
// complete write counts; anything less fails and keeps the bytes.

#include "core/streambuf.h"

#include "core/platform/platform.h"

class console_outbuf : public streambuf {
public:
    explicit console_outbuf(platform::StandardStream which);
    ~console_outbuf() override;

    platform::ConsoleHandle handle() const { return console; }

    int sync() override;
    int overflow(int byte) override;

protected:
    // The one system call per write; tests replace it to see the writes.
    virtual long writeConsole(const char* bytes, size_t count);

private:
    static const size_t areaSize = 256;

    bool writeArea();

    char area[areaSize];
    platform::ConsoleHandle console;
};
