// The NetBIOS handler's socket.

#include "net/netbios.h"

MyNetbios* createMyNetbios() {
    UDP* socket = createUdpSocket();
    RefPtr<UDP> held(socket);
    socket->bind(0);
    return new MyNetbios(socket);
}
