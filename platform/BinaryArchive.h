#pragma once
// Explicit little-endian binary layout for stored records and model files.
// Every read is checked against the bytes left; a failed read leaves the
// reader failed and returns false, never reading past the end.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Values are appended in place (inline): a math file holds millions of them.
class CBinaryWriter {
public:
    void PutInt8(int8_t v) { PutRaw(&v, 1); }
    void PutUInt8(uint8_t v) { PutRaw(&v, 1); }
    void PutInt16(int16_t v) { PutLittle(v); }
    void PutUInt16(uint16_t v) { PutLittle(v); }
    void PutInt32(int32_t v) { PutLittle(v); }
    void PutUInt32(uint32_t v) { PutLittle(v); }
    void PutDouble(double v) { PutLittle(std::bit_cast<uint64_t>(v)); }
    void PutBytes(std::string_view bytes) { m_data.append(bytes); }
    // Room for bytes more to come, so that a large record is not copied as it grows.
    void Reserve(size_t bytes) { m_data.reserve(m_data.size() + bytes); }
    const std::string& Data() const { return m_data; }
    size_t Size() const { return m_data.size(); }

private:
    template <typename T>
    void PutLittle(T v)
    {
        unsigned char b[sizeof(T)];
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(b, &v, sizeof(T));
        } else {
            for (size_t i = 0; i < sizeof(T); ++i)
                b[i] = static_cast<unsigned char>(static_cast<uint64_t>(v) >> (8 * i));
        }
        PutRaw(b, sizeof(T));
    }
    void PutRaw(const void* p, size_t n) { m_data.append(static_cast<const char*>(p), n); }
    std::string m_data;
};

class CBinaryReader {
public:
    CBinaryReader(const char* data, size_t size) : m_data(data), m_size(size) {}
    explicit CBinaryReader(std::string_view bytes) : m_data(bytes.data()), m_size(bytes.size()) {}

    bool GetInt8(int8_t& v);
    bool GetUInt8(uint8_t& v);
    bool GetInt16(int16_t& v);
    bool GetUInt16(uint16_t& v);
    bool GetInt32(int32_t& v);
    bool GetUInt32(uint32_t& v);
    bool GetDouble(double& v);
    bool GetBytes(size_t n, std::string& bytes);
    bool Skip(size_t n);

    size_t Position() const { return m_pos; }
    size_t Remaining() const { return m_size - m_pos; }
    bool Failed() const { return m_failed; }

private:
    bool Take(void* out, size_t n);
    const char* m_data;
    size_t m_size;
    size_t m_pos = 0;
    bool m_failed = false;
};
