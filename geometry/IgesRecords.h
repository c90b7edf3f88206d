#pragma once
// The records of an IGES free-format section (global or parameter data): the
// text cut into pieces of at most a record's width, each ending after a
// parameter or record delimiter, so that no number is continued on the next
// record (a reader takes every record's end as the end of a parameter). Only a
// string constant longer than a whole record is cut inside itself; strings are
// the one kind of parameter a reader joins across records.
#include <string>
#include <string_view>
#include <vector>

std::vector<std::string> SplitIgesRecords(std::string_view text, size_t width);
