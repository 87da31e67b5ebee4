#include "client/views/snmpnames.h"

const MapEntry snmpInterfaceTypes[] = {
    {1, "other"},          {2, "regular1822"},       {3, "hdh1822"},        {4, "ddn-x25"},
    {5, "rfc877-x25"},     {6, "ethernet-csmacd"},   {7, "iso88023-csmacd"}, {8, "iso80024-tokenBus"},
    {9, "iso88025-tokenRing"}, {10, "iso88026-man"}, {11, "starLan"},       {12, "proteon-10Mbit"},
    {13, "proteon-80Mbit"}, {14, "hyperchannel"},    {15, "fddi"},          {16, "lapb"},
    {17, "sdlc"},          {18, "ds1"},              {19, "e1"},            {20, "basicISDN"},
    {21, "primaryISDN"},   {22, "propPointToPointSerial"}, {23, "ppp"},     {24, "software loopback"},
    {25, "eon"},           {26, "ethernet-3Mbit"},   {27, "nsip"},          {28, "slip"},
    {29, "ultra"},         {30, "ds3"},              {31, "sip"},           {32, "frame-relay"},
    {63, "isdn"},          {71, "ieee80211"},        {118, "hdlc"},         {131, "tunnel"},
    {135, "l2vlan"},       {188, "radioMAC"},        {209, "bridge"},       {0, nullptr}};
const MapEntry snmpInterfaceStates[] = {{1, "up"}, {2, "down"}, {3, "testing"}, {0, nullptr}};
const MapEntry snmpRouteTypes[] = {{1, "other"}, {2, "invalid"}, {3, "direct"}, {4, "indirect"}, {0, nullptr}};
const MapEntry snmpArpTypes[] = {{1, "other"}, {2, "invalid"}, {3, "dynamic"}, {4, "static"}, {0, nullptr}};
const MapEntry snmpBridgeStates[] = {{1, "other"}, {2, "invalid"}, {3, "learned"}, {4, "self"}, {5, "mgmt"},
                                     {0, nullptr}};
const MapEntry snmpLeaseTypes[] = {{1, "static"},
                                   {2, "dynamic"},
                                   {3, "expired"},
                                   {4, "configurationReserved"},
                                   {5, "serverReserved"},
                                   {0, nullptr}};
const MapEntry snmpDhcpProtocols[] = {{1, "none"}, {2, "bootp"}, {3, "dhcp"}, {4, "bootpOrDhcp"}, {0, nullptr}};
