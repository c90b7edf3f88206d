#pragma once
// The math file (MTH): the binary nominal model of an airfoil. A header (magic
// 2002, section count, unit byte), one record per section (height, name, end
// types, frame, profile curve record, edge parameters, maximum thickness, the
// four windows, mean-camber-line curve record), then the points of every
// section (x, y, k, a, b). Little-endian and packed.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CBinaryWriter;
class CNominalSection;

constexpr int16_t kMathFileMagic = 2002;
// Characters of a section name the file keeps (UTF-16 code units).
constexpr int kMathFileNameUnits = 12;

// Appends the whole file for the sections, in their order. False (the writer's
// contents then undefined) when the sections cannot be stored: more sections
// than the header can count, or a section whose point arrays are shorter than
// its point count.
bool WriteMathFile(CBinaryWriter& out, uint8_t unit,
                   std::span<const CNominalSection* const> sections);

// The file in pieces, for a writer that makes each section's apart (on any
// thread) and writes them in file order: the header, then every section's
// record, then every section's points; together the bytes WriteMathFile
// appends. The header is false above the count it can hold, a section false
// when it cannot be stored.
bool WriteMathFileHeader(CBinaryWriter& out, uint8_t unit, size_t sectionCount);
bool WriteMathFileSection(const CNominalSection& section, CBinaryWriter& record, CBinaryWriter& points);

// Writes the file at path in one go: it is built in memory and then replaces the
// file, so a failed write leaves the previous file as it was. False with the
// error text (message 10039 with the path) set when anything fails.
bool SaveMathFile(const std::string& path, uint8_t unit,
                  std::span<const CNominalSection* const> sections, std::string& error);
bool SaveMathFile(const std::string& path, uint8_t unit,
                  std::span<const CNominalSection> sections, std::string& error);

// The name field: the first 12 characters of name as UTF-16 code units, zero
// filled. name is UTF-8; a byte that is not part of a valid sequence counts as
// the character of that value. A character needing two units is not split.
void MathFileNameUnits(const std::string& name, uint16_t units[kMathFileNameUnits]);
