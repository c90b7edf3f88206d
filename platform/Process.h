#pragma once
// Starting another program that runs on its own: no shell reads the program or its
// arguments (they go to the program as an argument vector, so no text can change the
// command), and this process neither waits for it nor has to reap it.
#include <string>
#include <vector>

// Starts program (a path; PATH is not searched) with args as its arguments. The
// program inherits the current folder and the standard streams. False, with the
// system's reason ("No such file or directory"), when it cannot be started.
bool StartDetachedProcess(const std::string& program, const std::vector<std::string>& args, std::string& reason);
