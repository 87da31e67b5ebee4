#pragma once
// An SNMP agent of the test's own that misbehaves on purpose: on a loopback
// port of the test's process, it answers version 1 and 2c requests of any
// community from a script, as the test says: variables that loop or go
// back, answers held back, values as large as a datagram carries, bulk
// answers with too many variables or out of order. It runs on the GUI
// thread's side of the loop (its socket's callbacks), so the test's loop
// must run for it to answer.
//
// A GetBulkRequest is answered by the bulk script when there is one, else
// with the one variable of the script, as an agent may.

#include "base/timer.h"
#include "net/ber.h"
#include "net/udpsocket.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <stdint.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class HostileSnmpAgent {
public:
    // What to answer for the OID asked (get-next or get); false: no answer.
    struct Answer {
        vector<uint32_t> oid;
        // An octet string when not empty, else an INTEGER of `number`.
        std::string text;
        int32_t number = 0;
        // The exception endOfMibView in place of a value.
        bool endOfMibView = false;
    };
    typedef std::function<bool(const vector<uint32_t>& asked, bool getNext, Answer& answer)> Script;
    // What to answer a bulk of `repetitions` from the OID asked, and the
    // error status; false: no answer.
    typedef std::function<bool(const vector<uint32_t>& asked, uint32_t repetitions, std::vector<Answer>& answers,
        int32_t& errorStatus)>
        BulkScript;

    // On the port given, else one the system picks.
    explicit HostileSnmpAgent(unsigned port = 0) : socket(createUdpSocket()), delay(0), requests(0) {
        socket->bind(port);
        socket->setReceiveCallback([this](const UdpPacket& packet) { onPacket(packet); });
    }

    unsigned port() { return socket->localPort(); }
    void setScript(const Script& given) { script = given; }
    void setBulkScript(const BulkScript& given) { bulkScript = given; }
    // Every answer goes out this many ms after its request.
    void setDelay(uint32_t ms) { delay = ms; }
    unsigned requestCount() const { return requests; }
    unsigned bulkRequestCount() const { return bulkRequests; }

    // A script of fixed steps: the n-th OID asked gets the n-th OID (then
    // nothing), whatever it is; an OID asked again gets the same answer.
    static Script steps(const vector<vector<uint32_t>>& oids) {
        auto asked = std::make_shared<std::vector<vector<uint32_t>>>();
        return [oids, asked](const vector<uint32_t>& oid, bool, Answer& answer) {
            size_t at = 0;
            while (at < asked->size() && !((*asked)[at] == oid))
                ++at;
            if (at == asked->size())
                asked->push_back(oid);
            if (at >= oids.size())
                return false;
            answer.oid = oids[at];
            answer.number = int32_t(at + 1);
            return true;
        };
    }

private:
    void onPacket(const UdpPacket& packet) {
        if (packet.error || packet.length <= 0)
            return;
        ++requests;
        InStream in(packet.data, size_t(packet.length));
        int32_t version = 0;
        string received;
        if (!in.enterSequence() || !in.getInt(version) || !in.getString(received))
            return;
        int tag = in.peekTag();
        uint32_t requestId = 0, status = 0, index = 0;
        vector<uint32_t> asked;
        if (!in.enterSequence() || !in.getInt(requestId) || !in.getInt(status) || !in.getInt(index) ||
            !in.enterSequence() || !in.enterSequence() || !in.getOid(asked))
            return;
        std::vector<Answer> answers;
        int32_t errorStatus = 0;
        bool bulk = tag == BER_GET_BULK_REQUEST;
        if (bulk)
            ++bulkRequests;
        if (bulk && bulkScript) {
            // A bulk's second number is its repetitions.
            if (!bulkScript(asked, index, answers, errorStatus))
                return;
        } else {
            answers.resize(1);
            if (!script || !script(asked, tag == BER_GET_NEXT_REQUEST || bulk, answers[0]))
                return;
        }
        OutStream out;
        out.openSequence();
        out.putInt(version);
        out.putString(received);
        out.openSequence(BER_RESPONSE);
        out.putInt(int32_t(requestId));
        out.putInt(errorStatus);
        out.putInt(0);
        out.openSequence();
        for (const Answer& answer : answers) {
            out.openSequence();
            out.putOid(answer.oid);
            if (answer.endOfMibView)
                out.putNull(BER_END_OF_MIB_VIEW);
            else if (answer.text.empty())
                out.putInt(answer.number);
            else
                out.putString(string(answer.text.data(), answer.text.size()));
            out.closeSequence();
        }
        out.closeSequence();
        out.closeSequence();
        out.closeSequence();
        if (out.failed())
            return;
        vector<uint8_t> bytes = out.bytes();
        uint32_t address = packet.address;
        uint32_t from = packet.port;
        if (delay == 0) {
            socket->sendTo(bytes.data(), bytes.size(), address, from);
            return;
        }
        RefPtr<UDP> held = socket;
        timers.push_back(new Timer(delay, [held, bytes, address, from] {
            held->sendTo(bytes.data(), bytes.size(), address, from);
        }));
    }

    RefPtr<UDP> socket;
    Script script;
    BulkScript bulkScript;
    uint32_t delay;
    unsigned requests;
    unsigned bulkRequests = 0;
    vector<RefPtr<Timer>> timers;
};
