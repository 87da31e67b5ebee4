// Error texts from the system message table: Winsock codes have messages of
// their own, and a code without a message leaves the text after the colon
// empty.

#include "base/errortext.h"

#include <winsock2.h>
#include <windows.h>
// After winsock2.h, which must come before the C headers.
#include "core/stdtext.h"

#include <doctest/doctest.h>

#include <string>


TEST_CASE("system error texts under Win32") {
    std::string refused = text(getSocketErrorText(WSAECONNREFUSED));
    CHECK(refused.rfind("10061:", 0) == 0);
    CHECK(refused.size() > 6);

    SetLastError(ERROR_ACCESS_DENIED);
    CHECK(text(getLastErrorText(0)).rfind("5:", 0) == 0);

    CHECK(text(getLastErrorText(0x2345678u)) == "36984440:");
}

TEST_CASE("an error for a person to read: the system's text first, without its stop, and the code after it") {
    CHECK(text(getSocketErrorMessage(WSAECONNREFUSED)) == "Connection refused (10061)");
    SetLastError(ERROR_ACCESS_DENIED);
    CHECK(text(getLastErrorMessage(0)) == "Access denied (5)");
    CHECK(text(getLastErrorMessage(0x2345678u)) == "error 36984440");
}

TEST_CASE("every Winsock code a connection can end with has its text, not the number alone") {
    for (unsigned code : {WSAECONNREFUSED, WSAETIMEDOUT, WSAEHOSTUNREACH, WSAENETUNREACH, WSAEHOSTDOWN,
                          WSAECONNRESET, WSAECONNABORTED, WSAENETDOWN, WSAEADDRNOTAVAIL, WSAENOBUFS}) {
        CAPTURE(code);
        std::string shown = text(getSocketErrorText(code));
        std::string number = std::to_string(code) + ":";
        CHECK(shown.rfind(number, 0) == 0);
        CHECK(shown.size() > number.size() + 5);
    }
}
