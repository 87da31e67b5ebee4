#pragma once
// The two channels that carry the configuration tool's plug-ins from the
// router: HTTP/1.0 on the router's web port and the router's file channel
// on TCP port 8291. Both run over a blocking connection; the Win32 one
// (launchersystem_win32.cpp) waits in slices and keeps the progress
// window's messages flowing meanwhile.
//
// File-channel records are [1 byte length n][1 byte type][n bytes]. A
// request (type 2) is 20 bytes: 18, 2, the name (11 bytes, zero-padded),
// status 0, the chunk size 65,517 and the byte offset (big-endian). The
// reply (type 2) has the status at byte 13: 1 OK, with the chunk's data
// count at bytes 14-15 and the first length - 18 data bytes from byte 20,
// the rest in records of type 0xFF; 2 an error whose code is byte 20 (when
// the length is 19). A chunk shorter than 65,517 bytes ends the file.

#include "base/function.h"
#include "text.h"

#include <stddef.h>
#include <stdint.h>

enum : uint16_t { fileChannelPort = 8291 };
enum : uint32_t { fileChannelChunk = 65517 };

class PluginConnection {
public:
    virtual ~PluginConnection() {}
    virtual bool sendAll(const void* bytes, size_t size) = 0;
    // Up to `size` bytes: the count, 0 at the end of the connection, -1
    // on failure.
    virtual long receive(void* buffer, size_t size) = 0;
    // The text of the last failure.
    virtual string errorText() = 0;
};

// Hears of the bytes (before each block goes to a sink) and of failures,
// each failure once.
class FetchOwner {
public:
    virtual ~FetchOwner() {}
    virtual void onProgress(size_t bytes) = 0;
    virtual void onError(const string& text) = 0;
};

// Takes the bytes of a fetched file; false (having told the owner why)
// stops the fetch.
class PluginSink {
public:
    virtual ~PluginSink() {}
    virtual bool write(const char* bytes, size_t size) = 0;
};

class PluginFetcher {
public:
    virtual ~PluginFetcher() {}
    // The file "index", or a plug-in by its name on the router.
    virtual bool get(const string& name, PluginSink& sink, FetchOwner& owner) = 0;
};

// Makes a connection to the router's port: null, with the error text, when
// it cannot.
typedef function<PluginConnection*(uint16_t port, string& error)> PluginConnector;

class HttpPluginFetcher : public PluginFetcher {
public:
    // The address is the dotted text the messages show.
    HttpPluginFetcher(const PluginConnector& connect, const string& address, uint16_t port,
                      const function<void(const string&)>& print);
    bool get(const string& name, PluginSink& sink, FetchOwner& owner) override;

private:
    bool fail(FetchOwner& owner, const string& name, int result, const string& statusText);

    PluginConnector connect;
    string address;
    uint16_t port;
    function<void(const string&)> print;
};

class FileChannelFetcher : public PluginFetcher {
public:
    // Takes the open connection over.
    FileChannelFetcher(PluginConnection* connection, const function<void(const string&)>& print);
    ~FileChannelFetcher() override;
    bool get(const string& name, PluginSink& sink, FetchOwner& owner) override;

    // The 20-byte request for a chunk.
    static void request(const string& name, uint32_t offset, unsigned char out[20]);
    // The connection, still owned by the fetcher.
    PluginConnection* connectionInUse() const { return connection; }

private:
    bool readExactly(unsigned char* bytes, size_t size, string& error);
    // One record: its type and bytes (the whole record, header included).
    bool readRecord(unsigned char* record, unsigned& type, size_t& length, string& error);

    PluginConnection* connection;
    function<void(const string&)> print;
};
