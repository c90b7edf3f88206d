/*
 * Reads values from a byte buffer in little-endian order. Every read goes through one bounds check
 * against the bytes left, and after any failed read every later read fails too, without moving the
 * position.
 */
#include "platform/BinaryArchive.h"

#include <bit>
#include <cstring>

namespace {

template <typename T>
T ToLittle(T v)
{
    // On a big-endian host the stored bytes are reversed. For example, 0x0102 is stored as 02 01
    // and is read back as 0x0102.
    if constexpr (std::endian::native == std::endian::big) {
        unsigned char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        for (size_t i = 0; i < sizeof(T) / 2; ++i)
            std::swap(b[i], b[sizeof(T) - 1 - i]);
        std::memcpy(&v, b, sizeof(T));
    }
    return v;
}

}  // namespace

bool CBinaryReader::Take(void* out, size_t n)
{
    // The check n > m_size - m_pos cannot overflow the way m_pos + n could, since m_pos never
    // passes m_size.
    if (m_failed || n > m_size - m_pos) {
        m_failed = true;
        return false;
    }
    std::memcpy(out, m_data + m_pos, n);
    m_pos += n;
    return true;
}

bool CBinaryReader::GetInt8(int8_t& v) { return Take(&v, 1); }
bool CBinaryReader::GetUInt8(uint8_t& v) { return Take(&v, 1); }

#define SORVI_GET(Name, T)              \
    bool CBinaryReader::Name(T& v)      \
    {                                   \
        T raw;                          \
        if (!Take(&raw, sizeof raw))    \
            return false;               \
        v = ToLittle(raw);              \
        return true;                    \
    }
SORVI_GET(GetInt16, int16_t)
SORVI_GET(GetUInt16, uint16_t)
SORVI_GET(GetInt32, int32_t)
SORVI_GET(GetUInt32, uint32_t)
#undef SORVI_GET

bool CBinaryReader::GetDouble(double& v)
{
    uint64_t bits;
    if (!Take(&bits, sizeof bits))
        return false;
    // The byte order is fixed on the 64-bit pattern, and only then is the pattern reinterpreted as
    // a double.
    v = std::bit_cast<double>(ToLittle(bits));
    return true;
}

bool CBinaryReader::GetBytes(size_t n, std::string& bytes)
{
    if (m_failed || n > m_size - m_pos) {
        m_failed = true;
        return false;
    }
    bytes.assign(m_data + m_pos, n);
    m_pos += n;
    return true;
}

bool CBinaryReader::Skip(size_t n)
{
    if (m_failed || n > m_size - m_pos) {
        m_failed = true;
        return false;
    }
    m_pos += n;
    return true;
}
