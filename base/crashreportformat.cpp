#include "base/crashreportformat.h"

#include <stdio.h>

namespace {

const size_t wholeBacktraceLimit = 100;
const size_t backtraceHead = 50;
const size_t backtraceTail = 100;
const size_t stackByteLimit = 10000;

void writeHex(ostream& stream, uint64_t value) {
    char text[24];
    int length = snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(value));
    stream.write(text, size_t(length));
}

void writeDecimal(ostream& stream, uint64_t value) {
    char text[24];
    int length = snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(value));
    stream.write(text, size_t(length));
}

void writeRegister(ostream& stream, const char* name, uint64_t value) {
    stream << name << "=";
    writeHex(stream, value);
}

struct ExceptionNameEntry {
    uint32_t code;
    const char* name;
};

const ExceptionNameEntry exceptionNames[] = {
    {0x80000002u, "DATATYPE MISALIGNMENT"}, {0x80000003u, "BREAKPOINT"},
    {0xC0000005u, "ACCESS VIOLATION"},      {0xC000001Du, "ILLEGAL INSTRUCTION"},
    {0xC000008Du, "FLT DENORMAL OPERAND"},  {0xC000008Eu, "FLT DIVIDE BY ZERO"},
    {0xC000008Fu, "FLT INEXACT RESULT"},    {0xC0000090u, "FLT INVALID OPERATION"},
    {0xC0000091u, "FLT OVERFLOW"},          {0xC0000092u, "FLT STACK CHECK"},
    {0xC0000093u, "FLT UNDERFLOW"},         {0xC0000094u, "INT DIVIDE BY ZERO"},
    {0xC0000096u, "PRIV INSTRUCTION"},      {0xC00000FDu, "STACK OVERFLOW"},
};

}  // namespace

bool inAnyModule(const vector<ModuleRange>& modules, uintptr_t address) {
    for (size_t i = 0; i < modules.size(); ++i) {
        if (modules[i].contains(address))
            return true;
    }
    return false;
}

string moduleNameFromFileName(const string& fileName) {
    if (fileName.size() >= 4 && (fileName.find(".dll") != string::npos || fileName.find(".DLL") != string::npos))
        return fileName.substr(0, fileName.size() - 4);
    return fileName;
}

const char* exceptionName(uint32_t code) {
    for (size_t i = 0; i < sizeof exceptionNames / sizeof exceptionNames[0]; ++i) {
        if (exceptionNames[i].code == code)
            return exceptionNames[i].name;
    }
    return nullptr;
}

void writeModules(ostream& stream, const vector<ModuleRange>& modules, bool all, const vector<uintptr_t>& addresses) {
    // Sorted by index, so that the list itself is left alone.
    vector<size_t> order;
    for (size_t i = 0; i < modules.size(); ++i) {
        bool wanted = all;
        for (size_t a = 0; !wanted && a < addresses.size(); ++a)
            wanted = modules[i].contains(addresses[a]);
        if (wanted)
            order.push_back(i);
    }
    for (size_t i = 1; i < order.size(); ++i) {
        size_t moving = order[i];
        size_t at = i;
        while (at > 0 && modules[order[at - 1]].start > modules[moving].start) {
            order[at] = order[at - 1];
            --at;
        }
        order[at] = moving;
    }
    stream << "modules:\n";
    for (size_t i = 0; i < order.size(); ++i) {
        const ModuleRange& module = modules[order[i]];
        writeHex(stream, module.start);
        stream << "-";
        writeHex(stream, module.end);
        stream << "\t" << module.name << "\n";
    }
    stream << "\n";
}

void writeBacktrace(ostream& stream, const vector<uintptr_t>& addresses, bool unreliable) {
    if (unreliable)
        stream << "unreliable ";
    stream << "backtrace:\n";
    size_t count = addresses.size();
    if (count <= wholeBacktraceLimit) {
        for (size_t i = 0; i < count; ++i) {
            writeHex(stream, addresses[i]);
            stream << "\n";
        }
    } else {
        for (size_t i = 0; i < backtraceHead; ++i) {
            writeHex(stream, addresses[i]);
            stream << "\n";
        }
        stream << "...\n";
        for (size_t i = count - backtraceTail; i < count; ++i) {
            writeHex(stream, addresses[i]);
            stream << "\n";
        }
    }
    stream << "\n";
}

void writeStack(ostream& stream, size_t threadCount, const unsigned char* bytes, size_t length) {
    stream << "stack: ";
    writeDecimal(stream, threadCount);
    stream << " ";
    writeDecimal(stream, length);
    stream << "\n";
    size_t shown = length < stackByteLimit ? length : stackByteLimit;
    static const char digits[] = "0123456789abcdef";
    for (size_t i = 0; i < shown; ++i) {
        char pair[3] = {digits[bytes[i] >> 4], digits[bytes[i] & 0xF], 0};
        if ((i + 1) % 16 == 0)
            pair[2] = '\n';
        else if ((i + 1) % 4 == 0)
            pair[2] = ' ';
        stream.write(pair, pair[2] ? 3 : 2);
    }
    stream << "\n";
}

void writeCrashReport(ostream& stream, const CrashDetails& details) {
    // Heading.
    stream << (details.version ? details.version : "") << " ";
    const char* name = exceptionName(details.exceptionCode);
    if (name) {
        stream << name;
    } else {
        stream << "UNKNOWN EXCEPTION ";
        writeHex(stream, details.exceptionCode);
    }
    stream << " at: ";
    writeHex(stream, details.exceptionAddress);
    stream << "\n\n";

    // Registers, named after the machine word.
    const bool wide = sizeof(void*) == 8;
    const CrashRegisters& r = details.registers;
    writeRegister(stream, wide ? "rip" : "eip", r.instructionPointer);
    stream << " ";
    writeRegister(stream, "eflags", r.flags);
    stream << "\n";
    writeRegister(stream, wide ? "rdi" : "edi", r.di);
    stream << " ";
    writeRegister(stream, wide ? "rsi" : "esi", r.si);
    stream << " ";
    writeRegister(stream, wide ? "rbp" : "ebp", r.bp);
    stream << " ";
    writeRegister(stream, wide ? "rsp" : "esp", r.sp);
    stream << "\n";
    writeRegister(stream, wide ? "rax" : "eax", r.ax);
    stream << " ";
    writeRegister(stream, wide ? "rbx" : "ebx", r.bx);
    stream << " ";
    writeRegister(stream, wide ? "rcx" : "ecx", r.cx);
    stream << " ";
    writeRegister(stream, wide ? "rdx" : "edx", r.dx);
    stream << "\n\n";

    stream << "log:\n";
    if (details.recentLog && details.recentLogLength)
        stream.write(details.recentLog, details.recentLogLength);

    writeBacktrace(stream, details.backtrace, details.unreliableBacktrace);
    writeModules(stream, details.modules, false, details.backtrace);
    writeStack(stream, details.threadCount, details.stack, details.stackLength);
}
