#pragma once
// The records of the results database as the program reads and writes them:
// a part, a characteristic of a part (a named value with nominal and
// tolerances), a run (one analysis of one part at one time), a measured value,
// a TEXT key of a part and a TEXT value of a run, an attribute of a part and a
// value of an attribute.
//
// The texts are single-byte and zero-terminated inside fixed fields of the
// widths below; a new record has its texts empty and its numbers 0. The old
// database ("kelvos5.db") keeps narrower names; the object that reads and
// writes the records (CResultDatabase) always hands out these current ones.
//
// A characteristic name is the one text not bound by its field: the name is
// carried whole in m_fullName beside the fixed field, because cutting it would
// merge names (RELCENTROID_X, _Y and _T of a long section name).
#include <cstdint>
#include <string>
#include <string_view>

// Widths of the names in characters, without the terminating zero.
constexpr int kDbPartNameWidth = 24;
constexpr int kDbPartNameWidthV5 = 14;
constexpr int kDbCharacteristicNameWidth = 24;
constexpr int kDbCharacteristicNameWidthV5 = 12;
constexpr int kDbTextWidth = 14;  // TEXT keys and values, both databases
constexpr int kDbAttributeWidth = 24;
constexpr int kDbAttributeWidthV5 = 15;
constexpr int kDbMaxTextKeys = 255;  // identifiers 1 .. 255 per part

struct DbPartRecord {
    char m_name[25] = {};  // upper case
    char m_description[39] = {};
    int16_t m_values[9] = {};
};

struct DbCharacteristicRecord {
    char m_partName[25] = {};
    char m_name[25] = {};  // the first characters of m_fullName
    char m_description[52] = {};
    char m_flag1 = 0;
    char m_flag2 = 0;
    int32_t m_int1 = 0;
    int32_t m_int2 = 0;
    float m_nominal = 0.0f;
    float m_plusTol = 0.0f;
    float m_minusTol = 0.0f;
    float m_reals[10] = {};
    int16_t m_int16 = 0;
    // The whole name (upper case once written); empty: the name is m_name.
    std::string m_fullName;

    // The name the record stands for: m_fullName, or m_name when that is empty.
    std::string GetName() const;
    // Sets both the whole name and the fixed field (cut to its width).
    void SetName(std::string_view name);
};

struct DbRunRecord {
    char m_partName[25] = {};
    char m_flag = 0;
    int64_t m_time = 0;  // seconds; 64 bits so that times after 2038 keep their meaning
};

struct DbTextKeyRecord {
    int16_t m_id = 0;  // 1 .. 255
    char m_name[15] = {};
};

struct DbTextValueRecord {
    int16_t m_keyId = 0;
    char m_text[15] = {};
};

struct DbMeasurementRecord {
    float m_value = 0.0f;
    int64_t m_time = 0;  // the run time of its run
    char m_flag = 0;
};

struct DbAttributeRecord {
    char m_name[25] = {};
};

struct DbAttributeValueRecord {
    char m_value[25] = {};
};

// The key of a characteristic: the 25-byte part-name field followed by the 25-byte
// name field, each zero-filled after its text (names cut to their widths).
std::string GetCharacteristicKey(std::string_view part, std::string_view name);

// Copies text into a fixed field of width + 1 bytes, cut to width characters and
// zero-filled.
void SetDbField(char* field, int width, std::string_view text);
// The text of a fixed field of width + 1 bytes (up to the first zero).
std::string GetDbField(const char* field, int width);

// Upper case of the ASCII letters, in place; other bytes as they are.
void DbUpperCase(std::string& text);
// A TEXT key or value as stored: its first 14 characters, each below '!' (blank
// and control characters) replaced by '_'. The text is taken as already upper case.
std::string DbStoredText(std::string_view text);
