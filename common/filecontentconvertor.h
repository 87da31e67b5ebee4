#pragma once
// The content of a file of the server's file store as text: the "data" of
// a File object, so that the object's XML form carries the file. The file
// lives in the local cache of the server's files.
//
// The names come from pasted documents and from the server, so only a
// relative name whose every part stays inside the folder is used: absolute
// paths, drive letters, UNC paths, ":" anywhere, ".." (or any part made of
// dots and blanks only, which Windows reads as one) and device names are
// refused, and the file is then neither read nor written.

#include "base/convertor.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stddef.h>

// The value pointer is the File object; the offsets locate its "fullName"
// and "fileName" (string) and "type" (u32; 11 is a folder) members. The
// folder ends with "\"; empty means getFilesDirectory(). Every text is
// valid; always set; ordered by object identity.
RefPtr<Convertor> createFileContentConvertor(size_t fullNameOffset, size_t fileNameOffset, size_t typeOffset,
                                      const string& folder = string());

// The name with "/" turned into "\" when it is a relative path that stays
// inside its folder (see above); false otherwise.
bool toContainedPath(const string& name, string& path);
