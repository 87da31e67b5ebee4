#include "client/shell/transferprogress.h"

#include "base/formatstring.h"

string transferSizeText(uint64_t bytes) {
    if (bytes < 2048)
        return formatString("%u b", unsigned(bytes));
    uint64_t unit = bytes < 2 * 1024 * 1024 ? 1024 : 1024 * 1024;
    // Hundredths of the unit, rounded; the whole part follows the rounding.
    uint64_t hundredths = (bytes / unit) * 100 + ((bytes % unit) * 100 + unit / 2) / unit;
    return formatString(unit == 1024 ? "%llu.%02u kb" : "%llu.%02u Mb", (unsigned long long)(hundredths / 100),
                        unsigned(hundredths % 100));
}

string transferTimeText(uint64_t seconds) {
    if (seconds <= 60)
        return formatString("%u sec", unsigned(seconds));
    return formatString("%llu min %u sec", (unsigned long long)(seconds / 60), unsigned(seconds % 60));
}

TransferProgress::TransferProgress() : totalBytes(0), doneBytes(0), startTick(0), lastTick(0) {}

void TransferProgress::start(uint64_t total, uint32_t now) {
    totalBytes = total;
    doneBytes = 0;
    startTick = now;
    lastTick = now;
}

bool TransferProgress::add(uint64_t bytes, uint32_t now, Lines& lines) {
    doneBytes += bytes;
    if (uint32_t(now - lastTick) <= 99 || totalBytes == 0)
        return false;
    lastTick = now;
    uint64_t done = doneBytes < totalBytes ? doneBytes : totalBytes;
    // (done x 100 + total / 4) / total without overflow for any total.
    if (totalBytes <= UINT64_MAX / 128)
        lines.position = uint32_t((done * 100 + totalBytes / 4) / totalBytes);
    else
        lines.position = uint32_t(done / (totalBytes / 100));
    if (lines.position > 100)
        lines.position = 100;
    uint32_t elapsed = now - startTick;
    lines.speed.clear();
    string left = "Not known";
    if (elapsed >= 100) {
        // Bytes a second, rounded.
        uint64_t speed = (doneBytes * 1000 + elapsed / 2) / elapsed;
        lines.speed = transferSizeText(speed) + "/sec";
        if (speed > 0)
            left = transferTimeText((totalBytes - done + speed / 2) / speed);
    }
    lines.timeLeft = left + " (" + transferSizeText(done) + " of " + transferSizeText(totalBytes) + " copied)";
    return true;
}
