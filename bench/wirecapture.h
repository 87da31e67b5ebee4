#pragma once
// Time on the wire: a packet capture of the loopback (tcpdump) around one
// run, and the time from its first packet to its last. Both sides of a
// comparison are measured the same way, so neither pays for starting a
// process or loading a program, and the time between a reply and the next
// request counts for both. Needs tcpdump (tools/setup) and root.
//
//     WireCapture capture("udp port 5353");
//     if (capture.start()) { ...run...; WireCapture::Span span = capture.stop(); }

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

class WireCapture {
public:
    struct Span {
        // Seconds from the first packet captured to the last; negative when
        // the capture failed or saw fewer than two packets.
        double seconds = -1;
        uint64_t packets = 0;
        // Packets the kernel dropped before tcpdump saw them (the span is
        // then not trusted).
        uint64_t dropped = 0;
    };

    explicit WireCapture(const std::string& filter) : filter(filter) {
        char pattern[] = "/tmp/vesk-wire-XXXXXX";
        if (mkdtemp(pattern))
            folder = pattern;
    }
    ~WireCapture() {
        if (pid > 0)
            stop();
        if (!folder.empty()) {
            unlink(file().c_str());
            unlink(log().c_str());
            rmdir(folder.c_str());
        }
    }
    WireCapture(const WireCapture&) = delete;
    WireCapture& operator=(const WireCapture&) = delete;

    static bool available() { return system("command -v tcpdump >/dev/null 2>&1") == 0 && geteuid() == 0; }

    // Starts tcpdump and waits (at most 10 s) until it listens.
    bool start() {
        if (folder.empty())
            return false;
        unlink(file().c_str());
        unlink(log().c_str());
        // Spawned, not forked: the benchmark's process has threads of its own.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, log().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::string capture = file();
        // Immediate mode: packets are handed over one by one, not in blocks
        // that a stop can cut off.
        const char* arguments[] = {"tcpdump", "-i", "lo", "-n", "-U", "--immediate-mode", "-B", "16384", "-w",
                                   capture.c_str(), filter.c_str(), nullptr};
        int failed = posix_spawnp(&pid, "tcpdump", &actions, nullptr, const_cast<char* const*>(arguments), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (failed) {
            pid = -1;
            return false;
        }
        for (int wait = 0; wait < 1000; ++wait) {
            if (logHas("listening on"))
                return true;
            int status;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return false;
            }
            usleep(10000);
        }
        stop();
        return false;
    }

    // Stops tcpdump and reads the capture.
    Span stop() {
        Span span;
        if (pid <= 0)
            return span;
        // The last packets are still on their way through the kernel.
        usleep(100000);
        kill(pid, SIGINT);
        int status;
        waitpid(pid, &status, 0);
        pid = -1;
        span.dropped = logNumber(" packets dropped by kernel");
        FILE* capture = fopen(file().c_str(), "rb");
        if (!capture)
            return span;
        uint32_t header[6];
        if (fread(header, sizeof header, 1, capture) == 1 && (header[0] == 0xA1B2C3D4u || header[0] == 0xA1B23C4Du)) {
            double unit = header[0] == 0xA1B2C3D4u ? 1e-6 : 1e-9;
            double first = 0, last = 0;
            uint32_t record[4];
            while (fread(record, sizeof record, 1, capture) == 1) {
                double at = double(record[0]) + double(record[1]) * unit;
                if (span.packets == 0)
                    first = at;
                last = at;
                ++span.packets;
                if (fseek(capture, long(record[2]), SEEK_CUR) != 0)
                    break;
            }
            if (span.packets >= 2)
                span.seconds = last - first;
        }
        fclose(capture);
        return span;
    }

private:
    std::string file() const { return folder + "/capture.pcap"; }
    std::string log() const { return folder + "/tcpdump.log"; }
    std::string logText() const {
        std::string text;
        FILE* in = fopen(log().c_str(), "r");
        char line[256];
        while (in && fgets(line, sizeof line, in))
            text += line;
        if (in)
            fclose(in);
        return text;
    }
    bool logHas(const char* what) const { return logText().find(what) != std::string::npos; }
    // The number in front of the text in tcpdump's closing lines.
    uint64_t logNumber(const char* what) const {
        std::string text = logText();
        size_t at = text.find(what);
        if (at == std::string::npos)
            return 0;
        size_t start = text.rfind('\n', at);
        return strtoull(text.c_str() + (start == std::string::npos ? 0 : start + 1), nullptr, 10);
    }

    std::string filter;
    std::string folder;
    pid_t pid = -1;
};
