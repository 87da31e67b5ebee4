// The SNMP handler's socket.

#include "net/snmpclient.h"

Snmp* createSnmp() {
    UDP* socket = createUdpSocket();
    RefPtr<UDP> held(socket);
    socket->bind(0);
    return new Snmp(socket);
}
