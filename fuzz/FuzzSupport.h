#pragma once
// What every harness shares. Before the first input the process gets a private
// folder of its own (made its TMPDIR and its settings file's home; removed when the
// run ends without a finding), the message table from beside the program, and a
// message sink that keeps quiet. A harness
// puts the input bytes into a file there, runs the reader on it as the program
// does, and checks with Require what must hold whatever the input was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

// The private folder, ending with '/'.
const std::string& Folder();
// Writes the bytes as they are to Folder() + name; returns the path.
std::string PutFile(const std::string& name, std::string_view bytes);
std::string PutFile(const std::string& name, const uint8_t* data, size_t size);
// The whole file; empty when it cannot be read.
std::string GetFile(const std::string& path);
// A finding: prints what did not hold and aborts, so libFuzzer keeps the input.
void Require(bool holds, const char* what);
// No temporary file (NAME.tmp-XXXXXX) is left in the private folder.
void RequireNoTemporaries();

}  // namespace fuzz
