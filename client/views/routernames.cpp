#include "client/views/routernames.h"

const MapEntry routerInterfaceTypes[] = {
    {1, "ethernet"},   {2, "arlan"},      {5, "pc"},        {6, "radiolan"},    {7, "sync"},       {8, "lmc"},
    {10, "pptp in"},   {11, "pptp out"},  {12, "bridge"},   {13, "wvlan"},      {15, "isdn out"},  {16, "pppoe in"},
    {17, "eoip"},      {18, "pppoe out"}, {19, "ppp in"},   {20, "ppp out"},    {21, "ipip"},      {22, "isdn in"},
    {23, "cyclades"},  {24, "teletronics"}, {26, "prism"},  {29, "xpeed"},      {30, "vlan"},      {31, "moxac502"},
    {33, "l2tp in"},   {34, "l2tp out"},  {35, "wireless"}, {36, "wds"},        {37, "dscc4"},     {38, "dap"},
    {39, "sangoma"},   {40, "bonding"},   {41, "sbewanpmc"}, {0, nullptr}};

const MapEntry routerFileTypes[] = {{0, " "},   {1, "package"}, {2, "backup"}, {3, "script"}, {4, "rif"},
                                    {5, "dir"}, {6, "ssh"},     {7, "fwf"},    {0, nullptr}};

const MapEntry packageSchedules[] = {{0, " "},
                                     {1, "scheduled for uninstall"},
                                     {2, "scheduled for disable"},
                                     {3, "scheduled for enable"},
                                     {0, nullptr}};

const MapEntry queueDirections[] = {{0, "both"}, {1, "upload"}, {2, "download"}, {0, nullptr}};

const MapEntry leaseStates[] = {{0, "waiting"}, {1, "testing"}, {2, "busy"},   {3, "offered"},
                                {4, "bound"},   {5, "authing"}, {0, nullptr}};

const MapEntry wirelessRates[] = {{0, "1Mbps"},   {1, "2Mbps"},   {2, "5.5Mbps"}, {3, "11Mbps"},
                                  {8, "6Mbps"},   {9, "9Mbps"},   {10, "12Mbps"}, {11, "18Mbps"},
                                  {12, "24Mbps"}, {13, "36Mbps"}, {14, "48Mbps"}, {15, "54Mbps"},
                                  {0, nullptr}};

const MapEntry framingModes[] = {{0, "none"}, {2, "best fit"}, {3, "exact size"}, {4, "dynamic size"}, {0, nullptr}};

const MapEntry checkGatewayKinds[] = {{1, "arp"}, {2, "ping"}, {0, nullptr}};

vector<SignalStrengthRow> signalStrengthRows(const vector<uint32_t>& values) {
    vector<SignalStrengthRow> rows;
    for (size_t at = 0; at + 3 <= values.size(); at += 3)
        rows.push_back(SignalStrengthRow{values[at], values[at + 1]});
    return rows;
}
