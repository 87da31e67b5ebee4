#pragma once
// The "Name" column of the address tools: an address's DNS, NetBIOS and
// SNMP names, asked through the session's server (agent -1), each once.

class Convertor;
class Session;

// A new convertor (count 0); without a session the names are asked here.
Convertor* createHostNamesConvertor(Session* session);
