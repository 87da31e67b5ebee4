#pragma once
// The system headers of the toolkit's Win32 side, in the one order that
// works with the sockets of the layers below (winsock2 before windows). Pure
// files of gui/ never include this.

#include <winsock2.h>
#include <windows.h>
