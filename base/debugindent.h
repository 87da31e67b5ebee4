#pragma once
// The indentation of the debug dumps: a process-wide count of blanks that
// nested dumps and the call tracer put before their lines.

class ostream;
class string;

// The current indent in blanks; dumps raise it while they write nested
// parts and lower it again.
int& debugIndent();

// The text followed by `count` units of four blanks.
void writeIndented(ostream& stream, const string& text, int count);
