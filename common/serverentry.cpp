#include "common/serverentry.h"

#include "base/log.h"
#include "core/platform/dataprotection.h"
#include "core/platform/secretstore.h"

#include <string.h>

namespace {

// A protected password is stored as a zero byte and the protected block: a
// clear-text password of an older settings file never starts with one.
const char protectedMark = '\0';

bool protectPassword(const string& password, string& stored) {
    unsigned char* block = nullptr;
    size_t size = 0;
    if (!platform::protectData(password.c_str(), password.size(), &block, &size))
        return false;
    stored.assign(&protectedMark, 1);
    stored.append(reinterpret_cast<const char*>(block), size);
    platform::freeProtectedData(block);
    return true;
}

string unprotectPassword(const string& stored) {
    if (stored.empty() || stored.c_str()[0] != protectedMark)
        return stored;  // clear text of an older settings file
    unsigned char* block = nullptr;
    size_t size = 0;
    if (!platform::unprotectData(stored.c_str() + 1, stored.size() - 1, &block, &size)) {
        debugLog() << "ServerEntry: a remembered password cannot be read back" << endl;
        return string();
    }
    string password(reinterpret_cast<const char*>(block), size);
    memset(block, 0, size);
    platform::freeProtectedData(block);
    return password;
}

string fromSecretStore(const string& reference) {
    char* secret = nullptr;
    size_t size = 0;
    if (!platform::lookupSecret(reference.c_str(), &secret, &size)) {
        debugLog() << "ServerEntry: the secret store has no remembered password for this server" << endl;
        return string();
    }
    string password(secret, size);
    platform::freeSecret(secret);
    return password;
}

}  // namespace

ServerEntry::ServerEntry()
    : mode(int32_t(ServerMode::secure)), address("localhost"), port(2210), portSecure(2211), username("admin"),
      rememberPassword(true), passwordReadable(false), passwordInStore(false) {}

string ServerEntry::passwordReference() const {
    return "vesk:" + accountName();
}

string ServerEntry::accountName() const {
    return username + "@" + address;
}

bool ServerEntry::forgetStoredPassword(string& problem) const {
    string reference = passwordReference();
    if (!platform::secretStoreAvailable()) {
        // Where no store runs and none was used, nothing was kept there.
        if (!passwordInStore)
            return true;
        problem = "The desktop's secret store does not answer: the password remembered for " + accountName() +
                  " is still kept there.";
    } else if (!platform::removeSecret(reference.c_str())) {
        problem = "The desktop's secret store did not delete the password remembered for " + accountName() +
                  ": it is still kept there.";
    } else {
        passwordInStore = false;
        return true;
    }
    debugLog() << "ServerEntry: " << problem << endl;
    return false;
}

void ServerEntry::writeMessage(Message& message) const {
    message.setU32("mode", uint32_t(mode));
    message.setString("address", address);
    message.setU32("port", uint32_t(port));
    message.setU32("portSecure", uint32_t(portSecure));
    message.setString("username", username);
    // In the desktop's secret store, the file keeping only its reference;
    // without one, in the platform's protected form only when the user
    // agreed to that (under Wine anyone who has the file can read it back),
    // and never in clear text.
    if (rememberPassword) {
        string stored;
        string reference = passwordReference();
        if (password.empty())
            message.setString("password", password);
        else if (platform::secretStoreAvailable()) {
            if (platform::storeSecret(reference.c_str(), ("vesk: " + accountName()).c_str(), password.c_str())) {
                message.setString("passwordRef", reference);
                passwordInStore = true;
            } else
                debugLog() << "ServerEntry: the secret store refused the password: it is not remembered" << endl;
        } else if (!passwordReadable)
            debugLog() << "ServerEntry: no secret store, and the password is not to be kept readable" << endl;
        else if (protectPassword(password, stored))
            message.setString("password", stored);
        else
            debugLog() << "ServerEntry: the password cannot be protected and is not remembered" << endl;
    } else if (passwordInStore) {
        // Forgetting it there failed: the reference stays, so a later
        // attempt still knows what to remove.
        message.setString("passwordRef", passwordReference());
    }
    message.setBool("rememberPassword", rememberPassword);
    if (passwordReadable)
        message.setBool("passwordReadable", true);
    message.setString("comment", comment);
}

void ServerEntry::readMessage(const Message& message) {
    mode = int32_t(message.getU32("mode", uint32_t(mode)));
    address = message.getString("address", address);
    port = int32_t(message.getU32("port", uint32_t(port)));
    portSecure = int32_t(message.getU32("portSecure", uint32_t(portSecure)));
    username = message.getString("username", username);
    rememberPassword = message.getBool("rememberPassword", rememberPassword);
    if (message.find("passwordRef")) {
        // One not remembered is there only to be forgotten.
        if (rememberPassword)
            password = fromSecretStore(message.getString("passwordRef"));
        passwordInStore = true;
    }
    else if (message.find("password"))
        password = unprotectPassword(message.getString("password"));
    passwordReadable = message.getBool("passwordReadable", passwordReadable);
    comment = message.getString("comment", comment);
}
