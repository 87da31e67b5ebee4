// The syslog sender on a socket of the process.

#include "net/syslogsender.h"

SyslogSender* createSyslogSender() {
    return new SyslogSender(createUdpSocket());
}
