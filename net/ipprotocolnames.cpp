#include "net/ipprotocolnames.h"

const MapEntry ipProtocolTable[] = {
    {1, "icmp"},       {2, "igmp"},      {3, "ggp"},       {4, "ipencap"},   {5, "st"},
    {6, "tcp"},        {8, "egp"},       {12, "pup"},      {17, "udp"},      {20, "hmp"},
    {22, "xns-idp"},   {27, "rdp"},      {29, "iso-tp4"},  {36, "xtp"},      {37, "ddp"},
    {39, "idpr-cmtp"}, {47, "gre"},      {50, "ipsec-esp"}, {51, "ipsec-ah"}, {73, "rspf"},
    {81, "vmtp"},      {89, "ospf"},     {94, "ipip"},     {98, "encap"},    {0, nullptr},
};

IEnum* ipProtocolNames() {
    return getEnum(ipProtocolTable);
}
