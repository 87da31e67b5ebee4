#pragma once
// The launcher of a device's tools: the tool windows of the network tools,
// the configuration tool as a second process of this program, and the
// commands of execute tools built from their templates.

#include "client/framework/deviceactions.h"
#include "core/text.h"

#include <stdint.h>

class ClientSession;
class Device;

// Runs the tool of the session's "Tool" mirror with that id for the device
// (which may be an unsaved device holding only an address): opens the
// tool's window (ping, traceroute, scan and bandwidth test bring an open
// one of the same address or device forward), starts the configuration
// tool, or runs the execute tool's command. Unknown ids do nothing. The
// router tools (terminal, remote connection, traffic monitor, bandwidth
// test) need a managed router: for another device a message box says so.
// An agent in the arguments is where a new ping, traceroute, scan or SNMP
// walk window runs its calls.
void runTool(ClientSession* session, Device* device, uint32_t toolId, const ToolRunArgs& args = ToolRunArgs());

// Opens the command's file with the shell's "open" verb and the rest as its
// parameters (client/tools/commandtemplate.h: splitCommand). The log shows
// `shown`, the command with its values replaced by their variables. An
// empty command does nothing. 0 on success, else the shell's code (32 or
// less).
int executeCommand(const string& command, const string& shown);

// Starts `program` as the configuration tool for the router: its command
// line (makeConfigToolCommandLine) and the password with a line end on its
// standard input, which is then closed. The launcher does not wait for the
// process. False, with the reason, when a value is refused or the process
// did not start.
bool launchConfigTool(const string& program, uint32_t address, const string& user, const string& password,
                      bool secure, string& problem);
// This program as the platform starts it.
string thisProgramPath();
